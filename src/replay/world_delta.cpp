#include "world_delta.h"

#include "core/world/wrapping_int.h"
#include "memory_coding.h"
#include "statistics_coding.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

namespace formicor::replay {

namespace {

constexpr size_t kAntFieldCount = 11;
constexpr size_t kEggFieldCount = 5;

// Small magnitudes, either sign, to small unsigned numbers: 0, -1, 1, -2 ...
uint32_t Zigzag(int32_t value) {
    return (static_cast<uint32_t>(value) << 1U) ^ static_cast<uint32_t>(value < 0 ? -1 : 0);
}

int32_t Unzigzag(uint32_t code) {
    return static_cast<int32_t>((code >> 1U) ^ (0U - (code & 1U)));
}

// The change from one 32-bit value to another, short when they are close.
void WriteChange(ByteWriter &out, int32_t from, int32_t to) {
    out.Varint(
        Zigzag(static_cast<int32_t>(static_cast<uint32_t>(to) - static_cast<uint32_t>(from))));
}

int32_t ReadChange(ByteReader &in, int32_t from) {
    return static_cast<int32_t>(static_cast<uint32_t>(from) +
                                static_cast<uint32_t>(Unzigzag(in.Varint())));
}

uint32_t ReadCount(ByteReader &in, uint32_t limit, const char *what) {
    const uint32_t count = in.Varint();
    if (count > limit) {
        in.Fail(std::to_string(count) + " " + what + " are too many");
    }
    return count;
}

using AntFields = std::array<int32_t, kAntFieldCount>;
using EggFields = std::array<int32_t, kEggFieldCount>;

// An ant's Position is the cell it was last stepped on, nearly always the
// cell it stands on: it is kept as the offset from that cell.
AntFields FieldsOf(const AntState &ant) {
    const int32_t x = ant.Cell / kFieldSize;
    const int32_t y = ant.Cell % kFieldSize;
    return {ant.Cell,           ant.Team,           ant.Value,    ant.Energy,
            ant.Position.X - x, ant.Position.Y - y, ant.Age,      ant.KCount,
            ant.Aggression,     ant.Direction,      ant.StepFlags};
}

void SetFields(AntState &ant, const AntFields &fields) {
    ant.Cell = fields[0];
    ant.Team = static_cast<TeamId>(fields[1]);
    ant.Value = fields[2];
    ant.Energy = fields[3];
    // Wrapping: a damaged delta may hold any numbers; the world check
    // rejects the cells they make.
    ant.Position = {WrapAdd(fields[4], fields[0] / kFieldSize),
                    WrapAdd(fields[5], fields[0] % kFieldSize)};
    ant.Age = fields[6];
    ant.KCount = fields[7];
    ant.Aggression = fields[8];
    ant.Direction = static_cast<uint8_t>(fields[9]);
    ant.StepFlags = static_cast<uint8_t>(fields[10]);
}

EggFields FieldsOf(const EggState &egg) {
    return {egg.Team, egg.Value, egg.Energy, egg.Position.X, egg.Position.Y};
}

void SetFields(EggState &egg, const EggFields &fields) {
    egg.Team = static_cast<TeamId>(fields[0]);
    egg.Value = fields[1];
    egg.Energy = fields[2];
    egg.Position = {fields[3], fields[4]};
}

// For each tile of next, 1 + the index in previous of the tile it
// continues, or 0 for a new one. Serials only grow, so the previous ones are
// looked up in a table over their range when it is small, as it nearly
// always is.
std::vector<uint32_t> References(std::span<const uint64_t> previousIds,
                                 std::span<const uint64_t> nextIds) {
    std::vector<uint32_t> references(nextIds.size(), 0);
    if (previousIds.empty()) {
        return references;
    }
    const auto [low, high] = std::minmax_element(previousIds.begin(), previousIds.end());
    if (*high - *low < 4 * previousIds.size() + 1024) {
        std::vector<uint32_t> where(static_cast<size_t>(*high - *low + 1), 0);
        for (size_t i = 0; i < previousIds.size(); ++i) {
            where[static_cast<size_t>(previousIds[i] - *low)] = static_cast<uint32_t>(i + 1);
        }
        for (size_t i = 0; i < nextIds.size(); ++i) {
            if (nextIds[i] >= *low && nextIds[i] <= *high) {
                references[i] = where[static_cast<size_t>(nextIds[i] - *low)];
            }
        }
        return references;
    }
    std::unordered_map<uint64_t, uint32_t> where;
    for (size_t i = 0; i < previousIds.size(); ++i) {
        where[previousIds[i]] = static_cast<uint32_t>(i + 1);
    }
    for (size_t i = 0; i < nextIds.size(); ++i) {
        const auto found = where.find(nextIds[i]);
        references[i] = found == where.end() ? 0 : found->second;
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

constexpr size_t kCellField = 0;
constexpr size_t kAgeField = 6;
constexpr size_t kDirectionField = 9;

// The four cells next to cell, in the order of the move codes 1 to 4.
std::array<int32_t, 4> Neighbours(int32_t cell) {
    const int32_t x = WrapCoord(cell / kFieldSize);
    const int32_t y = WrapCoord(cell % kFieldSize);
    return {CellIndex(x, WrapCoord(y - 1)), CellIndex(WrapCoord(x + 1), y),
            CellIndex(x, WrapCoord(y + 1)), CellIndex(WrapCoord(x - 1), y)};
}

// The order in which the fields' columns are written: an ant's direction
// comes before its cell, whose move code depends on it.
template <typename State> constexpr auto FieldOrder() {
    if constexpr (std::is_same_v<State, AntState>) {
        return std::array<size_t, kAntFieldCount>{kDirectionField, 0, 1, 2, 3, 4, 5, 6, 7, 8, 10};
    } else {
        return std::array<size_t, kEggFieldCount>{0, 1, 2, 3, 4};
    }
}

// An ant mostly stays or steps to a cell next to its own, most often the
// one it faces, and ages by one a frame: its cell is written as a move code
// (0 stays; 1 to 4 the neighbours, counted from the one in its new
// direction, so that a step forward has one code whatever the compass;
// else 5 + the zigzag distance), its age as the change from one more than
// before.
template <typename State, typename Fields>
void WriteField(ByteWriter &out, size_t field, int32_t from, const Fields &after) {
    const int32_t to = after[field];
    if constexpr (std::is_same_v<State, AntState>) {
        if (field == kCellField) {
            if (to == from) {
                out.Varint(0);
                return;
            }
            const std::array<int32_t, 4> neighbours = Neighbours(from);
            for (size_t k = 0; k < neighbours.size(); ++k) {
                if (neighbours[k] == to) {
                    out.Varint(1 + ((static_cast<uint32_t>(k) -
                                     static_cast<uint32_t>(after[kDirectionField])) &
                                    3U));
                    return;
                }
            }
            out.Varint(5 + Zigzag(static_cast<int32_t>(static_cast<uint32_t>(to) -
                                                       static_cast<uint32_t>(from))));
            return;
        }
        if (field == kAgeField) {
            WriteChange(out, WrapAdd(from, 1), to);
            return;
        }
    }
    WriteChange(out, from, to);
}

// Reads the field of a tile whose fields before it in FieldOrder are read.
template <typename State, typename Fields>
int32_t ReadField(ByteReader &in, size_t field, int32_t from, const Fields &read) {
    if constexpr (std::is_same_v<State, AntState>) {
        if (field == kCellField) {
            const uint32_t code = in.Varint();
            if (code == 0) {
                return from;
            }
            if (code <= 4) {
                const uint32_t k = (code - 1 + static_cast<uint32_t>(read[kDirectionField])) & 3U;
                return Neighbours(from)[k];
            }
            return static_cast<int32_t>(static_cast<uint32_t>(from) +
                                        static_cast<uint32_t>(Unzigzag(code - 5)));
        }
        if (field == kAgeField) {
            return ReadChange(in, WrapAdd(from, 1));
        }
    }
    return ReadChange(in, from);
}

// The streams of a kind of tile: ants have a stream per field, eggs one for
// all their fields.
template <typename State> constexpr size_t ReferenceStream() {
    return std::is_same_v<State, AntState> ? kAntReferences : kEggReferences;
}
template <typename State> constexpr size_t FieldStream(size_t field) {
    return std::is_same_v<State, AntState> ? kAntFields + field : kEggFields;
}
template <typename State> constexpr size_t MemoryStream() {
    return std::is_same_v<State, AntState> ? kAntMemoryMasks : kEggMemoryMasks;
}

// Tiles are written column by column: all references, then each field of
// every tile, then the memories, each column in a stream of its own.
template <typename State>
void EncodeTiles(const std::vector<State> &previous, std::span<const uint64_t> previousIds,
                 const std::vector<State> &next, std::span<const uint64_t> nextIds,
                 StreamWriters &streams, int32_t stepCount) {
    const std::vector<uint32_t> references = References(previousIds, nextIds);
    ByteWriter &out = streams[ReferenceStream<State>()];
    out.Varint(static_cast<uint32_t>(next.size()));
    int32_t expected = 1;
    for (uint32_t reference : references) {
        // 0 for a new tile; else 1 + the zigzag distance from the tile after
        // the one the tile before continued, which is 1 most of the time.
        out.Varint(reference == 0 ? 0 : 1 + Zigzag(static_cast<int32_t>(reference) - expected));
        expected = reference == 0 ? expected : static_cast<int32_t>(reference) + 1;
    }
    const State fresh{};
    auto base = [&](size_t i) -> const State & {
        return references[i] == 0 ? fresh : previous[references[i] - 1];
    };
    using Fields = decltype(FieldsOf(fresh));
    std::vector<Fields> before(next.size());
    std::vector<Fields> after(next.size());
    for (size_t i = 0; i < next.size(); ++i) {
        before[i] = FieldsOf(base(i));
        after[i] = FieldsOf(next[i]);
    }
    for (size_t field : FieldOrder<State>()) {
        ByteWriter &column = streams[FieldStream<State>(field)];
        for (size_t i = 0; i < next.size(); ++i) {
            WriteField<State>(column, field, before[i][field], after[i]);
        }
    }
    // LastStep follows the frame counter rather than the ant's last value.
    if constexpr (std::is_same_v<State, AntState>) {
        for (const AntState &ant : next) {
            WriteChange(streams[kAntLastSteps], stepCount, ant.LastStep);
        }
    }
    std::vector<const TAntMemory *> from(next.size());
    std::vector<const TAntMemory *> to(next.size());
    for (size_t i = 0; i < next.size(); ++i) {
        from[i] = &base(i).Memory;
        to[i] = &next[i].Memory;
    }
    const size_t memory = MemoryStream<State>();
    WriteMemoryChanges({streams[memory], streams[memory + 1], streams[memory + 2]}, from, to);
}

template <typename State>
void DecodeTiles(std::span<ByteReader> streams, std::vector<State> &tiles, int32_t stepCount) {
    ByteReader &in = streams[ReferenceStream<State>()];
    // Each tile takes at least one byte of its references.
    const uint32_t count = ReadCount(
        in, static_cast<uint32_t>(std::min<size_t>(in.Remaining(), kCellCount * 64)), "tiles");
    std::vector<State> next(count);
    std::vector<uint32_t> references(count);
    int32_t expected = 1;
    for (uint32_t &reference : references) {
        const uint32_t code = in.Varint();
        const int64_t continued = code == 0 ? 0 : int64_t{expected} + Unzigzag(code - 1);
        if (continued < 0 || continued > static_cast<int64_t>(tiles.size())) {
            in.Fail("a tile continues one that does not exist");
        }
        reference = static_cast<uint32_t>(continued);
        expected = reference == 0 ? expected : static_cast<int32_t>(reference) + 1;
    }
    for (size_t i = 0; i < count; ++i) {
        if (references[i] != 0) {
            next[i] = tiles[references[i] - 1];
        }
    }
    using Fields = decltype(FieldsOf(State{}));
    std::vector<Fields> fields(count);
    for (size_t i = 0; i < count; ++i) {
        fields[i] = FieldsOf(next[i]);
    }
    for (size_t field : FieldOrder<State>()) {
        ByteReader &column = streams[FieldStream<State>(field)];
        for (size_t i = 0; i < count; ++i) {
            fields[i][field] = ReadField<State>(column, field, fields[i][field], fields[i]);
        }
    }
    for (size_t i = 0; i < count; ++i) {
        SetFields(next[i], fields[i]);
    }
    if constexpr (std::is_same_v<State, AntState>) {
        for (AntState &ant : next) {
            ant.LastStep = ReadChange(streams[kAntLastSteps], stepCount);
        }
    }
    std::vector<TAntMemory *> memories(count);
    for (size_t i = 0; i < count; ++i) {
        memories[i] = &next[i].Memory;
    }
    const size_t memory = MemoryStream<State>();
    ReadMemoryChanges({streams[memory], streams[memory + 1], streams[memory + 2]}, memories);
    tiles = std::move(next);
}

} // namespace

void EncodeDelta(const WorldState &previous, TileIds previousIds, const WorldState &next,
                 TileIds nextIds, StreamWriters &streams) {
    ByteWriter &out = streams[kWorldStream];
    WriteChange(out, previous.StepCount, next.StepCount);
    out.U64(next.RandomState);
    std::vector<uint16_t> ground;
    std::vector<uint16_t> scents;
    for (size_t cell = 0; cell < kCellCount; ++cell) {
        if (previous.GroundKinds[cell] != next.GroundKinds[cell] ||
            previous.GroundAmounts[cell] != next.GroundAmounts[cell]) {
            ground.push_back(static_cast<uint16_t>(cell));
        }
        if (previous.Scents[cell] != next.Scents[cell]) {
            scents.push_back(static_cast<uint16_t>(cell));
        }
    }
    // The kinds XORed with the old ones (mostly 0), the amounts' changes
    // modulo 256 (mostly the same small growth).
    out.Varint(static_cast<uint32_t>(ground.size()));
    WriteDistances(streams[kGroundCells], ground);
    for (uint16_t cell : ground) {
        streams[kGroundKinds].U8(
            static_cast<uint8_t>(previous.GroundKinds[cell] ^ next.GroundKinds[cell]));
        streams[kGroundAmounts].U8(
            static_cast<uint8_t>(next.GroundAmounts[cell] - previous.GroundAmounts[cell]));
    }
    out.Varint(static_cast<uint32_t>(scents.size()));
    WriteDistances(streams[kScentCells], scents);
    for (uint16_t cell : scents) {
        streams[kScentValues].U8(next.Scents[cell]);
    }
    WriteStatisticsChange(out, previous.Statistics, next.Statistics);
    EncodeTiles(previous.Ants, previousIds.Ants, next.Ants, nextIds.Ants, streams, next.StepCount);
    EncodeTiles(previous.Eggs, previousIds.Eggs, next.Eggs, nextIds.Eggs, streams, next.StepCount);
}

void ApplyDelta(std::span<ByteReader> streams, WorldState &world) {
    ByteReader &in = streams[kWorldStream];
    world.StepCount = ReadChange(in, world.StepCount);
    world.RandomState = in.U64();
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
    DecodeTiles(streams, world.Ants, world.StepCount);
    DecodeTiles(streams, world.Eggs, world.StepCount);
}

} // namespace formicor::replay
