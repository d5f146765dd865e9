#include "world_delta.h"

#include "core/ant/ant.h"
#include "core/world/ground_tile.h"
#include "core/world/random_source.h"
#include "core/world/wrapping_int.h"
#include "ground_forecast.h"
#include "memory_coding.h"
#include "statistics_coding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace formicor::replay {

namespace {

// The memories of tiles (ants or eggs), in their order, for the memory columns.
template <typename Tile> std::vector<TAntMemory *> MemoryRows(std::vector<Tile> &tiles) {
    std::vector<TAntMemory *> rows(tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i) {
        rows[i] = &tiles[i].Memory;
    }
    return rows;
}

// How far past the ground forecast's random state a frame's draws are
// looked for: the ants draw a few numbers a frame.
constexpr uint32_t kRandomStepsSought = 1024;
// A joined column keeps values below this in its own byte; larger ones are
// escaped into the ants' rare parts.
constexpr uint32_t kJoinedLimit = 63;

// Small magnitudes, either sign, to small unsigned numbers: 0, -1, 1, -2 ...
uint32_t Zigzag(int32_t value) {
    return (static_cast<uint32_t>(value) << 1U) ^ static_cast<uint32_t>(value < 0 ? -1 : 0);
}

int32_t Unzigzag(uint32_t code) {
    return static_cast<int32_t>((code >> 1U) ^ (0U - (code & 1U)));
}

uint32_t ChangeCode(int32_t from, int32_t to) {
    return Zigzag(static_cast<int32_t>(static_cast<uint32_t>(to) - static_cast<uint32_t>(from)));
}

int32_t Changed(int32_t from, uint32_t code) {
    return static_cast<int32_t>(static_cast<uint32_t>(from) +
                                static_cast<uint32_t>(Unzigzag(code)));
}

// The change from one 32-bit value to another, short when they are close.
void WriteChange(ByteWriter &out, int32_t from, int32_t to) {
    out.Varint(ChangeCode(from, to));
}

int32_t ReadChange(ByteReader &in, int32_t from) {
    return Changed(from, in.Varint());
}

uint32_t ReadCount(ByteReader &in, uint32_t limit, const char *what) {
    const uint32_t count = in.Varint();
    if (count > limit) {
        in.Fail(std::to_string(count) + " " + what + " are too many");
    }
    return count;
}

// Two values of an ant that go together, in one varint: 4 * value + the two
// bits of small, a value from kJoinedLimit on escaped into rare.
void WriteJoined(ByteWriter &out, ByteWriter &rare, uint32_t value, uint32_t small) {
    out.Varint(4 * std::min(value, kJoinedLimit) + (small & 3U));
    if (value >= kJoinedLimit) {
        rare.Varint(value);
    }
}

struct Joined {
    uint32_t value;
    uint32_t small;
};

Joined ReadJoined(ByteReader &in, ByteReader &rare) {
    const uint32_t code = in.Varint();
    if (code >= 4 * (kJoinedLimit + 1)) {
        in.Fail("a joined value is out of range");
    }
    const uint32_t value = code >> 2U;
    return {value == kJoinedLimit ? rare.Varint() : value, code & 3U};
}

// For each tile of next, 1 + the index in previous of the tile with the
// same serial, or 0 for a new one, looked up in an open-addressing table of
// the previous serials (at least four times as many slots as tiles). The
// arena hands out serials one after the other, so their low bits alone
// spread the tiles of a frame over the slots with hardly a collision.
std::vector<uint32_t> References(std::span<const uint64_t> previousIds,
                                 std::span<const uint64_t> nextIds) {
    size_t slots = 16;
    while (slots < 4 * previousIds.size()) {
        slots *= 2;
    }
    const size_t mask = slots - 1;
    auto home = [mask](uint64_t id) { return static_cast<size_t>(id) & mask; };
    std::vector<uint64_t> keys(slots, 0);
    std::vector<uint32_t> values(slots, 0);
    for (size_t j = 0; j < previousIds.size(); ++j) {
        size_t at = home(previousIds[j]);
        while (values[at] != 0) {
            at = (at + 1) & mask;
        }
        keys[at] = previousIds[j];
        values[at] = static_cast<uint32_t>(j + 1);
    }
    std::vector<uint32_t> references(nextIds.size(), 0);
    for (size_t i = 0; i < nextIds.size(); ++i) {
        for (size_t at = home(nextIds[i]); values[at] != 0; at = (at + 1) & mask) {
            if (keys[at] == nextIds[i]) {
                references[i] = values[at];
                break;
            }
        }
    }
    return references;
}

// Changed cells in grid order, each as the distance from the one before
// (from 0 for the first).
void WriteDistances(ByteWriter &out, const std::vector<uint16_t> &cells) {
    int32_t last = 0;
    for (uint16_t cell : cells) {
        out.Varint(static_cast<uint32_t>(cell - last));
        last = cell;
    }
}

std::vector<uint16_t> ReadDistances(ByteReader &in, uint32_t count, const char *what) {
    std::vector<uint16_t> cells(count);
    uint32_t cell = 0;
    for (uint16_t &changed : cells) {
        const uint32_t distance = in.Varint();
        if (distance >= static_cast<uint32_t>(kCellCount) - cell) {
            in.Fail(std::string(what) + " lies off the field");
        }
        cell += distance;
        changed = static_cast<uint16_t>(cell);
    }
    return cells;
}

using CellGrid = std::array<uint8_t, kCellCount>;
struct GridPair {
    const CellGrid &before;
    const CellGrid &after;
};

// Eight cells of a grid from cell on, as one word.
uint64_t EightCells(const CellGrid &grid, size_t cell) {
    uint64_t word = 0;
    std::memcpy(&word, grid.data() + cell, sizeof(word));
    return word;
}

// The cells, in grid order, where any of the pairs of grids differs. Most
// cells do not change from frame to frame: eight of them are compared at
// once, and the cells of a block that differs are read off the set bytes of
// its difference, lowest first.
std::vector<uint16_t> DifferingCells(std::initializer_list<GridPair> pairs) {
    static_assert(std::endian::native == std::endian::little, "a word's first byte is its lowest");
    std::vector<uint16_t> cells;
    for (size_t block = 0; block < kCellCount; block += sizeof(uint64_t)) {
        uint64_t differs = 0;
        for (const GridPair &pair : pairs) {
            differs |= EightCells(pair.before, block) ^ EightCells(pair.after, block);
        }
        while (differs != 0) {
            const auto lane = static_cast<size_t>(std::countr_zero(differs)) / 8;
            cells.push_back(static_cast<uint16_t>(block + lane));
            differs &= ~(uint64_t{0xFF} << (8 * lane));
        }
    }
    return cells;
}

// The four cells next to cell, in the order of the move codes 1 to 4.
std::array<int32_t, 4> Neighbours(int32_t cell) {
    const int32_t x = WrapCoord(cell / kFieldSize);
    const int32_t y = WrapCoord(cell % kFieldSize);
    return {CellIndex(x, WrapCoord(y - 1)), CellIndex(WrapCoord(x + 1), y),
            CellIndex(x, WrapCoord(y + 1)), CellIndex(WrapCoord(x - 1), y)};
}

// An ant mostly stays or steps to a cell next to its own, most often the
// one it faces: 0 stays; 1 to 4 the neighbours, counted from the one in its
// new direction, so that a step forward has one code whatever the compass;
// else 5 + the zigzag distance.
uint32_t MoveCode(int32_t from, int32_t to, uint8_t direction) {
    static_assert(kFieldSize == 64, "the steps are found by 6-bit differences");
    // The step as the wrapped differences of the two coordinates; the
    // neighbours' order is that of Neighbours. Worked out without branches:
    // whether and where an ant stepped is as good as random to the branch
    // predictor.
    const auto dx = static_cast<uint32_t>(to / kFieldSize - from / kFieldSize) & 63U;
    const auto dy = static_cast<uint32_t>(to % kFieldSize - from % kFieldSize) & 63U;
    // The conditions are combined bitwise: each && or ?: here became a
    // branch of its own.
    const bool alongY = (dx == 0) & ((dy == 1) | (dy == 63));
    const bool alongX = (dy == 0) & ((dx == 1) | (dx == 63));
    const bool still = to == from;
    // The neighbour's place in that order, looked up by the two low bits of
    // each difference (a step's are 0, 1 or 3) in a table of 2-bit entries.
    constexpr uint32_t kPlaces = (0U << (2U * 0b0011U)) | (2U << (2U * 0b0001U)) |
                                 (1U << (2U * 0b0100U)) | (3U << (2U * 0b1100U));
    const uint32_t k = (kPlaces >> (2U * (((dx & 3U) << 2U) | (dy & 3U)))) & 3U;
    const uint32_t nearCode = 1 + ((k - direction) & 3U);
    if (alongX | alongY | still) [[likely]] {
        return nearCode & (0U - static_cast<uint32_t>(!still));
    }
    return 5 + ChangeCode(from, to);
}

int32_t Moved(int32_t from, uint32_t code, uint8_t direction) {
    if (code == 0) {
        return from;
    }
    if (code <= 4) {
        return Neighbours(from)[(code - 1 + direction) & 3U];
    }
    return Changed(from, code - 5);
}

// An ant's energy falls by 3 * its aggression + 7 each frame.
int32_t ExpectedEnergy(int32_t before, int32_t aggression) {
    return WrapSub(before, WrapAdd(WrapMul(3, aggression), 7));
}

// An ant's Position is the cell it was last stepped on, nearly always the
// cell it stands on: it is kept as the offset from that cell.
TCell PositionOffset(const AntState &ant) {
    return {ant.Position.X - ant.Cell / kFieldSize, ant.Position.Y - ant.Cell % kFieldSize};
}

// The fields other than moves, actions and energies rarely differ from
// their guesses: a mask per ant names those that do.
enum OtherField : uint8_t {
    kTeamDiffers = 1U << 0U,
    kValueDiffers = 1U << 1U,
    kPositionDiffers = 1U << 2U,
    kAgeDiffers = 1U << 3U,
    kKCountDiffers = 1U << 4U,
    kLastStepDiffers = 1U << 5U,
    // The upper bits of StepFlags or of Direction (both mostly zero).
    kUpperBitsDiffer = 1U << 6U,
    kAllOtherFields = (1U << 7U) - 1
};

// The part of the ant's direction that a turn's two bits leave out, as the
// XOR of the old and new one's upper bits (0 for the compass's four).
uint8_t UpperTurn(uint8_t from, uint8_t to) {
    return static_cast<uint8_t>((from ^ to) >> 2U);
}

// MealCell's answer for an ant that ate nothing the forecast knows of. A
// plain index, not an optional: an optional returned from a function that
// is not inlined goes through the stack as a byte and a word, and reading
// the word back stalls on the byte just written.
constexpr size_t kNoMealCell = kCellCount;

// The cell the ant acted on, when it took its action there and the
// forecast has food on it: its energy then mostly changed by what it ate
// from there or dropped, and the forecast loses or gains as much.
size_t MealCell(const AntState &ant, GroundGrids ground) {
    if ((ant.StepFlags & kActionTaken) == 0 || ant.Position.X < 0 || ant.Position.X >= kFieldSize ||
        ant.Position.Y < 0 || ant.Position.Y >= kFieldSize) {
        return kNoMealCell;
    }
    const auto cell = static_cast<size_t>(CellIndex(ant.Position.X, ant.Position.Y));
    return ground.Kinds[cell] == kFoodGround ? cell : kNoMealCell;
}

// A step takes the ant's action, so an ant that acted without moving mostly
// ate, and as a rule all but one of the food it stands on: its energy is
// then guessed to gain the forecast's amount there less one.
int32_t GuessedEnergy(int32_t expected, GroundGrids ground, size_t cell, uint32_t moveCode) {
    return cell != kNoMealCell && moveCode == 0
               ? WrapAdd(expected, int32_t{ground.Amounts[cell]} - 1)
               : expected;
}

void NoteMeal(GroundGrids ground, size_t cell, int32_t eaten) {
    if (cell != kNoMealCell) {
        ground.Amounts[cell] = static_cast<uint8_t>(
            std::clamp<int64_t>(int64_t{ground.Amounts[cell]} - eaten, 0, kMaxGroundAmount));
    }
}

void WriteAnt(StreamWriters &streams, const AntState &from, const AntState &to, int32_t stepCount,
              GroundGrids ground) {
    ByteWriter &rare = streams[kAntRareParts];
    WriteJoined(streams[kAntActions], rare, ChangeCode(from.Aggression, to.Aggression),
                to.StepFlags);
    const size_t acting = (to.StepFlags & kActionTaken) != 0 ? 1 : 0;
    const uint32_t turn = (static_cast<uint32_t>(to.Direction) - from.Direction) & 3U;
    const uint32_t moveCode = MoveCode(from.Cell, to.Cell, to.Direction);
    WriteJoined(streams[kAntMoves + acting], rare, moveCode, turn);
    const int32_t expectedEnergy = ExpectedEnergy(from.Energy, to.Aggression);
    const size_t mealCell = MealCell(to, ground);
    WriteChange(streams[kAntEnergies + acting],
                GuessedEnergy(expectedEnergy, ground, mealCell, moveCode), to.Energy);
    const TCell offsetBefore = PositionOffset(from);
    const TCell offsetAfter = PositionOffset(to);
    uint8_t mask = 0;
    mask |= from.Team != to.Team ? kTeamDiffers : 0;
    mask |= from.Value != to.Value ? kValueDiffers : 0;
    mask |=
        offsetBefore.X != offsetAfter.X || offsetBefore.Y != offsetAfter.Y ? kPositionDiffers : 0;
    mask |= WrapAdd(from.Age, 1) != to.Age ? kAgeDiffers : 0;
    mask |= from.KCount != to.KCount ? kKCountDiffers : 0;
    mask |= stepCount != to.LastStep ? kLastStepDiffers : 0;
    const auto upperFlags = static_cast<uint8_t>(to.StepFlags >> 2U);
    const uint8_t upperTurn = UpperTurn(from.Direction, to.Direction);
    mask |= upperFlags != 0 || upperTurn != 0 ? kUpperBitsDiffer : 0;
    streams[kAntMasks].U8(mask);
    if ((mask & kUpperBitsDiffer) != 0) {
        rare.U8(upperFlags);
        rare.U8(upperTurn);
    }
    ByteWriter &other = streams[kAntOtherFields];
    if ((mask & kTeamDiffers) != 0) {
        WriteChange(other, from.Team, to.Team);
    }
    if ((mask & kValueDiffers) != 0) {
        WriteChange(other, from.Value, to.Value);
    }
    if ((mask & kPositionDiffers) != 0) {
        WriteChange(other, offsetBefore.X, offsetAfter.X);
        WriteChange(other, offsetBefore.Y, offsetAfter.Y);
    }
    if ((mask & kAgeDiffers) != 0) {
        WriteChange(other, WrapAdd(from.Age, 1), to.Age);
    }
    if ((mask & kKCountDiffers) != 0) {
        WriteChange(other, from.KCount, to.KCount);
    }
    if ((mask & kLastStepDiffers) != 0) {
        WriteChange(other, stepCount, to.LastStep);
    }
    NoteMeal(ground, mealCell, WrapSub(to.Energy, expectedEnergy));
}

void ReadAnt(std::span<ByteReader> streams, AntState &ant, int32_t stepCount, GroundGrids ground) {
    ByteReader &rare = streams[kAntRareParts];
    const Joined action = ReadJoined(streams[kAntActions], rare);
    ant.Aggression = Changed(ant.Aggression, action.value);
    ant.StepFlags = static_cast<uint8_t>(action.small);
    const size_t acting = (ant.StepFlags & kActionTaken) != 0 ? 1 : 0;
    const Joined move = ReadJoined(streams[kAntMoves + acting], rare);
    const auto upperBefore = static_cast<uint8_t>(ant.Direction >> 2U);
    const auto lower = static_cast<uint8_t>((ant.Direction + move.small) & 3U);
    ant.Direction = static_cast<uint8_t>((upperBefore << 2U) | lower);
    const TCell offset = PositionOffset(ant);
    ant.Cell = Moved(ant.Cell, move.value, ant.Direction);
    const int32_t expectedEnergy = ExpectedEnergy(ant.Energy, ant.Aggression);
    const uint8_t mask = streams[kAntMasks].U8();
    if ((mask & ~kAllOtherFields) != 0) {
        streams[kAntMasks].Fail("an ant's mask is " + std::to_string(mask));
    }
    if ((mask & kUpperBitsDiffer) != 0) {
        ant.StepFlags = static_cast<uint8_t>(ant.StepFlags | (uint32_t{rare.U8()} << 2U));
        ant.Direction = static_cast<uint8_t>(ant.Direction ^ (uint32_t{rare.U8()} << 2U));
    }
    ByteReader &other = streams[kAntOtherFields];
    if ((mask & kTeamDiffers) != 0) {
        ant.Team = static_cast<TeamId>(ReadChange(other, ant.Team));
    }
    if ((mask & kValueDiffers) != 0) {
        ant.Value = ReadChange(other, ant.Value);
    }
    TCell after = offset;
    if ((mask & kPositionDiffers) != 0) {
        after.X = ReadChange(other, offset.X);
        after.Y = ReadChange(other, offset.Y);
    }
    // Wrapping: a damaged delta may hold any numbers; the world check
    // rejects the cells they make.
    ant.Position = {WrapAdd(after.X, ant.Cell / kFieldSize),
                    WrapAdd(after.Y, ant.Cell % kFieldSize)};
    ant.Age = WrapAdd(ant.Age, 1);
    if ((mask & kAgeDiffers) != 0) {
        ant.Age = ReadChange(other, ant.Age);
    }
    if ((mask & kKCountDiffers) != 0) {
        ant.KCount = ReadChange(other, ant.KCount);
    }
    ant.LastStep = stepCount;
    if ((mask & kLastStepDiffers) != 0) {
        ant.LastStep = ReadChange(other, stepCount);
    }
    // The energy's guess needs the ant's Position, read above.
    const size_t mealCell = MealCell(ant, ground);
    ant.Energy = ReadChange(streams[kAntEnergies + acting],
                            GuessedEnergy(expectedEnergy, ground, mealCell, move.value));
    NoteMeal(ground, mealCell, WrapSub(ant.Energy, expectedEnergy));
}

// The ants: their count, then for each ant of the frame before, in its
// order, whether it lives on; rows follow for the ants that live on, in that
// order, then for the new ones in grid order, each compared with the ant it
// continues (a new one with a fresh ant). The reader puts them back into
// grid order by their cells.
void EncodeAnts(const WorldState &previous, std::span<const uint64_t> previousIds,
                const WorldState &next, std::span<const uint64_t> nextIds, StreamWriters &streams,
                GroundGrids ground, bool memories) {
    ByteWriter &table = streams[kAntTable];
    std::vector<const TAntMemory *> from;
    std::vector<const TAntMemory *> to;
    table.Varint(static_cast<uint32_t>(next.Ants.size()));
    // For each ant of the frame before, 1 + the index of the ant it is now.
    const std::vector<uint32_t> successors = References(nextIds, previousIds);
    // The rows as spans: a byte written may alias anything, so the vectors'
    // sizes and data would otherwise be loaded again after every append.
    const std::span<const AntState> before = previous.Ants;
    const std::span<const AntState> after = next.Ants;
    const int32_t stepCount = next.StepCount;
    std::vector<uint8_t> continued(after.size(), 0);
    for (size_t i = 0; i < before.size(); ++i) {
        const uint32_t successor = successors[i];
        table.U8(successor == 0 ? 0 : 1);
        if (successor != 0) {
            continued[successor - 1] = 1;
            WriteAnt(streams, before[i], after[successor - 1], stepCount, ground);
            if (memories) {
                from.push_back(&before[i].Memory);
                to.push_back(&after[successor - 1].Memory);
            }
        }
    }
    const AntState fresh{};
    for (size_t i = 0; i < after.size(); ++i) {
        if (continued[i] == 0) {
            WriteAnt(streams, fresh, after[i], stepCount, ground);
            if (memories) {
                from.push_back(&fresh.Memory);
                to.push_back(&after[i].Memory);
            }
        }
    }
    if (memories) {
        WriteMemoryChanges(
            {streams[kAntMemoryMasks], streams[kAntMemoryCodes], streams[kAntMemoryWords]}, from,
            to);
    }
}

void DecodeAnts(std::span<ByteReader> streams, WorldState &world, bool memories) {
    const GroundGrids ground{world.GroundKinds, world.GroundAmounts};
    ByteReader &table = streams[kAntTable];
    // An ant fills a cell of its own.
    const uint32_t count = ReadCount(table, kCellCount, "ants");
    std::vector<AntState> next;
    next.reserve(count);
    for (const AntState &ant : world.Ants) {
        const uint8_t livesOn = table.U8();
        if (livesOn > 1) {
            table.Fail("an ant's mark is " + std::to_string(livesOn));
        }
        if (livesOn == 1) {
            if (next.size() == count) {
                table.Fail("more ants live on than the frame holds");
            }
            next.push_back(ant);
            if (!memories) {
                next.back().Memory = {};
            }
            ReadAnt(streams, next.back(), world.StepCount, ground);
        }
    }
    while (next.size() < count) {
        next.emplace_back();
        ReadAnt(streams, next.back(), world.StepCount, ground);
    }
    if (memories) {
        ReadMemoryChanges(
            {streams[kAntMemoryMasks], streams[kAntMemoryCodes], streams[kAntMemoryWords]},
            MemoryRows(next));
    }
    std::sort(next.begin(), next.end(),
              [](const AntState &a, const AntState &b) { return a.Cell < b.Cell; });
    world.Ants = std::move(next);
}

constexpr size_t kEggFieldCount = 5;
using EggFields = std::array<int32_t, kEggFieldCount>;

EggFields FieldsOf(const EggState &egg) {
    return {egg.Team, egg.Value, egg.Energy, egg.Position.X, egg.Position.Y};
}

void SetFields(EggState &egg, const EggFields &fields) {
    egg.Team = static_cast<TeamId>(fields[0]);
    egg.Value = fields[1];
    egg.Energy = fields[2];
    egg.Position = {fields[3], fields[4]};
}

// The eggs keep their list's order: a count and per egg a reference (0 a new
// egg, compared with a fresh one; else 1 + the zigzag distance from the egg
// after the one the egg before continued), then every egg's fields as
// changes.
void EncodeEggs(const WorldState &previous, std::span<const uint64_t> previousIds,
                const WorldState &next, std::span<const uint64_t> nextIds, StreamWriters &streams,
                bool memories) {
    const std::vector<uint32_t> references = References(previousIds, nextIds);
    ByteWriter &out = streams[kEggReferences];
    out.Varint(static_cast<uint32_t>(next.Eggs.size()));
    int32_t expected = 1;
    for (uint32_t reference : references) {
        out.Varint(reference == 0 ? 0 : 1 + Zigzag(static_cast<int32_t>(reference) - expected));
        expected = reference == 0 ? expected : static_cast<int32_t>(reference) + 1;
    }
    const EggState fresh{};
    std::vector<const TAntMemory *> from(next.Eggs.size());
    std::vector<const TAntMemory *> to(next.Eggs.size());
    for (size_t i = 0; i < next.Eggs.size(); ++i) {
        const EggState &base = references[i] == 0 ? fresh : previous.Eggs[references[i] - 1];
        const EggFields before = FieldsOf(base);
        const EggFields after = FieldsOf(next.Eggs[i]);
        for (size_t field = 0; field < kEggFieldCount; ++field) {
            WriteChange(streams[kEggFields], before[field], after[field]);
        }
        from[i] = &base.Memory;
        to[i] = &next.Eggs[i].Memory;
    }
    if (memories) {
        WriteMemoryChanges(
            {streams[kEggMemoryMasks], streams[kEggMemoryCodes], streams[kEggMemoryWords]}, from,
            to);
    }
}

void DecodeEggs(std::span<ByteReader> streams, WorldState &world, bool memories) {
    ByteReader &in = streams[kEggReferences];
    // Each egg takes at least one byte of its references.
    const uint32_t count = ReadCount(
        in, static_cast<uint32_t>(std::min<size_t>(in.Remaining(), kCellCount * 64)), "eggs");
    std::vector<EggState> next(count);
    int32_t expected = 1;
    for (EggState &egg : next) {
        const uint32_t code = in.Varint();
        const int64_t continued = code == 0 ? 0 : int64_t{expected} + Unzigzag(code - 1);
        if (continued < 0 || continued > static_cast<int64_t>(world.Eggs.size())) {
            in.Fail("an egg continues one that does not exist");
        }
        if (continued != 0) {
            egg = world.Eggs[static_cast<size_t>(continued - 1)];
            if (!memories) {
                egg.Memory = {};
            }
            expected = static_cast<int32_t>(continued) + 1;
        }
    }
    for (EggState &egg : next) {
        EggFields fields = FieldsOf(egg);
        for (int32_t &field : fields) {
            field = ReadChange(streams[kEggFields], field);
        }
        SetFields(egg, fields);
    }
    if (memories) {
        ReadMemoryChanges(
            {streams[kEggMemoryMasks], streams[kEggMemoryCodes], streams[kEggMemoryWords]},
            MemoryRows(next));
    }
    world.Eggs = std::move(next);
}

// The arena's random state after a frame, as the number of draws past the
// state the ground forecast leaves (1 + that number), or 0 and the whole
// state when it lies farther.
void WriteRandomState(ByteWriter &out, uint64_t forecast, uint64_t state) {
    RandomSource random;
    random.SetState(forecast);
    for (uint32_t steps = 0; steps < kRandomStepsSought; ++steps) {
        if (random.State() == state) {
            out.Varint(1 + steps);
            return;
        }
        random.Next();
    }
    out.Varint(0);
    out.U64(state);
}

uint64_t ReadRandomState(ByteReader &in, uint64_t forecast) {
    const uint32_t code = in.Varint();
    if (code == 0) {
        return in.U64();
    }
    if (code > kRandomStepsSought) {
        in.Fail("the random state lies " + std::to_string(code) + " draws on");
    }
    RandomSource random;
    random.SetState(forecast);
    for (uint32_t steps = 1; steps < code; ++steps) {
        random.Next();
    }
    return random.State();
}

} // namespace

void EncodeDelta(const WorldState &previous, TileIds previousIds, const WorldState &next,
                 TileIds nextIds, StreamWriters &streams, bool memories) {
    ByteWriter &out = streams[kWorldStream];
    WriteChange(out, previous.StepCount, next.StepCount);
    out.U8(memories ? 1 : 0);
    std::array<uint8_t, kCellCount> kinds = previous.GroundKinds;
    std::array<uint8_t, kCellCount> amounts = previous.GroundAmounts;
    const uint64_t forecast = ForecastGroundGrowth({kinds, amounts}, previous.RandomState);
    WriteRandomState(out, forecast, next.RandomState);
    EncodeAnts(previous, previousIds.Ants, next, nextIds.Ants, streams, {kinds, amounts}, memories);
    EncodeEggs(previous, previousIds.Eggs, next, nextIds.Eggs, streams, memories);
    const std::vector<uint16_t> ground =
        DifferingCells({{kinds, next.GroundKinds}, {amounts, next.GroundAmounts}});
    const std::vector<uint16_t> scents = DifferingCells({{previous.Scents, next.Scents}});
    // The kinds XORed with the forecast ones (mostly 0), the amounts'
    // changes from the forecast modulo 256.
    out.Varint(static_cast<uint32_t>(ground.size()));
    WriteDistances(streams[kGroundCells], ground);
    for (uint16_t cell : ground) {
        streams[kGroundKinds].U8(static_cast<uint8_t>(kinds[cell] ^ next.GroundKinds[cell]));
        streams[kGroundAmounts].U8(static_cast<uint8_t>(next.GroundAmounts[cell] - amounts[cell]));
    }
    out.Varint(static_cast<uint32_t>(scents.size()));
    WriteDistances(streams[kScentCells], scents);
    for (uint16_t cell : scents) {
        streams[kScentValues].U8(next.Scents[cell]);
    }
    WriteStatisticsChange(out, previous.Statistics, next.Statistics);
}

bool ApplyDelta(std::span<ByteReader> streams, WorldState &world) {
    ByteReader &in = streams[kWorldStream];
    world.StepCount = ReadChange(in, world.StepCount);
    const uint8_t memories = in.U8();
    if (memories > 1) {
        in.Fail("a change's memory flag is " + std::to_string(memories));
    }
    const uint64_t forecast =
        ForecastGroundGrowth({world.GroundKinds, world.GroundAmounts}, world.RandomState);
    world.RandomState = ReadRandomState(in, forecast);
    DecodeAnts(streams, world, memories == 1);
    DecodeEggs(streams, world, memories == 1);
    const std::vector<uint16_t> ground = ReadDistances(
        streams[kGroundCells], ReadCount(in, kCellCount, "ground changes"), "a ground change");
    for (uint16_t cell : ground) {
        world.GroundKinds[cell] ^= streams[kGroundKinds].U8();
        world.GroundAmounts[cell] =
            static_cast<uint8_t>(world.GroundAmounts[cell] + streams[kGroundAmounts].U8());
    }
    const std::vector<uint16_t> scents = ReadDistances(
        streams[kScentCells], ReadCount(in, kCellCount, "scent changes"), "a scent change");
    for (uint16_t cell : scents) {
        world.Scents[cell] = streams[kScentValues].U8();
    }
    ReadStatisticsChange(in, world.Statistics);
    return memories == 1;
}

} // namespace formicor::replay
