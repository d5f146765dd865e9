/*
 * Tests the A/B side of the tournament. HeadToHeadScore turns a pair of two-colony matches, one
 * per seat order, into a score for NEW. FieldScore rates one colony's result against another's by
 * the same ranking Places uses. EvaluateAb runs per-seed scores through a sequential test until a
 * bound is crossed, and AbText reports the verdict. ProgressDisplay writes its progress line, and
 * Duration formats remaining seconds.
 */
#include "tournament/ab_evaluation.h"
#include "tournament/progress_display.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace formicor::test {

namespace {

using namespace tournament;

// Builds a finished two-slot record from the two ant counts. A count of zero also sets the fourth
// field, the extinction frame, to 100, so that slot ranks last.
MatchRecord TwoColonyMatch(int32_t first, int32_t second) {
    MatchRecord match;
    match.status = MatchStatus::kFinished;
    match.lineup = {{"/x", "x"}, {"/y", "y"}};
    match.outcome.slots = {{"", first, 0, first == 0 ? 100 : 0, {}, 0, 0, {}},
                           {"", second, 0, second == 0 ? 100 : 0, {}, 0, 0, {}}};
    return match;
}

// Worked case for the first check: in (1, 5) NEW in slot 1 has 5 ants against 1, and in (5, 1) NEW
// in slot 0 has 5. Both games are won, so the mean is 1.0.
TEST(AbEvaluationTest, APairScoresNewInBothSlots) {
    // newSecond has BASE in slot 0 and NEW in slot 1; newFirst the other way.
    EXPECT_EQ(HeadToHeadScore(TwoColonyMatch(1, 5), TwoColonyMatch(5, 1)), 1.0);
    // NEW loses the first game (1 against 5) and wins the second, giving 0.5. In the next check
    // the first game is a 5–5 draw, so (0.5 + 1) / 2 = 0.75.
    EXPECT_EQ(HeadToHeadScore(TwoColonyMatch(5, 1), TwoColonyMatch(5, 1)), 0.5);
    EXPECT_EQ(HeadToHeadScore(TwoColonyMatch(5, 5), TwoColonyMatch(5, 1)), 0.75);
    EXPECT_EQ(HeadToHeadScore(TwoColonyMatch(5, 1), TwoColonyMatch(1, 5)), 0.0);
    MatchRecord failed = TwoColonyMatch(1, 5);
    failed.status = MatchStatus::kFailed;
    // A failed match with no culprit gives no score at all, not a loss.
    EXPECT_FALSE(HeadToHeadScore(failed, TwoColonyMatch(5, 1)).has_value());
    // A failure the output lays on NEW (slot 1 here) or BASE loses that game
    // for that side; so does a disqualification, through the places.
    failed.outcome.culpritSlot = 1;
    // With NEW as culprit the first game is lost and the second won: 0.5.
    EXPECT_EQ(HeadToHeadScore(failed, TwoColonyMatch(5, 1)), 0.5);
    // FieldScore scores the colony of the second match and slot against that of the first, so a
    // failure blamed on the second side gives 0 and one on the first side gives 1.
    EXPECT_EQ(FieldScore(TwoColonyMatch(3, 5), 1, failed, 1), 0.0);
    EXPECT_EQ(FieldScore(failed, 1, TwoColonyMatch(3, 5), 1), 1.0);
    EXPECT_EQ(FieldScore(failed, 1, failed, 1), 0.5);
    failed.outcome.culpritSlot = 0;
    // The culprit is now BASE in slot 0, so NEW wins both games.
    EXPECT_EQ(HeadToHeadScore(failed, TwoColonyMatch(5, 1)), 1.0);
    MatchRecord disqualified = TwoColonyMatch(5, 1);
    disqualified.outcome.slots[0].disqualifiedAt = 7;
    // NEW in slot 0 of the second game is disqualified at frame 7 and so ranks last despite its 5
    // ants. With the 1-ant loss in the first game the score is 0.0.
    EXPECT_EQ(HeadToHeadScore(TwoColonyMatch(5, 1), disqualified), 0.0);
    // Slot 0 holds 3 ants against 9, so the second side wins. In the next checks slot 1 holds 5
    // against 5 (draw), 5 against 4 (loss), and an extinct slot against 4 ants (win).
    EXPECT_EQ(FieldScore(TwoColonyMatch(3, 5), 0, TwoColonyMatch(9, 5), 0), 1.0);
    EXPECT_EQ(FieldScore(TwoColonyMatch(3, 5), 1, TwoColonyMatch(9, 5), 1), 0.5);
    EXPECT_EQ(FieldScore(TwoColonyMatch(3, 5), 1, TwoColonyMatch(9, 4), 1), 0.0);
    EXPECT_EQ(FieldScore(TwoColonyMatch(3, 0), 1, TwoColonyMatch(9, 4), 1), 1.0);
}

TEST(AbEvaluationTest, StopsAtTheFirstCrossingAndSkipsFailedSeeds) {
    // Here elo1 is 10 and beta is 0.05, as the results database test reads those fields back.
    const SprtSettings settings{0, 10, 0.05, 0.05};
    std::vector<SeedScore> wins(200, 1.0);
    // The one failed seed counts in failedTrials but adds no trial and no point to the LLR
    // history.
    wins[1] = std::nullopt;
    const AbEvaluation accepted = EvaluateAb(true, wins, settings);
    EXPECT_EQ(accepted.verdict, SprtVerdict::kAcceptH1);
    EXPECT_LT(accepted.trials, 200);
    EXPECT_EQ(accepted.failedTrials, 1);
    EXPECT_EQ(accepted.llrHistory.size(), static_cast<size_t>(accepted.trials));
    EXPECT_GE(accepted.llr, accepted.bounds.upper);
    // The entry before the last is still below the upper bound, so evaluation stopped at the first
    // crossing rather than using all 200 seeds.
    EXPECT_LT(accepted.llrHistory[accepted.llrHistory.size() - 2], accepted.bounds.upper);
    // Every score was 1.0, so every trial falls in bin 4 of counts.
    EXPECT_EQ(accepted.counts.counts[4], accepted.trials);

    const AbEvaluation even = EvaluateAb(true, std::vector<SeedScore>(200, 0.5), settings);
    EXPECT_EQ(even.verdict, SprtVerdict::kAcceptH0);

    // Three scores move the LLR to neither bound, so the verdict stays undecided.
    const AbEvaluation few = EvaluateAb(false, {1.0, 0.0, 0.5}, settings);
    EXPECT_EQ(few.verdict, SprtVerdict::kContinue);
    EXPECT_EQ(few.trials, 3);
    EXPECT_NE(AbText(few, "Old", "New").find("inconclusive"), std::string::npos);
}

TEST(ProgressDisplayTest, ShowsMatchesTimeLeftAndLeaderAsALineOffATerminal) {
    for (const bool terminal : {true, false}) {
        const std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::tmpfile(), std::fclose);
        {
            // The display expects 3 matches in all. The inner scope ends it before the file is
            // rewound and read back.
            ProgressDisplay progress(file.get(), terminal, 3);
            progress.MatchDone(true, "Gatherer (mean place 1.00)");
        }
        std::rewind(file.get());
        // One byte is kept zero and left out of the read, so the buffer always ends in a
        // terminator.
        char buffer[512] = {};
        const size_t got = std::fread(buffer, 1, sizeof buffer - 1, file.get());
        const std::string text(buffer, got);
        EXPECT_NE(text.find("matches 1 of 3, "), std::string::npos) << text;
        EXPECT_NE(text.find(" left, leader: Gatherer (mean place 1.00)"), std::string::npos);
        if (!terminal) {
            // A file or a pipe gets whole lines, without the terminal's
            // returns and erasing.
            EXPECT_EQ(text.find_first_of("\r\x1b"), std::string::npos) << text;
            EXPECT_EQ(text.back(), '\n') << text;
        }
    }
    // Under a minute shows seconds only. 185 s is 3 min 5 s, with the seconds padded to two
    // digits. 3720 s is 1 h 2 min, where seconds are no longer shown.
    EXPECT_EQ(ProgressDisplay::Duration(42), "42s");
    EXPECT_EQ(ProgressDisplay::Duration(185), "3m05s");
    EXPECT_EQ(ProgressDisplay::Duration(3720), "1h02m");
}

} // namespace

} // namespace formicor::test
