/*
 * Records what a ContestController asks of its window so tests can inspect it afterwards.
 * TestContest builds the controller over these events, points the events back at it and calls
 * Shown, as a window does at start-up.
 */
#include "contest/contest_test_events.h"

#include "core/frame.h"

namespace formicor::test {

void ContestTestEvents::ShowMessage(MessageKind kind, const std::string &text) {
    const int32_t outstanding = Contest->OutstandingDeactivations();
    // The timer counts as running if it ran before or after WhileOpen, so a hook that stops it
    // still shows it ran.
    const bool running = TimerRunning;
    if (WhileOpen) {
        WhileOpen(*Contest);
    }
    Messages.push_back({kind, text, outstanding, running || TimerRunning});
}

void ContestTestEvents::SetFrameTimer(bool running, int32_t intervalMs) {
    TimerRunning = running;
    TimerIntervalMs = intervalMs;
}

void ContestTestEvents::ShowFrame(const FrameReport &report) {
    ShownSteps.push_back(report.StepCount);
    ShownFaulted.push_back(report.Faulted());
}

void ContestTestEvents::ShowPaused(bool paused) {
    PauseShown = paused;
}

void ContestTestEvents::ShowCaption(const std::string &caption) {
    Caption = caption;
}

TestContest::TestContest(uint64_t seed)
    : contest(std::make_unique<ContestController>(events, FORMICOR_TEST_COLONY_DIR, seed)) {
    // ShowMessage dereferences Contest without a check, so it must be set before Shown, which may
    // already ask for a message.
    events.Contest = contest.get();
    contest->Shown();
}

} // namespace formicor::test
