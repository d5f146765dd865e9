#pragma once

#include "message_kind.h"

#include <cstdint>
#include <string>

namespace formicor {

struct FrameReport;

// What a window does for its contest controller: the controller decides, the
// window shows it with its toolkit.
class ContestEvents {
  public:
    virtual ~ContestEvents() = default;

    // Shows text (the core's bytes) in a modal box and returns once the user
    // has closed it.
    virtual void ShowMessage(MessageKind kind, const std::string &text) = 0;
    // The frame timer: running (started anew at the period) or stopped, to
    // run at the period when started again. A period of 0 asks for frames as
    // fast as they can be drawn.
    virtual void SetFrameTimer(bool running, int32_t intervalMs) = 0;
    // A frame has run: the labels show its step and food; unless it faulted,
    // the colony panel, the field and the inspector follow the arena.
    virtual void ShowFrame(const FrameReport &report) = 0;
    // The controller paused the frames itself (after a fault): Pause shows
    // checked.
    virtual void ShowPaused(bool paused) = 0;
    virtual void ShowCaption(const std::string &caption) = 0;
};

} // namespace formicor
