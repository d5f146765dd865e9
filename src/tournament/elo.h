#pragma once

namespace formicor::tournament {

// The logistic Elo scale: a difference of D points gives the stronger side
// the expected score 1 / (1 + 10^(-D/400)).
double ExpectedScore(double eloDifference);

// The difference whose expected score is this (0 < score < 1).
double EloDifference(double score);

// Natural-log odds to Elo points and back: one unit of log odds is 400/ln 10.
double EloPerLogOdds();

} // namespace formicor::tournament
