/*
 * Replaces the program's message boxes with ones that read their own contents and close
 * themselves, and gives tests helpers to pump messages, click, pick list entries, read texts and
 * sizes, and capture pixels. ClosingMessageBoxes::Show appends a record, arms a thread timer and
 * then opens the real modal box. The timer fires inside the box's own modal loop, runs whileOpen,
 * reads each visible dialog on the thread into the last record and posts IDOK. The file-level
 * pointer watching links Show to the timer callback only while the modal call is in progress.
 */
#include "window_driver.h"

#include "windows_test_support.h"

namespace formicor::test {

namespace {

// With a null window SetTimer ignores this id and makes its own, so WatchBox kills the timer by
// the id it is handed.
constexpr UINT_PTR kBoxWatch = 0x4242;

// Set only during Show's modal call; a timer that fires at any other time does nothing.
ClosingMessageBoxes *watching = nullptr;

// Two passes: the first, with no buffer, gets the byte count; the second fills a string of exactly
// that size. Because the length is passed explicitly, no terminating null is counted or written.
// Empty input returns early, since a zero length would make the first call fail.
std::string Utf8(const std::wstring &wide) {
    if (wide.empty()) {
        return {};
    }
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

std::wstring ClassName(HWND window) {
    // Longer class names are cut to 15 characters, which is still enough to compare against
    // "Static" and "#32770".
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    return className;
}

// The box's icon and its text are static controls.
BOOL CALLBACK ReadBoxPart(HWND part, LPARAM shown) {
    // The LPARAM carries the Shown record that ReadAndCloseBox passed on.
    auto &box = *reinterpret_cast<ClosingMessageBoxes::Shown *>(shown);
    if (lstrcmpiW(ClassName(part).c_str(), L"Static") != 0) {
        return TRUE;
    }
    // An icon static gives the icon handle. Any other static that has text gives the box text, and
    // a later one overwrites an earlier one.
    if ((GetWindowLongW(part, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        box.BoxIcon = reinterpret_cast<HICON>(SendMessageW(part, STM_GETICON, 0, 0));
    } else if (GetWindowTextLengthW(part) > 0) {
        box.BoxText = WindowText(part);
    }
    return TRUE;
}

BOOL CALLBACK ReadAndCloseBox(HWND window, LPARAM shown) {
    // "#32770" is the dialog class of system message boxes. Posting IDOK closes the box as an OK
    // press would, once control returns to its modal loop.
    if (ClassName(window) == L"#32770" && IsWindowVisible(window)) {
        EnumChildWindows(window, &ReadBoxPart, shown);
        PostMessageW(window, WM_COMMAND, IDOK, 0);
    }
    return TRUE;
}

// Runs inside the box's own message loop, once the box is up.
void CALLBACK WatchBox(HWND, UINT, UINT_PTR timer, DWORD) {
    // The timer is killed first so that it fires only once, even while whileOpen runs.
    KillTimer(nullptr, timer);
    if (watching != nullptr && watching->whileOpen) {
        watching->whileOpen();
    }
    if (watching != nullptr) {
        // Results go into the last record, which Show appended just before opening this box.
        EnumThreadWindows(GetCurrentThreadId(), &ReadAndCloseBox,
                          reinterpret_cast<LPARAM>(&watching->Boxes.back()));
    }
}

} // namespace

// The order is needed: the record exists before the timer can fire, and watching is cleared after
// the modal call returns.
void ClosingMessageBoxes::Show(HWND owner, MessageKind kind, const std::wstring &text) {
    Boxes.push_back({kind, Utf8(text), {}, nullptr});
    watching = this;
    SetTimer(nullptr, kBoxWatch, 50, &WatchBox);
    ModalMessageBoxes().Show(owner, kind, text);
    watching = nullptr;
}

// boxes is declared before window, so it already exists when TfrmArena is given it.
DrivenWindow::DrivenWindow(const std::string &folder, uint64_t seed)
    : window(std::make_unique<TfrmArena>(folder, boxes, seed)) {}

DrivenWindow::~DrivenWindow() {
    window.reset();
    MSG quit;
    // Only WM_QUIT messages are removed; anything else stays queued.
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

void DispatchWaitingMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // A quit posted by a closed window is dropped rather than dispatched.
        if (message.message == WM_QUIT) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void Click(HWND control) {
    SendMessageW(control, BM_CLICK, 0, 0);
}

bool SelectPlugins(TfrmArena &window, const std::vector<std::string> &names) {
    for (const std::string &name : names) {
        // Each byte is widened on its own, so only ASCII names convert correctly. Entries selected
        // before a missing name stay selected.
        const std::wstring wide(name.begin(), name.end());
        const LRESULT row = SendMessageW(window.flsAIs, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(wide.c_str()));
        if (row == LB_ERR) {
            return false;
        }
        SendMessageW(window.flsAIs, LB_SETSEL, TRUE, row);
    }
    return true;
}

std::string WindowText(HWND window) {
    // One extra character leaves room for the terminator; the string is then cut to the count
    // actually copied.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return Utf8(text);
}

SIZE ClientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return {client.right - client.left, client.bottom - client.top};
}

RECT PlaceInParent(HWND control) {
    RECT place{};
    GetWindowRect(control, &place);
    // Converts both corners from screen coordinates to the parent's client coordinates. The result
    // reuses RECT as left, top, width, height.
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT *>(&place), 2);
    return {place.left, place.top, place.right - place.left, place.bottom - place.top};
}

std::vector<uint8_t> ScreenPixels(HDC source, int left, int top, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes a top-down bitmap, so the first row read is the top row.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    HDC memory = CreateCompatibleDC(source);
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, left, top, SRCCOPY);
    // Makes sure BitBlt has finished before the bits are read.
    GdiFlush();
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(width) * height * 3);
    const auto *pixels = static_cast<const uint8_t *>(bits);
    // 32-bit BI_RGB pixels are stored blue, green, red, unused; they are reordered here to red,
    // green, blue. For example, a 2 x 1 area gives 6 bytes.
    for (int i = 0; i < width * height; ++i) {
        rgb.push_back(pixels[i * 4 + 2]);
        rgb.push_back(pixels[i * 4 + 1]);
        rgb.push_back(pixels[i * 4]);
    }
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return rgb;
}

std::string TestColonies() {
    return TestColonyFolder().string();
}

} // namespace formicor::test
