#pragma once

#include <string>

namespace formicor {

// Where the core's messages for the user go: the window shows them in
// message boxes, the runner prints them.
class MessageSink {
  public:
    virtual ~MessageSink() = default;
    virtual void ShowMessage(const std::string &text) = 0;
};

} // namespace formicor
