// The match process behind a contest: when it ends, a box says where and
// why, what was shown stays, and the next command starts a fresh one.
#include "contest/contest_test_events.h"
#include "core/ant/ant.h"
#include "core/world/arena.h"
#include "replay/byte_stream.h"
#include "replay/replay_reader.h"
#include "support/scoped_time_limit.h"
#include "support/temporary_folder.h"
#include "support/test_colonies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace formicor::test {
namespace {

#if defined(FORMICOR_SANITIZED)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Steps until a box opens; the frame shown last before it.
int32_t StepUntilABox(TestContest &contest, int32_t mostFrames) {
    for (int32_t k = 0; k < mostFrames && contest.events.Messages.empty(); ++k) {
        contest->Step();
    }
    return contest->CurrentArena().StepCount;
}

// A colony that calls _exit ends the match: the box names the colony, the
// call, the frame and the cause; the frames pause and the arena and the
// recording keep every frame the match ran.
TEST(ContestMatch, AMatchThatEndsIsReportedAndWhatItRanIsKept) {
    TestContest contest;
    contest->Load({TestColonyFile("fault_quick_exit_in_step"), TestColonyFile("idle")});
    ASSERT_TRUE(contest.events.Messages.empty());
    const int32_t shown = StepUntilABox(contest, 20);
    ASSERT_EQ(contest.events.Messages.size(), 1U);
    const AskedMessage &box = contest.events.Messages[0];
    EXPECT_EQ(box.Kind, MessageKind::Error);
    EXPECT_EQ(box.Text, "The match process ended in ExecAI of QuickExit (team 0) at frame " +
                            std::to_string(shown + 1) + ": exit or _exit called with status 0.");
    EXPECT_TRUE(contest->Paused());
    EXPECT_FALSE(contest.events.TimerRunning);
    EXPECT_EQ(contest.events.ShownSteps.back(), shown);
    EXPECT_TRUE(contest->PlayingTeams()[0]);

    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / ("ended-" + std::to_string(getpid()));
    std::string error;
    ASSERT_TRUE(contest->Save(file, error)) << error;
    replay::ReplayReader replay = replay::ReplayReader::Open(file);
    std::filesystem::remove(file);
    EXPECT_EQ(replay.FirstFrame(), 0);
    EXPECT_EQ(replay.LastFrame(), shown);
    size_t ants = 0;
    contest->CurrentArena().ForEachAnt([&](const TAnt &) { ++ants; });
    EXPECT_EQ(replay.Seek(shown).World.Ants.size(), ants);
}

// A match that stops answering (a double free leaves the C library's heap
// lock taken) is stopped once nothing has moved for the time limit and 2 s
// more.
TEST(ContestMatch, AMatchThatStopsAnsweringIsStopped) {
    if (kSanitized) {
        GTEST_SKIP() << "the sanitizers take a double free themselves";
    }
    const ScopedCallTimeLimit limit{300};
    TestContest contest;
    contest->Load({TestColonyFile("fault_double_free")});
    const int32_t shown = StepUntilABox(contest, 20);
    ASSERT_EQ(contest.events.Messages.size(), 1U);
    EXPECT_EQ(contest.events.Messages[0].Text,
              "The match process ended at frame " + std::to_string(shown + 1) +
                  ", outside any plug-in call (the last call was to DoubleFree (team 0)): no "
                  "answer within 2300 ms, so it was stopped.");
}

// After the end, Step goes on from the arena on display in a fresh match with
// the same files (the colony fails again at the same frame: its ants' memory
// went over with the arena); Restart plays a new contest from frame 1.
TEST(ContestMatch, TheNextFrameOrRestartStartsAFreshMatch) {
    TestContest contest;
    contest->Load({TestColonyFile("fault_quick_exit_in_step")});
    const int32_t shown = StepUntilABox(contest, 20);
    ASSERT_EQ(contest.events.Messages.size(), 1U);

    contest->Step();
    ASSERT_EQ(contest.events.Messages.size(), 2U);
    EXPECT_EQ(contest.events.Messages[1].Text, contest.events.Messages[0].Text);
    EXPECT_EQ(contest->CurrentArena().StepCount, shown);

    contest->Restart();
    EXPECT_EQ(contest.events.Messages.size(), 2U);
    EXPECT_EQ(contest.events.ShownSteps.back(), 1);
    EXPECT_EQ(contest->CurrentArena().StepCount, 1);
    contest->Step();
    EXPECT_EQ(contest.events.ShownSteps.back(), 2);
    EXPECT_TRUE(contest->PlayingTeams()[0]);
}

// A match that ends while loading is named by the file it was loading; the
// Load ends there, with no restart.
TEST(ContestMatch, AMatchEndingWhileLoadingNamesTheFile) {
    TestContest contest;
    contest->PauseClicked(true);
    const std::string file = TestColonyFile("fault_exit_in_info");
    contest->Load({TestColonyFile("idle"), file});
    ASSERT_EQ(contest.events.Messages.size(), 1U);
    const std::string where = "The match process ended in AIInfo of " + file +
                              " (team 1) while loading: exit or _exit called with status ";
    EXPECT_EQ(contest.events.Messages[0].Text.rfind(where, 0), 0U)
        << contest.events.Messages[0].Text;
    // The sanitizers' leak check at exit may change the status.
    if (!kSanitized) {
        EXPECT_EQ(contest.events.Messages[0].Text, where + "0.");
    }
    EXPECT_TRUE(contest.events.ShownSteps.empty());
}

// The window's match plays in the sandbox as the runner's does: a colony that
// tries to write a file is refused, and nothing is written.
TEST(ContestMatch, TheColoniesPlayInTheSandbox) {
    if (kSanitized) {
        GTEST_SKIP() << "a sanitized match leaves the file-system layer out";
    }
    const TemporaryFolder folder;
    setenv("FORMICOR_SANDBOX_PROBE_TARGET", folder.Path().c_str(), 1);
    TestContest contest;
    contest->PauseClicked(true);
    contest->Load({TestColonyFile("sandbox_write_file")});
    unsetenv("FORMICOR_SANDBOX_PROBE_TARGET");
    const std::vector<std::string> &lines = contest->CurrentArena().Log.Lines();
    EXPECT_TRUE(std::any_of(
        lines.begin(), lines.end(),
        [](const std::string &line) { return line.find("probe: denied") != std::string::npos; }))
        << "no probe line among " << lines.size();
    EXPECT_TRUE(folder.Empty());
    EXPECT_TRUE(contest.events.Messages.empty());
}

} // namespace
} // namespace formicor::test
