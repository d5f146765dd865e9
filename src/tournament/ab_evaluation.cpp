/*
 * Scores NEW against BASE seed by seed from match records and runs a sequential probability ratio
 * test over those scores. HeadToHeadScore averages two two-colony games played with the slots
 * swapped. FieldScore ranks NEW's colony against BASE's colony, taken from two field matches that
 * share the same slot. EvaluateAb turns each score into a bucket of a five- or three-way count and
 * recomputes the LLR after every trial. It stops at the first verdict and then estimates Elo from
 * the counts. AbText formats the result as lines of text.
 */
#include "ab_evaluation.h"

#include "match_score.h"

#include <cmath>
#include <cstdio>

namespace formicor::tournament {

namespace {

bool Usable(const MatchRecord &match) {
    // Needs one outcome slot per lineup entry, so that indexing outcome.slots by a lineup slot
    // stays in range.
    return match.status == MatchStatus::kFinished &&
           match.outcome.slots.size() == match.lineup.size();
}

// A failed match whose output names the slot's colony as its cause.
bool FailedBy(const MatchRecord &match, int slot) {
    return match.status == MatchStatus::kFailed && match.outcome.culpritSlot == slot;
}

// NEW's score in one head-to-head game: from the places, or a loss for the
// side whose colony made the match fail; empty when the failure names
// neither.
std::optional<double> GameScore(const MatchRecord &match, int newSlot, int baseSlot) {
    // The culprit checks come before Usable, so a failed match that blames a side scores even
    // without an outcome. Only one slot can be the culprit.
    if (FailedBy(match, newSlot)) {
        return 0.0;
    }
    if (FailedBy(match, baseSlot)) {
        return 1.0;
    }
    // Only two-colony lineups give a score from places. Any other lineup, or an unfinished match,
    // drops the game.
    if (!Usable(match) || match.lineup.size() != 2) {
        return std::nullopt;
    }
    const std::vector<int> places = Places(match.outcome.slots);
    return PairScore(places[newSlot], places[baseSlot]);
}

} // namespace

SeedScore HeadToHeadScore(const MatchRecord &newSecond, const MatchRecord &newFirst) {
    // NEW sits in slot 1 in the first game and in slot 0 in the second. For example, scores of 1
    // and 0.5 average to 0.75, and a game with no score drops the whole pair.
    const std::optional<double> second = GameScore(newSecond, 1, 0);
    const std::optional<double> first = GameScore(newFirst, 0, 1);
    if (!second || !first) {
        return std::nullopt;
    }
    return (*second + *first) / 2.0;
}

SeedScore FieldScore(const MatchRecord &withBase, int baseSlot, const MatchRecord &withNew,
                     int newSlot) {
    const bool newFailed = FailedBy(withNew, newSlot);
    const bool baseFailed = FailedBy(withBase, baseSlot);
    if (newFailed || baseFailed) {
        // Both sides failing gives 0.5. Only NEW failing gives 0, and only BASE failing gives 1.
        return newFailed == baseFailed ? 0.5 : newFailed ? 0.0 : 1.0;
    }
    if (!Usable(withBase) || !Usable(withNew)) {
        return std::nullopt;
    }
    // Ranks the two colonies from different matches as if they had played in one. Index 0 is NEW
    // and index 1 is BASE.
    const std::vector<int> places =
        Places({withNew.outcome.slots[newSlot], withBase.outcome.slots[baseSlot]});
    return PairScore(places[0], places[1]);
}

AbEvaluation EvaluateAb(bool headToHead, const std::vector<SeedScore> &scores,
                        const SprtSettings &settings) {
    AbEvaluation evaluation;
    evaluation.headToHead = headToHead;
    evaluation.bounds = Bounds(settings);
    // Head to head, a score in quarters times 4 picks one of five buckets (0.75 gives bucket 3).
    // In a field, times 2 picks one of three (0.5 gives bucket 1).
    evaluation.counts = headToHead ? PentanomialCounts({}) : TrinomialCounts({});
    const double steps = headToHead ? 4.0 : 2.0;
    for (const SeedScore &score : scores) {
        // Unscored seeds are only counted. They add nothing to the buckets, the LLR or its
        // history.
        if (!score) {
            ++evaluation.failedTrials;
            continue;
        }
        ++evaluation.trials;
        evaluation.counts.counts[static_cast<size_t>(std::lround(*score * steps))] += 1.0;
        // The LLR is recomputed from all counts so far, so llrHistory holds one entry per counted
        // trial.
        evaluation.llr = LogLikelihoodRatio(evaluation.counts, settings);
        evaluation.llrHistory.push_back(evaluation.llr);
        evaluation.verdict = Decide(evaluation.llr, evaluation.bounds);
        if (evaluation.verdict != SprtVerdict::kContinue) {
            break;
        }
    }
    // The Elo estimate uses the counts up to the trial where the test stopped, not every seed
    // given.
    evaluation.elo = EstimateElo(evaluation.counts);
    return evaluation;
}

std::string AbText(const AbEvaluation &evaluation, const std::string &baseLabel,
                   const std::string &newLabel) {
    std::string text;
    // Output is built in 512-byte pieces, and snprintf truncates a line longer than that, such as
    // one with very long labels.
    char line[512];
    std::snprintf(line, sizeof line, "BASE %s, NEW %s (%s)\n", baseLabel.c_str(), newLabel.c_str(),
                  evaluation.headToHead ? "head to head, pairs with the slots swapped"
                                        : "in a field, the same slot and opponents");
    text += line;
    text += "Verdict: " + VerdictText(evaluation.verdict) + "\n";
    std::snprintf(line, sizeof line, "LLR %.3f (bounds %.3f, %.3f)\n", evaluation.llr,
                  evaluation.bounds.lower, evaluation.bounds.upper);
    text += line;
    std::snprintf(line, sizeof line, "Elo difference %+.1f (95%%: %+.1f to %+.1f), score %.3f\n",
                  evaluation.elo.elo, evaluation.elo.lower, evaluation.elo.upper,
                  evaluation.elo.meanScore);
    text += line;
    if (evaluation.elo.normalized) {
        std::snprintf(line, sizeof line, "Normalized Elo %+.1f (95%%: %+.1f to %+.1f)\n",
                      *evaluation.elo.normalized,
                      *evaluation.elo.normalized - evaluation.elo.normalizedMargin,
                      *evaluation.elo.normalized + evaluation.elo.normalizedMargin);
    } else {
        std::snprintf(line, sizeof line,
                      "Normalized Elo: more %s needed (every one scored the same)\n",
                      evaluation.headToHead ? "pairs" : "seeds");
    }
    text += line;
    text += evaluation.headToHead ? "Pairs " : "Seeds ";
    text += std::to_string(evaluation.trials) + " [";
    // Counts are printed rounded, in bucket order, which matches the labels appended after them.
    for (size_t k = 0; k < evaluation.counts.counts.size(); ++k) {
        text += (k == 0 ? "" : ", ") + std::to_string(std::lround(evaluation.counts.counts[k]));
    }
    text += evaluation.headToHead ? "] scoring 0, 0.5, 1, 1.5, 2" : "] NEW worse, equal, better";
    if (evaluation.failedTrials > 0) {
        text += "; " + std::to_string(evaluation.failedTrials) + " left out for failed matches";
    }
    return text + "\n";
}

} // namespace formicor::tournament
