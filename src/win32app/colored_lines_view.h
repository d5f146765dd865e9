#pragma once

#include "view/text_lines.h"

#include <windows.h>

#include <string>
#include <vector>

namespace formicor {

// A read-only box of text lines, each in its own colour (the window-text
// colour where a line has none), on the panel's colour, without wrapping.
// A vertical scroll bar shows while it holds more lines than it shows; the
// bar, the wheel and the arrow keys scroll it, and the scroll position is
// kept when the lines are replaced.
class ColoredLinesView {
  public:
    HWND Create(HWND parent, int left, int top, int width, int height, HFONT font);
    HWND Handle() const { return window_; }

    void SetLines(const TextLines &lines);
    const TextLines &Lines() const { return lines_; }
    int FirstVisibleLine() const { return firstVisible_; }
    void ScrollTo(int line);

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Hands a wheel message that reached another window to the view under
    // the pointer, as the system gives the wheel to the focus; false when no
    // view is there.
    static bool WheelOverView(WPARAM wParam, LPARAM lParam);

  private:
    void Paint(HDC dc);
    void ShowScrollRange(int visible);
    void Scrolled(WORD request);
    int LineHeight() const;
    int VisibleLineCount() const;

    TextLines lines_;
    std::vector<std::wstring> shown_;
    int firstVisible_ = 0;
    HFONT font_ = nullptr;
    HWND window_ = nullptr;
};

} // namespace formicor
