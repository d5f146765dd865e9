/*
 * Tests the rating arithmetic. ExpectedScore maps an Elo difference to an expected score by the
 * base-10 logistic curve, and EloDifference inverts it. BradleyTerryRatings fits one rating per
 * colony to the pairwise scores kept in PairwiseResults, with a 95% margin for each. Its second
 * argument adds virtual draws, and the tests check recovery of known ratings, interval width, and
 * colonies without games.
 */
#include "tournament/elo.h"
#include "tournament/ratings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace formicor::test {

namespace {

using tournament::BradleyTerryRatings;
using tournament::EloDifference;
using tournament::ExpectedScore;
using tournament::PairwiseResults;

TEST(EloTest, ExpectedScoreFollowsTheLogisticFormula) {
    struct Case {
        double difference;
        double score;
    };
    // At 400 points the odds are 10 to 1, so 10/11. At 200 they are the square root of 10.
    for (const Case &c : {Case{0, 0.5}, Case{400, 10.0 / 11.0}, Case{-400, 1.0 / 11.0},
                          Case{200, 1.0 / (1.0 + std::pow(10.0, -0.5))}}) {
        EXPECT_NEAR(ExpectedScore(c.difference), c.score, 1e-12) << c.difference;
        EXPECT_NEAR(EloDifference(c.score), c.difference, 1e-9) << c.score;
    }
    // 0.75 is odds of 3 to 1, so 400 × log10 3 ≈ 190.85.
    EXPECT_NEAR(EloDifference(0.75), 400 * std::log10(3.0), 1e-9); // 190.85
}

TEST(RatingsTest, TwoColoniesGiveTheDifferenceOfTheirScoreAndTheBinomialInterval) {
    // Colony 0 scores 3 of 4 against colony 1, i.e. 0.75, which gives a difference of about
    // 190.85. The two ratings are centred on zero.
    PairwiseResults results(2);
    for (const double score : {1.0, 1.0, 1.0, 0.0}) {
        results.Add(0, 1, score);
    }
    const auto ratings = BradleyTerryRatings(results, 0.0);
    EXPECT_NEAR(ratings[0].elo - ratings[1].elo, 190.8485, 1e-3);
    EXPECT_NEAR(ratings[0].elo + ratings[1].elo, 0.0, 1e-9);
    // Logit standard error of the difference 1/sqrt(n p (1 - p)), half for each.
    EXPECT_NEAR(ratings[0].margin95, 196.5766, 1e-2);
    EXPECT_NEAR(ratings[1].margin95, 196.5766, 1e-2);
}

TEST(RatingsTest, ScoresThatMatchTheExpectationsGiveBackTheRatingsThatMadeThem) {
    // These ratings already sum to zero, so the fit's centring returns them exactly.
    const double truth[] = {-250.0, -50.0, 100.0, 200.0};
    PairwiseResults results(4);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (i != j) {
                // Games and scores are written straight into the tables rather than through Add,
                // giving 1000 games per ordered pair.
                results.games[i][j] = 1000;
                results.score[i][j] = 1000 * ExpectedScore(truth[i] - truth[j]);
            }
        }
    }
    const auto ratings = BradleyTerryRatings(results, 0.0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(ratings[i].elo, truth[i], 1e-6) << i;
        EXPECT_GT(ratings[i].margin95, 0.0);
    }
}

TEST(RatingsTest, VirtualDrawsKeepAnUnbeatenColonyFinite) {
    PairwiseResults results(2);
    for (int game = 0; game < 5; ++game) {
        results.Add(0, 1, 1.0);
    }
    // 5.5 won against 0.5 lost is odds of 11, so 400 × log10 11 ≈ 416.5 instead of an infinite
    // difference.
    const auto ratings = BradleyTerryRatings(results, 1.0);
    // 5 wins and one virtual draw: 5.5 of 6.
    EXPECT_NEAR(ratings[0].elo - ratings[1].elo, 400 * std::log10(11.0), 1e-3);
}

TEST(RatingsTest, MoreGamesNarrowTheInterval) {
    PairwiseResults few(3);
    PairwiseResults many(3);
    for (int round = 0; round < 40; ++round) {
        for (PairwiseResults *results : {&few, &many}) {
            // The small set keeps only the first 4 rounds of the same pattern, so both sets have
            // the same shape and differ in size.
            if (results == &few && round >= 4) {
                continue;
            }
            results->Add(0, 1, round % 3 == 0 ? 0.0 : 1.0);
            results->Add(1, 2, round % 4 == 0 ? 0.5 : 1.0);
            results->Add(2, 0, 0.0);
        }
    }
    // Both use the default number of virtual draws.
    const auto a = BradleyTerryRatings(few);
    const auto b = BradleyTerryRatings(many);
    for (int i = 0; i < 3; ++i) {
        EXPECT_LT(b[i].margin95, a[i].margin95) << i;
    }
    EXPECT_GT(b[0].elo, b[1].elo);
    EXPECT_GT(b[1].elo, b[2].elo);
}

// A colony that met nobody (all its matches failed) changes nothing of the
// others' ratings, wherever it stands in the list, and has no interval.
TEST(RatingsTest, AColonyThatMetNobodyLeavesTheOthersAsTheyAre) {
    PairwiseResults three(3);
    for (const double score : {1.0, 1.0, 0.0, 0.5}) {
        three.Add(0, 1, score);
        three.Add(1, 2, score);
    }
    three.Add(2, 0, 1.0);
    const auto alone = BradleyTerryRatings(three);
    for (int idle = 0; idle < 4; ++idle) {
        PairwiseResults four(4);
        // Maps the three playing colonies onto the four slots, skipping the idle one wherever it
        // is placed.
        const auto index = [idle](int k) { return k < idle ? k : k + 1; };
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                four.score[index(i)][index(j)] = three.score[i][j];
                four.games[index(i)][index(j)] = three.games[i][j];
            }
        }
        const auto ratings = BradleyTerryRatings(four);
        // The idle colony's rating and margin are exactly zero, not just near it.
        EXPECT_EQ(ratings[idle].elo, 0.0) << idle;
        EXPECT_EQ(ratings[idle].margin95, 0.0) << idle;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(ratings[index(i)].elo, alone[i].elo, 1e-9) << idle << " " << i;
            EXPECT_NEAR(ratings[index(i)].margin95, alone[i].margin95, 1e-9) << idle << " " << i;
            EXPECT_GT(ratings[index(i)].margin95, 0.0);
        }
    }
}

} // namespace

} // namespace formicor::test
