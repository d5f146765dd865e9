/*
 * Runs a multinomial sequential probability ratio test on counts of scores and estimates the Elo
 * difference they show. PentanomialCounts or TrinomialCounts build the counts. LogLikelihoodRatio
 * floors and normalises them, then uses Multiplier to find, by bisection, the maximum-likelihood
 * distribution with each hypothesis' mean score. Decide compares the ratio with the thresholds
 * from Bounds. EstimateElo works from the raw counts with a normal interval, and falls back to a
 * Wilson interval when every trial scored alike.
 */
#include "sprt.h"

#include "elo.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace formicor::tournament {

namespace {

// The count an empty class gets before normalising, so every probability is positive and the
// logarithms stay finite.
constexpr double kEmptyClassCount = 1e-3;

// Outcome values with normalised probabilities; trials is the total of the floored counts, which
// is slightly above the real trial count when a class was empty.
struct Distribution {
    std::vector<double> values;
    std::vector<double> probabilities;
    double trials = 0;
};

Distribution Regularised(const OutcomeCounts &outcomes) {
    Distribution distribution{outcomes.values, outcomes.counts, 0};
    // For example, counts {0, 10, 0} become {0.001, 10, 0.001}, so trials is 10.002.
    for (double &count : distribution.probabilities) {
        count = std::max(count, kEmptyClassCount);
    }
    distribution.trials =
        std::accumulate(distribution.probabilities.begin(), distribution.probabilities.end(), 0.0);
    for (double &p : distribution.probabilities) {
        p /= distribution.trials;
    }
    return distribution;
}

// The Lagrange multiplier theta of the distribution p_k / (1 + theta (x_k - s))
// closest to p (maximum likelihood) among those with mean s. The constraint
// falls in theta, so bisection finds it.
double Multiplier(const Distribution &d, double mean) {
    // Theta must keep every 1 + theta (x_k - s) positive, which bounds it by the extreme values.
    // For values 0..1 and mean 0.5 the bracket is -2..2.
    const auto [low, high] = std::minmax_element(d.values.begin(), d.values.end());
    double lower = -1.0 / (*high - mean);
    double upper = 1.0 / (mean - *low);
    auto constraint = [&](double theta) {
        double sum = 0;
        for (size_t k = 0; k < d.values.size(); ++k) {
            const double x = d.values[k] - mean;
            sum += d.probabilities[k] * x / (1.0 + theta * x);
        }
        return sum;
    };
    // Each term falls as theta rises, so the sum is decreasing: a positive sum puts the root above
    // the middle. Two hundred halvings shrink the bracket far below double precision.
    for (int i = 0; i < 200; ++i) {
        const double middle = 0.5 * (lower + upper);
        if (constraint(middle) > 0) {
            lower = middle;
        } else {
            upper = middle;
        }
    }
    return 0.5 * (lower + upper);
}

} // namespace

// Wald's thresholds; with alpha = beta = 0.05 they are about -2.944 and +2.944.
SprtBounds Bounds(const SprtSettings &settings) {
    return {std::log(settings.beta / (1.0 - settings.alpha)),
            std::log((1.0 - settings.beta) / settings.alpha)};
}

double OutcomeCounts::Trials() const {
    return std::accumulate(counts.begin(), counts.end(), 0.0);
}

// pairCounts[k] is the number of pairs scoring k/4. Missing classes are padded with zero, and
// counts beyond five are dropped by the resize.
OutcomeCounts PentanomialCounts(const std::vector<int> &pairCounts) {
    OutcomeCounts outcomes{{0.0, 0.25, 0.5, 0.75, 1.0}, {}};
    for (int count : pairCounts) {
        outcomes.counts.push_back(count);
    }
    outcomes.counts.resize(5, 0.0);
    return outcomes;
}

// The same for the three per-game scores; entries beyond three are dropped.
OutcomeCounts TrinomialCounts(const std::vector<int> &counts) {
    OutcomeCounts outcomes{{0.0, 0.5, 1.0}, {}};
    for (int count : counts) {
        outcomes.counts.push_back(count);
    }
    outcomes.counts.resize(3, 0.0);
    return outcomes;
}

double LogLikelihoodRatio(const OutcomeCounts &outcomes, const SprtSettings &settings) {
    // With no trials the ratio is 0, the neutral point between the two thresholds.
    if (outcomes.Trials() <= 0) {
        return 0.0;
    }
    const Distribution d = Regularised(outcomes);
    const double s0 = ExpectedScore(settings.elo0);
    const double s1 = ExpectedScore(settings.elo1);
    // The fitted distribution under each hypothesis is p_k / (1 + theta (x_k - s)). Each log1p
    // term is minus the log of that fit's ratio to p_k, so their difference is the log of H1's fit
    // over H0's.
    const double theta0 = Multiplier(d, s0);
    const double theta1 = Multiplier(d, s1);
    double perTrial = 0;
    for (size_t k = 0; k < d.values.size(); ++k) {
        perTrial += d.probabilities[k] * (std::log1p(theta0 * (d.values[k] - s0)) -
                                          std::log1p(theta1 * (d.values[k] - s1)));
    }
    // Scaled by the raw trial count, not the floored total.
    return outcomes.Trials() * perTrial;
}

SprtVerdict Decide(double llr, const SprtBounds &bounds) {
    // Both thresholds are inclusive, and the upper one is checked first.
    if (llr >= bounds.upper) {
        return SprtVerdict::kAcceptH1;
    }
    if (llr <= bounds.lower) {
        return SprtVerdict::kAcceptH0;
    }
    return SprtVerdict::kContinue;
}

std::string VerdictText(SprtVerdict verdict) {
    switch (verdict) {
    case SprtVerdict::kAcceptH1:
        return "H1 accepted: NEW is stronger";
    case SprtVerdict::kAcceptH0:
        return "H0 accepted: NEW is not stronger";
    case SprtVerdict::kContinue:
        break;
    }
    return "inconclusive";
}

// With no trials the default estimate stays: Elo 0, mean score 0.5, no normalized value.
EloEstimate EstimateElo(const OutcomeCounts &outcomes) {
    const double trials = outcomes.Trials();
    EloEstimate estimate;
    if (trials <= 0) {
        return estimate;
    }
    double mean = 0;
    for (size_t k = 0; k < outcomes.values.size(); ++k) {
        mean += outcomes.counts[k] * outcomes.values[k];
    }
    mean /= trials;
    double variance = 0;
    for (size_t k = 0; k < outcomes.values.size(); ++k) {
        variance += outcomes.counts[k] * (outcomes.values[k] - mean) * (outcomes.values[k] - mean);
    }
    variance /= trials;
    // The two-sided 95% quantile of the normal distribution.
    constexpr double kZ = 1.959964;
    double low = mean - kZ * std::sqrt(variance / trials);
    double high = mean + kZ * std::sqrt(variance / trials);
    if (variance <= 0) {
        // Every trial scored the same, which says nothing of the spread:
        // the Wilson interval of the score never has zero width.
        const double z2 = kZ * kZ / trials;
        // For example, 10 trials all scoring 1 give z2 = 0.384, a centre of about 0.861 and a half
        // width of about 0.139, so the score interval is about 0.722 to 1.0.
        const double centre = (mean + z2 / 2) / (1 + z2);
        const double half = kZ / (1 + z2) * std::sqrt(mean * (1 - mean) / trials + z2 / trials / 4);
        low = centre - half;
        high = centre + half;
    }
    // Scores of exactly 0 or 1 have no finite Elo; stay just inside.
    auto elo = [](double score) { return EloDifference(std::clamp(score, 1e-3, 1.0 - 1e-3)); };
    estimate.meanScore = mean;
    estimate.elo = elo(mean);
    estimate.lower = elo(low);
    estimate.upper = elo(high);
    if (variance > 0) {
        // About 347.4 Elo per standard deviation of one trial's score.
        const double perDeviation = 800.0 / std::log(10.0);
        estimate.normalized = (mean - 0.5) / std::sqrt(variance) * perDeviation;
        // The half width is kZ times that scale over the square root of the trial count, whatever
        // the spread.
        estimate.normalizedMargin = kZ * perDeviation / std::sqrt(trials);
    }
    return estimate;
}

} // namespace formicor::tournament
