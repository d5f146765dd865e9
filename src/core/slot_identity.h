#pragma once

#include "sha256.h"

#include <array>
#include <string>

namespace formicor {

// Which library a colony slot held: the file as it was given, the colony
// name and the digest of the library file (all zero when unknown).
struct SlotIdentity {
    bool Loaded = false;
    std::string File;
    std::string Name;
    Sha256Digest Digest{};
};

using SlotIdentities = std::array<SlotIdentity, 12>;

} // namespace formicor
