#pragma once

#include "ratings.h"
#include "results_db.h"

#include <string>
#include <vector>

namespace formicor::tournament {

// A colony's population at one sampled frame over the matches it played.
struct PopulationPoint {
    int32_t frame = 0;
    double mean = 0;
    double deviation = 0; // standard deviation over the matches
};

struct ColonySummary {
    Colony colony;
    std::string label; // the colony's name, with its file if the name is not unique
    int matches = 0;   // finished matches
    int wins = 0;      // first place, alone or shared
    double meanPlace = 0;
    Rating rating;
    int failuresCaused = 0;
    // Finished matches in which the colony faulted, and those in which it
    // was disqualified for it.
    int faultedMatches = 0;
    int disqualified = 0;
    std::vector<PopulationPoint> population;
};

// Everything a tournament's standings say: the finished matches give the
// figures, the failed ones are counted.
struct TournamentSummary {
    std::vector<ColonySummary> colonies;
    PairwiseResults pairwise{0};
    int finished = 0;
    int failed = 0;
};

// The colonies of these matches, each once, in order of first appearance.
std::vector<Colony> ColoniesIn(const std::vector<MatchRecord> &matches);

TournamentSummary Summarise(const std::vector<Colony> &colonies,
                            const std::vector<MatchRecord> &matches);

// The colonies ordered by rating, best first (indices into summary.colonies).
std::vector<int> ByRating(const TournamentSummary &summary);

// The standings as a text table for a terminal.
std::string StandingsText(const TournamentSummary &summary);

// One line per finished match in which a colony faulted: the seed, the
// colony's file and the frame and text of its disqualification, or how
// often it faulted where no rule put it out.
std::vector<std::string> FaultLines(const std::vector<MatchRecord> &matches);

} // namespace formicor::tournament
