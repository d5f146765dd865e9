/*
 * Checks the arena window's fixed layout and simplest behaviour: each named child's parent,
 * geometry and caption, the initial check states, title, font and fixed size, the panel toggle,
 * tab order, the frame timer started by show, read-only read-outs and Quit. Each test opens a
 * window through the WindowTest fixture and reads it back by findChild or the widgets the window
 * exposes. CaptionOf gives one comparable string for buttons, labels and text views, so one table
 * can describe every placement.
 */
#include "window_test_support.h"

#include "app/colored_text_view.h"
#include "app/log_view.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace formicor::test {
namespace {

using LayoutTest = WindowTest;

// One expected widget: Geometry is relative to Parent, and an empty Parent stands for the window
// itself; an empty Caption also matches widgets whose type CaptionOf does not read.
struct Placement {
    const char *Name;
    const char *Parent;
    QRect Geometry;
    const char *Caption;
};

// Tries the types in order and falls back to an empty string; check boxes and push buttons both
// land in the QAbstractButton branch, and text views give plain text, so colours play no part.
QString CaptionOf(const QWidget &widget) {
    if (const auto *button = qobject_cast<const QAbstractButton *>(&widget)) {
        return button->text();
    }
    if (const auto *label = qobject_cast<const QLabel *>(&widget)) {
        return label->text();
    }
    if (const auto *text = qobject_cast<const QTextEdit *>(&widget)) {
        return text->toPlainText();
    }
    if (const auto *log = qobject_cast<const QPlainTextEdit *>(&widget)) {
        return log->toPlainText();
    }
    return {};
}

TEST_F(LayoutTest, ComponentsSitWhereTheLayoutPutsThem) {
    OpenWindow();
    // The panels tile the window: pnlControls starts at x 512, the field's right edge, and pnlAnts
    // starts at 664, so 664 + 153 = 817 is the width checked below.
    const Placement placements[] = {
        {"pbxField", "", {0, 0, 512, 512}, ""},
        {"pnlControls", "", {512, 0, 153, 512}, ""},
        {"lblSteps", "pnlControls", {1, 1, 152, 16}, "Steps: 0"},
        {"lblFood", "pnlControls", {1, 14, 152, 16}, "Food: 0"},
        {"rtfStats", "pnlControls", {1, 28, 152, 85}, "X: 0; Y: 0"},
        {"rtfColonies", "pnlControls", {1, 112, 152, 201}, ""},
        {"memLog", "pnlControls", {1, 312, 152, 113}, ""},
        {"chkHideScents", "pnlControls", {8, 428, 137, 17}, "Hide scents"},
        {"btnStart", "pnlControls", {8, 448, 137, 25}, "Restart"},
        {"btnQuit", "pnlControls", {8, 480, 105, 25}, "Quit"},
        {"btnAntpanel", "pnlControls", {120, 479, 25, 25}, "<<"},
        {"pnlAnts", "", {664, 0, 153, 512}, ""},
        {"flsAIs", "pnlAnts", {0, 0, 153, 441}, ""},
        {"btnLoad", "pnlAnts", {8, 448, 137, 25}, "Load"},
        {"btnStep", "pnlAnts", {64, 480, 81, 25}, "Step"},
        {"chkPause", "pnlAnts", {8, 484, 137, 17}, "Pause"},
    };
    for (const Placement &placement : placements) {
        SCOPED_TRACE(placement.Name);
        const auto *widget = window->findChild<QWidget *>(placement.Name);
        // ASSERT ends the test at the first missing name, since the lines after it dereference
        // widget.
        ASSERT_NE(widget, nullptr);
        const QWidget *parent = widget->parentWidget();
        EXPECT_EQ(parent == window.get() ? QString() : parent->objectName(),
                  QString::fromLatin1(placement.Parent));
        EXPECT_EQ(widget->geometry(), placement.Geometry);
        EXPECT_EQ(CaptionOf(*widget), QString::fromLatin1(placement.Caption));
    }
}

TEST_F(LayoutTest, CheckBoxesStartUncheckedAndStepLiesOverPause) {
    OpenWindow();
    EXPECT_FALSE(window->chkPause->isChecked());
    EXPECT_FALSE(window->chkHideScents->isChecked());
    // The centre of btnStep's rect (64, 480, 81, 25) is (104, 492), which also lies inside
    // chkPause's (8, 484, 137, 17); childAt returns the topmost child there, so the button must be
    // stacked above the box.
    const QPoint overlap = window->btnStep->geometry().center();
    EXPECT_EQ(window->pnlAnts->childAt(overlap), window->btnStep);
}

TEST_F(LayoutTest, CaptionFontAndFixedClientArea) {
    OpenWindow();
    EXPECT_EQ(window->windowTitle(), "Formicor v2");
    EXPECT_EQ(window->font().pixelSize(), 11);
    EXPECT_EQ(window->size(), QSize(817, 512));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
}

TEST_F(LayoutTest, PanelToggleHidesThePluginPanelAndShrinksTheWindow) {
    OpenWindow();
    struct Expected {
        const char *Caption;
        bool PanelShown;
        QSize Client;
    };
    // The panel starts shown with "<<", so the clicks hide, show, hide; when the panel is hidden
    // the width falls to 665 = 512 + 153, the right edge of pnlControls, and the maximum follows
    // so the window stays fixed.
    const Expected afterClicks[] = {
        {">>", false, {665, 512}}, {"<<", true, {817, 512}}, {">>", false, {665, 512}}};
    for (const Expected &expected : afterClicks) {
        QTest::mouseClick(window->btnAntpanel, Qt::LeftButton);
        EXPECT_EQ(window->btnAntpanel->text(), expected.Caption);
        EXPECT_EQ(window->pnlAnts->isVisible(), expected.PanelShown);
        EXPECT_EQ(window->size(), expected.Client);
        EXPECT_EQ(window->maximumSize(), expected.Client);
    }
}

TEST_F(LayoutTest, TabOrderWalksTheControlsPanelThenThePluginPanel) {
    OpenWindow();
    const QStringList expected = {"btnStart", "rtfStats",    "memLog",        "btnAntpanel",
                                  "btnQuit",  "rtfColonies", "chkHideScents", "flsAIs",
                                  "btnLoad",  "btnStep",     "chkPause"};
    QStringList walked;
    QWidget *widget = window->btnStart;
    // Follows the focus chain from btnStart, keeping only the listed names, until it wraps back to
    // btnStart or every expected name has been seen.
    do {
        if (expected.contains(widget->objectName())) {
            walked << widget->objectName();
        }
        widget = widget->nextInFocusChain();
    } while (widget != window->btnStart && walked.size() < expected.size());
    EXPECT_EQ(walked, expected);
}

TEST_F(LayoutTest, FramesRunEveryHundredMillisecondsOnceShown) {
    // The window is built without OpenWindow so that the timer can be checked before show; it must
    // start only once the window is shown.
    window = std::make_unique<TfrmArena>(folder.Path(), boxes);
    EXPECT_FALSE(window->tmrFrames->isActive());
    EXPECT_EQ(window->OutstandingDeactivations(), 0);
    window->show();
    EXPECT_TRUE(window->tmrFrames->isActive());
    EXPECT_EQ(window->tmrFrames->interval(), 100);
    EXPECT_FALSE(window->tmrFrames->isSingleShot());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->CurrentArena().StepCount >= 2; }, 5000));
    EXPECT_EQ(window->lblSteps->text(),
              QStringLiteral("Steps: %1").arg(window->CurrentArena().StepCount));
}

TEST_F(LayoutTest, TheUserCannotTypeIntoTheReadOuts) {
    OpenWindow();
    QWidget *readOuts[] = {window->rtfStats, window->rtfColonies, window->memLog};
    for (QWidget *readOut : readOuts) {
        SCOPED_TRACE(readOut->objectName().toStdString());
        const QString before = CaptionOf(*readOut);
        QTest::keyClicks(readOut, "typed");
        EXPECT_EQ(CaptionOf(*readOut), before);
    }
}

TEST_F(LayoutTest, QuitClosesTheWindow) {
    OpenWindow();
    QTest::mouseClick(window->btnQuit, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
}

} // namespace
} // namespace formicor::test
