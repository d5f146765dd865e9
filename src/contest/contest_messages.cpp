/*
 * Turns contest commands and replies into the bytes that pass between a window's controller and
 * its match process, and back again. Each command begins with the contest match kind byte and then
 * its command kind. Each reply begins straight with its reply kind. The fields that follow depend
 * on the kind and are written and read in the same order, so an encoder and its decoder must
 * change together. Decoding checks each kind byte against its enum's range and caps each text,
 * list and snapshot length before reading it.
 */
#include "contest_messages.h"

#include "match/match_kind.h"
#include "replay/byte_stream.h"
#include "replay/replay_format.h"

namespace formicor {

namespace {

// The longest text or snapshot a message carries.
constexpr size_t kLongestText = 1U << 20U;
// Snapshots may be far larger than texts: 64 << 20 is 64 MiB, against 1 << 20, or 1 MiB, for a
// text.
constexpr size_t kLongestSnapshot = 64U << 20U;
// Caps the count of every text list, whether file names or readable files and folders; ReadTexts
// checks it before reading any entry.
constexpr uint32_t kMostFiles = 1024;

void WriteTexts(ByteWriter &out, const std::vector<std::string> &texts) {
    // A list is its count as a U32 followed by each text; ReadTexts expects exactly this layout.
    out.U32(static_cast<uint32_t>(texts.size()));
    for (const std::string &text : texts) {
        out.Text(text);
    }
}

std::vector<std::string> ReadTexts(ByteReader &in) {
    const uint32_t count = in.U32();
    // The count is refused before the loop, so a count of 1025 fails even if the bytes for that
    // many names follow.
    if (count > kMostFiles) {
        in.Fail("too many file names");
    }
    std::vector<std::string> texts;
    for (uint32_t k = 0; k < count; ++k) {
        texts.push_back(in.Text(kLongestText));
    }
    return texts;
}

} // namespace

std::vector<uint8_t> EncodeContestCommand(const ContestCommand &command) {
    ByteWriter out;
    // The leading match kind lets the match process tell a contest command from commands of other
    // match kinds; DecodeContestCommand refuses any other first byte.
    out.U8(static_cast<uint8_t>(match::MatchKind::Contest));
    out.U8(static_cast<uint8_t>(command.Kind));
    // Kinds with no fields (Restart, Record, Step, Quit) fall to default and encode as just these
    // two bytes.
    switch (command.Kind) {
    case ContestCommandKind::Open:
        out.U64(command.Seed);
        out.I32(command.CallLimitMs);
        out.I32(command.LoadLimitMs);
        out.Text(command.CopiesFolder);
        // The snapshot is raw bytes with more fields after it, so it is prefixed with its length
        // and the decoder reads exactly that many.
        out.U32(static_cast<uint32_t>(command.Snapshot.size()));
        out.Raw(command.Snapshot);
        out.U8(command.Sandbox.Enabled ? 1 : 0);
        out.U8(command.Sandbox.Required ? 1 : 0);
        out.I32(command.Sandbox.MemoryLimitMb);
        WriteTexts(out, command.ReadableFiles);
        WriteTexts(out, command.ReadableFolders);
        break;
    case ContestCommandKind::Load:
        out.Text(command.Folder);
        WriteTexts(out, command.Files);
        break;
    case ContestCommandKind::Seed:
        out.U64(command.Seed);
        break;
    default:
        break;
    }
    return out.Take();
}

ContestCommand DecodeContestCommand(std::span<const uint8_t> bytes) {
    ByteReader in(bytes, "contest command");
    if (in.U8() != static_cast<uint8_t>(match::MatchKind::Contest)) {
        in.Fail("it is for no contest");
    }
    ContestCommand command;
    const uint8_t kind = in.U8();
    // Open is 1 and Quit is 7, so a byte of 0 or above 7 is refused before the cast could make a
    // value that no case handles.
    if (kind < static_cast<uint8_t>(ContestCommandKind::Open) ||
        kind > static_cast<uint8_t>(ContestCommandKind::Quit)) {
        in.Fail("an unknown command");
    }
    command.Kind = static_cast<ContestCommandKind>(kind);
    switch (command.Kind) {
    case ContestCommandKind::Open: {
        command.Seed = in.U64();
        command.CallLimitMs = in.I32();
        command.LoadLimitMs = in.I32();
        command.CopiesFolder = in.Text(kLongestText);
        const uint32_t size = in.U32();
        // The size is checked before Raw, so a damaged prefix cannot ask for more than 64 MiB.
        if (size > kLongestSnapshot) {
            in.Fail("a snapshot too large");
        }
        const std::span<const uint8_t> snapshot = in.Raw(size);
        command.Snapshot.assign(snapshot.begin(), snapshot.end());
        command.Sandbox.Enabled = in.U8() != 0;
        command.Sandbox.Required = in.U8() != 0;
        command.Sandbox.MemoryLimitMb = in.I32();
        command.ReadableFiles = ReadTexts(in);
        command.ReadableFolders = ReadTexts(in);
        break;
    }
    case ContestCommandKind::Load: {
        command.Folder = in.Text(kLongestText);
        command.Files = ReadTexts(in);
        break;
    }
    case ContestCommandKind::Seed:
        command.Seed = in.U64();
        break;
    default:
        break;
    }
    // Every byte must be used: a command with bytes after its last field is taken as damaged.
    if (!in.AtEnd()) {
        in.Fail("bytes follow its end");
    }
    return command;
}

std::vector<uint8_t> EncodeContestReply(const ContestReply &reply) {
    ByteWriter out;
    out.U8(static_cast<uint8_t>(reply.Kind));
    switch (reply.Kind) {
    case ContestReplyKind::Message:
        out.Text(reply.Text);
        break;
    case ContestReplyKind::Loaded:
        out.Text(reply.Text);
        // Loaded carries exactly kTeamCount pairs of playing flag and name with no count, so both
        // sides take the count from the same constant.
        for (size_t team = 0; team < kTeamCount; ++team) {
            out.U8(reply.Teams.Playing[team] ? 1 : 0);
            out.Text(reply.Teams.Names[team]);
        }
        break;
    case ContestReplyKind::RecordingBegun:
        out.U8(reply.Fresh ? 1 : 0);
        replay::WriteHeader(out, reply.Header);
        // The record goes last with no length: it runs to the end of the message, which is why the
        // decoder takes all remaining bytes.
        out.Raw(reply.Record);
        break;
    case ContestReplyKind::FrameRun:
        out.I32(reply.Report.StepCount);
        out.I32(reply.Report.Food);
        out.I32(reply.Report.AntSteps);
        // Each entry of ColonyTotals writes its Count and then its EnergySum; the decoder walks
        // the same fixed-size array in the same order.
        for (const ColonyTotal &total : reply.Report.ColonyTotals) {
            out.I32(total.Count);
            out.I32(total.EnergySum);
        }
        out.Text(reply.Report.Fault);
        out.Raw(reply.Record);
        break;
    }
    return out.Take();
}

ContestReply DecodeContestReply(std::span<const uint8_t> bytes) {
    ByteReader in(bytes, "contest reply");
    ContestReply reply;
    const uint8_t kind = in.U8();
    // Message is 1 and FrameRun is 4, so any kind byte outside 1 to 4 is refused.
    if (kind < static_cast<uint8_t>(ContestReplyKind::Message) ||
        kind > static_cast<uint8_t>(ContestReplyKind::FrameRun)) {
        in.Fail("an unknown reply");
    }
    reply.Kind = static_cast<ContestReplyKind>(kind);
    switch (reply.Kind) {
    case ContestReplyKind::Message:
        reply.Text = in.Text(kLongestText);
        break;
    case ContestReplyKind::Loaded:
        reply.Text = in.Text(kLongestText);
        for (size_t team = 0; team < kTeamCount; ++team) {
            reply.Teams.Playing[team] = in.U8() != 0;
            reply.Teams.Names[team] = in.Text(kLongestText);
        }
        break;
    case ContestReplyKind::RecordingBegun: {
        reply.Fresh = in.U8() != 0;
        reply.Header = replay::ReadHeader(in);
        // Record takes whatever follows the header, so replies, unlike commands, have no check for
        // trailing bytes.
        const std::span<const uint8_t> record = in.Raw(in.Remaining());
        reply.Record.assign(record.begin(), record.end());
        break;
    }
    case ContestReplyKind::FrameRun: {
        reply.Report.StepCount = in.I32();
        reply.Report.Food = in.I32();
        reply.Report.AntSteps = in.I32();
        for (ColonyTotal &total : reply.Report.ColonyTotals) {
            total.Count = in.I32();
            total.EnergySum = in.I32();
        }
        reply.Report.Fault = in.Text(kLongestText);
        const std::span<const uint8_t> record = in.Raw(in.Remaining());
        reply.Record.assign(record.begin(), record.end());
        break;
    }
    }
    return reply;
}

} // namespace formicor
