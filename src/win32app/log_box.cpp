/*
 * Wraps a read-only multiline edit control to which log lines are appended. LineAppended checks
 * first whether the end was in view, follows new text only then and otherwise keeps the view in
 * place; empty_ tells whether a separator is needed.
 */
#include "log_box.h"

#include "wide_text.h"

namespace formicor {

HWND LogBox::Create(HWND parent, int left, int top, int width, int height, HFONT font) {
    window_ = CreateWindowExW(0, L"EDIT", L"",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE |
                                  ES_READONLY | ES_AUTOVSCROLL,
                              left, top, width, height, parent, nullptr, GetModuleHandleW(nullptr),
                              nullptr);
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // A limit of 0 raises the text limit to the control's maximum, so a long log is not cut off.
    SendMessageW(window_, EM_SETLIMITTEXT, 0, 0);
    return window_;
}

bool LogBox::ShowsEnd() const {
    SCROLLINFO scroll{};
    scroll.cbSize = sizeof scroll;
    scroll.fMask = SIF_ALL;
    if (!GetScrollInfo(window_, SB_VERT, &scroll) || scroll.nPage == 0) {
        return true;
    }
    // The end is in view once the page reaches past the last line: with nMax 99 and a page of 20,
    // position 80 counts.
    return scroll.nPos + static_cast<int>(scroll.nPage) > scroll.nMax;
}

int LogBox::FirstVisibleLine() const {
    return static_cast<int>(SendMessageW(window_, EM_GETFIRSTVISIBLELINE, 0, 0));
}

void LogBox::LineAppended(const std::string &line) {
    const bool following = ShowsEnd();
    const int firstVisible = FirstVisibleLine();
    // Redraw is held off while the caret moves to the end and the view is restored, so the box
    // does not flash.
    SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
    const LRESULT length = GetWindowTextLengthW(window_);
    SendMessageW(window_, EM_SETSEL, length, length);
    const std::wstring text = (empty_ ? L"" : L"\r\n") + WideDisplayText(line);
    SendMessageW(window_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    empty_ = false;
    if (following) {
        SendMessageW(window_, WM_VSCROLL, SB_BOTTOM, 0);
    } else {
        SendMessageW(window_, EM_LINESCROLL, 0, firstVisible - FirstVisibleLine());
    }
    SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(window_, nullptr, TRUE);
}

void LogBox::Cleared() {
    SetWindowTextW(window_, L"");
    empty_ = true;
}

std::wstring LogBox::Text() const {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window_)) + 1, L'\0');
    const int length = GetWindowTextW(window_, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(length));
    return text;
}

} // namespace formicor
