#pragma once

#include "contest_messages.h"

#include "match/message_pipe.h"
#include "match/shared_ring.h"

#include <cstdint>
#include <span>

namespace formicor {

// The contest behind a window as its match process plays it: the colonies'
// libraries and the arena live here, and every frame runs when the window's
// controller asks for it. Reads commands from commands (first: the one
// already read) until Quit or the end of the stream, and answers each
// through replies. Throws FormatError for a damaged command.
void ServeContest(std::span<const uint8_t> first, match::MessageReceiver &commands,
                  match::RingWriter &replies);

} // namespace formicor
