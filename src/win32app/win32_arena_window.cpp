/*
 * Puts the arena window's handlers over one ContestController. User commands, shortcut keys and
 * timer ticks go to the controller, which calls back through the ContestEvents overrides to show
 * frames, messages, the caption and the pause state, and to start or stop the frame timer.
 * HandleMessage sorts the window's messages into these handlers. RunEventLoop offers each queued
 * message to HandleShortcut, then to dialog keyboard navigation, and only then dispatches it.
 * memLog receives the arena's event log from start-up until the window is destroyed.
 */
#include "win32_arena_window.h"

#include "contest/contest_controller.h"
#include "core/frame.h"
#include "core/world/arena.h"
#include "view/colony_panel_text.h"
#include "view/field_renderer.h"
#include "view/frame_speed.h"
#include "view/inspector_text.h"
#include "view/picture.h"
#include "wide_text.h"
#include "win32_plugin_files.h"

namespace formicor {

namespace {

// The frame timer's only id: WM_TIMER ticks carrying another id are ignored.
constexpr UINT_PTR kFrameTimer = 1;
// At the fastest speed one tick runs frames for about this long.
constexpr DWORD kFastestTickMs = 25;

// For example, Decimal(L"Steps: ", 42) gives L"Steps: 42".
std::wstring Decimal(const wchar_t *lead, int32_t value) {
    return lead + std::to_wstring(value);
}

} // namespace

// contest_ is declared after pluginFolder_, so it is handed the member that already holds the
// moved folder, not the emptied parameter.
TfrmArena::TfrmArena(std::string pluginFolder, MessageBoxes &boxes, uint64_t seed)
    : pbxField([this] { pbxFieldPaint(); }, [this](int x, int y) { pbxFieldMouseMove(x, y); }),
      FieldBitmap(std::make_unique<Picture>()), pluginFolder_(std::move(pluginFolder)),
      boxes_(boxes), contest_(std::make_unique<ContestController>(
                         static_cast<ContestEvents &>(*this), pluginFolder_, seed)) {
    // The controls must exist before FormCreate, because FillPluginList adds rows to flsAIs.
    CreateComponents();
    FormCreate();
    ShowWindow(frmArena, SW_SHOW);
    UpdateWindow(frmArena);
}

TfrmArena::~TfrmArena() {
    // Destroying the window here sends WM_DESTROY while the object is still whole; the fonts are
    // deleted afterwards, once no control draws with them.
    if (frmArena != nullptr && IsWindow(frmArena)) {
        DestroyWindow(frmArena);
    }
    DeleteObject(font_);
    DeleteObject(fixedPitchFont_);
}

// Start-up: the log of the contest's arena and the plug-in list. The focus
// notifications of the window and of the program both reach HandleMessage.
void TfrmArena::FormCreate() {
    contest_->CurrentArena().Log.SetListener(&memLog);
    FillPluginList();
}

void TfrmArena::FormDestroy() {
    // The log listener is detached because memLog dies with this object while the arena can
    // outlive it; the quit message ends RunEventLoop with exit code 0.
    KillTimer(frmArena, kFrameTimer);
    contest_->CurrentArena().Log.SetListener(nullptr);
    PostQuitMessage(0);
}

bool TfrmArena::FramesRunning() const {
    return contest_->FramesRunning();
}

int32_t TfrmArena::OutstandingDeactivations() const {
    return contest_->OutstandingDeactivations();
}

const Arena &TfrmArena::CurrentArena() const {
    return contest_->CurrentArena();
}

const FrameSpeed &TfrmArena::Speed() const {
    return contest_->Speed();
}

void TfrmArena::FillPluginList() {
    // Rows go in the same order as pluginFiles_ (the list box is not sorted), so row n of the box
    // names pluginFiles_[n].
    pluginFiles_ = ListLibraryFiles(pluginFolder_);
    for (const std::string &name : pluginFiles_) {
        const std::wstring shown = WideDisplayText(name);
        SendMessageW(flsAIs, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
}

void TfrmArena::FormShow() {
    contest_->Shown();
}

void TfrmArena::FormActivate() {
    contest_->Activate();
}

void TfrmArena::FormDeactivate() {
    contest_->Deactivate();
}

bool TfrmArena::PauseChecked() const {
    return SendMessageW(chkPause, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TfrmArena::chkPauseClick() {
    contest_->PauseClicked(PauseChecked());
}

void TfrmArena::chkPauseKeyPress() {
    chkPauseClick();
}

void TfrmArena::btnStepClick() {
    contest_->Step();
}

void TfrmArena::btnStartClick() {
    contest_->Restart();
}

// Loads the selection in list order.
void TfrmArena::btnLoadClick() {
    std::vector<std::string> names;
    for (size_t row = 0; row < pluginFiles_.size(); ++row) {
        // LB_GETSEL gives a positive value for a selected row and 0 for one that is not. With
        // nothing selected, Load receives an empty list.
        if (SendMessageW(flsAIs, LB_GETSEL, row, 0) > 0) {
            names.push_back(pluginFiles_[row]);
        }
    }
    contest_->Load(names);
}

void TfrmArena::btnAntpanelClick() {
    // A single button both shows and hides the plug-in panel. The client width switches between
    // 817 and 665 pixels, so the hidden panel's strip is cut off.
    const bool show = !IsWindowVisible(pnlAnts);
    ShowWindow(pnlAnts, show ? SW_SHOW : SW_HIDE);
    SetWindowTextW(btnAntpanel, show ? L"<<" : L">>");
    SetClientWidth(show ? kFullClientWidth : kFieldAndControlsClientWidth);
}

void TfrmArena::btnQuitClick() {
    SendMessageW(frmArena, WM_CLOSE, 0, 0);
}

void TfrmArena::tmrFramesTimer() {
    contest_->RunFrame();
}

// At the fastest speed a tick runs frames back to back for a short while, so
// that the system's shortest timer interval does not limit the speed.
void TfrmArena::RunTimerTick() {
    if (contest_->Speed().Rate() != 0) {
        tmrFramesTimer();
        return;
    }
    const DWORD start = GetTickCount();
    // The tick ends when RunFrame returns false, when frames stop, or after 25 ms. Unsigned
    // subtraction keeps the elapsed time right even when GetTickCount wraps.
    while (contest_->RunFrame() && contest_->FramesRunning() &&
           GetTickCount() - start < kFastestTickMs) {
    }
}

// The labels show every frame; a faulted frame leaves the panel, the field
// and the inspector as they were.
void TfrmArena::ShowFrame(const FrameReport &report) {
    ShowFrameLabels(report);
    if (report.Faulted()) {
        return;
    }
    rtfColonies.SetLines(BuildColonyPanelText(contest_->CurrentArena(), report.ColonyTotals,
                                              contest_->PlayingTeams()));
    pbxField.Repaint();
    RefreshInspectorUnderPointer();
}

void TfrmArena::ShowMessage(MessageKind kind, const std::string &text) {
    boxes_.Show(frmArena, kind, WideDisplayText(text));
}

void TfrmArena::SetFrameTimer(bool running, int32_t intervalMs) {
    if (running) {
        // Calling SetTimer again with the same id only changes the running timer's interval.
        SetTimer(frmArena, kFrameTimer, static_cast<UINT>(intervalMs), nullptr);
        tmrFrames = kFrameTimer;
    } else {
        KillTimer(frmArena, kFrameTimer);
    }
}

void TfrmArena::ShowPaused(bool paused) {
    SendMessageW(chkPause, BM_SETCHECK, paused ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TfrmArena::ShowCaption(const std::string &caption) {
    SetWindowTextW(frmArena, WideText(caption).c_str());
}

void TfrmArena::ShowFrameLabels(const FrameReport &report) {
    SetWindowTextW(lblSteps, Decimal(L"Steps: ", report.StepCount).c_str());
    SetWindowTextW(lblFood, Decimal(L"Food: ", report.Food).c_str());
}

void TfrmArena::pbxFieldPaint() {
    const bool hideScents = SendMessageW(chkHideScents, BM_GETCHECK, 0, 0) == BST_CHECKED;
    DrawField(contest_->CurrentArena(), hideScents, *FieldBitmap);
}

void TfrmArena::pbxFieldMouseMove(int x, int y) {
    if (std::optional<TextLines> lines = BuildInspectorText(contest_->CurrentArena(), x, y)) {
        rtfStats.SetLines(*lines);
    }
}

// The inspector follows the frames for the cell under a resting pointer; a
// pointer off the field leaves it as it is.
void TfrmArena::RefreshInspectorUnderPointer() {
    POINT pointer{};
    // Both steps can fail; the pointer is then left where it was.
    if (!GetCursorPos(&pointer) || !ScreenToClient(pbxField.Handle(), &pointer)) {
        return;
    }
    if (Picture::Contains(pointer.x, pointer.y)) {
        pbxFieldMouseMove(pointer.x, pointer.y);
    }
}

bool TfrmArena::HasFocus(HWND control) const {
    return GetFocus() == control;
}

bool TfrmArena::HandleShortcut(const MSG &message) {
    // The shortcuts only act on messages for this window or its children, so keys typed in a
    // message box pass through. With flsAIs or chkPause focused, Space keeps its own meaning: it
    // selects or checks.
    if (message.hwnd == nullptr || GetAncestor(message.hwnd, GA_ROOT) != frmArena ||
        HasFocus(flsAIs) || HasFocus(chkPause)) {
        return false;
    }
    if (message.wParam == VK_SPACE &&
        (message.message == WM_KEYDOWN || message.message == WM_KEYUP)) {
        // Bit 30 of lParam is set on auto-repeat, so holding Space toggles Pause once. Both the
        // down and up messages are consumed, which keeps the key from reaching the focused
        // control.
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
    // '=' counts as '+', so the speed goes up without Shift on layouts where the two share a key.
    case L'+':
    case L'=':
        contest_->Faster();
        return true;
    case L'-':
        contest_->Slower();
        return true;
    case L'0':
        contest_->NormalSpeed();
        return true;
    // A stray space character is consumed as well, so it never reaches the focused control.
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
    // Only clicks matter. A click on Hide scents just repaints, because painting reads the box's
    // state each time.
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
        // FormShow runs only on the first time the window is shown, never on later shows or when
        // it is hidden.
        if (wParam != FALSE && !shown_) {
            shown_ = true;
            FormShow();
        }
        break;
    case WM_ACTIVATE:
        // Both activation messages report focus, and each then falls through to DefWindowProcW so
        // the system's default handling still runs.
        contest_->FocusChanged(LOWORD(wParam) != WA_INACTIVE);
        break;
    case WM_ACTIVATEAPP:
        contest_->FocusChanged(wParam != FALSE);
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
    // GetMessageW returns 0 on WM_QUIT and -1 on error; either one ends the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // IsDialogMessageW moves the focus with Tab and the arrow keys among the controls; a
        // message it uses is not dispatched again.
        if (window.HandleShortcut(message) || IsDialogMessageW(window.frmArena, &message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // Holds the code passed to PostQuitMessage in FormDestroy.
    return static_cast<int>(message.wParam);
}

} // namespace formicor
