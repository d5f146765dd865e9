#pragma once

#include "core/world/teams.h"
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

using SlotIdentities = std::array<SlotIdentity, kTeamCount>;

class ByteReader;
class ByteWriter;

// Each slot as u8 loaded, text file, text name, 32 bytes digest.
void WriteSlotIdentities(ByteWriter &out, const SlotIdentities &slots);
SlotIdentities ReadSlotIdentities(ByteReader &in);

} // namespace formicor
