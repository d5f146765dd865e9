#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace formicor::tournament {

// The layers of the match process's sandbox, in the order the runner names
// them (file system, network, system calls, resource limits).
inline constexpr std::array<const char *, 4> kSandboxLayers{"filesystem", "network", "syscalls",
                                                            "limits"};

// The layers a match ran under: all of them unless the runner was given
// --no-sandbox (none) or its standard error names layers left out. Only
// the match process's own lines count; anything else on it is ignored.
std::vector<std::string> LayersInForce(const std::string &runnerErr, bool noSandbox);

// The layers of kSandboxLayers that are not in force, in that order.
std::vector<std::string> LayersMissing(const std::vector<std::string> &inForce);

// The layers as stored: their names joined by commas ("" for none).
std::string LayersText(const std::vector<std::string> &layers);
std::vector<std::string> LayersOfText(const std::string &text);

} // namespace formicor::tournament
