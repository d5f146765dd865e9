#pragma once

#include <optional>
#include <string>
#include <vector>

namespace formicor::tournament {

// The hypotheses and error rates of a sequential probability ratio test:
// H0 says NEW is elo0 points stronger than BASE, H1 that it is elo1.
struct SprtSettings {
    double elo0 = 0.0;
    double elo1 = 10.0;
    double alpha = 0.05;
    double beta = 0.05;
};

struct SprtBounds {
    double lower = 0; // accept H0 at or below: log(beta / (1 - alpha))
    double upper = 0; // accept H1 at or above: log((1 - beta) / alpha)
};
SprtBounds Bounds(const SprtSettings &settings);

// The outcomes of a test so far: counts[k] trials scored values[k], a score
// per game from 0 to 1. A pair of games in swapped slots scores 0, 0.25, 0.5,
// 0.75 or 1 (the pentanomial case).
struct OutcomeCounts {
    std::vector<double> values;
    std::vector<double> counts;
    double Trials() const;
};
OutcomeCounts PentanomialCounts(const std::vector<int> &pairCounts); // pairs scoring 0..2 in halves
OutcomeCounts TrinomialCounts(const std::vector<int> &counts);       // trials scoring 0, 0.5, 1

// The generalised log-likelihood ratio of H1 against H0: the data's
// likelihood under the most likely outcome distribution with the mean score
// of H1 against the one with the mean score of H0 (Van den Bergh's
// multinomial SPRT, as used for engine testing). Empty outcome classes get
// a count of 1e-3, so that a test never divides by zero.
double LogLikelihoodRatio(const OutcomeCounts &outcomes, const SprtSettings &settings);

enum class SprtVerdict { kContinue, kAcceptH0, kAcceptH1 };
SprtVerdict Decide(double llr, const SprtBounds &bounds);
std::string VerdictText(SprtVerdict verdict);

// The Elo difference the scores show, with its 95% interval (normal
// approximation over the trials; the Wilson interval when every trial scored
// the same, so that the interval never has zero width), and the normalized
// Elo: the mean score's distance from 0.5 in standard deviations of one
// trial's score, times 800 / ln 10, with the half width of its 95% interval.
// It does not depend on how much the trials spread, which here is very unlike
// chess; empty while the trials do not spread at all.
struct EloEstimate {
    double elo = 0;
    double lower = 0;
    double upper = 0;
    double meanScore = 0.5;
    std::optional<double> normalized;
    double normalizedMargin = 0;
};
EloEstimate EstimateElo(const OutcomeCounts &outcomes);

} // namespace formicor::tournament
