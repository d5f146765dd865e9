/*
 * Checks the sequential probability ratio test and Elo estimation of the tournament library
 * against values worked out by hand. Bounds turns the error rates into two log-likelihood limits,
 * and LogLikelihoodRatio scores pentanomial counts (pairs of games) against the two Elo
 * hypotheses. Decide compares a ratio with the limits, and EstimateElo turns counts into a mean
 * score, an Elo value and its intervals. SprtSettings are given as {elo0, elo1, alpha, beta}, as
 * the uneven bounds show.
 */
#include "tournament/elo.h"
#include "tournament/sprt.h"

#include <gtest/gtest.h>

#include <cmath>

namespace formicor::test {

namespace {

using namespace tournament;

TEST(SprtTest, BoundsFollowFromTheErrorRates) {
    // lower = log(beta / (1 − alpha)) and upper = log((1 − beta) / alpha); with 0.05 each, both
    // are ±log(0.95 / 0.05) = ±log 19.
    const SprtBounds bounds = Bounds({0, 10, 0.05, 0.05});
    EXPECT_NEAR(bounds.lower, -std::log(19.0), 1e-12); // -2.944
    EXPECT_NEAR(bounds.upper, std::log(19.0), 1e-12);
    // With alpha 0.01 and beta 0.1, the upper bound moves out to log 90 and the lower bound in to
    // log(0.1 / 0.99) ≈ −2.29.
    const SprtBounds uneven = Bounds({0, 10, 0.01, 0.1});
    EXPECT_NEAR(uneven.lower, std::log(0.1 / 0.99), 1e-12);
    EXPECT_NEAR(uneven.upper, std::log(0.9 / 0.01), 1e-12);
}

// With pairs that only ever score 0 or 2 the pentanomial test is Wald's
// binomial SPRT: N (m log(s1/s0) + (1 - m) log((1 - s1)/(1 - s0))).
TEST(SprtTest, PairsOfOnlyWinsAndLossesGiveWaldsBinomialRatio) {
    const SprtSettings settings{0, 10, 0.05, 0.05};
    // Expected per-game scores at 0 and 10 Elo: 0.5 and about 0.51439.
    const double s0 = ExpectedScore(0);
    const double s1 = ExpectedScore(10);
    struct Case {
        int losses;
        int wins;
    };
    for (const Case &c : {Case{10, 30}, Case{30, 10}, Case{50, 50}, Case{3, 200}}) {
        const double n = c.losses + c.wins;
        const double m = c.wins / n;
        // Counts are given as [losses, 0, 0, 0, wins], so m is the share of pairs won. The
        // tolerance is 1 % of the ratio, and at least 0.01.
        const double wald = n * (m * std::log(s1 / s0) + (1 - m) * std::log((1 - s1) / (1 - s0)));
        EXPECT_NEAR(LogLikelihoodRatio(PentanomialCounts({c.losses, 0, 0, 0, c.wins}), settings),
                    wald, 1e-2 * std::max(1.0, std::abs(wald)))
            << c.losses << " " << c.wins;
    }
    // Worked case: 40 pairs at m = 0.75 give 40 (0.75 log 1.02877 + 0.25 log 0.97123) ≈ 40
    // (0.02127 − 0.00730) ≈ 0.559.
    EXPECT_NEAR(LogLikelihoodRatio(PentanomialCounts({10, 0, 0, 0, 30}), settings), 0.55908, 1e-3);
}

// For small Elo differences the ratio is close to the normal approximation
// N (s1 - s0) (2 mean - s0 - s1) / (2 variance).
TEST(SprtTest, AgreesWithTheNormalApproximationForSmallDifferences) {
    const SprtSettings settings{0, 5, 0.05, 0.05};
    const double s0 = ExpectedScore(0);
    const double s1 = ExpectedScore(5);
    for (const std::vector<int> &counts : std::vector<std::vector<int>>{
             {40, 210, 500, 220, 30}, {30, 200, 520, 210, 40}, {100, 300, 200, 300, 100}}) {
        const OutcomeCounts outcomes = PentanomialCounts(counts);
        // Mean and variance of the per-pair value, weighted by the counts and taken from the same
        // values that LogLikelihoodRatio sees.
        double n = 0, mean = 0, squares = 0;
        for (size_t k = 0; k < 5; ++k) {
            n += outcomes.counts[k];
            mean += outcomes.counts[k] * outcomes.values[k];
            squares += outcomes.counts[k] * outcomes.values[k] * outcomes.values[k];
        }
        mean /= n;
        const double variance = squares / n - mean * mean;
        const double normal = n * (s1 - s0) * (2 * mean - s0 - s1) / (2 * variance);
        // The approximation drifts as the mean moves away from s0 and s1, hence a tolerance of 2 %
        // plus 0.001.
        EXPECT_NEAR(LogLikelihoodRatio(outcomes, settings), normal, 0.02 * std::abs(normal) + 1e-3)
            << counts[0];
    }
}

TEST(SprtTest, DecidesAtTheBounds) {
    const SprtBounds bounds{-2.0, 3.0};
    // Both bounds are inclusive: reaching the upper one accepts H1, reaching the lower one accepts
    // H0, and anything strictly between continues.
    EXPECT_EQ(Decide(3.0, bounds), SprtVerdict::kAcceptH1);
    EXPECT_EQ(Decide(2.99, bounds), SprtVerdict::kContinue);
    EXPECT_EQ(Decide(-1.99, bounds), SprtVerdict::kContinue);
    EXPECT_EQ(Decide(-2.0, bounds), SprtVerdict::kAcceptH0);
}

TEST(SprtTest, EqualPairsOnlyPointTowardH0) {
    const SprtSettings settings{0, 10, 0.05, 0.05};
    // Only the middle category: every pair splits even, a mean of 0.5 = s0, so each pair moves the
    // ratio down.
    const double few = LogLikelihoodRatio(PentanomialCounts({0, 0, 5, 0, 0}), settings);
    const double more = LogLikelihoodRatio(PentanomialCounts({0, 0, 50, 0, 0}), settings);
    EXPECT_LT(few, 0.0);
    EXPECT_LT(more, few);
    // With no pairs at all, the ratio stays at exactly zero.
    EXPECT_EQ(LogLikelihoodRatio(PentanomialCounts({}), settings), 0.0);
}

TEST(SprtTest, EloEstimateFromTheMeanScoreWithAnInterval) {
    // Counts symmetric about the middle give a mean of 0.5, hence 0 Elo and an interval symmetric
    // about it.
    const EloEstimate even = EstimateElo(PentanomialCounts({5, 10, 20, 10, 5}));
    EXPECT_NEAR(even.elo, 0.0, 1e-9);
    EXPECT_NEAR(even.lower, -even.upper, 1e-9);
    EXPECT_LT(even.lower, 0.0);
    // Three outcomes per game: 10 losses, 0 draws and 30 wins, a mean of 30 / 40 = 0.75.
    const EloEstimate ahead = EstimateElo(TrinomialCounts({10, 0, 30}));
    EXPECT_NEAR(ahead.meanScore, 0.75, 1e-12);
    // −400 log10(1 / 0.75 − 1) = 400 log10 3 ≈ 190.85.
    EXPECT_NEAR(ahead.elo, 190.8485, 1e-3);
    EXPECT_LT(ahead.lower, ahead.elo);
    EXPECT_GT(ahead.upper, ahead.elo);
    ASSERT_TRUE(ahead.normalized.has_value());
    // Mean 0.75, standard deviation sqrt(0.1875) per trial, 40 trials.
    EXPECT_NEAR(*ahead.normalized, 0.25 / std::sqrt(0.1875) * 800 / std::log(10.0), 1e-9);
    // 1.959964 is the two-sided 95 % normal quantile. Dividing by √40 gives the margin for the
    // mean of 40 trials in the same normalized units.
    EXPECT_NEAR(ahead.normalizedMargin, 1.959964 * 800 / std::log(10.0) / std::sqrt(40.0), 1e-6);
}

// When every trial scores the same the spread is unknown, not zero: the
// interval keeps a width, and the normalized Elo waits for more trials.
TEST(SprtTest, TrialsThatAllAgreeStillGiveAnIntervalOfSomeWidth) {
    for (const OutcomeCounts &counts :
         {PentanomialCounts({0, 0, 40, 0, 0}), PentanomialCounts({0, 0, 0, 0, 12}),
          TrinomialCounts({3, 0, 0})}) {
        const EloEstimate estimate = EstimateElo(counts);
        // The interval stays wider than 10 Elo even with no observed spread.
        EXPECT_GT(estimate.upper - estimate.lower, 10.0);
        EXPECT_LE(estimate.lower, estimate.elo);
        EXPECT_GE(estimate.upper, estimate.elo);
        EXPECT_FALSE(estimate.normalized.has_value());
    }
}

} // namespace

} // namespace formicor::test
