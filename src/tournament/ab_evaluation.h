#pragma once

#include "results_db.h"
#include "sprt.h"

#include <optional>
#include <vector>

namespace formicor::tournament {

// One seed's result for NEW against BASE: in a pair of head-to-head games a
// score of 0 to 1 in quarters, in a field 0, 0.5 or 1. A match that failed
// because of NEW's or BASE's colony (it names the slot) is a loss for that
// side, as a disqualification is; empty only when a match of the seed failed
// for a reason that names neither.
using SeedScore = std::optional<double>;

// NEW's score over a head-to-head pair: the games with BASE in slot 0 and in
// slot 1 (NEW is colony 1 of the lineups, BASE colony 0).
SeedScore HeadToHeadScore(const MatchRecord &newSecond, const MatchRecord &newFirst);

// In a field: NEW's result in its match against BASE's in the same match
// with BASE in NEW's slot, ranked as a match ranks its colonies (count, then
// energy; extinction last, the later the better).
SeedScore FieldScore(const MatchRecord &withBase, int baseSlot, const MatchRecord &withNew,
                     int newSlot);

struct AbEvaluation {
    bool headToHead = true;
    int trials = 0; // pairs, or seeds in a field
    int failedTrials = 0;
    OutcomeCounts counts;
    double llr = 0;
    SprtBounds bounds;
    SprtVerdict verdict = SprtVerdict::kContinue;
    EloEstimate elo;
    std::vector<double> llrHistory; // after each trial
};

// The sequential test over the seeds' scores in seed order; it stops at the
// first trial whose LLR crosses a bound.
AbEvaluation EvaluateAb(bool headToHead, const std::vector<SeedScore> &scores,
                        const SprtSettings &settings);

// The verdict, the LLR with its bounds, the Elo difference and the counts.
std::string AbText(const AbEvaluation &evaluation, const std::string &baseLabel,
                   const std::string &newLabel);

} // namespace formicor::tournament
