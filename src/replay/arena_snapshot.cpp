/*
 * Writes and reads an arena snapshot as one fixed sequence: a header, the last frame's figures,
 * the slot identities, the three cell grids, statistics, counted ants and eggs, and an optional
 * event log. Every Read function takes its fields in the same order as its Write counterpart, so a
 * field added to one must be added to the other, and the layout then changes under
 * kSnapshotVersion. Decoding checks the magic and the version first and bounds every count by the
 * bytes left. It rejects trailing bytes and then validates the world as a whole. Restoring decodes
 * completely before anything in the match is changed.
 */
#include "arena_snapshot.h"

#include "byte_stream.h"
#include "core/match.h"
#include "core/world/arena.h"
#include "core/world/invalid_world.h"
#include "statistics_coding.h"

#include <algorithm>
#include <cstring>

namespace formicor {

namespace {

constexpr uint32_t kMagic = 0x50414E53; // "SNAP"
constexpr size_t kMaxTextSize = 1U << 20U;
// Adds up what WriteAnt writes, term by term in its field order, so a change there must change
// this size too.
constexpr size_t kAntRecordSize = 2 + 1 + 4 * 4 + 4 * 3 + 2 + 4 + 128;
// Adds up what WriteEgg writes, term by term in its field order.
constexpr size_t kEggRecordSize = 1 + 4 * 4 + 128;

void WriteReport(ByteWriter &out, const FrameReport &report) {
    out.I32(report.StepCount);
    out.I32(report.Food);
    for (const ColonyTotal &total : report.ColonyTotals) {
        out.I32(total.Count);
        out.I32(total.EnergySum);
    }
}

// Reads the fields in the order WriteReport writes them, one count and one energy sum per colony.
FrameReport ReadReport(ByteReader &in) {
    FrameReport report;
    report.StepCount = in.I32();
    report.Food = in.I32();
    for (ColonyTotal &total : report.ColonyTotals) {
        total.Count = in.I32();
        total.EnergySum = in.I32();
    }
    return report;
}

void WriteCell(ByteWriter &out, const TCell &cell) {
    out.I32(cell.X);
    out.I32(cell.Y);
}

TCell ReadCell(ByteReader &in) {
    // X is read into a local first so that it comes before Y, as WriteCell writes them.
    const int32_t x = in.I32();
    return {x, in.I32()};
}

void ReadMemory(ByteReader &in, TAntMemory &memory) {
    const std::span<const uint8_t> bytes = in.Raw(sizeof memory.Bytes);
    std::memcpy(memory.Bytes, bytes.data(), bytes.size());
}

void WriteAnt(ByteWriter &out, const AntState &ant) {
    out.U16(static_cast<uint16_t>(ant.Cell));
    out.U8(ant.Team);
    out.I32(ant.Value);
    out.I32(ant.Energy);
    WriteCell(out, ant.Position);
    out.I32(ant.Age);
    out.I32(ant.KCount);
    out.I32(ant.Aggression);
    out.U8(ant.Direction);
    out.U8(ant.StepFlags);
    out.I32(ant.LastStep);
    out.Raw(ant.Memory.Bytes);
}

AntState ReadAnt(ByteReader &in) {
    AntState ant;
    ant.Cell = in.U16();
    ant.Team = in.U8();
    ant.Value = in.I32();
    ant.Energy = in.I32();
    ant.Position = ReadCell(in);
    ant.Age = in.I32();
    ant.KCount = in.I32();
    ant.Aggression = in.I32();
    ant.Direction = in.U8();
    ant.StepFlags = in.U8();
    ant.LastStep = in.I32();
    ReadMemory(in, ant.Memory);
    return ant;
}

void WriteEgg(ByteWriter &out, const EggState &egg) {
    out.U8(egg.Team);
    out.I32(egg.Value);
    out.I32(egg.Energy);
    WriteCell(out, egg.Position);
    out.Raw(egg.Memory.Bytes);
}

EggState ReadEgg(ByteReader &in) {
    EggState egg;
    egg.Team = in.U8();
    egg.Value = in.I32();
    egg.Energy = in.I32();
    egg.Position = ReadCell(in);
    ReadMemory(in, egg.Memory);
    return egg;
}

// A count of records that must still fit in what is left.
uint32_t ReadCount(ByteReader &in, size_t recordSize, const char *what) {
    // Dividing instead of multiplying keeps count times size from overflowing. With 1000 bytes
    // left and records of 165 bytes, at most 6 fit, so a count of 7 fails before any record is
    // read.
    const uint32_t count = in.U32();
    if (count > in.Remaining() / recordSize) {
        in.Fail(std::to_string(count) + " " + what + " cannot follow");
    }
    return count;
}

} // namespace

std::vector<uint8_t> EncodeSnapshot(const WorldState &world, const SnapshotContext &context) {
    ByteWriter out;
    WriteSnapshot(out, world, context);
    return out.Take();
}

void WriteSnapshot(ByteWriter &out, const WorldState &world, const SnapshotContext &context) {
    // The magic and the version come first, so DecodeSnapshot can reject a foreign or newer file
    // before reading anything else.
    out.U32(kMagic);
    out.U16(kSnapshotVersion);
    out.I32(world.StepCount);
    out.U64(world.RandomState);
    WriteReport(out, context.LastReport);
    WriteSlotIdentities(out, context.Slots);
    out.Raw(world.GroundKinds);
    out.Raw(world.GroundAmounts);
    out.Raw(world.Scents);
    WriteStatistics(out, world.Statistics);
    out.U32(static_cast<uint32_t>(world.Ants.size()));
    for (const AntState &ant : world.Ants) {
        WriteAnt(out, ant);
    }
    out.U32(static_cast<uint32_t>(world.Eggs.size()));
    for (const EggState &egg : world.Eggs) {
        WriteEgg(out, egg);
    }
    // A flag byte, 0 or 1, tells whether a line count and the lines follow.
    out.U8(world.Log ? 1 : 0);
    if (world.Log) {
        out.U32(static_cast<uint32_t>(world.Log->size()));
        for (const std::string &line : *world.Log) {
            out.Text(line);
        }
    }
}

Snapshot DecodeSnapshot(std::span<const uint8_t> bytes) {
    ByteReader in(bytes, "the arena snapshot");
    // Six bytes hold the magic and the version, so an input that is too short is turned away
    // before either is read.
    if (in.Remaining() < 6 || in.U32() != kMagic) {
        throw FormatError("the arena snapshot is not a Formicor snapshot");
    }
    const uint16_t version = in.U16();
    if (version != kSnapshotVersion) {
        throw FormatError("the arena snapshot has version " + std::to_string(version) +
                          "; this program reads version " + std::to_string(kSnapshotVersion));
    }
    Snapshot snapshot;
    WorldState &world = snapshot.World;
    world.StepCount = in.I32();
    world.RandomState = in.U64();
    snapshot.Context.LastReport = ReadReport(in);
    snapshot.Context.Slots = ReadSlotIdentities(in);
    // The grids are read in the order WriteSnapshot writes them, each kCellCount bytes long.
    for (auto *grid : {&world.GroundKinds, &world.GroundAmounts, &world.Scents}) {
        const std::span<const uint8_t> cells = in.Raw(kCellCount);
        std::memcpy(grid->data(), cells.data(), cells.size());
    }
    world.Statistics = ReadStatistics(in);
    const uint32_t ants = ReadCount(in, kAntRecordSize, "ants");
    for (uint32_t i = 0; i < ants; ++i) {
        world.Ants.push_back(ReadAnt(in));
    }
    const uint32_t eggs = ReadCount(in, kEggRecordSize, "eggs");
    for (uint32_t i = 0; i < eggs; ++i) {
        world.Eggs.push_back(ReadEgg(in));
    }
    const uint8_t hasLog = in.U8();
    // Only 0 and 1 are written, so any other value marks damage.
    if (hasLog > 1) {
        in.Fail("the log flag is " + std::to_string(hasLog));
    }
    if (hasLog == 1) {
        // Each line is taken to need at least 4 bytes, which bounds the count by what is left.
        const uint32_t lines = ReadCount(in, 4, "log lines");
        world.Log.emplace();
        for (uint32_t i = 0; i < lines; ++i) {
            world.Log->push_back(in.Text(kMaxTextSize));
        }
    }
    // Bytes after the log mean the layout did not match, even if every field read cleanly.
    if (!in.AtEnd()) {
        in.Fail(std::to_string(in.Remaining()) + " bytes follow the end");
    }
    // The world is checked only after every byte has been read, so a state that decodes but is
    // impossible is still refused.
    ValidateRecordedWorld(world);
    return snapshot;
}

void ValidateRecordedWorld(const WorldState &world) {
    try {
        ValidateWorld(world);
    } catch (const InvalidWorld &error) {
        // Recasts the world's own error as FormatError, so callers handle an impossible state like
        // any damaged file.
        throw FormatError(error.what());
    }
}

std::vector<uint8_t> SaveSnapshot(const Arena &arena, const SnapshotContext &context) {
    // The capture's true argument asks for the whole arena, which SaveSnapshot promises includes
    // the event log.
    return EncodeSnapshot(CaptureWorld(arena, true), context);
}

SnapshotContext RestoreSnapshot(Match &match, std::span<const uint8_t> bytes) {
    // Decoding throws before ApplyWorld, so a damaged snapshot leaves the match unchanged.
    Snapshot snapshot = DecodeSnapshot(bytes);
    ApplyWorld(match.World, snapshot.World);
    NameSlots(match.Slots, snapshot.Context.Slots);
    return snapshot.Context;
}

void NameSlots(TAISlots &slots, const SlotIdentities &identities) {
    // Indexes identities by team, so it must hold an entry for every slot.
    for (size_t team = 0; team < slots.size(); ++team) {
        if (slots[team].IsLoaded()) {
            // A loaded slot keeps the name its library gave it.
            continue;
        }
        TAIInfo &info = slots[team].Info;
        const std::string &name = identities[team].Name;
        // The name is stored as a length byte followed by the bytes, so anything past 255 bytes is
        // cut: a 300-byte name keeps its first 255.
        const size_t length = std::min<size_t>(name.size(), 255);
        info.Name[0] = static_cast<uint8_t>(length);
        std::memcpy(info.Name + 1, name.data(), length);
    }
}

} // namespace formicor
