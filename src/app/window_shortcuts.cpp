/*
 * Sets up the arena window's keyboard shortcuts. Each command becomes a QAction with its keys and
 * a handler, added both to the window and to the field's right-click menu. The handlers forward to
 * the window or to its contest controller. The actions that drive live frames are kept in
 * liveActions_, so EnterViewerMode can disable them; Statistics and Reread stay enabled.
 */
#include "window_shortcuts.h"

#include "arena_window.h"
#include "contest/contest_controller.h"
#include "field_view.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>

namespace formicor {

WindowShortcuts::WindowShortcuts(TfrmArena &window) : QObject(&window), window_(window) {
    // The menu must exist before the first AddAction call, which adds each action to it. It is
    // parented to the window, so it is deleted with it.
    menu_ = new QMenu(&window);
    // The statistics window also shows a recorded contest's figures.
    AddAction(QStringLiteral("Statistics"), {Qt::Key_F2}, &WindowShortcuts::ShowStatistics);
    menu_->addSeparator();
    // Each action can take several keys; the keypad's keys carry KeypadModifier and are listed
    // separately.
    liveActions_.push_back(AddAction(
        QStringLiteral("Faster"), {Qt::Key_Plus, Qt::Key_Equal, Qt::KeypadModifier | Qt::Key_Plus},
        &WindowShortcuts::Faster));
    liveActions_.push_back(AddAction(QStringLiteral("Slower"),
                                     {Qt::Key_Minus, Qt::KeypadModifier | Qt::Key_Minus},
                                     &WindowShortcuts::Slower));
    liveActions_.push_back(AddAction(QStringLiteral("10 frames a second"),
                                     {Qt::Key_0, Qt::KeypadModifier | Qt::Key_0},
                                     &WindowShortcuts::NormalSpeed));
    // Space is taken before the focused button or list sees it, so that it
    // never presses Restart or Quit; on Pause itself it stays Pause's key.
    QAction *pause =
        AddAction(QStringLiteral("Pause"), {Qt::Key_Space}, &WindowShortcuts::TogglePause);
    // This overrides the application-wide context that AddAction set, so Pause alone is bound to
    // this window.
    pause->setShortcutContext(Qt::WindowShortcut);
    liveActions_.push_back(pause);
    liveActions_.push_back(AddAction(QStringLiteral("Step"),
                                     {Qt::Key_Period, Qt::KeypadModifier | Qt::Key_Period},
                                     &WindowShortcuts::Step));
    menu_->addSeparator();
    AddAction(QStringLiteral("Reread plug-in folder"), {Qt::Key_F5},
              &WindowShortcuts::RereadPluginFolder);

    // With click focus the field is never reached by Tab. The custom menu policy makes a right
    // click emit customContextMenuRequested with a point in field coordinates.
    window.pbxField->setFocusPolicy(Qt::ClickFocus);
    window.pbxField->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(window.pbxField, &QWidget::customContextMenuRequested, this,
            &WindowShortcuts::ShowFieldMenu);
}

// The shortcuts work wherever the program has the focus, the statistics
// window included; an open message box blocks them.
QAction *WindowShortcuts::AddAction(const QString &text, const QList<QKeySequence> &keys,
                                    void (WindowShortcuts::*handler)()) {
    // Each action is parented to the window and added to it, so its shortcut works even while the
    // menu is closed.
    auto *action = new QAction(text, &window_);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::ApplicationShortcut);
    connect(action, &QAction::triggered, this, handler);
    window_.addAction(action);
    menu_->addAction(action);
    return action;
}

void WindowShortcuts::EnterViewerMode() {
    for (QAction *action : liveActions_) {
        action->setEnabled(false);
    }
}

void WindowShortcuts::Faster() {
    window_.Contest().Faster();
}

void WindowShortcuts::Slower() {
    window_.Contest().Slower();
}

void WindowShortcuts::NormalSpeed() {
    window_.Contest().NormalSpeed();
}

void WindowShortcuts::ShowStatistics() {
    window_.ShowStatistics();
}

void WindowShortcuts::TogglePause() {
    // click() toggles the check box as a user's click would, so its own signals fire.
    window_.chkPause->click();
}

void WindowShortcuts::Step() {
    window_.btnStepClick();
}

void WindowShortcuts::RereadPluginFolder() {
    window_.RereadPluginFolder();
}

void WindowShortcuts::ShowFieldMenu(const QPoint &position) {
    // The position arrives in field coordinates, and popup needs global ones.
    menu_->popup(window_.pbxField->mapToGlobal(position));
}

} // namespace formicor
