/*
 * Draws the arena field in a child window. On each paint it calls the composing callback to fill
 * the shared Picture, then copies that picture, with its byte order switched, to the screen in one
 * SetDIBitsToDevice call. Pointer moves go to the pointerMoved callback in the window's own
 * pixels. Create must run before any paint, because it stores the picture pointer.
 */
#include "win32_field_view.h"

#include "view/picture.h"
#include "window_object.h"

#include <windowsx.h>

#include <utility>

namespace formicor {

FieldView::FieldView(std::function<void()> composing, std::function<void(int, int)> pointerMoved)
    : composing_(std::move(composing)), pointerMoved_(std::move(pointerMoved)),
      rows_(static_cast<size_t>(Picture::kBytesPerLine) * Picture::kHeight) {}

HWND FieldView::Create(HWND parent, int left, int top, const Picture &picture) {
    // Only the pointer is kept, so the picture has to outlive this view.
    picture_ = &picture;
    const wchar_t *windowClass =
        ObjectWindowClass<FieldView>(L"FormicorField", nullptr, LoadCursorW(nullptr, IDC_ARROW));
    window_ =
        CreateWindowExW(0, windowClass, L"", WS_CHILD | WS_VISIBLE, left, top, Picture::kWidth,
                        Picture::kHeight, parent, nullptr, GetModuleHandleW(nullptr), this);
    return window_;
}

void FieldView::Repaint() {
    // FALSE skips erasing, and UpdateWindow paints right away, not at the queue's next idle
    // moment.
    InvalidateRect(window_, nullptr, FALSE);
    UpdateWindow(window_);
}

void FieldView::Copy(HDC target) {
    const uint8_t *source = picture_->Data();
    // Swaps the first and third byte of each 3-byte pixel. For example, source bytes 10, 20, 30
    // become 30, 20, 10.
    for (size_t i = 0; i < rows_.size(); i += 3) {
        rows_[i] = source[i + 2];
        rows_[i + 1] = source[i + 1];
        rows_[i + 2] = source[i];
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = Picture::kWidth;
    info.bmiHeader.biHeight = -Picture::kHeight; // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(target, 0, 0, Picture::kWidth, Picture::kHeight, 0, 0, 0, Picture::kHeight,
                      rows_.data(), &info, DIB_RGB_COLORS);
}

LRESULT FieldView::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        composing_();
        Copy(dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        // Reporting the background as erased keeps the system from filling it before the picture
        // covers the whole window.
        return 1;
    case WM_MOUSEMOVE:
        pointerMoved_(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace formicor
