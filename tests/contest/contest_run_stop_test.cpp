// When frames run: every reason to stop is counted as it comes and goes.
#include "contest/contest_test_events.h"
#include "core/world/arena.h"
#include "support/run_stop_scenario.h"
#include "support/test_colonies.h"

#include <gtest/gtest.h>

namespace formicor::test {
namespace {

// The kinds of input a window passes on; Apply turns each into the one controller call that
// handles it.
enum class Event {
    FocusLost,
    FocusGained,
    Deactivate,
    Activate,
    // Pause clicked (or taking a key) and now checked or unchecked.
    PauseChecked,
    PauseUnchecked,
    Step,
    Restart,
};

// Delivers one event to the controller; the scenario then checks the state it leaves.
void Apply(ContestController &contest, Event event) {
    switch (event) {
    case Event::FocusLost:
        contest.FocusChanged(false);
        break;
    case Event::FocusGained:
        contest.FocusChanged(true);
        break;
    case Event::Deactivate:
        contest.Deactivate();
        break;
    case Event::Activate:
        contest.Activate();
        break;
    case Event::PauseChecked:
        contest.PauseClicked(true);
        break;
    case Event::PauseUnchecked:
        contest.PauseClicked(false);
        break;
    case Event::Step:
        contest.Step();
        break;
    case Event::Restart:
        contest.Restart();
        break;
    }
}

using Scenario = RunStopScenario<Event>;

TEST(ContestRunStop, ReasonsToStopAreCountedAsTheyComeAndGo) {
    using enum Event;
    // Each step gives the event, then the outstanding count and whether frames run after it;
    // frames run only at a count of 0. Example: pause (1), focus lost (2), focus gained (1), still
    // stopped; unchecking Pause brings it to 0. Repeated focus notices count once, and an Activate
    // never takes the count below 0.
    const Scenario scenarios[] = {
        {"switching away and back", {{FocusLost, 1, false}, {FocusGained, 0, true}}},
        {"the window's and the program's notices of one switch count once",
         {{FocusLost, 1, false},
          {FocusLost, 1, false},
          {FocusGained, 0, true},
          {FocusGained, 0, true}}},
        {"an activation with nothing outstanding leaves the count at 0",
         {{Activate, 0, true}, {FocusGained, 0, true}}},
        {"surplus deactivations need as many activations",
         {{Deactivate, 1, false},
          {Deactivate, 2, false},
          {Activate, 1, false},
          {Activate, 0, true}}},
        {"paused, switching away and back stays paused; unchecking resumes",
         {{PauseChecked, 1, false},
          {FocusLost, 2, false},
          {FocusGained, 1, false},
          {PauseUnchecked, 0, true}}},
        {"a key on the checked Pause box counts once more; unchecking resumes",
         {{PauseChecked, 1, false}, {PauseChecked, 2, false}, {PauseUnchecked, 0, true}}},
        {"a key on the unchecked Pause box discards every deactivation",
         {{Deactivate, 1, false}, {PauseUnchecked, 0, true}}},
        {"space on the unchecked Pause box: the key resumes, the toggle pauses",
         {{PauseUnchecked, 0, true}, {PauseChecked, 1, false}}},
        {"Step and Restart leave the run state alone",
         {{Step, 0, true},
          {PauseChecked, 1, false},
          {Step, 1, false},
          {Restart, 1, false},
          {PauseUnchecked, 0, true},
          {Step, 0, true}}},
    };
    for (const Scenario &scenario : scenarios) {
        SCOPED_TRACE(scenario.Name);
        // A fresh contest per scenario, running with nothing outstanding, so no scenario's state
        // leaks into the next.
        TestContest contest;
        ASSERT_TRUE(contest.events.TimerRunning);
        for (size_t i = 0; i < scenario.Steps.size(); ++i) {
            SCOPED_TRACE("event " + std::to_string(i));
            const auto &step = scenario.Steps[i];
            Apply(*contest.contest, step.Happens);
            EXPECT_EQ(contest->OutstandingDeactivations(), step.Outstanding);
            EXPECT_EQ(contest->FramesRunning(), step.Running);
            // The window's timer must follow the controller's run state at every step.
            EXPECT_EQ(contest.events.TimerRunning, step.Running);
        }
    }
}

// Built by hand and not yet shown, to check that nothing runs before the window appears.
TEST(ContestRunStop, FramesStartOnlyOnceTheWindowShows) {
    ContestTestEvents events;
    ContestController contest(events, FORMICOR_TEST_COLONY_DIR, 1);
    events.Contest = &contest;
    EXPECT_FALSE(contest.FramesRunning());
    EXPECT_FALSE(events.TimerRunning);
    contest.Shown();
    EXPECT_TRUE(events.TimerRunning);
    // Shown starts the timer at 100 ms, the normal speed.
    EXPECT_EQ(events.TimerIntervalMs, 100);
}

// A load failure is reported in a box; frames stop while it is open, also
// when the window is told of its deactivation meanwhile, and resume when it
// closes although no activation follows.
TEST(ContestRunStop, AMessageBoxStopsFramesUntilItCloses) {
    // The outstanding counts are the one seen while the box is open and the one after it closes;
    // pausing adds one to each.
    struct Case {
        const char *Name;
        bool Paused;
        bool FocusLostWhileOpen;
        int32_t OutstandingWhileOpen;
        int32_t OutstandingAfter;
    };
    const Case cases[] = {
        {"running", false, false, 1, 0},
        {"running, focus lost while open", false, true, 1, 0},
        {"paused", true, false, 2, 1},
        {"paused, focus lost while open", true, true, 2, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TestContest contest;
        // A focus loss reported while the box is open is covered by the box's own count, as the
        // equal counts of the cases check.
        if (c.FocusLostWhileOpen) {
            contest.events.WhileOpen = [](ContestController &shown) { shown.FocusChanged(false); };
        }
        if (c.Paused) {
            contest->PauseClicked(true);
        }
        // A colony file that cannot be loaded, so Load opens an error box.
        contest->Load({TestColonyFile("c_no_exec")});
        ASSERT_EQ(contest.events.Messages.size(), 1U);
        const AskedMessage &box = contest.events.Messages[0];
        EXPECT_EQ(box.Kind, MessageKind::Error);
        EXPECT_EQ(box.OutstandingWhileOpen, c.OutstandingWhileOpen);
        EXPECT_FALSE(box.TimerRanWhileOpen);
        EXPECT_EQ(contest->OutstandingDeactivations(), c.OutstandingAfter);
        // Once the box closes, frames run again unless paused, though no Activate came.
        EXPECT_EQ(contest->FramesRunning(), !c.Paused);
        // The focus gain that follows the box leaves the count alone: it must not cancel the
        // pause's reason.
        contest->FocusChanged(true);
        EXPECT_EQ(contest->OutstandingDeactivations(), c.OutstandingAfter);
    }
}

// A modal dialog of the window (the save question) is a reason to stop too.
TEST(ContestRunStop, AWindowDialogStopsFramesWhileOpen) {
    TestContest contest;
    // These start at true and 0, so both checks below fail if the dialog's body never runs.
    bool ranWhileOpen = true;
    int32_t outstandingWhileOpen = 0;
    contest->RunModal([&] {
        ranWhileOpen = contest.events.TimerRunning;
        outstandingWhileOpen = contest->OutstandingDeactivations();
    });
    EXPECT_FALSE(ranWhileOpen);
    // While the dialog is open it is the one reason to stop; after RunModal returns none is left
    // and frames run.
    EXPECT_EQ(outstandingWhileOpen, 1);
    EXPECT_TRUE(contest->FramesRunning());
    EXPECT_EQ(contest->OutstandingDeactivations(), 0);
}

} // namespace
} // namespace formicor::test
