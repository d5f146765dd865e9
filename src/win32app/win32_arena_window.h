#pragma once

#include "colored_lines_view.h"
#include "contest/contest_events.h"
#include "log_box.h"
#include "win32_field_view.h"
#include "win32_message_boxes.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace formicor {

class Arena;
class ContestController;
class FrameSpeed;
class Picture;
struct FrameReport;

// The arena window on Windows: the field, the read-outs and the commands over
// one contest, with the system's own controls. It owns the frame timer and
// the off-screen picture, hands the user's commands to its ContestController
// and shows what that asks for.
class TfrmArena : private ContestEvents {
  public:
    // The plug-in list shows the libraries of pluginFolder (ANSI); messages go
    // to boxes, which must outlive the window. The window is shown at once.
    TfrmArena(std::string pluginFolder, MessageBoxes &boxes, uint64_t seed);
    ~TfrmArena();
    TfrmArena(const TfrmArena &) = delete;
    TfrmArena &operator=(const TfrmArena &) = delete;

    HWND frmArena = nullptr;
    UINT_PTR tmrFrames = 0;
    HWND pnlControls = nullptr;
    HWND btnStart = nullptr;
    FieldView pbxField;
    HWND lblSteps = nullptr;
    ColoredLinesView rtfStats;
    LogBox memLog;
    HWND lblFood = nullptr;
    HWND btnAntpanel = nullptr;
    HWND btnQuit = nullptr;
    HWND pnlAnts = nullptr;
    HWND flsAIs = nullptr;
    HWND btnLoad = nullptr;
    ColoredLinesView rtfColonies;
    HWND btnStep = nullptr;
    HWND chkPause = nullptr;
    HWND chkHideScents = nullptr;

    // The handlers, public so that tests can reach them as the user would.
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

    ContestController &Contest() const { return *contest_; }
    bool FramesRunning() const;
    int32_t OutstandingDeactivations() const;
    const Arena &CurrentArena() const;
    const Picture &Field() const { return *FieldBitmap; }
    const FrameSpeed &Speed() const;

    // The speed and pause keys of a message taken from the queue: "+" and "-"
    // step the speed, "0" sets it back to 10 frames a second, Space toggles
    // Pause and "." runs one frame. Not while the plug-in list or Pause has
    // the keyboard focus, where the keys keep their own meaning. Returns
    // whether the message was used up.
    bool HandleShortcut(const MSG &message);

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  private:
    static constexpr int kFullClientWidth = 817;
    static constexpr int kFieldAndControlsClientWidth = 665;
    static constexpr int kClientHeight = 512;

    void FormCreate();
    void FormDestroy();
    void CreateComponents();
    void PlaceControlsPanel();
    void PlacePluginPanel();
    void SetClientWidth(int width);
    void FillPluginList();
    void Command(HWND control, WORD code);
    void RunTimerTick();
    void RefreshInspectorUnderPointer();
    void ShowFrameLabels(const FrameReport &report);
    bool PauseChecked() const;
    bool HasFocus(HWND control) const;

    // What the contest asks of the window.
    void ShowMessage(MessageKind kind, const std::string &text) override;
    void SetFrameTimer(bool running, int32_t intervalMs) override;
    void ShowFrame(const FrameReport &report) override;
    void ShowPaused(bool paused) override;
    void ShowCaption(const std::string &caption) override;

    std::unique_ptr<Picture> FieldBitmap;
    std::string pluginFolder_;
    std::vector<std::string> pluginFiles_;
    MessageBoxes &boxes_;
    std::unique_ptr<ContestController> contest_;
    HFONT font_ = nullptr;
    HFONT fixedPitchFont_ = nullptr;
    bool shown_ = false;
};

// Runs the event loop until the window is closed; returns the exit code.
int RunEventLoop(TfrmArena &window);

} // namespace formicor
