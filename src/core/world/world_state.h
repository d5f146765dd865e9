#pragma once

#include "colony_statistics.h"
#include "geometry.h"
#include "team_id.h"

#include <formicor/plugin_api.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace formicor {

class Arena;

constexpr uint8_t kFoodGround = 1;
constexpr uint8_t kWeedGround = 2;

struct AntState {
    int32_t Cell = 0; // its grid index; the ant pass visits ants in this order
    TeamId Team = 0;
    int32_t Value = 0;
    int32_t Energy = 0;
    TCell Position{0, 0};
    int32_t Age = 0;
    int32_t KCount = 0;
    int32_t Aggression = 1;
    uint8_t Direction = 0;
    uint8_t StepFlags = 0;
    int32_t LastStep = 0;
    TAntMemory Memory{};
};

struct EggState {
    TeamId Team = 0;
    int32_t Value = 0;
    int32_t Energy = 0;
    TCell Position{0, 0};
    TAntMemory Memory{};
};

// An arena's state between two frames as plain values: what a saved
// contest needs to go on exactly where it stood.
struct WorldState {
    int32_t StepCount = 0;
    uint64_t RandomState = 0;
    std::array<uint8_t, kCellCount> GroundKinds{};
    std::array<uint8_t, kCellCount> GroundAmounts{};
    std::array<uint8_t, kCellCount> Scents{};
    std::vector<AntState> Ants; // by cell
    std::vector<EggState> Eggs; // in list order
    TColonyStatistics Statistics{};
    std::optional<std::vector<std::string>> Log;
};

// The arena's state, with its event log when withLog.
WorldState CaptureWorld(const Arena &arena, bool withLog);
// What a capture into a kept state does with the memories of the ants and
// eggs: copies them, or leaves whatever that state's rows held before, for a
// caller that reads no memory of this capture and so saves their copy.
enum class MemoryCapture : bool { Copied, Left };
// The serials the arena gave the ants and eggs of a capture, in the order of
// its rows: what tells which tile of one capture continues which of another.
struct TileSerials {
    std::vector<uint64_t> Ants;
    std::vector<uint64_t> Eggs;
};
// The same into a state kept from an earlier capture, reusing its room, and
// the tiles' serials into serials unless it is null.
void CaptureWorld(const Arena &arena, bool withLog, WorldState &into,
                  MemoryCapture memories = MemoryCapture::Copied, TileSerials *serials = nullptr);

// Throws InvalidWorld when the state could not have come from an arena:
// unknown ground kinds, amounts above 180, teams above 11, cells off the
// field or ants out of cell order.
void ValidateWorld(const WorldState &world);

// Puts a valid state into the arena; slots and, when the state holds no log,
// the event log are left alone. A state that is not valid throws InvalidWorld
// and leaves the arena as it was.
void ApplyWorld(Arena &arena, const WorldState &world);

} // namespace formicor
