/*
 * Turns recorded matches into standings per colony. Summarise maps each line-up slot to a colony
 * index by hash and file and counts failed matches against their culprit. For finished matches
 * with one result per slot, it tallies places, wins, faults, population samples by frame and
 * pairwise scores. It then rates the pairwise table with BradleyTerryRatings and labels the
 * colonies. ByRating and StandingsText order and print the result, while FaultLines reads the
 * matches directly.
 */
#include "tournament_summary.h"

#include "match_score.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <numeric>

namespace formicor::tournament {

namespace {

// Hash and file must both match, so the same library under two file names counts as two colonies.
bool SameColony(const Colony &a, const Colony &b) {
    return a.sha256 == b.sha256 && a.file == b.file;
}

// Linear search that returns -1 for a colony not in the list; callers skip such slots.
int IndexOf(const std::vector<Colony> &colonies, const Colony &colony) {
    for (size_t i = 0; i < colonies.size(); ++i) {
        if (SameColony(colonies[i], colony)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Running sums at one frame, giving the mean and deviation of the population over matches.
struct Moments {
    double sum = 0;
    double squares = 0;
    int n = 0;
};

// names[i] is the first slot name a colony reported. For example, two colonies named "Red" from
// a.so and b.so become "Red (a.so)" and "Red (b.so)", and a colony with no name shows its file
// name.
void Label(std::vector<ColonySummary> &colonies, const std::vector<std::string> &names) {
    for (size_t i = 0; i < colonies.size(); ++i) {
        const std::string file = std::filesystem::path(colonies[i].colony.file).filename().string();
        const bool unique =
            !names[i].empty() && std::count(names.begin(), names.end(), names[i]) == 1;
        colonies[i].label = unique             ? names[i]
                            : names[i].empty() ? file
                                               : names[i] + " (" + file + ")";
    }
}

} // namespace

// Order follows the matches first, then the slots within each line-up.
std::vector<Colony> ColoniesIn(const std::vector<MatchRecord> &matches) {
    std::vector<Colony> colonies;
    for (const MatchRecord &match : matches) {
        for (const Colony &colony : match.lineup) {
            if (IndexOf(colonies, colony) < 0) {
                colonies.push_back(colony);
            }
        }
    }
    return colonies;
}

TournamentSummary Summarise(const std::vector<Colony> &colonies,
                            const std::vector<MatchRecord> &matches) {
    const int n = static_cast<int>(colonies.size());
    TournamentSummary summary;
    summary.pairwise = PairwiseResults(n);
    summary.colonies.resize(n);
    std::vector<std::string> names(n);
    std::vector<double> placeSums(n, 0.0);
    // One map per colony, keyed by frame, so the points come out in ascending frame order.
    std::vector<std::map<int32_t, Moments>> population(n);
    for (int i = 0; i < n; ++i) {
        summary.colonies[i].colony = colonies[i];
    }
    for (const MatchRecord &match : matches) {
        std::vector<int> members;
        for (const Colony &colony : match.lineup) {
            // An index of -1 marks a line-up colony absent from the given list. Its slot is
            // skipped below but still takes part in the places.
            members.push_back(IndexOf(colonies, colony));
        }
        if (match.status == MatchStatus::kFailed) {
            ++summary.failed;
            // The culprit is counted only when its slot is in range and maps to a known colony. A
            // failed match adds nothing else.
            const std::optional<int> culprit = match.outcome.culpritSlot;
            if (culprit && *culprit >= 0 && *culprit < static_cast<int>(members.size()) &&
                members[*culprit] >= 0) {
                ++summary.colonies[members[*culprit]].failuresCaused;
            }
            continue;
        }
        // Matches in any other status, or whose results do not match the line-up one for one, are
        // ignored entirely and counted nowhere.
        if (match.status != MatchStatus::kFinished ||
            match.outcome.slots.size() != members.size()) {
            continue;
        }
        ++summary.finished;
        // One place per slot; a place of 1 counts as a win.
        const std::vector<int> places = Places(match.outcome.slots);
        for (size_t a = 0; a < members.size(); ++a) {
            const int i = members[a];
            if (i < 0) {
                continue;
            }
            ColonySummary &colony = summary.colonies[i];
            ++colony.matches;
            colony.wins += places[a] == 1 ? 1 : 0;
            const SlotResult &slot = match.outcome.slots[a];
            // A disqualification counts as a faulted match even when the fault count is zero.
            colony.faultedMatches += slot.faults > 0 || slot.disqualifiedAt > 0 ? 1 : 0;
            colony.disqualified += slot.disqualifiedAt > 0 ? 1 : 0;
            placeSums[i] += places[a];
            if (names[i].empty()) {
                names[i] = match.outcome.slots[a].name;
            }
            for (const PopulationSample &sample : match.outcome.slots[a].samples) {
                Moments &moments = population[i][sample.frame];
                moments.sum += sample.count;
                moments.squares += static_cast<double>(sample.count) * sample.count;
                ++moments.n;
            }
            // Each unordered pair of slots is scored once, with a < b. Two slots holding the same
            // colony are not paired.
            for (size_t b = a + 1; b < members.size(); ++b) {
                if (members[b] >= 0 && members[b] != i) {
                    summary.pairwise.Add(i, members[b], PairScore(places[a], places[b]));
                }
            }
        }
    }
    // One rating per colony index. A colony without a finished match still gets one, and ByRating
    // puts it last.
    const std::vector<Rating> ratings = BradleyTerryRatings(summary.pairwise);
    for (int i = 0; i < n; ++i) {
        ColonySummary &colony = summary.colonies[i];
        colony.rating = ratings[i];
        colony.meanPlace = colony.matches > 0 ? placeSums[i] / colony.matches : 0.0;
        for (const auto &[frame, moments] : population[i]) {
            const double mean = moments.sum / moments.n;
            // Variance over matches, floored at zero against rounding; n is at least 1 because an
            // entry exists only once a sample was added.
            const double variance = std::max(0.0, moments.squares / moments.n - mean * mean);
            colony.population.push_back({frame, mean, std::sqrt(variance)});
        }
    }
    Label(summary.colonies, names);
    return summary;
}

std::vector<int> ByRating(const TournamentSummary &summary) {
    std::vector<int> order(summary.colonies.size());
    std::iota(order.begin(), order.end(), 0);
    // A colony without a finished match has no rating: it goes last.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const ColonySummary &first = summary.colonies[a];
        const ColonySummary &second = summary.colonies[b];
        if ((first.matches > 0) != (second.matches > 0)) {
            return first.matches > 0;
        }
        return first.rating.elo > second.rating.elo;
    });
    return order;
}

std::string StandingsText(const TournamentSummary &summary) {
    // The name column is at least as wide as its heading "Colony".
    size_t width = 6;
    for (const ColonySummary &colony : summary.colonies) {
        width = std::max(width, colony.label.size());
    }
    std::string text;
    // snprintf truncates any row longer than 511 characters.
    char line[512];
    std::snprintf(line, sizeof line, "%-4s %-*s %8s %8s %7s %5s %10s %7s\n", "Rank",
                  static_cast<int>(width), "Colony", "Elo", "95% +-", "Matches", "Wins",
                  "Mean place", "Faults");
    text += line;
    int rank = 0;
    for (const int i : ByRating(summary)) {
        const ColonySummary &colony = summary.colonies[i];
        std::snprintf(line, sizeof line, "%-4d %-*s %8.1f %8.1f %7d %5d %10.2f %7d\n", ++rank,
                      static_cast<int>(width), colony.label.c_str(), colony.rating.elo,
                      colony.rating.margin95, colony.matches, colony.wins, colony.meanPlace,
                      colony.faultedMatches);
        text += line;
    }
    return text;
}

// Only finished matches are read, and only slots present in both the results and the line-up. A
// disqualification is reported in place of the fault count.
std::vector<std::string> FaultLines(const std::vector<MatchRecord> &matches) {
    std::vector<std::string> lines;
    for (const MatchRecord &match : matches) {
        if (match.status != MatchStatus::kFinished) {
            continue;
        }
        for (size_t slot = 0; slot < match.outcome.slots.size() && slot < match.lineup.size();
             ++slot) {
            const SlotResult &result = match.outcome.slots[slot];
            const std::string head =
                "seed " + std::to_string(match.seed) + ": " + match.lineup[slot].file;
            if (result.disqualifiedAt > 0) {
                lines.push_back(head + " disqualified at frame " +
                                std::to_string(result.disqualifiedAt) + ": " + result.fault);
            } else if (result.faults > 0) {
                lines.push_back(head + " faulted " + std::to_string(result.faults) +
                                (result.faults == 1 ? " time" : " times"));
            }
        }
    }
    return lines;
}

} // namespace formicor::tournament
