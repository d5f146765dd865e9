#pragma once

#include "contest/contest_controller.h"
#include "contest/contest_events.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace formicor::test {

// A message box the controller asked for, and the run state while it was
// open.
struct AskedMessage {
    MessageKind Kind;
    std::string Text;
    int32_t OutstandingWhileOpen;
    bool TimerRanWhileOpen;
};

// Plays the window's part for a controller: keeps the timer's state, the
// caption, Pause's box and the frames shown; a message box "closes" at once,
// after WhileOpen (if set) has run, to play what happens while it is open.
class ContestTestEvents : public ContestEvents {
  public:
    void ShowMessage(MessageKind kind, const std::string &text) override;
    void SetFrameTimer(bool running, int32_t intervalMs) override;
    void ShowFrame(const FrameReport &report) override;
    void ShowPaused(bool paused) override;
    void ShowCaption(const std::string &caption) override;

    // Set by the test once the controller exists.
    ContestController *Contest = nullptr;
    std::function<void(ContestController &)> WhileOpen;

    bool TimerRunning = false;
    int32_t TimerIntervalMs = -1;
    bool PauseShown = false;
    std::string Caption = "Formicor v2";
    std::vector<int32_t> ShownSteps;
    std::vector<bool> ShownFaulted;
    std::vector<AskedMessage> Messages;
};

// A controller over the test colonies' folder with a fixed seed, shown and
// active as a window would be at start-up.
struct TestContest {
    explicit TestContest(uint64_t seed = 1);
    ContestTestEvents events;
    std::unique_ptr<ContestController> contest;
    ContestController *operator->() { return contest.get(); }
};

} // namespace formicor::test
