#include "contest_controller.h"

#include "core/frame.h"
#include "core/host/message_sink.h"
#include "core/world/arena.h"
#include "core/world/arena_generation.h"
#include "replay/arena_recorder.h"
#include "view/contest_history.h"

#include <algorithm>
#include <utility>

namespace formicor {

namespace {

// The compressed frames a live contest keeps for saving; past it the oldest
// frames are let go, so a saved replay then starts later.
constexpr size_t kRecordingMemoryBound = 64U << 20U;

// Hands the core's loading messages to the controller's message boxes.
class LoadMessages : public MessageSink {
  public:
    explicit LoadMessages(ContestController &contest) : contest_(contest) {}
    void ShowMessage(const std::string &text) override {
        contest_.ShowMessage(MessageKind::Error, text);
    }

  private:
    ContestController &contest_;
};

} // namespace

ContestController::ContestController(ContestEvents &events, std::filesystem::path pluginFolder,
                                     uint64_t seed)
    : events_(events), pluginFolder_(std::move(pluginFolder)), seed_(seed),
      arena_(std::make_unique<Arena>(slots_, seed)), history_(std::make_unique<ContestHistory>()) {
    GenerateNew(*arena_);
    ResetHistory();
    StartRecording();
}

ContestController::~ContestController() {
    arena_.reset();
    UnloadSlots(slots_);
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
bool ContestController::RunFrame() {
    const FrameReport report = formicor::RunFrame(*arena_);
    if (!report.Faulted()) {
        shownTotals_ = report.ColonyTotals;
        shownStatistics_ = arena_->Statistics;
        history_->Record(report.StepCount, report.ColonyTotals, arena_->Statistics);
    }
    RecordFrame(report);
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
    GenerateNew(*arena_);
    ResetHistory();
    StartRecording();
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
        arena_->Rng.Seed(*seed);
        seed_ = *seed;
    }
    Restart();
}

// The one place the controller reaches the arena's plug-in slots: loading
// them, and which of them the history follows.
bool ContestController::LoadFiles(const std::filesystem::path &folder,
                                  const std::vector<std::string> &files) {
    LoadMessages messages(*this);
    slotFiles_ = {};
    std::copy_n(files.begin(), std::min(files.size(), slotFiles_.size()), slotFiles_.begin());
    slotFolder_ = folder;
    const LoadResult result = LoadSlots(slots_, folder, files, messages);
    if (result.Outcome == LoadOutcome::Faulted) {
        ShowMessage(MessageKind::Error, result.Message);
        return false;
    }
    return true;
}

void ContestController::ResetHistory() {
    std::vector<HistoryColony> colonies;
    for (TeamId team = 0; team < kTeamCount; ++team) {
        if (slots_[team].IsLoaded()) {
            colonies.push_back({team, arena_->TeamName(team)});
        }
    }
    history_->Reset(std::move(colonies));
}

void ContestController::StartRecording() {
    if (viewerMode_) {
        return;
    }
    recorder_ = std::make_unique<replay::ArenaRecorder>(
        replay::HeaderForSlots(*arena_, seed_, slotFiles_, slotFolder_), kRecordingMemoryBound);
    shownTotals_ = {};
    shownStatistics_ = {};
    recorder_->Record(*arena_, 0, {shownTotals_, shownStatistics_}, std::nullopt);
}

// A faulted frame keeps the figures of the frame before it on display.
void ContestController::RecordFrame(const FrameReport &report) {
    if (recorder_) {
        recorder_->Record(*arena_, report.Food, {shownTotals_, shownStatistics_},
                          report.Faulted() ? std::optional<std::string>(report.Fault)
                                           : std::nullopt);
    }
}

bool ContestController::Save(const std::filesystem::path &file, std::string &error) const {
    if (!recorder_) {
        error = "No contest is recorded.";
        return false;
    }
    return recorder_->Writer().Save(file, error);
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
    recorder_.reset();
    StopFrames();
}

} // namespace formicor
