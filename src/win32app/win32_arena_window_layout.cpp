// The components of the arena window: kinds, positions, sizes, captions,
// colours, fonts and the keyboard focus order. Within each parent the focus
// order is the order of creation.
#include "win32_arena_window.h"

#include "view/picture.h"
#include "window_object.h"

#include <commctrl.h>

namespace formicor {

namespace {

constexpr DWORD kWindowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr UINT_PTR kPauseKeySubclass = 1;
constexpr UINT_PTR kLabelTextSubclass = 2;

// The outer size of the window for a client area of width x height.
SIZE FrameSize(int width, int height) {
    RECT frame{0, 0, width, height};
    AdjustWindowRectEx(&frame, kWindowStyle, FALSE, WS_EX_CONTROLPARENT);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

HFONT WindowFont(DWORD pitch) {
    return CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, pitch | FF_SWISS,
                       L"MS Sans Serif");
}

bool IsTransparent(HWND control) {
    return (GetWindowLongW(control, GWL_EXSTYLE) & WS_EX_TRANSPARENT) != 0;
}

// The panels: the system's application-workspace colour, behind check boxes
// too; transparent controls (the labels) paint no background at all, so that
// overlapping labels show through each other. The commands of their controls
// go on to the window, and a wheel turned over a line view scrolls it
// wherever the focus is.
LRESULT CALLBACK PanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        return SendMessageW(GetParent(panel), message, wParam, lParam);
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetBkMode(dc, TRANSPARENT);
        SetBkColor(dc, GetSysColor(COLOR_APPWORKSPACE));
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        if (IsTransparent(reinterpret_cast<HWND>(lParam))) {
            return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        }
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_APPWORKSPACE));
    }
    case WM_MOUSEWHEEL:
        if (ColoredLinesView::WheelOverView(wParam, lParam)) {
            return 0;
        }
        [[fallthrough]];
    default:
        return DefWindowProcW(panel, message, wParam, lParam);
    }
}

const wchar_t *PanelClass() {
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &PanelProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = GetSysColorBrush(COLOR_APPWORKSPACE);
        windowClass.lpszClassName = L"FormicorPanel";
        return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
    return L"FormicorPanel";
}

HWND Panel(HWND parent, int left) {
    return CreateWindowExW(WS_EX_CONTROLPARENT, PanelClass(), L"",
                           WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, left, 0, 153, 512, parent,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

HWND Control(HWND parent, const wchar_t *windowClass, const wchar_t *caption, DWORD style, int left,
             int top, int width, int height, HFONT font, DWORD extendedStyle = 0) {
    HWND control = CreateWindowExW(
        extendedStyle, windowClass, caption, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, left,
        top, width, height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

HWND Button(HWND parent, const wchar_t *caption, int left, int top, int width, HFONT font) {
    return Control(parent, L"BUTTON", caption, WS_TABSTOP | BS_PUSHBUTTON, left, top, width, 25,
                   font);
}

HWND CheckBox(HWND parent, const wchar_t *caption, int left, int top, HFONT font) {
    return Control(parent, L"BUTTON", caption, WS_TABSTOP | BS_AUTOCHECKBOX, left, top, 137, 17,
                   font);
}

// A label paints its text only, so its new text is drawn over the panel's
// fresh background under it, with every control there painted again.
LRESULT CALLBACK LabelText(HWND label, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR) {
    const LRESULT result = DefSubclassProc(label, message, wParam, lParam);
    if (message == WM_SETTEXT) {
        HWND panel = GetParent(label);
        RECT place{};
        GetWindowRect(label, &place);
        MapWindowPoints(HWND_DESKTOP, panel, reinterpret_cast<POINT *>(&place), 2);
        RedrawWindow(panel, &place, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    return result;
}

// Labels are transparent: one that overlaps another hides none of its text.
HWND Label(HWND parent, const wchar_t *caption, int top, HFONT font) {
    HWND label = Control(parent, L"STATIC", caption, SS_LEFT | SS_NOPREFIX, 1, top, 152, 16, font,
                         WS_EX_TRANSPARENT);
    SetWindowSubclass(label, &LabelText, kLabelTextSubclass, 0);
    return label;
}

// A character key on Pause: the handler runs before the box's own handling.
LRESULT CALLBACK PauseKeys(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR window) {
    if (message == WM_CHAR) {
        reinterpret_cast<TfrmArena *>(window)->chkPauseKeyPress();
    }
    return DefSubclassProc(box, message, wParam, lParam);
}

} // namespace

void TfrmArena::CreateComponents() {
    font_ = WindowFont(DEFAULT_PITCH);
    fixedPitchFont_ = WindowFont(FIXED_PITCH);
    const wchar_t *windowClass = ObjectWindowClass<TfrmArena>(
        L"FormicorArena", GetSysColorBrush(COLOR_BTNFACE), LoadCursorW(nullptr, IDC_ARROW));
    const SIZE frame = FrameSize(kFullClientWidth, kClientHeight);
    frmArena = CreateWindowExW(WS_EX_CONTROLPARENT, windowClass, L"Formicor v2", kWindowStyle,
                               CW_USEDEFAULT, CW_USEDEFAULT, frame.cx, frame.cy, nullptr, nullptr,
                               GetModuleHandleW(nullptr), this);
    SendMessageW(frmArena, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);

    PlaceControlsPanel();
    PlacePluginPanel();
    pbxField.Create(frmArena, 0, 0, *FieldBitmap);
}

void TfrmArena::PlaceControlsPanel() {
    pnlControls = Panel(frmArena, 512);
    btnStart = Button(pnlControls, L"Restart", 8, 448, 137, font_);
    rtfStats.Create(pnlControls, 1, 28, 152, 85, fixedPitchFont_);
    rtfStats.SetLines({{"X: 0; Y: 0", std::nullopt}});
    memLog.Create(pnlControls, 1, 312, 152, 113, font_);
    btnAntpanel = Button(pnlControls, L"<<", 120, 479, 25, font_);
    btnQuit = Button(pnlControls, L"Quit", 8, 480, 105, font_);
    rtfColonies.Create(pnlControls, 1, 112, 152, 201, fixedPitchFont_);
    chkHideScents = CheckBox(pnlControls, L"Hide scents", 8, 428, font_);
    lblSteps = Label(pnlControls, L"Steps: 0", 1, font_);
    lblFood = Label(pnlControls, L"Food: 0", 14, font_);
}

// btnStep is created before chkPause, so that it lies over the box's right
// part, as the focus order wants it anyway.
void TfrmArena::PlacePluginPanel() {
    pnlAnts = Panel(frmArena, 664);
    flsAIs = Control(pnlAnts, L"LISTBOX", L"",
                     WS_TABSTOP | WS_VSCROLL | LBS_MULTIPLESEL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY,
                     0, 0, 153, 441, font_);
    SendMessageW(flsAIs, LB_SETITEMHEIGHT, 0, 16);
    btnLoad = Button(pnlAnts, L"Load", 8, 448, 137, font_);
    btnStep = Button(pnlAnts, L"Step", 64, 480, 81, font_);
    chkPause = CheckBox(pnlAnts, L"Pause", 8, 484, font_);
    SetWindowSubclass(chkPause, &PauseKeys, kPauseKeySubclass, reinterpret_cast<DWORD_PTR>(this));
}

// The window sizes itself to its visible components: the client area is
// width x 512 inside a fixed border.
void TfrmArena::SetClientWidth(int width) {
    const SIZE frame = FrameSize(width, kClientHeight);
    SetWindowPos(frmArena, nullptr, 0, 0, frame.cx, frame.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace formicor
