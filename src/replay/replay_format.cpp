/*
 * Writes and reads a replay's header and each frame's figures. The header goes out as the seed,
 * the plug-in entries, the load faults and the slot identities, and ReadHeader takes them back in
 * that order, with each count bounded by the bytes left. A frame's figures are coded against the
 * frame before: the frame number whole, food and per-team totals as zigzag varint changes, then
 * the statistics change, the fault and the log.
 */
#include "replay_format.h"

#include "arena_snapshot.h"
#include "statistics_coding.h"

#include <cstring>

namespace formicor::replay {

namespace {

// One MiB, the bound on any file name, fault or log line a reader accepts.
constexpr size_t kMaxTextSize = 1U << 20U;

uint32_t ReadCount(ByteReader &in, size_t smallestItem, const char *what) {
    const uint32_t count = in.U32();
    // Dividing rather than multiplying keeps the test from overflowing. A count larger than the
    // number of items that could still fit is damage, caught before anything is reserved.
    if (count > in.Remaining() / smallestItem) {
        in.Fail(std::to_string(count) + " " + what + " cannot follow");
    }
    return count;
}

// The change from one 32-bit figure to the next as a zigzag code: small
// changes of either sign give small codes.
uint32_t ChangeCode(int32_t from, int32_t to) {
    const uint32_t change = static_cast<uint32_t>(to) - static_cast<uint32_t>(from);
    // The unsigned subtraction wraps, so any pair of figures gives a change. From 7 to 10 the
    // change is 3 and the code 6. From 10 to 7 the change is 0xFFFFFFFD, shifted 0xFFFFFFFA, and
    // XORed with all ones 5.
    return (change << 1U) ^ (0U - (change >> 31U));
}

int32_t Changed(int32_t from, uint32_t code) {
    // Undoes ChangeCode: code 5 gives 2 XORed with all ones, that is -3, and 10 plus -3 is 7.
    const uint32_t change = (code >> 1U) ^ (0U - (code & 1U));
    return static_cast<int32_t>(static_cast<uint32_t>(from) + change);
}

} // namespace

void WriteHeader(ByteWriter &out, const ReplayHeader &header) {
    out.U64(header.Seed);
    out.U32(static_cast<uint32_t>(header.Plugins.size()));
    for (const ReplayPlugin &plugin : header.Plugins) {
        out.I32(plugin.Team);
        out.Text(plugin.File);
        out.U8(plugin.Loaded ? 1 : 0);
        out.Text(plugin.Name);
    }
    out.U32(static_cast<uint32_t>(header.LoadFaults.size()));
    for (const std::string &fault : header.LoadFaults) {
        out.Text(fault);
    }
    WriteSlotIdentities(out, header.Slots);
}

ReplayHeader ReadHeader(ByteReader &in) {
    ReplayHeader header;
    header.Seed = in.U64();
    // 13 bytes is the least a plug-in entry takes: team 4, two text lengths of 4 each, and the
    // loaded byte 1.
    const uint32_t plugins = ReadCount(in, 13, "plug-in entries");
    for (uint32_t i = 0; i < plugins; ++i) {
        ReplayPlugin plugin;
        const int32_t team = in.I32();
        if (team < 0 || team >= kTeamCount) {
            in.Fail("a plug-in entry names team " + std::to_string(team));
        }
        plugin.Team = static_cast<TeamId>(team);
        plugin.File = in.Text(kMaxTextSize);
        plugin.Loaded = in.U8() != 0;
        plugin.Name = in.Text(255);
        header.Plugins.push_back(std::move(plugin));
    }
    const uint32_t faults = ReadCount(in, 4, "load faults");
    for (uint32_t i = 0; i < faults; ++i) {
        header.LoadFaults.push_back(in.Text(kMaxTextSize));
    }
    header.Slots = ReadSlotIdentities(in);
    return header;
}

void WriteFrameInfo(ByteWriter &out, const FrameInfo &info, const FrameInfo &before) {
    out.I32(info.Frame);
    out.Varint(ChangeCode(before.Food, info.Food));
    for (size_t team = 0; team < info.Totals.size(); ++team) {
        out.Varint(ChangeCode(before.Totals[team].Count, info.Totals[team].Count));
        out.Varint(ChangeCode(before.Totals[team].EnergySum, info.Totals[team].EnergySum));
    }
    WriteStatisticsChange(out, before.Statistics, info.Statistics);
    out.U8(info.Fault ? 1 : 0);
    if (info.Fault) {
        out.Text(*info.Fault);
    }
    out.U32(static_cast<uint32_t>(info.Log.size()));
    for (const std::string &line : info.Log) {
        out.Text(line);
    }
}

FrameInfo ReadFrameInfo(ByteReader &in, const FrameInfo &before) {
    FrameInfo info;
    info.Frame = in.I32();
    info.Food = Changed(before.Food, in.Varint());
    for (size_t team = 0; team < info.Totals.size(); ++team) {
        info.Totals[team].Count = Changed(before.Totals[team].Count, in.Varint());
        info.Totals[team].EnergySum = Changed(before.Totals[team].EnergySum, in.Varint());
    }
    // ReadStatisticsChange works on a copy of the statistics of the frame before.
    info.Statistics = before.Statistics;
    ReadStatisticsChange(in, info.Statistics);
    const uint8_t faulted = in.U8();
    if (faulted > 1) {
        in.Fail("a frame's fault flag is " + std::to_string(faulted));
    }
    if (faulted == 1) {
        info.Fault = in.Text(kMaxTextSize);
    }
    const uint32_t lines = ReadCount(in, 4, "log lines");
    // The reserve is bounded by ReadCount: at most one line per four bytes left.
    info.Log.reserve(lines);
    for (uint32_t i = 0; i < lines; ++i) {
        info.Log.push_back(in.Text(kMaxTextSize));
    }
    return info;
}

SnapshotContext FullRecordContext(const FrameInfo &info) {
    SnapshotContext context;
    // Only the step count, food and totals are filled in; the rest of the context keeps its
    // defaults.
    context.LastReport.StepCount = info.Frame;
    context.LastReport.Food = info.Food;
    context.LastReport.ColonyTotals = info.Totals;
    return context;
}

} // namespace formicor::replay
