#pragma once

#include <cstdint>

namespace formicor::match {

// What a match process is started for, told by the first byte of its first
// command: formicor-run's whole run, or the contest behind a window, played
// command by command.
enum class MatchKind : uint8_t {
    Run = 1,
    Contest = 2,
};

} // namespace formicor::match
