// Nothing cut off: the read-outs scroll when their text does not fit and
// keep the reader's place across frames; the log follows only at its end.
#include "window_test_support.h"

#include "app/colored_text_view.h"
#include "app/log_view.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace formicor::test {
namespace {

using ReadableTest = WindowTest;

void AddIdleColonies(PluginFolder &folder, int count) {
    for (int i = 0; i < count; ++i) {
        // Numbers start at 10 so every name has two digits and the list, sorted by name, keeps
        // numeric order.
        folder.AddColony("idle", "idle_" + std::to_string(10 + i) + ".so");
    }
}

TEST_F(ReadableTest, ColonyPanelScrollsOnlyWhenItsTextIsTaller) {
    AddIdleColonies(folder, 12);
    OpenWindow();
    // Paused so that only Load and Step clicks run frames and the scroll bars stay put between
    // checks.
    ClickCheckBox(*window->chkPause);
    const QScrollBar &bar = *window->rtfColonies->verticalScrollBar();

    // Three colonies fit the panel; Load with no list then gives all twelve, 12 × 4 = 48 lines,
    // which do not fit.
    Load({"idle_10.so", "idle_11.so", "idle_12.so"});
    EXPECT_FALSE(bar.isVisible());
    EXPECT_EQ(bar.maximum(), 0);
    EXPECT_FALSE(window->rtfColonies->horizontalScrollBar()->isVisible());

    Load();
    EXPECT_EQ(ReadTexts(*window->rtfColonies).size(), 12 * 4);
    EXPECT_TRUE(bar.isVisible());
    EXPECT_GT(bar.maximum(), 0);
}

TEST_F(ReadableTest, ColonyPanelKeepsTheReadersPlaceAcrossFrames) {
    AddIdleColonies(folder, 12);
    OpenWindow();
    ClickCheckBox(*window->chkPause);
    Load();
    QScrollBar &bar = *window->rtfColonies->verticalScrollBar();
    ASSERT_GT(bar.maximum(), 2);
    // Half way down is neither end, so a frame that reset the view or followed it to the end would
    // move it.
    const int place = bar.maximum() / 2;
    bar.setValue(place);
    for (int frame = 0; frame < 3; ++frame) {
        QTest::mouseClick(window->btnStep, Qt::LeftButton);
        EXPECT_EQ(bar.value(), place);
    }
    // At the very end, the view must still be at the maximum after a frame.
    bar.setValue(bar.maximum());
    QTest::mouseClick(window->btnStep, Qt::LeftButton);
    EXPECT_EQ(bar.value(), bar.maximum());
}

// The logger writes a line in every frame.
TEST_F(ReadableTest, LogFollowsNewLinesOnlyAtItsEnd) {
    folder.AddColony("app_logger", "logger.so");
    OpenWindow();
    ClickCheckBox(*window->chkPause);
    Load();
    QScrollBar &bar = *window->memLog->verticalScrollBar();
    // The logger adds a line each frame, so stepping grows the range until it passes 4.
    while (bar.maximum() < 5) {
        QTest::mouseClick(window->btnStep, Qt::LeftButton);
    }
    EXPECT_EQ(bar.value(), bar.maximum());
    QTest::mouseClick(window->btnStep, Qt::LeftButton);
    EXPECT_EQ(bar.value(), bar.maximum()) << "at the end, the view follows";

    // Three below the end counts as scrolled up; the three frames then grow the range while the
    // value must stay.
    const int place = bar.maximum() - 3;
    bar.setValue(place);
    const int rangeBefore = bar.maximum();
    for (int frame = 0; frame < 3; ++frame) {
        QTest::mouseClick(window->btnStep, Qt::LeftButton);
    }
    EXPECT_GT(bar.maximum(), rangeBefore);
    EXPECT_EQ(bar.value(), place) << "scrolled up, the view stays";

    bar.setValue(bar.maximum());
    QTest::mouseClick(window->btnStep, Qt::LeftButton);
    EXPECT_EQ(bar.value(), bar.maximum()) << "back at the end, it follows again";
}

TEST_F(ReadableTest, InspectorScrollsWhenACellHasMoreThanItShows) {
    OpenWindow();
    TextLines lines;
    for (int i = 0; i < 5; ++i) {
        lines.push_back({"Egg of a colony with a long name " + std::to_string(i), std::nullopt});
        lines.push_back({"  E: 100", std::nullopt});
    }
    // One line fits without a scroll bar; ten lines, half of them long names, overflow the 85
    // pixel height, and the geometry check shows the box grew no taller to fit them.
    window->rtfStats->SetLines({{"X: 0; Y: 0", std::nullopt}});
    EXPECT_FALSE(window->rtfStats->verticalScrollBar()->isVisible());
    window->rtfStats->SetLines(lines);
    EXPECT_TRUE(window->rtfStats->verticalScrollBar()->isVisible());
    EXPECT_EQ(window->rtfStats->geometry(), QRect(1, 28, 152, 85));
}

TEST_F(ReadableTest, AbbreviationsAreExplainedInTooltips) {
    OpenWindow();
    const QString panel = window->rtfColonies->toolTip();
    // The colony panel's tooltip explains its At, Et and Ea fields, and the inspector's tooltip
    // explains its E, K, A and T fields.
    for (const char *meaning :
         {"At: its ants and eggs", "Et: their total energy", "Ea: their average energy"}) {
        EXPECT_TRUE(panel.contains(QString::fromLatin1(meaning))) << meaning;
    }
    const QString inspector = window->rtfStats->toolTip();
    for (const char *meaning : {"E energy", "K kills", "A aggression", "T age in frames"}) {
        EXPECT_TRUE(inspector.contains(QString::fromLatin1(meaning))) << meaning;
    }
}

} // namespace
} // namespace formicor::test
