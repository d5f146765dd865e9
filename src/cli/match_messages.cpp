/*
 * Converts a run between in-memory calls and the byte messages that pass between the runner and
 * its match process. EncodeStart and DecodeStart write and read a StartCommand field by field in
 * one fixed order. StreamedReport turns each RunReport call into a message whose first byte is a
 * Told tag, then queues it into the shared ring behind a length prefix. It commits the ring after
 * Begin, Message, FrameDone and Ended, so messages queued before them become visible at the same
 * moment. TellReport reads one message on the other side and calls the matching RunReport method,
 * so each writer and its reader must list the same fields in the same order.
 */
#include "match_messages.h"

#include "match/match_kind.h"
#include "match/message_pipe.h"
#include "replay/byte_stream.h"
#include "replay/replay_format.h"

namespace formicor::cli {

namespace {

// The longest text a message carries: a log line, a fault, a file name.
constexpr size_t kLongestText = 1U << 20U;
// Cap on the plug-in file count, checked only when reading, in DecodeStart and in TellReport's
// Begin case, before any vector is sized from the count.
constexpr uint32_t kMostPlugins = 1024;

// The first byte of every StreamedReport message, shared by both processes; the values start at 1,
// so a zero byte falls to TellReport's default and fails, and reordering the list changes the byte
// each kind is sent as.
enum class Told : uint8_t {
    Begin = 1,
    LogLine,
    Standings,
    Fault,
    Message,
    FrameDone,
    RecordingBegun,
    FrameRecorded,
    Ended,
    Tally,
    FinalStandings,
};

// One flag byte, 1 followed by the text when present, or 0 alone when absent.
void WriteOptional(ByteWriter &out, const std::optional<std::string> &text) {
    out.U8(text ? 1 : 0);
    if (text) {
        out.Text(*text);
    }
}

std::optional<std::string> ReadOptional(ByteReader &in) {
    // Any nonzero flag counts as present, not only 1.
    if (in.U8() == 0) {
        return std::nullopt;
    }
    return in.Text(kLongestText);
}

// Six I32 values in a fixed order; ReadColonyStatistics walks the same list, so a field added to
// one must be added to the other in the same place.
void WriteColonyStatistics(ByteWriter &out, const ColonyStatistics &statistics) {
    for (int32_t value : {statistics.AntsBorn, statistics.EggsLost, statistics.Starved,
                          statistics.Killed, statistics.FightsWon, statistics.FightsLost}) {
        out.I32(value);
    }
}

ColonyStatistics ReadColonyStatistics(ByteReader &in) {
    ColonyStatistics statistics;
    // Pointers into the local struct let a single list drive the reads in exactly the order of the
    // writes.
    for (int32_t *value : {&statistics.AntsBorn, &statistics.EggsLost, &statistics.Starved,
                           &statistics.Killed, &statistics.FightsWon, &statistics.FightsLost}) {
        *value = in.I32();
    }
    return statistics;
}

// The frame comes before the count, but ReadStandings does not read it; TellReport reads the frame
// itself and then calls ReadStandings for the rest.
void WriteStandings(ByteWriter &out, int32_t frame, const std::vector<ColonyStanding> &colonies) {
    out.I32(frame);
    out.U32(static_cast<uint32_t>(colonies.size()));
    for (const ColonyStanding &colony : colonies) {
        out.U8(colony.team);
        out.Text(colony.name);
        out.I32(colony.count);
        out.I32(colony.energy);
        WriteColonyStatistics(out, colony.statistics);
        out.I32(colony.disqualifiedAt);
        out.Text(colony.fault);
    }
}

std::vector<ColonyStanding> ReadStandings(ByteReader &in) {
    const uint32_t count = in.U32();
    // Rejecting the count before the vector is built keeps a damaged count from sizing a large
    // allocation.
    if (count > kTeamCount) {
        in.Fail("too many colonies");
    }
    std::vector<ColonyStanding> colonies(count);
    for (ColonyStanding &colony : colonies) {
        colony.team = in.U8();
        colony.name = in.Text(kLongestText);
        colony.count = in.I32();
        colony.energy = in.I32();
        colony.statistics = ReadColonyStatistics(in);
        colony.disqualifiedAt = in.I32();
        colony.fault = in.Text(kLongestText);
    }
    return colonies;
}

// Every message starts with its Told byte; the length prefix is not part of the body and is added
// later by Queue.
ByteWriter Start(Told kind) {
    ByteWriter out;
    out.U8(static_cast<uint8_t>(kind));
    return out;
}

} // namespace

// The first byte is MatchKind::Run, which DecodeStart checks before reading anything else;
// options.seed is not written here, only command.seed.
std::vector<uint8_t> EncodeStart(const StartCommand &command) {
    const RunOptions &options = command.options;
    ByteWriter out;
    out.U8(static_cast<uint8_t>(match::MatchKind::Run));
    out.U64(command.seed);
    out.Text(command.copiesFolder);
    out.I32(options.frames);
    out.U8(options.log ? 1 : 0);
    out.I32(options.every);
    out.I32(options.callTimeout);
    out.I32(options.loadTimeout);
    out.U8(options.stopOnFault ? 1 : 0);
    out.U8(options.strict ? 1 : 0);
    out.U8(options.noSandbox ? 1 : 0);
    out.U8(options.requireSandbox ? 1 : 0);
    out.I32(options.memoryLimitMb);
    out.U32(static_cast<uint32_t>(options.plugins.size()));
    for (const std::string &plugin : options.plugins) {
        out.Text(plugin);
    }
    WriteOptional(out, options.record);
    WriteOptional(out, options.from);
    // The frame is always sent as four bytes, 0 when absent, so the fields after it stay at fixed
    // positions whether or not it is set.
    out.I32(options.at.value_or(0));
    out.U8(options.disqualifyOnFault ? 1 : 0);
    out.U8(options.stopWhenDecided ? 1 : 0);
    return out.Take();
}

StartCommand DecodeStart(std::span<const uint8_t> bytes) {
    ByteReader in(bytes, "start command");
    if (in.U8() != static_cast<uint8_t>(match::MatchKind::Run)) {
        in.Fail("it starts no run");
    }
    StartCommand command;
    RunOptions &options = command.options;
    command.seed = in.U64();
    // The seed is sent only once, as command.seed, so it is copied back into the options here.
    options.seed = command.seed;
    command.copiesFolder = in.Text(kLongestText);
    options.frames = in.I32();
    options.log = in.U8() != 0;
    options.every = in.I32();
    options.callTimeout = in.I32();
    options.loadTimeout = in.I32();
    options.stopOnFault = in.U8() != 0;
    options.strict = in.U8() != 0;
    options.noSandbox = in.U8() != 0;
    options.requireSandbox = in.U8() != 0;
    options.memoryLimitMb = in.I32();
    const uint32_t plugins = in.U32();
    if (plugins > kMostPlugins) {
        in.Fail("too many plug-in files");
    }
    for (uint32_t k = 0; k < plugins; ++k) {
        options.plugins.push_back(in.Text(kLongestText));
    }
    options.record = ReadOptional(in);
    options.from = ReadOptional(in);
    const int32_t at = in.I32();
    // The frame is kept only together with a from file; without one the decoded options have no at
    // value, even if a nonzero one was written.
    if (options.from) {
        options.at = at;
    }
    options.disqualifyOnFault = in.U8() != 0;
    options.stopWhenDecided = in.U8() != 0;
    return command;
}

// The commit makes the plug-in list visible at once instead of waiting for the first FrameDone.
void StreamedReport::Begin(uint64_t seed, const std::vector<PluginEntry> &plugins) {
    ByteWriter out = Start(Told::Begin);
    out.U64(seed);
    out.U32(static_cast<uint32_t>(plugins.size()));
    // Field order must match the Begin case of TellReport: team, file, loaded flag, name, reason.
    for (const PluginEntry &plugin : plugins) {
        out.U8(plugin.team);
        out.Text(plugin.file);
        out.U8(plugin.loaded ? 1 : 0);
        out.Text(plugin.name);
        out.Text(plugin.reason);
    }
    Queue(out);
    ring_.Commit();
}

// No commit: the line waits in the ring until the next commit, normally the FrameDone of its
// frame.
void StreamedReport::LogLine(int32_t frame, std::string_view line) {
    ByteWriter out = Start(Told::LogLine);
    out.I32(frame);
    out.Text(line);
    Queue(out);
}

void StreamedReport::Standings(int32_t frame, const std::vector<ColonyStanding> &colonies) {
    ByteWriter out = Start(Told::Standings);
    WriteStandings(out, frame, colonies);
    Queue(out);
}

void StreamedReport::FinalStandings(int32_t frame, const std::vector<ColonyStanding> &colonies) {
    ByteWriter out = Start(Told::FinalStandings);
    WriteStandings(out, frame, colonies);
    Queue(out);
}

void StreamedReport::Tally(int32_t frame, const std::vector<ColonyStanding> &colonies) {
    ByteWriter out = Start(Told::Tally);
    WriteStandings(out, frame, colonies);
    Queue(out);
}

void StreamedReport::Fault(int32_t frame, std::string_view message) {
    ByteWriter out = Start(Told::Fault);
    out.I32(frame);
    out.Text(message);
    Queue(out);
}

void StreamedReport::Message(std::string_view text, bool keepLineBreaks) {
    ByteWriter out = Start(Told::Message);
    out.Text(text);
    out.U8(keepLineBreaks ? 1 : 0);
    Queue(out);
    ring_.Commit();
}

// The signed step count travels as its unsigned bit pattern and TellReport casts it back, so a
// negative value comes out unchanged.
void StreamedReport::FrameDone(int32_t frame, int64_t antSteps) {
    ByteWriter out = Start(Told::FrameDone);
    out.I32(frame);
    out.U64(static_cast<uint64_t>(antSteps));
    Queue(out);
    ring_.Commit();
}

void StreamedReport::RecordingBegun(const replay::ReplayHeader &header) {
    ByteWriter out = Start(Told::RecordingBegun);
    replay::WriteHeader(out, header);
    Queue(out);
}

// The record is appended with no length of its own; the reader takes every byte left after the
// frame, so it must stay the last field.
void StreamedReport::FrameRecorded(int32_t frame, std::span<const uint8_t> record) {
    ByteWriter out = Start(Told::FrameRecorded);
    out.I32(frame);
    out.Raw(record);
    Queue(out);
}

void StreamedReport::Ended(RunEnd end) {
    ByteWriter out = Start(Told::Ended);
    out.U8(static_cast<uint8_t>(end));
    Queue(out);
    ring_.Commit();
}

// Prefix and body go to the ring as two writes; neither is visible to the reader until the next
// Commit.
void StreamedReport::Queue(const ByteWriter &message) {
    ring_.Write(match::LengthPrefix(message.Size()));
    ring_.Write(message.Bytes());
}

// message is one body starting at its Told byte, with its length prefix already removed.
void TellReport(std::span<const uint8_t> message, RunReport &report) {
    ByteReader in(message, "match message");
    // A byte matching no Told value reaches the default case.
    switch (static_cast<Told>(in.U8())) {
    case Told::Begin: {
        const uint64_t seed = in.U64();
        const uint32_t count = in.U32();
        if (count > kMostPlugins) {
            in.Fail("too many plug-in files");
        }
        std::vector<PluginEntry> plugins(count);
        for (PluginEntry &plugin : plugins) {
            plugin.team = in.U8();
            plugin.file = in.Text(kLongestText);
            plugin.loaded = in.U8() != 0;
            plugin.name = in.Text(kLongestText);
            plugin.reason = in.Text(kLongestText);
        }
        report.Begin(seed, plugins);
        break;
    }
    case Told::LogLine: {
        // The frame is read in a statement of its own because the order in which call arguments
        // are evaluated is unspecified; reading both fields inside the call could take them in
        // either order.
        const int32_t frame = in.I32();
        report.LogLine(frame, in.Text(kLongestText));
        break;
    }
    case Told::Standings: {
        const int32_t frame = in.I32();
        report.Standings(frame, ReadStandings(in));
        break;
    }
    case Told::FinalStandings: {
        const int32_t frame = in.I32();
        report.FinalStandings(frame, ReadStandings(in));
        break;
    }
    case Told::Tally: {
        const int32_t frame = in.I32();
        report.Tally(frame, ReadStandings(in));
        break;
    }
    case Told::Fault: {
        const int32_t frame = in.I32();
        report.Fault(frame, in.Text(kLongestText));
        break;
    }
    case Told::Message: {
        // The text is read into a local first for the same reason, so that the flag byte after it
        // is read second.
        const std::string text = in.Text(kLongestText);
        report.Message(text, in.U8() != 0);
        break;
    }
    case Told::FrameDone: {
        const int32_t frame = in.I32();
        report.FrameDone(frame, static_cast<int64_t>(in.U64()));
        break;
    }
    case Told::RecordingBegun:
        report.RecordingBegun(replay::ReadHeader(in));
        break;
    case Told::FrameRecorded: {
        const int32_t frame = in.I32();
        // The record is everything left in the message, matching FrameRecorded, which writes it
        // last with no length.
        report.FrameRecorded(frame, in.Raw(in.Remaining()));
        break;
    }
    case Told::Ended: {
        const uint8_t end = in.U8();
        // Only values from 0 up to MatchEnded are accepted, so this check relies on MatchEnded
        // being the highest RunEnd value.
        if (end > static_cast<uint8_t>(RunEnd::MatchEnded)) {
            in.Fail("an unknown end");
        }
        report.Ended(static_cast<RunEnd>(end));
        break;
    }
    default:
        in.Fail("an unknown message");
    }
}

} // namespace formicor::cli
