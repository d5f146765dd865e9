#pragma once

#include "core/frame.h"
#include "core/host/ai_slots.h"
#include "core/world/world_state.h"
#include "slot_identity.h"

#include <cstdint>
#include <span>
#include <vector>

namespace formicor {

class Arena;
class Match;

// The version of the snapshot layout that EncodeSnapshot writes.
constexpr uint16_t kSnapshotVersion = 2;

// What a snapshot keeps beside the world: the figures of the frame shown
// last and the identities of the slots.
struct SnapshotContext {
    FrameReport LastReport{};
    SlotIdentities Slots{};
};

struct Snapshot {
    WorldState World;
    SnapshotContext Context;
};

// The layout is fixed and platform-independent: little-endian numbers of
// fixed sizes, described in docs/replay-format.md.
std::vector<uint8_t> EncodeSnapshot(const WorldState &world, const SnapshotContext &context);
// EncodeSnapshot's bytes, appended to out.
void WriteSnapshot(ByteWriter &out, const WorldState &world, const SnapshotContext &context);
// Throws FormatError for bytes that are not a whole snapshot of this version.
Snapshot DecodeSnapshot(std::span<const uint8_t> bytes);

// ValidateWorld for a state read from a file: an impossible state throws
// FormatError, as any other damage does.
void ValidateRecordedWorld(const WorldState &world);

// The complete arena between two frames, event log included.
std::vector<uint8_t> SaveSnapshot(const Arena &arena, const SnapshotContext &context);

// Puts a saved state into the match's arena: grids, eggs, frame counter,
// random source and event log. The slots keep their libraries and names; an
// empty slot takes the recorded colony name. A damaged snapshot throws
// FormatError and leaves the match as it was.
SnapshotContext RestoreSnapshot(Match &match, std::span<const uint8_t> bytes);

// Gives every empty slot the colony name recorded for it.
void NameSlots(TAISlots &slots, const SlotIdentities &identities);

} // namespace formicor
