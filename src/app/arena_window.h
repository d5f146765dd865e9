#pragma once

#include "contest/contest_events.h"
#include "core/host/ai_slots.h"
#include "core/world/team_id.h"
#include "match/sandbox.h"
#include "message_boxes.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

namespace formicor {

class Arena;
class ColoredTextView;
class ContestController;
class ContestHistory;
class FieldView;
class LogView;
class Picture;
class StatisticsWindow;
class WindowShortcuts;
struct FrameReport;
struct WorldState;

// The arena window: the field, the read-outs and the commands over one
// contest. It owns the frame timer and the off-screen picture, hands the
// user's commands to its ContestController and shows what that asks for.
class TfrmArena : public QWidget, private ContestEvents {
    Q_OBJECT

  public:
    // The plug-in list shows the libraries of pluginFolder; messages go to
    // boxes, which must outlive the window.
    TfrmArena(std::filesystem::path pluginFolder, MessageBoxes &boxes, QWidget *parent = nullptr);
    ~TfrmArena() override;

    QTimer *tmrFrames = nullptr;
    QWidget *pnlControls = nullptr;
    QPushButton *btnStart = nullptr;
    FieldView *pbxField = nullptr;
    QLabel *lblSteps = nullptr;
    ColoredTextView *rtfStats = nullptr;
    LogView *memLog = nullptr;
    QLabel *lblFood = nullptr;
    QPushButton *btnAntpanel = nullptr;
    QPushButton *btnQuit = nullptr;
    QWidget *pnlAnts = nullptr;
    QListWidget *flsAIs = nullptr;
    QPushButton *btnLoad = nullptr;
    ColoredTextView *rtfColonies = nullptr;
    QPushButton *btnStep = nullptr;
    QCheckBox *chkPause = nullptr;
    QCheckBox *chkHideScents = nullptr;

    // The handlers, public so that tests can drive them as the user would.
    void FormShow();
    void FormActivate();
    void FormDeactivate();
    void chkPauseClick();
    void chkPauseKeyPress();
    void btnStepClick();
    void btnStartClick();
    void btnLoadClick();
    void btnAntpanelClick();
    void btnQuitClick();
    void tmrFramesTimer();
    void pbxFieldPaint();
    void pbxFieldMouseMove(int x, int y);

    int32_t OutstandingDeactivations() const;
    const Arena &CurrentArena() const;
    ContestController &Contest() const { return *contest_; }

    // Ctrl+S: saves the contest played since the last Load or Restart as a
    // replay, in a file the user picks; nothing is written otherwise.
    void SaveContest();

    // Viewer mode, for a recorded contest: the frame timer never runs and
    // the commands that change the arena are off. bottom goes below the
    // usual layout and the window grows by its height.
    void EnterViewerMode(QWidget *bottom);
    Arena &ViewedArena();
    TAISlots &ViewedSlots();
    // Shows a recorded world (its log is left to the caller) with its
    // figures; shown marks the teams of the colony panel.
    void ShowRecordedFrame(const WorldState &world, const FrameReport &report,
                           const std::array<bool, kTeamCount> &shown);
    // An error report in the window's message box.
    void ReportError(const QString &text) { ShowMessageBox(MessageKind::Error, text); }

    // Starts a contest as the command line asks: the files (paths taken
    // relative to the working folder) go into slots 0, 1, 2 ..., and with a
    // seed the new arena draws from a source seeded with it, so that it is
    // the contest the headless runner plays for that seed.
    void StartContest(std::optional<uint64_t> seed, const std::vector<std::string> &files);
    // The sandbox of the match processes started from now on.
    void SetSandbox(const match::SandboxChoice &choice);
    // Shows the statistics window beside this one.
    void ShowStatistics();
    // Lists the plug-in folder again, keeping the selection by file name.
    void RereadPluginFolder();

    // How the colonies of the current contest fared, frame by frame.
    const ContestHistory &History() const;
    // The statistics window once it was first shown, else null.
    StatisticsWindow *Statistics() const { return statistics_; }
    WindowShortcuts &Shortcuts() const { return *shortcuts_; }

  protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

  private:
    // The client area with and without the plug-in panel.
    static constexpr QSize kFullClient{817, 512};
    static constexpr QSize kFieldAndControlsClient{665, 512};

    void FormCreate();
    void CreateComponents();
    void PlaceControlsPanel();
    void PlacePluginPanel();
    void SetTabOrder();
    void ConnectHandlers();
    void FillPluginList();
    void ShowMessageBox(MessageKind kind, const QString &text);
    void RefreshInspectorUnderPointer();
    void ShowFrameLabels(const FrameReport &report);
    QSize ClientSize(bool withPluginPanel) const;
    void KeepNormalSize();

    // What the contest asks of the window.
    void ShowMessage(MessageKind kind, const std::string &text) override;
    void SetFrameTimer(bool running, int32_t intervalMs) override;
    void ShowFrame(const FrameReport &report) override;
    void ShowPaused(bool paused) override;
    void ShowCaption(const std::string &caption) override;

    std::unique_ptr<Picture> FieldBitmap;
    std::unique_ptr<ContestController> contest_;
    StatisticsWindow *statistics_ = nullptr;
    WindowShortcuts *shortcuts_ = nullptr;
    MessageBoxes &boxes_;
    QWidget *bottom_ = nullptr;
};

} // namespace formicor
