/*
 * Encodes every frame of a replay, from first to last, into one byte stream for the page. Each
 * frame writes the food, then the changes of each loaded colony's totals and six statistics, then
 * the ground and scent cells that changed, the ants as moves from AntTracks, and the eggs not
 * under an ant. The field, the tracks and the previous totals carry over from frame to frame,
 * starting from zero, so the stream can only be read in order.
 */
#include "page_frames.h"

#include "ant_tracks.h"
#include "core/world/ground_tile.h"
#include "core/world/wrapping_int.h"
#include "replay/byte_stream.h"
#include "replay/starting_totals.h"

#include <algorithm>
#include <array>

namespace formicor::page {

namespace {

// Weed cells are coded above every plain amount, so weed with amount 0 becomes kMaxGroundAmount +
// 1 and does not collide with a plain amount up to kMaxGroundAmount.
constexpr uint32_t kWeedOffset = kMaxGroundAmount + 1;
constexpr int32_t kLargestCountdown = 15;

// Subtracts in unsigned arithmetic so the difference wraps instead of overflowing, then maps signs
// to even and odd codes: 0 to 0, 1 to 2, -1 to 1; from 10 to 7 the change -3 becomes 5.
uint32_t ZigZag(int32_t previous, int32_t current) {
    const auto change =
        static_cast<int32_t>(static_cast<uint32_t>(current) - static_cast<uint32_t>(previous));
    return (static_cast<uint32_t>(change) << 1U) ^ static_cast<uint32_t>(change >> 31);
}

// The field as the page last saw it.
struct FieldCells {
    std::array<uint32_t, kCellCount> Ground{};
    std::array<uint8_t, kCellCount> Scents{};
};

uint32_t GroundCode(const WorldState &world, size_t cell) {
    const uint32_t weed = world.GroundKinds[cell] == kWeedGround ? kWeedOffset : 0;
    return weed + world.GroundAmounts[cell];
}

// Writes the cells whose value changed, as gaps and values, and remembers them.
template <typename Value, typename Read, typename Write>
void WriteChangedCells(ByteWriter &out, std::array<Value, kCellCount> &seen, Read read,
                       Write write) {
    // Changed cells are gathered first because their count is written ahead of them. Each gap is
    // measured from the previous changed cell, starting at -1, so cells 3 and 7 give count 2 and
    // gaps 4 and 4.
    std::vector<size_t> changed;
    for (size_t cell = 0; cell < seen.size(); ++cell) {
        if (read(cell) != seen[cell]) {
            changed.push_back(cell);
        }
    }
    out.Varint(static_cast<uint32_t>(changed.size()));
    int64_t previous = -1;
    for (const size_t cell : changed) {
        out.Varint(static_cast<uint32_t>(static_cast<int64_t>(cell) - previous));
        seen[cell] = read(cell);
        write(seen[cell]);
        previous = static_cast<int64_t>(cell);
    }
}

// Headings 0..3 share the move's byte; any other heading (a colony may set
// one) follows a byte of its own after kOddHeading + move.
constexpr uint8_t kOddHeading = 40;

void WriteAnts(ByteWriter &out, AntTracks &tracks, const std::vector<AntState> &ants) {
    const AntSteps steps = tracks.Follow(ants);
    for (size_t i = 0; i < steps.Moves.size(); ++i) {
        // A gone ant writes heading 0, so its byte is 9 * 4 = 36; the largest plain byte is 9 * 4
        // + 3 = 39, just below kOddHeading.
        const uint8_t heading = steps.Became[i] != nullptr ? steps.Became[i]->Direction : 0;
        if (heading < 4) {
            out.U8(static_cast<uint8_t>(steps.Moves[i] * 4 + heading));
        } else {
            out.U8(static_cast<uint8_t>(kOddHeading + steps.Moves[i]));
            out.U8(heading);
        }
    }
    out.Varint(static_cast<uint32_t>(steps.Arrivals.size()));
    for (const AntState *ant : steps.Arrivals) {
        out.Varint(static_cast<uint32_t>(ant->Cell));
        out.U8(ant->Team);
        out.U8(ant->Direction);
    }
}

void WriteEggs(ByteWriter &out, const WorldState &world) {
    // An egg under an ant, or on a cell that an earlier egg took, is skipped. Eggs go to a buffer
    // of their own because their count is written first.
    std::vector<bool> covered(kCellCount, false);
    for (const AntState &ant : world.Ants) {
        covered[static_cast<size_t>(ant.Cell)] = true;
    }
    ByteWriter eggs;
    uint32_t count = 0;
    for (const EggState &egg : world.Eggs) {
        const auto cell = static_cast<size_t>(CellIndex(egg.Position));
        if (covered[cell]) {
            continue;
        }
        covered[cell] = true;
        ++count;
        eggs.Varint(static_cast<uint32_t>(cell));
        // The countdown is clamped to 0..15 so it fits the byte's low four bits, below team times
        // 16.
        const int32_t countdown = std::clamp(egg.Value, 0, kLargestCountdown);
        eggs.U8(static_cast<uint8_t>(egg.Team * 16 + countdown));
    }
    out.Varint(count);
    out.Raw(eggs.Bytes());
}

} // namespace

std::vector<uint8_t> EncodePageFrames(replay::ReplayReader &reader) {
    const SlotIdentities &slots = reader.Header().Slots;
    ByteWriter out;
    FieldCells field;
    AntTracks tracks;
    // These start at zero, so the first frame writes its full values as changes.
    TColonyTotals totals{};
    TColonyStatistics statistics{};
    for (int32_t frame = reader.FirstFrame(); frame <= reader.LastFrame(); ++frame) {
        const replay::ReplayFrame &shown = reader.Seek(frame);
        const WorldState &world = shown.World;
        out.Varint(static_cast<uint32_t>(shown.Info.Food));
        const TColonyTotals shownTotals = frame == reader.FirstFrame()
                                              ? replay::StartingTotals(shown.Info, world)
                                              : shown.Info.Totals;
        for (size_t team = 0; team < slots.size(); ++team) {
            // Unloaded slots write nothing, so a reader must know the same loaded slots to split
            // the frame.
            if (!slots[team].Loaded) {
                continue;
            }
            const ColonyTotal &total = shownTotals[team];
            out.Varint(ZigZag(totals[team].Count, total.Count));
            out.Varint(ZigZag(totals[team].EnergySum, total.EnergySum));
            const ColonyStatistics &was = statistics[team];
            const ColonyStatistics &is = shown.Info.Statistics[team];
            for (const auto counter :
                 {&ColonyStatistics::AntsBorn, &ColonyStatistics::EggsLost,
                  &ColonyStatistics::Starved, &ColonyStatistics::Killed,
                  &ColonyStatistics::FightsWon, &ColonyStatistics::FightsLost}) {
                out.Varint(ZigZag(was.*counter, is.*counter));
            }
        }
        totals = shownTotals;
        statistics = shown.Info.Statistics;
        WriteChangedCells(
            out, field.Ground, [&](size_t cell) { return GroundCode(world, cell); },
            [&](uint32_t code) { out.Varint(code); });
        WriteChangedCells(
            out, field.Scents, [&](size_t cell) { return world.Scents[cell]; },
            [&](uint8_t scent) { out.U8(scent); });
        WriteAnts(out, tracks, world.Ants);
        WriteEggs(out, world);
    }
    return out.Take();
}

} // namespace formicor::page
