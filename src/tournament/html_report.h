#pragma once

#include "ab_evaluation.h"
#include "results_db.h"
#include "tournament_summary.h"

#include <string>
#include <vector>

namespace formicor::tournament {

struct AbSection {
    std::string baseLabel;
    std::string newLabel;
    AbEvaluation evaluation;
};

struct ReportContent {
    std::string title;
    TournamentSummary summary;
    std::vector<MatchRecord> matches;
    std::vector<AbSection> abTests;
};

// One self-contained HTML page (inline SVG charts, no outside resources):
// the standings with ratings and intervals, the population over time, the
// head-to-head table, the A/B verdicts with their LLR charts and a row per
// match with the command that plays it again.
std::string HtmlReport(const ReportContent &content);

} // namespace formicor::tournament
