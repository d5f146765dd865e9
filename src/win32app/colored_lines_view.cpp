/*
 * A custom window that paints coloured text lines itself and keeps its own scroll position.
 * SetLines stores the lines and their wide forms side by side, lines_[i] giving the colour and
 * shown_[i] the text. Bar, wheel, keys and new lines all end in ScrollTo, which clamps the first
 * visible line, updates the bar and asks for a repaint.
 */
#include "colored_lines_view.h"

#include "wide_text.h"
#include "window_object.h"

#include <windowsx.h>

#include <algorithm>
#include <string_view>

namespace formicor {

namespace {

constexpr int kMargin = 1;
constexpr const wchar_t *kWindowClass = L"FormicorColoredLines";

} // namespace

HWND ColoredLinesView::Create(HWND parent, int left, int top, int width, int height, HFONT font) {
    font_ = font;
    const wchar_t *windowClass =
        ObjectWindowClass<ColoredLinesView>(kWindowClass, nullptr, LoadCursorW(nullptr, IDC_IBEAM));
    window_ = CreateWindowExW(0, windowClass, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, left, top,
                              width, height, parent, nullptr, GetModuleHandleW(nullptr), this);
    return window_;
}

void ColoredLinesView::SetLines(const TextLines &lines) {
    lines_ = lines;
    shown_.clear();
    for (const TextLine &line : lines_) {
        shown_.push_back(WideText(line.Text));
    }
    // Re-clamping the old position keeps the view where it was, or pulls it back when the list
    // shrank: 40 lines cut to 5 with 10 visible gives 0.
    ScrollTo(firstVisible_);
    InvalidateRect(window_, nullptr, TRUE);
}

void ColoredLinesView::ScrollTo(int line) {
    const int visible = VisibleLineCount();
    // last is the first line of the final full page: 25 lines with 10 visible gives 15; when every
    // line fits it is 0.
    const int last = std::max(0, static_cast<int>(shown_.size()) - visible);
    firstVisible_ = std::clamp(line, 0, last);
    ShowScrollRange(visible);
    InvalidateRect(window_, nullptr, TRUE);
}

// The bar is there only while some lines are out of sight: the system hides
// it when the page holds the whole range.
void ColoredLinesView::ShowScrollRange(int visible) {
    SCROLLINFO scroll{};
    scroll.cbSize = sizeof scroll;
    scroll.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    scroll.nMin = 0;
    // With no lines nMax stays 0 instead of -1.
    scroll.nMax = std::max(0, static_cast<int>(shown_.size()) - 1);
    scroll.nPage = static_cast<UINT>(visible);
    scroll.nPos = firstVisible_;
    SetScrollInfo(window_, SB_VERT, &scroll, TRUE);
}

void ColoredLinesView::Scrolled(WORD request) {
    switch (request) {
    case SB_LINEUP:
        ScrollTo(firstVisible_ - 1);
        break;
    case SB_LINEDOWN:
        ScrollTo(firstVisible_ + 1);
        break;
    case SB_PAGEUP:
        ScrollTo(firstVisible_ - VisibleLineCount());
        break;
    case SB_PAGEDOWN:
        ScrollTo(firstVisible_ + VisibleLineCount());
        break;
    case SB_TOP:
        ScrollTo(0);
        break;
    case SB_BOTTOM:
        // Any value past the end serves, since ScrollTo clamps it to the last full page.
        ScrollTo(static_cast<int>(shown_.size()));
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO scroll{};
        scroll.cbSize = sizeof scroll;
        scroll.fMask = SIF_TRACKPOS;
        // SIF_TRACKPOS gives the thumb's position in full, whereas the message carries it in only
        // 16 bits.
        GetScrollInfo(window_, SB_VERT, &scroll);
        ScrollTo(scroll.nTrackPos);
        break;
    }
    default:
        break;
    }
}

bool ColoredLinesView::WheelOverView(WPARAM wParam, LPARAM lParam) {
    const POINT pointer{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    HWND under = WindowFromPoint(pointer);
    wchar_t className[32] = {};
    if (under == nullptr || GetClassNameW(under, className, 32) == 0 ||
        std::wstring_view(className) != kWindowClass) {
        return false;
    }
    SendMessageW(under, WM_MOUSEWHEEL, wParam, lParam);
    return true;
}

int ColoredLinesView::LineHeight() const {
    HDC dc = GetDC(window_);
    HGDIOBJ previous = SelectObject(dc, font_);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(window_, dc);
    // At least 1, so VisibleLineCount never divides by zero.
    return std::max(1, static_cast<int>(metrics.tmHeight));
}

int ColoredLinesView::VisibleLineCount() const {
    RECT client{};
    GetClientRect(window_, &client);
    // A box shorter than one line still counts one, so paging always moves.
    return std::max(1, static_cast<int>(client.bottom - kMargin) / LineHeight());
}

void ColoredLinesView::Paint(HDC dc) {
    RECT client{};
    GetClientRect(window_, &client);
    // The whole client area is filled here because WM_ERASEBKGND is swallowed, avoiding a separate
    // erase before each repaint.
    FillRect(dc, &client, GetSysColorBrush(COLOR_APPWORKSPACE));
    HGDIOBJ previous = SelectObject(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    const int height = LineHeight();
    int top = kMargin;
    for (size_t i = static_cast<size_t>(firstVisible_); i < shown_.size() && top < client.bottom;
         ++i, top += height) {
        const std::optional<TColor> &color = lines_[i].Color;
        SetTextColor(dc, color ? static_cast<COLORREF>(*color) : GetSysColor(COLOR_WINDOWTEXT));
        TextOutW(dc, kMargin, top, shown_[i].c_str(), static_cast<int>(shown_[i].size()));
    }
    SelectObject(dc, previous);
}

LRESULT ColoredLinesView::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        Paint(dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_VSCROLL:
        Scrolled(LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        // One notch (120) moves three lines, up for a positive delta; smaller deltas truncate, so
        // 40 moves 3 * 40 / 120 = 1 line and 30 moves none.
        ScrollTo(firstVisible_ - 3 * GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(window);
        return 0;
    case WM_GETDLGCODE:
        // Claiming the arrow keys keeps dialog navigation from taking them, so they arrive as
        // WM_KEYDOWN.
        return DLGC_WANTARROWS;
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_UP:
            ScrollTo(firstVisible_ - 1);
            return 0;
        case VK_DOWN:
            ScrollTo(firstVisible_ + 1);
            return 0;
        case VK_PRIOR:
            ScrollTo(firstVisible_ - VisibleLineCount());
            return 0;
        case VK_NEXT:
            ScrollTo(firstVisible_ + VisibleLineCount());
            return 0;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace formicor
