#include "world_delta.h"

#include "core/world/wrapping_int.h"
#include "statistics_coding.h"

#include <cstring>
#include <unordered_map>

namespace formicor::replay {

namespace {

constexpr size_t kAntFieldCount = 11;
constexpr size_t kEggFieldCount = 5;
constexpr size_t kMemoryBlock = 8;
constexpr size_t kMemoryBlocks = sizeof(TAntMemory) / kMemoryBlock;

void WriteVarint(ByteWriter &out, uint32_t value) {
    while (value >= 0x80U) {
        out.U8(static_cast<uint8_t>(value | 0x80U));
        value >>= 7U;
    }
    out.U8(static_cast<uint8_t>(value));
}

uint32_t ReadVarint(ByteReader &in) {
    uint32_t value = 0;
    for (unsigned shift = 0; shift < 35; shift += 7) {
        const uint8_t byte = in.U8();
        value |= static_cast<uint32_t>(byte & 0x7FU) << shift;
        if ((byte & 0x80U) == 0) {
            return value;
        }
    }
    in.Fail("a number runs past five bytes");
}

// Small magnitudes, either sign, to small unsigned numbers: 0, -1, 1, -2 ...
uint32_t Zigzag(int32_t value) {
    return (static_cast<uint32_t>(value) << 1U) ^ static_cast<uint32_t>(value < 0 ? -1 : 0);
}

int32_t Unzigzag(uint32_t code) {
    return static_cast<int32_t>((code >> 1U) ^ (0U - (code & 1U)));
}

// The change from one 32-bit value to another, short when they are close.
void WriteChange(ByteWriter &out, int32_t from, int32_t to) {
    WriteVarint(
        out, Zigzag(static_cast<int32_t>(static_cast<uint32_t>(to) - static_cast<uint32_t>(from))));
}

int32_t ReadChange(ByteReader &in, int32_t from) {
    return static_cast<int32_t>(static_cast<uint32_t>(from) +
                                static_cast<uint32_t>(Unzigzag(ReadVarint(in))));
}

uint32_t ReadCount(ByteReader &in, uint32_t limit, const char *what) {
    const uint32_t count = ReadVarint(in);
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

void WriteMemoryChange(ByteWriter &out, const TAntMemory &from, const TAntMemory &to) {
    uint16_t changed = 0;
    for (size_t block = 0; block < kMemoryBlocks; ++block) {
        if (std::memcmp(from.Bytes + block * kMemoryBlock, to.Bytes + block * kMemoryBlock,
                        kMemoryBlock) != 0) {
            changed = static_cast<uint16_t>(changed | (1U << block));
        }
    }
    out.U16(changed);
    for (size_t i = 0; i < sizeof to.Bytes; ++i) {
        if ((changed & (1U << (i / kMemoryBlock))) != 0) {
            out.U8(static_cast<uint8_t>(from.Bytes[i] ^ to.Bytes[i]));
        }
    }
}

void ReadMemoryChange(ByteReader &in, TAntMemory &memory) {
    const uint16_t changed = in.U16();
    for (size_t i = 0; i < sizeof memory.Bytes; ++i) {
        if ((changed & (1U << (i / kMemoryBlock))) != 0) {
            memory.Bytes[i] ^= in.U8();
        }
    }
}

// For each tile of next, 1 + the index in previous of the tile it
// continues, or 0 for a new one.
std::vector<uint32_t> References(std::span<const uint64_t> previousIds,
                                 std::span<const uint64_t> nextIds) {
    std::unordered_map<uint64_t, uint32_t> where;
    for (size_t i = 0; i < previousIds.size(); ++i) {
        where[previousIds[i]] = static_cast<uint32_t>(i + 1);
    }
    std::vector<uint32_t> references;
    references.reserve(nextIds.size());
    for (uint64_t id : nextIds) {
        const auto found = where.find(id);
        references.push_back(found == where.end() ? 0 : found->second);
    }
    return references;
}

// Tiles are written column by column: all references, then each field of
// every tile, then the memories, so that alike values lie together.
template <typename State>
void EncodeTiles(const std::vector<State> &previous, std::span<const uint64_t> previousIds,
                 const std::vector<State> &next, std::span<const uint64_t> nextIds, ByteWriter &out,
                 int32_t stepCount) {
    const std::vector<uint32_t> references = References(previousIds, nextIds);
    WriteVarint(out, static_cast<uint32_t>(next.size()));
    int32_t expected = 1;
    for (uint32_t reference : references) {
        // 0 for a new tile; else 1 + the zigzag distance from the tile after
        // the one the tile before continued, which is 1 most of the time.
        WriteVarint(out,
                    reference == 0 ? 0 : 1 + Zigzag(static_cast<int32_t>(reference) - expected));
        expected = reference == 0 ? expected : static_cast<int32_t>(reference) + 1;
    }
    const State fresh{};
    auto base = [&](size_t i) -> const State & {
        return references[i] == 0 ? fresh : previous[references[i] - 1];
    };
    const size_t fieldCount = FieldsOf(fresh).size();
    for (size_t field = 0; field < fieldCount; ++field) {
        for (size_t i = 0; i < next.size(); ++i) {
            WriteChange(out, FieldsOf(base(i))[field], FieldsOf(next[i])[field]);
        }
    }
    // LastStep follows the frame counter rather than the ant's last value.
    if constexpr (std::is_same_v<State, AntState>) {
        for (const AntState &ant : next) {
            WriteChange(out, stepCount, ant.LastStep);
        }
    }
    for (size_t i = 0; i < next.size(); ++i) {
        WriteMemoryChange(out, base(i).Memory, next[i].Memory);
    }
}

template <typename State>
void DecodeTiles(ByteReader &in, std::vector<State> &tiles, uint32_t limit, int32_t stepCount) {
    const uint32_t count = ReadCount(in, limit, "tiles");
    std::vector<State> next(count);
    std::vector<uint32_t> references(count);
    int32_t expected = 1;
    for (uint32_t &reference : references) {
        const uint32_t code = ReadVarint(in);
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
    const size_t fieldCount = FieldsOf(State{}).size();
    std::vector<decltype(FieldsOf(State{}))> fields(count);
    for (size_t i = 0; i < count; ++i) {
        fields[i] = FieldsOf(next[i]);
    }
    for (size_t field = 0; field < fieldCount; ++field) {
        for (size_t i = 0; i < count; ++i) {
            fields[i][field] = ReadChange(in, fields[i][field]);
        }
    }
    for (size_t i = 0; i < count; ++i) {
        SetFields(next[i], fields[i]);
    }
    if constexpr (std::is_same_v<State, AntState>) {
        for (AntState &ant : next) {
            ant.LastStep = ReadChange(in, stepCount);
        }
    }
    for (State &tile : next) {
        ReadMemoryChange(in, tile.Memory);
    }
    tiles = std::move(next);
}

} // namespace

void EncodeDelta(const WorldState &previous, TileIds previousIds, const WorldState &next,
                 TileIds nextIds, ByteWriter &out) {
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
    WriteVarint(out, static_cast<uint32_t>(ground.size()));
    int32_t last = 0;
    for (uint16_t cell : ground) {
        WriteVarint(out, static_cast<uint32_t>(cell - last));
        last = cell;
        out.U8(next.GroundKinds[cell]);
        out.U8(next.GroundAmounts[cell]);
    }
    WriteVarint(out, static_cast<uint32_t>(scents.size()));
    last = 0;
    for (uint16_t cell : scents) {
        WriteVarint(out, static_cast<uint32_t>(cell - last));
        last = cell;
        out.U8(next.Scents[cell]);
    }
    WriteStatisticsChange(out, previous.Statistics, next.Statistics);
    EncodeTiles(previous.Ants, previousIds.Ants, next.Ants, nextIds.Ants, out, next.StepCount);
    EncodeTiles(previous.Eggs, previousIds.Eggs, next.Eggs, nextIds.Eggs, out, next.StepCount);
}

void ApplyDelta(ByteReader &in, WorldState &world) {
    world.StepCount = ReadChange(in, world.StepCount);
    world.RandomState = in.U64();
    const uint32_t groundChanges = ReadCount(in, kCellCount, "ground changes");
    uint32_t cell = 0;
    for (uint32_t i = 0; i < groundChanges; ++i) {
        cell += ReadVarint(in);
        if (cell >= static_cast<uint32_t>(kCellCount)) {
            in.Fail("a ground change lies off the field");
        }
        world.GroundKinds[cell] = in.U8();
        world.GroundAmounts[cell] = in.U8();
    }
    const uint32_t scentChanges = ReadCount(in, kCellCount, "scent changes");
    cell = 0;
    for (uint32_t i = 0; i < scentChanges; ++i) {
        cell += ReadVarint(in);
        if (cell >= static_cast<uint32_t>(kCellCount)) {
            in.Fail("a scent change lies off the field");
        }
        world.Scents[cell] = in.U8();
    }
    ReadStatisticsChange(in, world.Statistics);
    DecodeTiles(in, world.Ants, kCellCount, world.StepCount);
    // Each egg takes at least two bytes of a delta.
    DecodeTiles(in, world.Eggs, static_cast<uint32_t>(in.Remaining() / 2), world.StepCount);
}

} // namespace formicor::replay
