#include "win32_arena_window.h"

#include "core/frame.h"
#include "core/host/message_sink.h"
#include "core/world/arena.h"
#include "core/world/arena_generation.h"
#include "view/colony_panel_text.h"
#include "view/field_renderer.h"
#include "view/inspector_text.h"
#include "view/picture.h"
#include "wide_text.h"
#include "win32_plugin_files.h"

#include <functional>
#include <utility>

namespace formicor {

namespace {

constexpr UINT_PTR kFrameTimer = 1;
// At the fastest speed one tick runs frames for about this long.
constexpr DWORD kFastestTickMs = 25;

// Hands the core's loading messages to the window's message boxes.
class LoadMessages : public MessageSink {
  public:
    explicit LoadMessages(std::function<void(const std::string &)> show) : show_(std::move(show)) {}
    void ShowMessage(const std::string &text) override { show_(text); }

  private:
    std::function<void(const std::string &)> show_;
};

std::wstring Decimal(const wchar_t *lead, int32_t value) {
    return lead + std::to_wstring(value);
}

} // namespace

TfrmArena::TfrmArena(std::string pluginFolder, MessageBoxes &boxes, uint64_t seed)
    : pbxField([this] { pbxFieldPaint(); }, [this](int x, int y) { pbxFieldMouseMove(x, y); }),
      FieldBitmap(std::make_unique<Picture>()), seed_(seed), pluginFolder_(std::move(pluginFolder)),
      boxes_(boxes) {
    CreateComponents();
    FormCreate();
    ShowWindow(frmArena, SW_SHOW);
    UpdateWindow(frmArena);
}

TfrmArena::~TfrmArena() {
    if (frmArena != nullptr && IsWindow(frmArena)) {
        DestroyWindow(frmArena);
    }
    DeleteObject(font_);
    DeleteObject(fixedPitchFont_);
    arena_.reset();
    UnloadSlots(slots_);
}

// Start-up: the arena with its egg list and its random source, a first arena
// and the plug-in list. The focus notifications of the window and of the
// program both reach HandleMessage.
void TfrmArena::FormCreate() {
    arena_ = std::make_unique<Arena>(slots_, seed_);
    arena_->Log.SetListener(&memLog);
    GenerateNew(*arena_);
    FillPluginList();
}

void TfrmArena::FormDestroy() {
    StopFrames();
    arena_->Log.SetListener(nullptr);
    PostQuitMessage(0);
}

void TfrmArena::FillPluginList() {
    pluginFiles_ = ListLibraryFiles(pluginFolder_);
    for (const std::string &name : pluginFiles_) {
        const std::wstring shown = WideDisplayText(name);
        SendMessageW(flsAIs, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
}

void TfrmArena::StartFrames() {
    SetTimer(frmArena, kFrameTimer, speed_.IntervalMs(), nullptr);
    tmrFrames = kFrameTimer;
    framesRunning_ = true;
}

void TfrmArena::StopFrames() {
    KillTimer(frmArena, kFrameTimer);
    framesRunning_ = false;
}

void TfrmArena::FormShow() {
    StartFrames();
}

void TfrmArena::FormActivate() {
    --DeactivationCount;
    if (DeactivationCount < 1) {
        if (!framesRunning_) {
            StartFrames();
        }
        DeactivationCount = 0;
    }
}

void TfrmArena::FormDeactivate() {
    ++DeactivationCount;
    StopFrames();
}

bool TfrmArena::PauseChecked() const {
    return SendMessageW(chkPause, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TfrmArena::chkPauseClick() {
    if (PauseChecked()) {
        FormDeactivate();
    } else {
        DeactivationCount = 0;
        FormActivate();
    }
    ShowCaption();
}

void TfrmArena::chkPauseKeyPress() {
    chkPauseClick();
}

void TfrmArena::btnStepClick() {
    tmrFramesTimer();
}

void TfrmArena::btnStartClick() {
    GenerateNew(*arena_);
    tmrFramesTimer();
}

// Refills the slots from the selection in list order, then restarts. A fault
// inside a plug-in's AIInfo ends the Load without a restart.
void TfrmArena::btnLoadClick() {
    std::vector<std::string> names;
    for (size_t row = 0; row < pluginFiles_.size(); ++row) {
        if (SendMessageW(flsAIs, LB_GETSEL, row, 0) > 0) {
            names.push_back(pluginFiles_[row]);
        }
    }
    LoadMessages messages(
        [this](const std::string &text) { ShowMessageBox(MessageKind::Error, text); });
    const LoadResult result = LoadSlots(slots_, pluginFolder_, names, messages);
    if (result.Outcome == LoadOutcome::Faulted) {
        ShowMessageBox(MessageKind::Error, result.Message);
        return;
    }
    btnStartClick();
}

void TfrmArena::btnAntpanelClick() {
    const bool show = !IsWindowVisible(pnlAnts);
    ShowWindow(pnlAnts, show ? SW_SHOW : SW_HIDE);
    SetWindowTextW(btnAntpanel, show ? L"<<" : L">>");
    SetClientWidth(show ? kFullClientWidth : kFieldAndControlsClientWidth);
}

void TfrmArena::btnQuitClick() {
    SendMessageW(frmArena, WM_CLOSE, 0, 0);
}

void TfrmArena::tmrFramesTimer() {
    RunOneFrame();
}

// At the fastest speed a tick runs frames back to back for a short while, so
// that the system's shortest timer interval does not limit the speed.
void TfrmArena::RunTimerTick() {
    if (!speed_.IsFastest()) {
        tmrFramesTimer();
        return;
    }
    const DWORD start = GetTickCount();
    while (RunOneFrame() && framesRunning_ && GetTickCount() - start < kFastestTickMs) {
    }
}

// One frame, then the read-outs and the field. A fault inside a plug-in ends
// the frame with a message after the two labels, which the frame has set
// before any plug-in runs; the panel, the field and the inspector stay.
bool TfrmArena::RunOneFrame() {
    const FrameReport report = RunFrame(*arena_);
    if (report.Faulted()) {
        ShowFrameLabels(report);
        ShowMessageBox(MessageKind::Error, report.Fault);
        return false;
    }
    ShowFrameLabels(report);
    rtfColonies.SetLines(BuildColonyPanelText(*arena_, report.ColonyTotals));
    pbxField.Repaint();
    RefreshInspectorUnderPointer();
    return true;
}

void TfrmArena::ShowFrameLabels(const FrameReport &report) {
    SetWindowTextW(lblSteps, Decimal(L"Steps: ", report.StepCount).c_str());
    SetWindowTextW(lblFood, Decimal(L"Food: ", report.Food).c_str());
}

void TfrmArena::pbxFieldPaint() {
    const bool hideScents = SendMessageW(chkHideScents, BM_GETCHECK, 0, 0) == BST_CHECKED;
    DrawField(*arena_, hideScents, *FieldBitmap);
}

void TfrmArena::pbxFieldMouseMove(int x, int y) {
    if (std::optional<TextLines> lines = BuildInspectorText(*arena_, x, y)) {
        rtfStats.SetLines(*lines);
    }
}

// The inspector follows the frames for the cell under a resting pointer; a
// pointer off the field leaves it as it is.
void TfrmArena::RefreshInspectorUnderPointer() {
    POINT pointer{};
    if (!GetCursorPos(&pointer) || !ScreenToClient(pbxField.Handle(), &pointer)) {
        return;
    }
    if (Picture::Contains(pointer.x, pointer.y)) {
        pbxFieldMouseMove(pointer.x, pointer.y);
    }
}

// A message box is one reason to stop: counted here, so that it also ends
// where the system sends no activation once the box has closed.
void TfrmArena::ShowMessageBox(MessageKind kind, const std::string &text) {
    FormDeactivate();
    ++openMessageBoxes_;
    boxes_.Show(frmArena, kind, WideDisplayText(text));
    --openMessageBoxes_;
    FormActivate();
}

// The window's and the program's notifications of one loss of focus count
// once; those caused by an open message box are the box's own.
void TfrmArena::FocusChanged(bool active) {
    const bool lost = !active;
    if (openMessageBoxes_ > 0 || lost == focusLossCounted_) {
        return;
    }
    focusLossCounted_ = lost;
    if (lost) {
        FormDeactivate();
    } else {
        FormActivate();
    }
}

void TfrmArena::ShowCaption() {
    SetWindowTextW(frmArena, WideText(WindowCaption(speed_, PauseChecked())).c_str());
}

void TfrmArena::SpeedChanged() {
    if (framesRunning_) {
        StartFrames();
    }
    ShowCaption();
}

bool TfrmArena::HasFocus(HWND control) const {
    return GetFocus() == control;
}

bool TfrmArena::HandleShortcut(const MSG &message) {
    if (message.hwnd == nullptr || GetAncestor(message.hwnd, GA_ROOT) != frmArena ||
        HasFocus(flsAIs) || HasFocus(chkPause)) {
        return false;
    }
    if (message.wParam == VK_SPACE &&
        (message.message == WM_KEYDOWN || message.message == WM_KEYUP)) {
        if (message.message == WM_KEYDOWN && (message.lParam & (1 << 30)) == 0) {
            SendMessageW(chkPause, BM_SETCHECK, PauseChecked() ? BST_UNCHECKED : BST_CHECKED, 0);
            chkPauseClick();
        }
        return true;
    }
    if (message.message != WM_CHAR) {
        return false;
    }
    switch (message.wParam) {
    case L'+':
    case L'=':
        speed_.Faster();
        SpeedChanged();
        return true;
    case L'-':
        speed_.Slower();
        SpeedChanged();
        return true;
    case L'0':
        speed_.Reset();
        SpeedChanged();
        return true;
    case L' ':
        return true;
    case L'.':
        btnStepClick();
        return true;
    default:
        return false;
    }
}

void TfrmArena::Command(HWND control, WORD code) {
    if (code != BN_CLICKED) {
        return;
    }
    if (control == btnStart) {
        btnStartClick();
    } else if (control == btnStep) {
        btnStepClick();
    } else if (control == btnLoad) {
        btnLoadClick();
    } else if (control == btnAntpanel) {
        btnAntpanelClick();
    } else if (control == btnQuit) {
        btnQuitClick();
    } else if (control == chkPause) {
        chkPauseClick();
    } else if (control == chkHideScents) {
        pbxField.Repaint();
    }
}

LRESULT TfrmArena::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        Command(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
        return 0;
    case WM_TIMER:
        if (wParam == kFrameTimer) {
            RunTimerTick();
        }
        return 0;
    case WM_SHOWWINDOW:
        if (wParam != FALSE && !shown_) {
            shown_ = true;
            FormShow();
        }
        break;
    case WM_ACTIVATE:
        FocusChanged(LOWORD(wParam) != WA_INACTIVE);
        break;
    case WM_ACTIVATEAPP:
        FocusChanged(wParam != FALSE);
        break;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        FormDestroy();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int RunEventLoop(TfrmArena &window) {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (window.HandleShortcut(message) || IsDialogMessageW(window.frmArena, &message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

} // namespace formicor
