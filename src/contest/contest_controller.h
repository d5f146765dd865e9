#pragma once

#include "contest_events.h"
#include "contest_messages.h"
#include "core/frame.h"
#include "core/host/ai_slots.h"
#include "core/world/colony_statistics.h"
#include "core/world/team_id.h"
#include "match/sandbox.h"
#include "view/frame_speed.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace formicor {

class Arena;
class ContestHistory;
struct FrameReport;

class ContestLink;
struct ContestCommand;

namespace replay {
class ReplayReader;
class ReplayWriter;
struct ReplayFrame;
struct ReplayHeader;
} // namespace replay

// The contest a window shows, with no toolkit: the arena, the colonies loaded
// from the plug-in folder, the seed, when frames run, the frame rate and the
// caption, the recording for replays and the statistics history. What the
// window must do goes to its ContestEvents.
//
// The colonies never run in the window's process: a match process
// (formicor-match beside the program) loads them and runs every frame when
// asked; the controller keeps a copy of its arena, made from each frame's
// replay record, for the window to draw. When the match process ends or
// stops answering, a box says where and why and the frames pause; the next
// frame, Restart or Load starts a fresh match process, which goes on from
// the arena on display with the same files loaded.
//
// Frames run while the window is shown and active, Pause is off and no
// message box is open. Each deactivation, each open box and Pause counts as
// its own reason to stop; frames run again once every one has ended. A fault
// inside a plug-in pauses the frames, so that a colony faulting at every step
// raises one box.
class ContestController {
  public:
    // A first arena drawn from seed; the Load command reads pluginFolder.
    ContestController(ContestEvents &events, std::filesystem::path pluginFolder, uint64_t seed);
    ~ContestController();
    ContestController(const ContestController &) = delete;
    ContestController &operator=(const ContestController &) = delete;

    Arena &CurrentArena() { return *arena_; }
    const Arena &CurrentArena() const { return *arena_; }
    // The slots of the arena on display: they hold the colonies' names, not
    // their libraries.
    TAISlots &Slots() { return slots_; }
    // The teams whose colony plays.
    const std::array<bool, kTeamCount> &PlayingTeams() const { return playing_; }
    const std::filesystem::path &PluginFolder() const { return pluginFolder_; }
    // How the colonies of the current contest fared, frame by frame.
    const ContestHistory &History() const { return *history_; }
    const FrameSpeed &Speed() const { return speed_; }
    bool Paused() const { return paused_; }
    bool FramesRunning() const { return framesRunning_; }
    // Reasons to stop not yet ended.
    int32_t OutstandingDeactivations() const { return deactivationCount_; }
    bool ViewerMode() const { return viewerMode_; }
    // "Formicor v2", with the frame rate and the paused state when set.
    std::string Caption() const;

    // The reasons to stop. Shown starts the frames once the window shows.
    void Shown();
    void Activate();
    void Deactivate();
    // The window's and the program's notifications of one loss of focus
    // count once; those an open message box causes are the box's own.
    void FocusChanged(bool active);
    // Pause was clicked (or took a key) and is now checked or not: checked
    // adds a reason to stop, unchecked ends every reason.
    void PauseClicked(bool checked);

    // One frame, whether running or paused; false when a plug-in faulted.
    bool RunFrame();
    // The Step command: one frame, except for a recorded contest.
    void Step();
    // A new arena with the loaded colonies and its first frame.
    void Restart();
    // Refills the slots from files of the plug-in folder in the given order,
    // then restarts. A fault inside a plug-in's AIInfo ends the Load
    // without a restart.
    void Load(const std::vector<std::string> &files);
    // Starts a contest as the command line asks: the files (paths taken
    // relative to the working folder) go into slots 0, 1, 2 ..., and with a
    // seed the new arena draws from a source seeded with it, so that it is
    // the contest the headless runner plays for that seed.
    void StartContest(std::optional<uint64_t> seed, const std::vector<std::string> &files);
    // The sandbox of the match processes started from now on.
    void SetSandbox(const match::SandboxChoice &choice) { sandbox_ = choice; }

    // The frame rate; a running timer runs on at the new period.
    void Faster();
    void Slower();
    void NormalSpeed();

    // A message in a modal box, one more reason to stop while open.
    void ShowMessage(MessageKind kind, const std::string &text);
    // Runs a modal dialog of the window as one more reason to stop.
    void RunModal(const std::function<void()> &dialog);

    // Whether a replay of the contest since the last Load or Restart can be
    // saved; Save writes it to file, or gives false with the reason.
    bool CanSave() const { return recording_ != nullptr; }
    bool Save(const std::filesystem::path &file, std::string &error) const;

    // For a recorded contest: frames never run and nothing is recorded.
    void EnterViewerMode();
    // The statistics history becomes the recorded contest's: every frame's
    // totals and statistics as the replay holds them.
    void ShowRecordedHistory(const replay::ReplayReader &reader);

  private:
    void StartFrames();
    void StopFrames();
    bool LoadFiles(const std::filesystem::path &folder, const std::vector<std::string> &files);
    void ResetHistory();
    void PauseAfterFault();
    void SpeedChanged();

    // The match process, started when none runs: it goes on from the arena
    // on display, with the files of the last Load (whose messages were shown
    // already) unless loadAgain is false. False when it could not be started
    // or ended at once (the box has said why).
    bool EnsureMatch(bool loadAgain);
    // Asks the match to load slotFiles_ from slotFolder_; quiet keeps its
    // messages from the boxes (they were shown once already).
    bool AskLoad(bool quiet);
    // Sends a command and takes its replies; false when the match ended
    // first, which the box has then said.
    bool Ask(const ContestCommand &command);
    // Takes in the frame asked for ahead, if one was, to be shown by the
    // next RunFrame; false when the match ended first, which the box has
    // then said.
    bool SettleFrameAhead();
    void DropMatch();
    void Take(const ContestReply &reply);
    void MatchEnded();
    // The arena on display follows a record of the match.
    void ShowRecord(const std::vector<uint8_t> &record);
    void BeginRecording(const replay::ReplayHeader &header, const std::vector<uint8_t> &record,
                        bool fresh);
    // A recording of the arena on display, before any match process runs.
    void RecordLocally();

    ContestEvents &events_;
    std::filesystem::path pluginFolder_;
    uint64_t seed_;
    TAISlots slots_{};
    std::array<bool, kTeamCount> playing_{};
    std::unique_ptr<Arena> arena_;
    std::unique_ptr<ContestLink> link_;
    // The arena on display as the records tell it.
    std::unique_ptr<replay::ReplayFrame> shown_;
    // The replies to the command asked last: the frame it ran, whether a Load
    // faulted, and whether messages are to be shown.
    FrameReport lastReport_{};
    std::string loadFault_;
    bool quietMessages_ = false;
    // A Step sent ahead whose reply has not been read; its reply, read and
    // not yet shown.
    bool stepAsked_ = false;
    std::optional<ContestReply> frameAhead_;
    // A Load is asked: a match that ends now ends in a file of slotFiles_.
    bool loading_ = false;
    std::unique_ptr<ContestHistory> history_;
    FrameSpeed speed_;

    int32_t deactivationCount_ = 0;
    bool paused_ = false;
    bool framesRunning_ = false;
    bool viewerMode_ = false;
    // Whether the program's loss of focus is counted: the window's and the
    // application's notifications for it count once together.
    bool focusLossCounted_ = false;
    // Open message boxes; each counts as its own reason to stop, so focus
    // notifications they cause are not counted again.
    int openMessageBoxes_ = 0;

    // The contest since the last Load or Restart, for saving as a replay.
    std::unique_ptr<replay::ReplayWriter> recording_;
    std::vector<std::string> slotFiles_;
    std::filesystem::path slotFolder_;
    match::SandboxChoice sandbox_;
    // The files outside the plug-in folder that the running match may read
    // (its sandbox lets it read the plug-in folder and these only).
    std::vector<std::string> readableFiles_;
};

} // namespace formicor
