// The plug-in list's clicks and drags, the fixed size, the speed keys and the
// caption, and rereading the plug-in folder.
#include "window_test_support.h"

#include "app/colored_text_view.h"
#include "app/field_view.h"
#include "app/log_view.h"
#include "app/window_shortcuts.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace formicor::test {
namespace {

using ControlsTest = WindowTest;

// Sends a raw mouse event to the list's viewport at the centre of the item in row. held gives the
// buttons down during the event: NoButton for a release, LeftButton for a press or drag.
void SendMouse(QListWidget &list, QEvent::Type type, int row, Qt::MouseButtons held) {
    const QPoint at = list.visualItemRect(list.item(row)).center();
    QMouseEvent event(type, at, list.viewport()->mapToGlobal(at), Qt::LeftButton, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &event);
}

// The rows whose items are selected, in row order.
std::vector<int> SelectedRows(const QListWidget &list) {
    std::vector<int> rows;
    for (int row = 0; row < list.count(); ++row) {
        if (list.item(row)->isSelected()) {
            rows.push_back(row);
        }
    }
    return rows;
}

TEST_F(ControlsTest, DraggingOverTheListSelectsOnlyThePressedItem) {
    for (const char *name : {"a.so", "b.so", "c.so", "d.so", "e.so"}) {
        folder.AddColony("idle", name);
    }
    OpenWindow();
    QListWidget &list = *window->flsAIs;
    // Pressing on row 1 and dragging over rows 2 and 4 must not extend the selection past the
    // pressed item.
    SendMouse(list, QEvent::MouseButtonPress, 1, Qt::LeftButton);
    SendMouse(list, QEvent::MouseMove, 2, Qt::LeftButton);
    SendMouse(list, QEvent::MouseMove, 4, Qt::LeftButton);
    SendMouse(list, QEvent::MouseButtonRelease, 4, Qt::NoButton);
    EXPECT_EQ(SelectedRows(list), std::vector<int>{1});

    // A shaky click on a selected item only deselects it.
    SendMouse(list, QEvent::MouseButtonPress, 1, Qt::LeftButton);
    SendMouse(list, QEvent::MouseMove, 0, Qt::LeftButton);
    SendMouse(list, QEvent::MouseButtonRelease, 0, Qt::NoButton);
    EXPECT_TRUE(SelectedRows(list).empty());

    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      list.visualItemRect(list.item(3)).center());
    EXPECT_EQ(SelectedRows(list), std::vector<int>{3}) << "no range with a modifier key";
}

TEST_F(ControlsTest, TheWindowCannotBeMaximizedOrMadeFullScreen) {
    OpenWindow();
    // There is no maximize button, but the close button stays.
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // Maximize and full-screen requests both leave the window at its fixed 817 by 512.
    window->showMaximized();
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(window->size(), QSize(817, 512));
    window->showFullScreen();
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_EQ(window->size(), QSize(817, 512));
    window->showNormal();

    // With the plug-in panel hidden, the fixed size becomes 665 by 512, and full screen keeps that
    // size too.
    QTest::mouseClick(window->btnAntpanel, Qt::LeftButton);
    window->showFullScreen();
    EXPECT_EQ(window->size(), QSize(665, 512));
    EXPECT_EQ(window->windowTitle(), "Formicor v2");
}

// The speed keys change only the timer's period and the caption: a running
// timer runs on, a stopped one stays stopped, and Step still runs one frame.
TEST_F(ControlsTest, SpeedKeysStepTheRateAndTheCaptionShowsIt) {
    OpenWindow();
    ActivateWindow();
    QTimer &timer = *window->tmrFrames;
    EXPECT_EQ(window->windowTitle(), "Formicor v2");
    struct KeyCase {
        Qt::Key Key;
        int Interval;
        const char *Caption;
    };
    // Plus steps the period through 50, 20 and 0 ms, then stays at 0. Key 0 resets it to 100, the
    // default, which shows no rate in the caption. Minus steps through 200, 500 and 1000, then
    // stays at 1000. Equal from 1000 goes to 500, like Plus. The rate shown is 1000 divided by the
    // period: 50 ms shows 20 frames/s, and 1000 ms shows the singular "1 frame/s".
    const KeyCase keys[] = {
        {Qt::Key_Plus, 50, "Formicor v2 - 20 frames/s"},
        {Qt::Key_Plus, 20, "Formicor v2 - 50 frames/s"},
        {Qt::Key_Plus, 0, "Formicor v2 - fastest"},
        {Qt::Key_Plus, 0, "Formicor v2 - fastest"},
        {Qt::Key_0, 100, "Formicor v2"},
        {Qt::Key_Minus, 200, "Formicor v2 - 5 frames/s"},
        {Qt::Key_Minus, 500, "Formicor v2 - 2 frames/s"},
        {Qt::Key_Minus, 1000, "Formicor v2 - 1 frame/s"},
        {Qt::Key_Minus, 1000, "Formicor v2 - 1 frame/s"},
        {Qt::Key_Equal, 500, "Formicor v2 - 2 frames/s"},
    };
    for (const KeyCase &key : keys) {
        // The keys go to the Start button, and after each one the running timer keeps running.
        QTest::keyClick(window->btnStart, key.Key);
        SCOPED_TRACE(key.Caption);
        EXPECT_EQ(timer.interval(), key.Interval);
        EXPECT_EQ(window->windowTitle(), key.Caption);
        EXPECT_TRUE(timer.isActive());
    }

    ClickCheckBox(*window->chkPause);
    EXPECT_EQ(window->windowTitle(), "Formicor v2 - 2 frames/s - paused");
    // While paused, Plus still changes the period, 500 to 200, and the caption's rate, but does
    // not start the timer.
    QTest::keyClick(window->btnStart, Qt::Key_Plus);
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(timer.interval(), 200);
    EXPECT_EQ(window->OutstandingDeactivations(), 1);
    const int32_t steps = window->CurrentArena().StepCount;
    // Period runs exactly one frame while paused, updates the Steps label, and leaves the timer
    // stopped.
    QTest::keyClick(window->btnStart, Qt::Key_Period);
    EXPECT_EQ(window->CurrentArena().StepCount, steps + 1);
    EXPECT_EQ(window->lblSteps->text(), QStringLiteral("Steps: %1").arg(steps + 1));
    EXPECT_FALSE(timer.isActive());
    // Unpausing starts the timer at the period set while paused, so the caption shows 5 frames/s.
    ClickCheckBox(*window->chkPause);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 200);
    EXPECT_EQ(window->windowTitle(), "Formicor v2 - 5 frames/s");
}

// Space toggles Pause wherever the focus is in the window: it never presses
// the focused button (Restart, Step, Quit ...), ticks Hide scents or selects
// in the list; and every character key on Pause stays Pause's own.
TEST_F(ControlsTest, SpaceTogglesPauseWhereverTheFocusIs) {
    folder.AddColony("idle", "a.so");
    OpenWindow();
    ActivateWindow();
    // The click on Start gets the timer running, so in each loop the first Space pauses a running
    // contest.
    QTest::mouseClick(window->btnStart, Qt::LeftButton);
    QWidget *const focused[] = {window->btnStart, window->btnStep,     window->btnLoad,
                                window->btnQuit,  window->btnAntpanel, window->chkHideScents,
                                window->flsAIs,   window->pbxField,    window->rtfStats,
                                window->memLog,   window->rtfColonies};
    for (QWidget *widget : focused) {
        SCOPED_TRACE(widget->objectName().toStdString());
        widget->setFocus();
        const int32_t steps = window->CurrentArena().StepCount;
        // The first Space pauses without running a frame and the second resumes. Afterwards no
        // button, check box or list selection may have changed, and no box may have been shown.
        QTest::keyClick(widget, Qt::Key_Space);
        EXPECT_TRUE(window->chkPause->isChecked());
        EXPECT_FALSE(window->tmrFrames->isActive());
        EXPECT_EQ(window->windowTitle(), "Formicor v2 - paused");
        EXPECT_EQ(window->CurrentArena().StepCount, steps) << "Space ran a frame";
        QTest::keyClick(widget, Qt::Key_Space);
        EXPECT_FALSE(window->chkPause->isChecked());
        EXPECT_TRUE(window->tmrFrames->isActive());
        EXPECT_EQ(window->windowTitle(), "Formicor v2");
        EXPECT_EQ(window->OutstandingDeactivations(), 0);
        EXPECT_TRUE(window->isVisible()) << "Space pressed Quit";
        EXPECT_FALSE(window->pnlAnts->isHidden()) << "Space pressed <<";
        EXPECT_FALSE(window->chkHideScents->isChecked());
        EXPECT_TRUE(window->flsAIs->selectedItems().isEmpty());
        EXPECT_TRUE(boxes.Shown.empty()) << "Space pressed Load";
    }

    ClickCheckBox(*window->chkPause);
    // A character key with focus on Pause is handled by Pause itself: a second deactivation is
    // counted and the period stays at 100.
    QTest::keyClick(window->chkPause, Qt::Key_Plus);
    EXPECT_EQ(window->OutstandingDeactivations(), 2) << "a character key on Pause";
    EXPECT_EQ(window->tmrFrames->interval(), 100) << "and no speed change";
}

TEST_F(ControlsTest, FieldMenuListsEveryShortcut) {
    OpenWindow();
    QStringList listed;
    // Separators are skipped, and every other action's shortcut is listed in menu order.
    for (const QAction *action : window->Shortcuts().FieldMenu()->actions()) {
        if (!action->isSeparator()) {
            listed << action->shortcut().toString();
        }
    }
    EXPECT_EQ(listed, QStringList({"F2", "+", "-", "0", "Space", ".", "F5"}));
    // With CustomContextMenu, Qt emits customContextMenuRequested from the field instead of
    // showing a default menu.
    EXPECT_EQ(window->pbxField->contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST_F(ControlsTest, ListTooltipsNameTheColoniesOrTellWhyNot) {
    folder.AddColony("idle", "a_idle.so");
    folder.AddColony("app_info_fault", "b_info_fault.so");
    folder.AddFile("c_broken.so", "not a library");
    OpenWindow();
    const QListWidget &list = *window->flsAIs;
    // The file that is not a library still gets a row; its tooltip carries the load error instead
    // of a name.
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(0)->toolTip(), "Idle");
    EXPECT_TRUE(list.item(1)->toolTip().startsWith("The plug-in b_info_fault.so failed in AIInfo"))
        << list.item(1)->toolTip().toStdString();
    EXPECT_TRUE(list.item(2)->toolTip().startsWith("an error occured while loading c_broken.so"))
        << list.item(2)->toolTip().toStdString();
    EXPECT_TRUE(boxes.Shown.empty()) << "reading the names shows no box";
    EXPECT_EQ(window->OutstandingDeactivations(), 0);
}

TEST_F(ControlsTest, F5RereadsTheFolderKeepingTheSelectionByName) {
    folder.AddColony("idle", "b.so");
    folder.AddColony("idle", "d.so");
    OpenWindow();
    ActivateWindow();
    QListWidget &list = *window->flsAIs;
    // d.so is row 1 before the reread. After a.so and c.so are added and b.so is removed, it moves
    // to row 2 and is still selected, by its name.
    list.item(1)->setSelected(true);
    folder.AddColony("idle", "a.so");
    folder.AddColony("idle", "c.so");
    std::filesystem::remove(folder.Path() / "b.so");
    QTest::keyClick(window->btnStart, Qt::Key_F5);
    QStringList listed;
    for (int row = 0; row < list.count(); ++row) {
        listed << list.item(row)->text();
    }
    EXPECT_EQ(listed, QStringList({"a.so", "c.so", "d.so"}));
    EXPECT_EQ(SelectedRows(list), std::vector<int>{2});
    // Tooltips are read again for the new files as well, so a.so shows its colony's name.
    EXPECT_EQ(list.item(0)->toolTip(), "Idle");
}

} // namespace
} // namespace formicor::test
