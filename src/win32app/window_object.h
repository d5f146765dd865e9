#pragma once

#include <windows.h>

namespace formicor {

// The window procedure of a class whose windows are driven by an object: the
// object comes as the creation parameter, is kept with the window, and gets
// every message through its HandleMessage from WM_NCCREATE on.
template <typename Object>
LRESULT CALLBACK ObjectWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto *creation = reinterpret_cast<const CREATESTRUCTW *>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto *object = reinterpret_cast<Object *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (object == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return object->HandleMessage(window, message, wParam, lParam);
}

// Registers a window class once per process; later calls do nothing.
template <typename Object>
const wchar_t *ObjectWindowClass(const wchar_t *name, HBRUSH background, HCURSOR cursor) {
    static const bool registered = [&] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &ObjectWindowProc<Object>;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = cursor;
        windowClass.hbrBackground = background;
        windowClass.lpszClassName = name;
        return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
    return name;
}

} // namespace formicor
