/*
 * Converts between Elo differences and expected scores on the logistic scale; e.g. 0 points gives
 * 0.5, and EloDifference(0.75) gives about 191 points.
 */
#include "elo.h"

#include <cmath>
#include <numbers>

namespace formicor::tournament {

double ExpectedScore(double eloDifference) {
    return 1.0 / (1.0 + std::pow(10.0, -eloDifference / 400.0));
}

double EloDifference(double score) {
    return -400.0 * std::log10(1.0 / score - 1.0);
}

double EloPerLogOdds() {
    return 400.0 / std::numbers::ln10;
}

} // namespace formicor::tournament
