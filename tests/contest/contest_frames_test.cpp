// The frames of a contest: Step, Restart and Load, a plug-in's fault, the
// frame rate with the caption, the history and the recording.
#include "contest/contest_test_events.h"
#include "core/world/arena.h"
#include "support/test_colonies.h"
#include "view/contest_history.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace formicor::test {
namespace {

TEST(ContestFrames, StepRunsExactlyOneFrameWhetherRunningOrPaused) {
    TestContest contest;
    // Both passes share one contest: the running pass goes first and the second one pauses it, so
    // before is read anew each time.
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        if (paused) {
            contest->PauseClicked(true);
        }
        const int32_t before = contest->CurrentArena().StepCount;
        contest->Step();
        EXPECT_EQ(contest->CurrentArena().StepCount, before + 1);
        // ShownSteps records the step count of each frame given to the window, so its last entry
        // must match the arena's new count.
        EXPECT_EQ(contest.events.ShownSteps.back(), before + 1);
        EXPECT_EQ(contest->FramesRunning(), !paused);
    }
}

TEST(ContestFrames, RestartWhilePausedShowsTheFirstFrameAndStaysPaused) {
    TestContest contest;
    contest->PauseClicked(true);
    // Load puts the new contest at frame 1, so the three Steps below end at frame 4.
    contest->Load({TestColonyFile("idle")});
    for (int i = 0; i < 3; ++i) {
        contest->Step();
    }
    EXPECT_EQ(contest.events.ShownSteps.back(), 4);
    contest->Restart();
    // Restart goes back to frame 1 and shows it at once, yet keeps the pause, so the timer stays
    // off.
    EXPECT_EQ(contest.events.ShownSteps.back(), 1);
    EXPECT_EQ(contest->CurrentArena().StepCount, 1);
    EXPECT_TRUE(contest->PlayingTeams()[0]);
    EXPECT_FALSE(contest->FramesRunning());
    EXPECT_FALSE(contest.events.TimerRunning);
}

// A fault inside ExecAI ends that frame with an error box; the frames then
// stay paused, Pause shows checked and the caption says so, until the user
// unchecks it; Step still runs one frame. Paused already, the fault adds no
// reason to stop.
TEST(ContestFrames, AFaultInAFramePausesTheFrames) {
    for (const bool pausedBefore : {false, true}) {
        SCOPED_TRACE(pausedBefore ? "paused before" : "running before");
        TestContest contest;
        if (pausedBefore) {
            contest->PauseClicked(true);
        }
        // With Load at frame 1 and this Step at frame 2, RunFrame runs frame 3, where the box text
        // says the colony's ExecAI failed.
        contest->Load({TestColonyFile("frame_fault_third_step")});
        contest->Step();
        ASSERT_TRUE(contest.events.Messages.empty());
        // RunFrame reports the faulted frame by returning false.
        EXPECT_FALSE(contest->RunFrame());
        ASSERT_EQ(contest.events.Messages.size(), 1U);
        const AskedMessage &box = contest.events.Messages[0];
        EXPECT_EQ(box.Kind, MessageKind::Error);
        // rfind from position 0 matches only at the start, so this checks a prefix and leaves the
        // rest of the text free.
        EXPECT_EQ(box.Text.rfind(
                      "The plug-in of FaultsThirdStep (team 0) failed in ExecAI at frame 3", 0),
                  0U)
            << box.Text;
        EXPECT_FALSE(box.TimerRanWhileOpen);
        EXPECT_EQ(contest.events.ShownSteps.back(), 3);
        // The faulted frame is still shown, marked as faulted.
        EXPECT_TRUE(contest.events.ShownFaulted.back());
        EXPECT_TRUE(contest->Paused());
        // When paused already, the Pause box was checked before, so it need not be shown again.
        EXPECT_TRUE(contest.events.PauseShown || pausedBefore);
        EXPECT_EQ(contest.events.Caption, "Formicor v2 - paused");
        EXPECT_FALSE(contest->FramesRunning());
        EXPECT_FALSE(contest.events.TimerRunning);
        // One reason either way: the fault's when running, the user's pause when paused before.
        EXPECT_EQ(contest->OutstandingDeactivations(), 1);

        // Step still runs one frame, frame 4, which does not fault, and leaves the count at 1.
        contest->Step();
        EXPECT_EQ(contest.events.Messages.size(), 1U);
        EXPECT_EQ(contest.events.ShownSteps.back(), 4);
        EXPECT_FALSE(contest.events.ShownFaulted.back());
        EXPECT_FALSE(contest->FramesRunning());
        EXPECT_EQ(contest->OutstandingDeactivations(), 1);

        // Unchecking Pause lets frames run again, whichever reason was outstanding.
        contest->PauseClicked(false);
        EXPECT_TRUE(contest->FramesRunning());
        EXPECT_EQ(contest.events.Caption, "Formicor v2");
    }
}

// A fault inside AIInfo ends the Load with an error box and no restart.
TEST(ContestFrames, AFaultInAIInfoEndsTheLoadWithoutARestart) {
    TestContest contest;
    contest->Load({TestColonyFile("idle")});
    contest->Step();
    // The step count of the contest in play, which the failed Load must leave untouched.
    const int32_t steps = contest->CurrentArena().StepCount;
    contest->Load({TestColonyFile("idle"), TestColonyFile("app_info_fault")});
    ASSERT_EQ(contest.events.Messages.size(), 1U);
    EXPECT_EQ(contest.events.Messages[0].Kind, MessageKind::Error);
    EXPECT_NE(contest.events.Messages[0].Text.find("AIInfo"), std::string::npos);
    EXPECT_EQ(contest->CurrentArena().StepCount, steps);
    // The box's own reason to stop ends when it closes, so the old contest runs on with nothing
    // outstanding.
    EXPECT_TRUE(contest->FramesRunning());
    EXPECT_EQ(contest->OutstandingDeactivations(), 0);
}

// The speed changes the timer's period and the caption only: running frames
// run on at the new period, stopped ones stay stopped.
TEST(ContestFrames, SpeedStepsTheTimersPeriodAndTheCaptionShowsIt) {
    TestContest contest;
    struct SpeedCase {
        void (ContestController::*Change)();
        int32_t Interval;
        const char *Caption;
    };
    // Each case starts from the state the previous one left, so order matters: Faster goes 100,
    // 50, 20, 0 ms and stays at 0, Slower goes 200, 500, 1000 and stays at 1000. The caption shows
    // 1000 divided by the period, as 200 ms gives 5 frames/s, and no rate at 100 ms.
    const SpeedCase cases[] = {
        {&ContestController::Faster, 50, "Formicor v2 - 20 frames/s"},
        {&ContestController::Faster, 20, "Formicor v2 - 50 frames/s"},
        {&ContestController::Faster, 0, "Formicor v2 - fastest"},
        {&ContestController::Faster, 0, "Formicor v2 - fastest"},
        {&ContestController::NormalSpeed, 100, "Formicor v2"},
        {&ContestController::Slower, 200, "Formicor v2 - 5 frames/s"},
        {&ContestController::Slower, 500, "Formicor v2 - 2 frames/s"},
        {&ContestController::Slower, 1000, "Formicor v2 - 1 frame/s"},
        {&ContestController::Slower, 1000, "Formicor v2 - 1 frame/s"},
        {&ContestController::Faster, 500, "Formicor v2 - 2 frames/s"},
    };
    for (const SpeedCase &speed : cases) {
        SCOPED_TRACE(speed.Caption);
        ((*contest.contest).*speed.Change)();
        EXPECT_EQ(contest.events.TimerIntervalMs, speed.Interval);
        EXPECT_EQ(contest.events.Caption, speed.Caption);
        // The controller's own Caption must agree with what the window was told.
        EXPECT_EQ(contest->Caption(), speed.Caption);
        EXPECT_TRUE(contest.events.TimerRunning);
    }
    contest->PauseClicked(true);
    EXPECT_EQ(contest.events.Caption, "Formicor v2 - 2 frames/s - paused");
    // While paused, Faster still steps the period from 500 to 200 ms and updates the caption, but
    // the timer stays stopped until the pause ends.
    contest->Faster();
    EXPECT_FALSE(contest.events.TimerRunning);
    EXPECT_EQ(contest.events.TimerIntervalMs, 200);
    EXPECT_EQ(contest.events.Caption, "Formicor v2 - 5 frames/s - paused");
    contest->PauseClicked(false);
    EXPECT_TRUE(contest.events.TimerRunning);
    EXPECT_EQ(contest.events.TimerIntervalMs, 200);
    EXPECT_EQ(contest.events.Caption, "Formicor v2 - 5 frames/s");
}

// The history follows the loaded colonies from the first frame of each
// contest; a faulted frame adds no sample.
TEST(ContestFrames, TheHistoryStartsAnewWithEveryContest) {
    TestContest contest;
    contest->PauseClicked(true);
    EXPECT_TRUE(contest->History().Colonies().empty());
    contest->Load({TestColonyFile("idle"), TestColonyFile("frame_fault_third_step")});
    contest->Step();
    EXPECT_EQ(contest->History().Colonies(),
              (std::vector<HistoryColony>{{0, "Idle"}, {1, "FaultsThirdStep"}}));
    // Two samples: frame 1 from the Load and frame 2 from the Step.
    ASSERT_EQ(contest->History().Samples().size(), 2U);
    EXPECT_EQ(contest->History().Samples().back().Frame, 2);
    contest->Step();
    EXPECT_EQ(contest->History().Samples().size(), 2U) << "the faulted third frame";
    // Restart drops the old samples and starts again from the new frame 1.
    contest->Restart();
    ASSERT_EQ(contest->History().Samples().size(), 1U);
    EXPECT_EQ(contest->History().Samples()[0].Frame, 1);
}

TEST(ContestFrames, TheContestSinceTheLastRestartIsSavedAsAReplay) {
    TestContest contest;
    contest->PauseClicked(true);
    contest->Load({TestColonyFile("idle")});
    contest->Step();
    ASSERT_TRUE(contest->CanSave());
    // The run's random seed goes into the name, so runs with different seeds write different
    // files.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("formicor_contest_test_" +
         std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".replay");
    std::string error;
    ASSERT_TRUE(contest->Save(file, error)) << error;
    EXPECT_GT(std::filesystem::file_size(file), 0U);
    std::filesystem::remove(file);
    // A folder that does not exist makes Save fail and fill in error.
    EXPECT_FALSE(contest->Save(std::filesystem::path("/nonexistent-folder/x.replay"), error));
    EXPECT_FALSE(error.empty());
}

// A recorded contest shown in the window: no frames run and nothing is
// recorded.
TEST(ContestFrames, ViewerModeRunsNoFrames) {
    ContestTestEvents events;
    // Built by hand rather than through TestContest, so that viewer mode is entered before Shown
    // and Activate, which would otherwise start the timer.
    ContestController contest(events, FORMICOR_TEST_COLONY_DIR, 1);
    events.Contest = &contest;
    contest.EnterViewerMode();
    contest.Shown();
    contest.Activate();
    EXPECT_FALSE(events.TimerRunning);
    const int32_t steps = contest.CurrentArena().StepCount;
    contest.Step();
    EXPECT_EQ(contest.CurrentArena().StepCount, steps);
    EXPECT_FALSE(contest.CanSave());
    EXPECT_TRUE(contest.ViewerMode());
}

} // namespace
} // namespace formicor::test
