#include "contest_controller.h"

#include "contest_link.h"
#include "contest_messages.h"
#include "core/frame.h"
#include "core/host/fault_guard.h"
#include "core/world/arena.h"
#include "core/world/arena_generation.h"
#include "core/world/invalid_world.h"
#include "replay/arena_recorder.h"
#include "replay/arena_snapshot.h"
#include "replay/byte_stream.h"
#include "replay/frame_record.h"
#include "replay/replay_format.h"
#include "replay/replay_reader.h"
#include "replay/replay_writer.h"
#include "view/contest_history.h"

#include <algorithm>
#include <utility>

namespace formicor {

namespace {

// The compressed frames a live contest keeps for saving; past it the oldest
// frames are let go, so a saved replay then starts later.
constexpr size_t kRecordingMemoryBound = 64U << 20U;

// The files a Load names, as the match will open them.
std::vector<std::string> NamedFiles(const std::filesystem::path &folder,
                                    const std::vector<std::string> &files) {
    std::vector<std::string> named;
    std::error_code error;
    for (const std::string &file : files) {
        named.push_back(std::filesystem::absolute(folder / file, error).string());
    }
    std::sort(named.begin(), named.end());
    return named;
}

} // namespace

ContestController::ContestController(ContestEvents &events, std::filesystem::path pluginFolder,
                                     uint64_t seed)
    : events_(events), pluginFolder_(std::move(pluginFolder)), seed_(seed),
      arena_(std::make_unique<Arena>(slots_, seed)),
      shown_(std::make_unique<replay::ReplayFrame>()),
      history_(std::make_unique<ContestHistory>()) {
    shown_->Info.Frame = -1;
    GenerateNew(*arena_);
    ResetHistory();
    RecordLocally();
}

ContestController::~ContestController() {
    DropMatch();
}

std::string ContestController::Caption() const {
    return WindowCaption(speed_, paused_);
}

void ContestController::StartFrames() {
    if (!framesRunning_ && !viewerMode_) {
        framesRunning_ = true;
        events_.SetFrameTimer(true, speed_.IntervalMs());
    }
}

void ContestController::StopFrames() {
    framesRunning_ = false;
    events_.SetFrameTimer(false, speed_.IntervalMs());
}

void ContestController::Shown() {
    StartFrames();
}

void ContestController::Activate() {
    --deactivationCount_;
    if (deactivationCount_ < 1) {
        StartFrames();
        deactivationCount_ = 0;
    }
}

void ContestController::Deactivate() {
    ++deactivationCount_;
    StopFrames();
}

void ContestController::FocusChanged(bool active) {
    const bool lost = !active;
    if (openMessageBoxes_ > 0 || lost == focusLossCounted_) {
        return;
    }
    focusLossCounted_ = lost;
    if (lost) {
        Deactivate();
    } else {
        Activate();
    }
}

void ContestController::PauseClicked(bool checked) {
    const bool changed = paused_ != checked;
    paused_ = checked;
    if (checked) {
        Deactivate();
    } else {
        deactivationCount_ = 0;
        Activate();
    }
    if (changed) {
        events_.ShowCaption(Caption());
    }
}

void ContestController::PauseAfterFault() {
    if (!paused_) {
        events_.ShowPaused(true);
        PauseClicked(true);
    }
}

// A fault inside a plug-in ends the frame with a message after the labels,
// which the frame has set before any plug-in runs; the frames then stay
// paused until the user resumes them.
//
// While frames run, the next frame is asked for as soon as one has come, so
// that the match plays it while the window draws; it is shown when its turn
// comes, as if asked for then.
bool ContestController::RunFrame() {
    if (!SettleFrameAhead() || !EnsureMatch(true)) {
        return false;
    }
    if (frameAhead_) {
        const ContestReply reply = std::move(*frameAhead_);
        frameAhead_.reset();
        try {
            Take(reply);
        } catch (const FormatError &error) {
            link_->Reject(error.what());
            MatchEnded();
            return false;
        }
    } else if (!Ask({ContestCommandKind::Step})) {
        return false;
    }
    const FrameReport report = lastReport_;
    if (!report.Faulted()) {
        history_->Record(report.StepCount, report.ColonyTotals, arena_->Statistics);
        if (framesRunning_ && link_->Tell({ContestCommandKind::Step})) {
            stepAsked_ = true;
        }
    }
    events_.ShowFrame(report);
    if (report.Faulted()) {
        ShowMessage(MessageKind::Error, report.Fault);
        PauseAfterFault();
        return false;
    }
    return true;
}

void ContestController::Step() {
    if (!viewerMode_) {
        RunFrame();
    }
}

void ContestController::Restart() {
    if (!SettleFrameAhead()) {
        return;
    }
    frameAhead_.reset();
    if (!EnsureMatch(true) || !Ask({ContestCommandKind::Restart})) {
        return;
    }
    ResetHistory();
    RunFrame();
}

void ContestController::Load(const std::vector<std::string> &files) {
    if (LoadFiles(pluginFolder_, files)) {
        Restart();
    }
}

void ContestController::StartContest(std::optional<uint64_t> seed,
                                     const std::vector<std::string> &files) {
    std::error_code error;
    const std::filesystem::path workingFolder = std::filesystem::current_path(error);
    LoadFiles(error ? std::filesystem::path(".") : workingFolder, files);
    if (seed) {
        // A match started later goes on from the arena on display, and with
        // it from its random source.
        arena_->Rng.Seed(*seed);
        seed_ = *seed;
        ContestCommand command{ContestCommandKind::Seed};
        command.Seed = *seed;
        if (SettleFrameAhead() && link_ && !link_->Tell(command)) {
            MatchEnded();
        }
    }
    Restart();
}

// The one place the controller has colonies loaded: the match process loads
// them into its slots and says which teams play.
bool ContestController::LoadFiles(const std::filesystem::path &folder,
                                  const std::vector<std::string> &files) {
    slotFiles_ = files;
    slotFolder_ = folder;
    if (!SettleFrameAhead()) {
        return false;
    }
    // The match's sandbox reads only the plug-in folder and the files named
    // when it was started: files from elsewhere need a fresh match.
    if (link_ && folder != pluginFolder_) {
        const std::vector<std::string> named = NamedFiles(folder, files);
        if (!std::includes(readableFiles_.begin(), readableFiles_.end(), named.begin(),
                           named.end())) {
            DropMatch();
        }
    }
    if (!EnsureMatch(false)) {
        return false;
    }
    if (!AskLoad(false)) {
        return false;
    }
    if (!loadFault_.empty()) {
        ShowMessage(MessageKind::Error, loadFault_);
        return false;
    }
    return true;
}

bool ContestController::EnsureMatch(bool loadAgain) {
    if (link_) {
        return true;
    }
    std::string error;
    link_ = ContestLink::Start(error);
    if (!link_) {
        ShowMessage(MessageKind::Error, "cannot start the match process: " + error);
        PauseAfterFault();
        return false;
    }
    ContestCommand open{ContestCommandKind::Open};
    open.Seed = seed_;
    open.CallLimitMs = CallTimeLimit();
    open.LoadLimitMs = LoadTimeLimit();
    open.CopiesFolder = link_->CopiesFolder();
    open.Snapshot = EncodeSnapshot(CaptureWorld(*arena_, false), {});
    open.Sandbox = sandbox_;
    open.ReadableFolders = {pluginFolder_.string()};
    readableFiles_ = NamedFiles(slotFolder_, slotFiles_);
    open.ReadableFiles = readableFiles_;
    if (!link_->Tell(open)) {
        MatchEnded();
        return false;
    }
    if (loadAgain && !slotFiles_.empty() && !AskLoad(true)) {
        return false;
    }
    return Ask({ContestCommandKind::Record});
}

bool ContestController::AskLoad(bool quiet) {
    ContestCommand load{ContestCommandKind::Load};
    load.Folder = slotFolder_.string();
    load.Files = slotFiles_;
    quietMessages_ = quiet;
    loading_ = true;
    const bool answered = Ask(load);
    quietMessages_ = false;
    loading_ = false;
    return answered;
}

bool ContestController::Ask(const ContestCommand &command) {
    if (link_->Ask(command, [this](const ContestReply &reply) { Take(reply); })) {
        return true;
    }
    MatchEnded();
    return false;
}

void ContestController::Take(const ContestReply &reply) {
    switch (reply.Kind) {
    case ContestReplyKind::Message:
        if (!quietMessages_) {
            ShowMessage(MessageKind::Error, reply.Text);
        }
        break;
    case ContestReplyKind::Loaded: {
        loadFault_ = reply.Text;
        playing_ = reply.Teams.Playing;
        SlotIdentities names;
        for (size_t team = 0; team < names.size(); ++team) {
            names[team].Name = reply.Teams.Names[team];
        }
        NameSlots(slots_, names);
        break;
    }
    case ContestReplyKind::RecordingBegun:
        BeginRecording(reply.Header, reply.Record, reply.Fresh);
        break;
    case ContestReplyKind::FrameRun:
        lastReport_ = reply.Report;
        ShowRecord(reply.Record);
        recording_->AddRecord(shown_->Info.Frame, reply.Record);
        break;
    }
}

// The match is gone; what it told stays on display and in the recording.
void ContestController::MatchEnded() {
    const std::string text = link_->EndText([this](int32_t team) {
        const auto index = static_cast<size_t>(team);
        if (!loading_ && index < kTeamCount && playing_[index]) {
            return arena_->TeamName(static_cast<TeamId>(team));
        }
        return index < slotFiles_.size() ? slotFiles_[index] : "team " + std::to_string(team);
    });
    DropMatch();
    ShowMessage(MessageKind::Error, text);
    PauseAfterFault();
}

void ContestController::DropMatch() {
    link_.reset();
    stepAsked_ = false;
    frameAhead_.reset();
}

bool ContestController::SettleFrameAhead() {
    if (!stepAsked_) {
        return true;
    }
    stepAsked_ = false;
    if (link_->Await([this](const ContestReply &reply) { frameAhead_ = reply; })) {
        return true;
    }
    MatchEnded();
    return false;
}

void ContestController::ShowRecord(const std::vector<uint8_t> &record) {
    ByteReader in(record, "a frame of the match");
    const uint8_t kind = in.U8();
    if (kind != replay::kFullRecord && (kind != replay::kDeltaRecord || shown_->Info.Frame < 0)) {
        in.Fail("a record of unknown kind " + std::to_string(kind));
    }
    std::optional<int32_t> expected;
    if (kind == replay::kDeltaRecord) {
        expected = shown_->Info.Frame + 1;
    }
    // Until the record has been read whole, the next one cannot follow it.
    shown_->Info.Frame = -1;
    replay::ReadFrameRecord(in, kind, expected, *shown_);
    if (!in.AtEnd()) {
        in.Fail("bytes follow its end");
    }
    try {
        ApplyWorld(*arena_, shown_->World);
    } catch (const InvalidWorld &error) {
        in.Fail(error.what());
    }
    for (const std::string &line : shown_->Info.Log) {
        arena_->Log.Append(line);
    }
}

void ContestController::BeginRecording(const replay::ReplayHeader &header,
                                       const std::vector<uint8_t> &record, bool fresh) {
    playing_ = {};
    for (size_t team = 0; team < playing_.size(); ++team) {
        playing_[team] = header.Slots[team].Loaded;
    }
    NameSlots(slots_, header.Slots);
    if (fresh) {
        arena_->Log.Clear();
    }
    recording_ = std::make_unique<replay::ReplayWriter>(header, kRecordingMemoryBound);
    ShowRecord(record);
    recording_->AddRecord(shown_->Info.Frame, record);
}

void ContestController::RecordLocally() {
    const replay::ReplayHeader header = replay::HeaderForSlots(*arena_, seed_, {}, {});
    replay::ArenaRecorder encoder(header);
    recording_ = std::make_unique<replay::ReplayWriter>(header, kRecordingMemoryBound);
    recording_->AddRecord(arena_->StepCount, encoder.Encode(*arena_, 0, {}, std::nullopt));
}

void ContestController::ResetHistory() {
    std::vector<HistoryColony> colonies;
    for (TeamId team = 0; team < kTeamCount; ++team) {
        if (playing_[team]) {
            colonies.push_back({team, arena_->TeamName(team)});
        }
    }
    history_->Reset(std::move(colonies));
}

bool ContestController::Save(const std::filesystem::path &file, std::string &error) const {
    if (!recording_) {
        error = "No contest is recorded.";
        return false;
    }
    return recording_->Save(file, error);
}

void ContestController::Faster() {
    if (speed_.Faster()) {
        SpeedChanged();
    }
}

void ContestController::Slower() {
    if (speed_.Slower()) {
        SpeedChanged();
    }
}

void ContestController::NormalSpeed() {
    speed_.Reset();
    SpeedChanged();
}

// Only the period changes: running frames run on at the new rate, stopped
// ones stay stopped.
void ContestController::SpeedChanged() {
    events_.SetFrameTimer(framesRunning_, speed_.IntervalMs());
    events_.ShowCaption(Caption());
}

// A message box is one reason to stop: counted here, so that it also ends
// where the platform sends no activation once the box has closed.
void ContestController::ShowMessage(MessageKind kind, const std::string &text) {
    RunModal([&] { events_.ShowMessage(kind, text); });
}

void ContestController::RunModal(const std::function<void()> &dialog) {
    Deactivate();
    ++openMessageBoxes_;
    dialog();
    --openMessageBoxes_;
    Activate();
}

void ContestController::EnterViewerMode() {
    viewerMode_ = true;
    DropMatch();
    recording_.reset();
    StopFrames();
}

void ContestController::ShowRecordedHistory(const replay::ReplayReader &reader) {
    const replay::ReplayHeader &header = reader.Header();
    std::vector<HistoryColony> colonies;
    for (TeamId team = 0; team < kTeamCount; ++team) {
        if (header.Slots[team].Loaded) {
            colonies.push_back({team, header.Slots[team].Name});
        }
    }
    history_->Reset(std::move(colonies));
    reader.ForEachFrameInfo([&](const replay::FrameInfo &info) {
        // The first record is the arena the frames started from, not the end
        // of a frame.
        if (info.Frame > reader.FirstFrame()) {
            history_->Record(info.Frame, info.Totals, info.Statistics);
        }
    });
}

} // namespace formicor
