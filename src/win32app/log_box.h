#pragma once

#include "core/world/event_log.h"

#include <windows.h>

#include <string>

namespace formicor {

// The event log's box: a read-only multi-line text box with a vertical
// scroll bar that wraps long lines. An appended line is shown at once and
// the view follows the end, unless the user has scrolled up to older lines:
// then the view stays where the user left it.
class LogBox : public EventLogListener {
  public:
    HWND Create(HWND parent, int left, int top, int width, int height, HFONT font);
    HWND Handle() const { return window_; }

    void LineAppended(const std::string &line) override;
    void Cleared() override;

    std::wstring Text() const;
    int FirstVisibleLine() const;
    bool ShowsEnd() const;

  private:
    HWND window_ = nullptr;
    bool empty_ = true;
};

} // namespace formicor
