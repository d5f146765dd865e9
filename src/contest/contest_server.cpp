/*
 * Plays a contest inside the match process. ServeContest decodes each command and hands it to a
 * ContestServer, which holds the Match with its arena and slots, the loaded file names and folder,
 * and an optional recorder. Commands act on that one Match; Contest() creates it lazily when a
 * command arrives before Open. Replies, including user messages raised while loading, are encoded
 * and written to the reply ring as a length prefix and then the body, and committed together.
 * Restart or Record must come before Step for frames to carry a record, and Quit or a closed
 * command stream ends the loop.
 */
#include "contest_server.h"

#include "core/frame.h"
#include "core/host/fault_guard.h"
#include "core/host/message_sink.h"
#include "core/host/plugin_library.h"
#include "core/match.h"
#include "core/world/arena_generation.h"
#include "replay/arena_recorder.h"
#include "replay/arena_snapshot.h"

#include <array>
#include <memory>
#include <optional>

namespace formicor {

namespace {

// The server is also the MessageSink given to LoadSlots, so load failures reach the controller as
// Message replies before the closing Loaded.
class ContestServer : public MessageSink {
  public:
    explicit ContestServer(match::RingWriter &replies) : replies_(replies) {}

    // False once the match is to end.
    bool Obey(const ContestCommand &command) {
        switch (command.Kind) {
        case ContestCommandKind::Open:
            Open(command);
            break;
        case ContestCommandKind::Load:
            Load(command);
            break;
        case ContestCommandKind::Seed:
            // The seed is kept for any Match that Contest() makes later and for the headers of
            // later recordings. It is also fed to the current arena's random source.
            seed_ = command.Seed;
            Contest().World.Rng.Seed(command.Seed);
            break;
        case ContestCommandKind::Restart:
            // Restart regenerates the arena in place and answers with a fresh recording; Record
            // keeps the arena as it stands.
            GenerateNew(Contest().World);
            BeginRecording(true);
            break;
        case ContestCommandKind::Record:
            BeginRecording(false);
            break;
        case ContestCommandKind::Step:
            Step();
            break;
        // Quit sends no reply; returning false makes ServeContest return.
        case ContestCommandKind::Quit:
            return false;
        }
        return true;
    }

    // A file that failed to load.
    void ShowMessage(const std::string &text) override {
        ContestReply reply;
        reply.Text = text;
        Reply(reply);
    }

  private:
    Match &Contest() {
        // A command that arrives before Open still finds a Match, made from the seed known so far,
        // which is 0 if none has been given.
        if (!match_) {
            match_ = std::make_unique<Match>(seed_);
        }
        return *match_;
    }

    void Open(const ContestCommand &command) {
        seed_ = command.Seed;
        SetCallTimeLimit(command.CallLimitMs);
        SetLoadTimeLimit(command.LoadLimitMs);
        if (!command.CopiesFolder.empty()) {
            KeepPrivateCopiesIn(command.CopiesFolder);
        }
        // Open always starts a new Match and drops any earlier one together with its slots and
        // arena.
        match_ = std::make_unique<Match>(seed_);
        // An empty snapshot keeps the newly made arena.
        if (!command.Snapshot.empty()) {
            RestoreSnapshot(*match_, command.Snapshot);
        }
    }

    void Load(const ContestCommand &command) {
        Match &contest = Contest();
        // files_ keeps at most one name per team for recording headers: names beyond kTeamCount
        // are dropped here, and entries left unused stay empty after the reset.
        files_ = {};
        for (size_t k = 0; k < std::min(command.Files.size(), files_.size()); ++k) {
            files_[k] = command.Files[k];
        }
        folder_ = command.Folder;
        const LoadResult result = LoadSlots(contest.Slots, folder_, command.Files, *this);
        ContestReply reply;
        reply.Kind = ContestReplyKind::Loaded;
        if (result.Outcome == LoadOutcome::Faulted) {
            // Text stays empty unless the load faulted, which is how the reply tells a clean load
            // from a faulted one.
            reply.Text = result.Message;
        }
        for (TeamId team = 0; team < kTeamCount; ++team) {
            reply.Teams.Playing[team] = contest.Slots[team].IsLoaded();
            reply.Teams.Names[team] = contest.World.TeamName(team);
        }
        Reply(reply);
    }

    // The recording starts with the arena as it stands, with no figures on
    // display yet.
    void BeginRecording(bool fresh) {
        const Arena &arena = Contest().World;
        ContestReply reply;
        reply.Kind = ContestReplyKind::RecordingBegun;
        reply.Fresh = fresh;
        reply.Header = replay::HeaderForSlots(arena, seed_, files_, folder_);
        // Each recording starts a new recorder and replaces any earlier one, so the records of
        // later Steps belong to this recording.
        recorder_.emplace(reply.Header);
        // The window goes on from the frame on display when the match ends.
        recorder_->CarryMemoriesInChanges();
        // shown_ is reset, so the first record carries no colony totals or statistics.
        shown_ = {};
        // The first record is frame 0, with food 0 and no fault text.
        reply.Record = recorder_->Encode(arena, 0, shown_, std::nullopt);
        Reply(reply);
    }

    // A faulted frame keeps the figures of the frame before it on display.
    void Step() {
        Arena &arena = Contest().World;
        ContestReply reply;
        reply.Kind = ContestReplyKind::FrameRun;
        reply.Report = RunFrame(arena);
        if (!reply.Report.Faulted()) {
            // Only a frame that ran cleanly updates shown_; after a fault, the record repeats the
            // totals and statistics of the frame before.
            shown_ = {reply.Report.ColonyTotals, arena.Statistics};
        }
        // The controller begins a recording (Record or Restart) before its
        // first Step; without one the reply carries no record.
        if (recorder_) {
            // The fault text goes into the record only when the frame faulted; otherwise nullopt
            // is passed.
            reply.Record = recorder_->Encode(arena, reply.Report.Food, shown_,
                                             reply.Report.Faulted()
                                                 ? std::optional<std::string>(reply.Report.Fault)
                                                 : std::nullopt);
        }
        Reply(reply);
    }

    void Reply(const ContestReply &reply) {
        const std::vector<uint8_t> bytes = EncodeContestReply(reply);
        // Each reply is framed by its length so the reader can split the ring's stream. Commit
        // follows both writes, so the prefix and the body are committed together.
        replies_.Write(match::LengthPrefix(bytes.size()));
        replies_.Write(bytes);
        replies_.Commit();
    }

    match::RingWriter &replies_;
    uint64_t seed_ = 0;
    std::unique_ptr<Match> match_;
    std::array<std::string, kTeamCount> files_;
    std::filesystem::path folder_;
    std::optional<replay::ArenaRecorder> recorder_;
    replay::ShownFigures shown_;
};

} // namespace

void ServeContest(std::span<const uint8_t> first, match::MessageReceiver &commands,
                  match::RingWriter &replies) {
    ContestServer server(replies);
    // The caller has already read the first command; a Quit there ends the serve before the loop
    // starts.
    if (!server.Obey(DecodeContestCommand(first))) {
        return;
    }
    for (;;) {
        // Next gives nothing when no command is waiting. A closed stream then ends the serve;
        // otherwise the loop waits and tries again.
        std::optional<std::vector<uint8_t>> command = commands.Next();
        if (!command) {
            if (commands.Closed()) {
                return;
            }
            commands.Wait(-1);
            continue;
        }
        if (!server.Obey(DecodeContestCommand(*command))) {
            return;
        }
    }
}

} // namespace formicor
