// The window over a match process that ends: the box says why, the window
// stays open and paused, and Restart plays a new contest.
#include "window_test_support.h"

#include "support/scoped_time_limit.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace formicor::test {
namespace {

using MatchEndTest = WindowTest;

TEST_F(MatchEndTest, TheWindowStaysOpenWithTheMessageAndRestartPlaysAgain) {
    const ScopedCallTimeLimit limit{300};
    folder.AddColony("fault_double_free", "double_free.so");
    OpenWindow();
    // Paused before Load, so frames run only on the Step clicks below.
    ClickCheckBox(*window->chkPause);
    Load();
    ASSERT_TRUE(boxes.Shown.empty());
    // Steps up to 20 frames and stops at the first box, as the frame at which the match process
    // ends is not fixed here.
    for (int k = 0; k < 20 && boxes.Shown.empty(); ++k) {
        QTest::mouseClick(window->btnStep, Qt::LeftButton);
    }
    ASSERT_EQ(boxes.Shown.size(), 1U);
    EXPECT_EQ(boxes.Shown[0].Kind, MessageKind::Error);
    EXPECT_TRUE(boxes.Shown[0].Text.startsWith("The match process ended at frame "))
        << boxes.Shown[0].Text.toStdString();
    EXPECT_TRUE(boxes.Shown[0].Text.contains("(the last call was to DoubleFree (team 0))"))
        << boxes.Shown[0].Text.toStdString();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->chkPause->isChecked());

    // Restart starts a fresh contest: no further box appears, the counter is back at 1, and a Step
    // runs a frame again with the window still open.
    QTest::mouseClick(window->btnStart, Qt::LeftButton);
    EXPECT_EQ(boxes.Shown.size(), 1U);
    EXPECT_EQ(window->lblSteps->text(), QStringLiteral("Steps: 1"));
    QTest::mouseClick(window->btnStep, Qt::LeftButton);
    EXPECT_EQ(window->lblSteps->text(), QStringLiteral("Steps: 2"));
    EXPECT_TRUE(window->isVisible());
}

} // namespace
} // namespace formicor::test
