#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace formicor {

// The window's command line: formicor [--seed S] [PLUGIN...] or formicor
// --replay FILE. With no arguments the window starts as it always does.
struct WindowOptions {
    std::optional<uint64_t> Seed;
    std::vector<std::string> Plugins;
    // A recorded contest to show in viewer mode.
    std::optional<std::string> Replay;
    bool Help = false;
    // The match process's sandbox: left out (--no-sandbox) or required whole
    // (--require-sandbox).
    bool NoSandbox = false;
    bool RequireSandbox = false;
    // Set when the command line makes no sense; the rest is then unused.
    std::string Error;

    // Whether a contest is to be started at once.
    bool StartsContest() const { return Seed.has_value() || !Plugins.empty(); }
};

WindowOptions ParseWindowOptions(const std::vector<std::string> &arguments);

extern const char *const kWindowUsage;

} // namespace formicor
