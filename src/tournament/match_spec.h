#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace formicor::tournament {

// A colony library taking part: its path as the runner gets it and the
// SHA-256 of its contents, which identifies it in the results.
struct Colony {
    std::string file;
    std::string sha256;
};

// What the runner needs to play one match.
struct MatchSettings {
    int32_t frames = 3000;
    std::optional<int32_t> callTimeoutMs;
    // The runner's --disqualify-on-fault: part of what a result is stored
    // under, since a fault changes the match under it.
    bool disqualifyOnFault = false;
    // The runner's --no-sandbox. Not part of what a result is stored under:
    // the sandbox never changes how a match plays.
    bool noSandbox = false;
    // The runner's --stop-when-decided: a match ends once its places can no
    // longer change, which gives the same places sooner; not part of what a
    // result is stored under either.
    bool stopWhenDecided = false;
    // Where each match records its replay (the runner's --record); empty:
    // none. Not part of a result's identity either.
    std::string recordDir{};
};

// One match: colonies by index into the tournament's list, in slot order.
struct MatchSpec {
    uint64_t seed = 0;
    std::vector<int> lineup;
};

} // namespace formicor::tournament
