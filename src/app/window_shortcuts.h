#pragma once

#include <QObject>

#include <vector>

class QAction;
class QMenu;
class QPoint;

namespace formicor {

class TfrmArena;

// The keyboard shortcuts of the arena window and the field's menu that lists
// them: + and - step the frame rate, 0 returns to 10 frames a second, Space
// toggles Pause wherever the focus is, "." runs one frame, F2 shows the
// statistics and F5 rereads the plug-in folder. The frame rate and the paused
// state show in the window's caption.
class WindowShortcuts : public QObject {
    Q_OBJECT

  public:
    explicit WindowShortcuts(TfrmArena &window);

    void Faster();
    void Slower();
    void NormalSpeed();

    // The menu the field shows on a right click, with every shortcut.
    QMenu *FieldMenu() const { return menu_; }

    // A recorded contest has its own timeline: the shortcuts of the live
    // frames and the statistics of the live contest are turned off.
    void EnterViewerMode();

  private:
    QAction *AddAction(const QString &text, const QList<QKeySequence> &keys,
                       void (WindowShortcuts::*handler)());
    void ShowStatistics();
    void TogglePause();
    void Step();
    void RereadPluginFolder();
    void ShowFieldMenu(const QPoint &position);

    TfrmArena &window_;
    std::vector<QAction *> liveActions_;
    QMenu *menu_ = nullptr;
};

} // namespace formicor
