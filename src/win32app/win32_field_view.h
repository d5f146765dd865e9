#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace formicor {

class Picture;

// The paint box of the field: asks for the picture to be composed whenever
// it paints, then copies it onto the screen in one block, pixel for pixel.
// Reports pointer moves in its own pixels.
class FieldView {
  public:
    FieldView(std::function<void()> composing, std::function<void(int, int)> pointerMoved);
    FieldView(const FieldView &) = delete;
    FieldView &operator=(const FieldView &) = delete;

    HWND Create(HWND parent, int left, int top, const Picture &picture);
    HWND Handle() const { return window_; }
    // Composes and copies at once, without waiting for the system to ask.
    void Repaint();

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  private:
    void Copy(HDC target);

    const Picture *picture_ = nullptr;
    std::function<void()> composing_;
    std::function<void(int, int)> pointerMoved_;
    // The picture's rows in the device-independent order blue, green, red.
    std::vector<uint8_t> rows_;
    HWND window_ = nullptr;
};

} // namespace formicor
