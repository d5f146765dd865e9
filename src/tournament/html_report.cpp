/*
 * Builds one HTML page as a single string from a ReportContent. HtmlReport writes the head with
 * the inline style, the match counts and the sandbox line. When the summary has colonies it adds
 * the standings, the population chart and the head-to-head table, then one section per A/B test,
 * then the match table and a closing script. Each chart is SVG text made by concatenation: an Axes
 * value maps data to pixels, SvgOpen starts the element, AxesSvg draws the frame, ticks and
 * labels, and the chart function adds its series. Colours come from Color by colony index, so a
 * colony keeps one colour across the table, chart and legend, and every piece of outside text goes
 * through Escape.
 */
#include "html_report.h"

#include "match_score.h"
#include "runner_command.h"
#include "sandbox_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace formicor::tournament {

namespace {

// Twelve colours; Color wraps past the end, so colony 12 shares colony 0's colour.
constexpr const char *kPalette[] = {"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e",
                                    "#9467bd", "#8c564b", "#e377c2", "#17becf",
                                    "#7f7f7f", "#bcbd22", "#393b79", "#637939"};

// Replaces the four characters that could open markup, start an entity or end a double-quoted
// attribute; single quotes pass through unchanged, so the result goes only into text or
// double-quoted attribute values.
std::string Escape(const std::string &text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// Fixed-point text with the given number of decimals, e.g. Number(3.14159) gives "3.1" and
// Number(42.0, 0) gives "42".
std::string Number(double value, int decimals = 1) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Picks by index modulo the palette size, e.g. index 13 gives the second colour, "#d62728".
std::string Color(size_t index) {
    return kPalette[index % (sizeof kPalette / sizeof kPalette[0])];
}

// A chart's frame: the plot area with axis ticks and labels.
struct Axes {
    // Pixel sizes: with these defaults the plot area spans x 56..704 and y 16..260.
    double width = 720, height = 300, left = 56, right = 16, top = 16, bottom = 40;
    double xMin = 0, xMax = 1, yMin = 0, yMax = 1;
    // Linear map of the data range onto the plot width; xMax must differ from xMin. E.g. xMin 0,
    // xMax 100, x 50 gives 56 + 0.5 * 648 = 380.
    double X(double x) const { return left + (x - xMin) / (xMax - xMin) * (width - left - right); }
    // Inverted because SVG y grows downward: yMin lands on the bottom edge (260 by default) and
    // yMax on the top edge (16).
    double Y(double y) const {
        return height - bottom - (y - yMin) / (yMax - yMin) * (height - top - bottom);
    }
};

// Chooses a step of 1, 2, 5 or 10 times a power of ten that is at least a fifth of the range, so
// an axis gets about five ticks. E.g. range 730: raw 146, power 100, 1*100 is too small, so 2*100
// = 200 is returned.
double NiceStep(double range) {
    const double raw = range / 5.0;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= raw) {
            return factor * power;
        }
    }
    return 10.0 * power;
}

// Draws the plot rectangle, then the x ticks as labels under the plot, the y ticks as a grid line
// plus a right-aligned label, then both axis titles.
std::string AxesSvg(const Axes &axes, const std::string &xLabel, const std::string &yLabel) {
    std::string svg;
    svg += "<rect x=\"" + Number(axes.left) + "\" y=\"" + Number(axes.top) + "\" width=\"" +
           Number(axes.width - axes.left - axes.right) + "\" height=\"" +
           Number(axes.height - axes.top - axes.bottom) + "\" class=\"plot\"/>";
    for (const bool horizontal : {true, false}) {
        const double low = horizontal ? axes.xMin : axes.yMin;
        const double high = horizontal ? axes.xMax : axes.yMax;
        const double step = NiceStep(high - low);
        // Starts at the first multiple of step not below low; the 1e-9 tolerance keeps the last
        // tick when repeated addition leaves it a hair above high. E.g. 0..730 with step 200 gives
        // 0, 200, 400, 600.
        for (double tick = std::ceil(low / step) * step; tick <= high + step * 1e-9; tick += step) {
            // One decimal for steps below 1 (such as 0.2), whole numbers otherwise.
            const std::string label = Number(tick, step < 1 ? 1 : 0);
            if (horizontal) {
                svg += "<text x=\"" + Number(axes.X(tick)) + "\" y=\"" +
                       Number(axes.height - axes.bottom + 16) + "\" class=\"tick\">" + label +
                       "</text>";
            } else {
                svg += "<line x1=\"" + Number(axes.left) + "\" x2=\"" +
                       Number(axes.width - axes.right) + "\" y1=\"" + Number(axes.Y(tick)) +
                       "\" y2=\"" + Number(axes.Y(tick)) + "\" class=\"grid\"/>";
                // The 4 px shift lowers the baseline so the label sits about centred on its grid
                // line.
                svg += "<text x=\"" + Number(axes.left - 6) + "\" y=\"" + Number(axes.Y(tick) + 4) +
                       "\" class=\"tick\" text-anchor=\"end\">" + label + "</text>";
            }
        }
    }
    svg += "<text x=\"" + Number((axes.left + axes.width - axes.right) / 2) + "\" y=\"" +
           Number(axes.height - 6) + "\" class=\"axis\">" + Escape(xLabel) + "</text>";
    // The y title is rotated a quarter turn about its own anchor, the vertical middle of the plot
    // at x 14.
    svg += "<text x=\"14\" y=\"" + Number((axes.top + axes.height - axes.bottom) / 2) +
           "\" class=\"axis\" transform=\"rotate(-90 14 " +
           Number((axes.top + axes.height - axes.bottom) / 2) + ")\">" + Escape(yLabel) + "</text>";
    return svg;
}

// The viewBox equals the pixel size, so one unit is one pixel at full size; the stylesheet lets
// the chart shrink. The id is inserted unescaped, and the callers here pass ids they build
// themselves.
std::string SvgOpen(const Axes &axes, const std::string &id) {
    return "<svg class=\"chart\" id=\"" + id + "\" viewBox=\"0 0 " + Number(axes.width) + " " +
           Number(axes.height) + "\" width=\"" + Number(axes.width) + "\" height=\"" +
           Number(axes.height) + "\" role=\"img\">";
}

// Shows each colony's mean population as a line with a band of one standard deviation either side,
// all on one frame axis.
std::string PopulationChart(const TournamentSummary &summary) {
    Axes axes;
    // Both start at 1 so the axes keep a nonzero range when no colony has any points, since Axes
    // divides by that range.
    double top = 1;
    double last = 1;
    for (const ColonySummary &colony : summary.colonies) {
        for (const PopulationPoint &point : colony.population) {
            top = std::max(top, point.mean + point.deviation);
            last = std::max(last, static_cast<double>(point.frame));
        }
    }
    axes.xMax = last;
    // Five percent headroom above the highest band edge.
    axes.yMax = top * 1.05;
    std::string svg = SvgOpen(axes, "population") + AxesSvg(axes, "frame", "ants and eggs");
    for (size_t i = 0; i < summary.colonies.size(); ++i) {
        const std::vector<PopulationPoint> &points = summary.colonies[i].population;
        // Skipped colonies keep their index i, so the colours still match the legend, which lists
        // every colony.
        if (points.empty()) {
            continue;
        }
        // The band's upper edge runs forward through the points and its lower edge backward, and
        // the closing Z makes it one polygon.
        std::string band;
        for (const PopulationPoint &point : points) {
            band += (band.empty() ? "M" : "L") + Number(axes.X(point.frame)) + "," +
                    Number(axes.Y(point.mean + point.deviation));
        }
        for (auto point = points.rbegin(); point != points.rend(); ++point) {
            band += "L" + Number(axes.X(point->frame)) + "," +
                    Number(axes.Y(std::max(0.0, point->mean - point->deviation)));
        }
        std::string line;
        for (const PopulationPoint &point : points) {
            line += Number(axes.X(point.frame)) + "," + Number(axes.Y(point.mean)) + " ";
        }
        svg += "<path class=\"band\" d=\"" + band + "Z\" fill=\"" + Color(i) + "\"/>";
        svg += "<polyline class=\"series\" points=\"" + line + "\" stroke=\"" + Color(i) +
               "\"><title>" + Escape(summary.colonies[i].label) + "</title></polyline>";
    }
    svg += "</svg>";
    std::string legend = "<p class=\"legend\">";
    for (size_t i = 0; i < summary.colonies.size(); ++i) {
        legend += "<span><i style=\"background:" + Color(i) + "\"></i>" +
                  Escape(summary.colonies[i].label) + "</span> ";
    }
    return svg + legend + "</p>";
}

// Plots the LLR after each entry of the history between the two test bounds; the y range covers
// both bounds and every LLR, plus 5% each side.
std::string LlrChart(const AbEvaluation &evaluation, size_t index) {
    Axes axes;
    axes.height = 260;
    // At least 1, so an empty history still gives a nonzero x range.
    axes.xMax = std::max<double>(1.0, static_cast<double>(evaluation.llrHistory.size()));
    double low = evaluation.bounds.lower;
    double high = evaluation.bounds.upper;
    for (const double llr : evaluation.llrHistory) {
        low = std::min(low, llr);
        high = std::max(high, llr);
    }
    const double margin = (high - low) * 0.05;
    axes.yMin = low - margin;
    axes.yMax = high + margin;
    std::string svg = SvgOpen(axes, "llr" + std::to_string(index)) +
                      AxesSvg(axes, evaluation.headToHead ? "pairs" : "seeds", "LLR");
    // Each bound is a dashed horizontal line across the plot.
    for (const double bound : {evaluation.bounds.lower, evaluation.bounds.upper}) {
        svg += "<line class=\"bound\" x1=\"" + Number(axes.left) + "\" x2=\"" +
               Number(axes.width - axes.right) + "\" y1=\"" + Number(axes.Y(bound)) + "\" y2=\"" +
               Number(axes.Y(bound)) + "\"/>";
    }
    // The line starts at (0, 0) and entry k is drawn at x = k + 1, so with 3 entries the last
    // point lands on xMax = 3.
    std::string line = Number(axes.X(0)) + "," + Number(axes.Y(0)) + " ";
    for (size_t k = 0; k < evaluation.llrHistory.size(); ++k) {
        line += Number(axes.X(static_cast<double>(k + 1))) + "," +
                Number(axes.Y(evaluation.llrHistory[k])) + " ";
    }
    return svg + "<polyline class=\"series\" points=\"" + line + "\" stroke=\"#1f77b4\"/></svg>";
}

// Lists colonies in ByRating order, each with an inline 220 px bar for its 95% interval, zero at x
// 110. The scale maps the widest |Elo| + margin to 100 px, so every bar stays within 10..210. E.g.
// extent 250 gives scale 0.4, and Elo 50 ± 30 draws from 118 to 142 with the dot at 130.
std::string StandingsTable(const TournamentSummary &summary) {
    // Starts at 1 so the scale stays finite when every rating and margin is 0.
    double extent = 1;
    for (const ColonySummary &colony : summary.colonies) {
        extent = std::max(extent, std::abs(colony.rating.elo) + colony.rating.margin95);
    }
    std::string html = "<table id=\"standings\"><tr><th>Rank</th><th>Colony</th><th>Elo</th>"
                       "<th>95% interval</th><th></th><th>Matches</th><th>Wins</th>"
                       "<th>Mean place</th><th>Faults</th><th>Disqualified</th>"
                       "<th>Failures caused</th></tr>";
    int rank = 0;
    // rank counts rows, so colonies with equal ratings still get distinct ranks in the order
    // ByRating gives.
    for (const int i : ByRating(summary)) {
        const ColonySummary &colony = summary.colonies[i];
        const double scale = 100.0 / extent;
        const double from = 110 + (colony.rating.elo - colony.rating.margin95) * scale;
        const double to = 110 + (colony.rating.elo + colony.rating.margin95) * scale;
        // The swatch uses the colony index, not the rank, so it matches the population chart's
        // colours.
        html += "<tr><td>" + std::to_string(++rank) +
                "</td><td><i class=\"swatch\" style=\"background:" + Color(i) + "\"></i>" +
                Escape(colony.label) + "</td><td class=\"n\">" + Number(colony.rating.elo) +
                "</td><td class=\"n\">&plusmn; " + Number(colony.rating.margin95) +
                "</td><td><svg class=\"interval\" width=\"220\" "
                "height=\"14\"><line x1=\"110\" x2=\"110\" y1=\"0\" y2=\"14\" class=\"grid\"/>"
                "<line x1=\"" +
                Number(from) + "\" x2=\"" + Number(to) + "\" y1=\"7\" y2=\"7\" stroke=\"" +
                Color(i) +
                "\" stroke-width=\"4\"/>"
                "<circle cx=\"" +
                Number(110 + colony.rating.elo * scale) + "\" cy=\"7\" r=\"4\" fill=\"" + Color(i) +
                "\"/></svg></td><td class=\"n\">" + std::to_string(colony.matches) +
                "</td><td class=\"n\">" + std::to_string(colony.wins) + "</td><td class=\"n\">" +
                Number(colony.meanPlace, 2) + "</td><td class=\"n\">" +
                std::to_string(colony.faultedMatches) + "</td><td class=\"n\">" +
                std::to_string(colony.disqualified) + "</td><td class=\"n\">" +
                std::to_string(colony.failuresCaused) + "</td></tr>";
    }
    return html + "</table>";
}

// Rows and columns both follow ByRating order; each cell is the row colony's score against the
// column colony divided by their games.
std::string HeadToHeadTable(const TournamentSummary &summary) {
    const std::vector<int> order = ByRating(summary);
    std::string html =
        "<table id=\"head-to-head\"><tr><th>Score of the row against the column</th>";
    for (const int j : order) {
        html += "<th>" + Escape(summary.colonies[j].label) + "</th>";
    }
    html += "</tr>";
    for (const int i : order) {
        html += "<tr><th>" + Escape(summary.colonies[i].label) + "</th>";
        for (const int j : order) {
            const double games = summary.pairwise.games[i][j];
            // The diagonal and pairs that never met show a dash, which also keeps games from being
            // a divisor when it is 0.
            if (i == j || games == 0) {
                html += "<td class=\"n\">&ndash;</td>";
                continue;
            }
            const double share = summary.pairwise.score[i][j] / games;
            // Green for a share of at least one half, red below, with opacity 1.2 times the
            // distance from one half: 0.75 gives 0.30, and 0 or 1 gives 0.60.
            html += "<td class=\"n\" style=\"background:rgba(" +
                    std::string(share >= 0.5 ? "44,160,44," : "214,39,40,") +
                    Number(std::abs(share - 0.5) * 1.2, 2) + ")\">" + Number(100 * share) +
                    "% <small>(" + Number(games, 0) + ")</small></td>";
        }
        html += "</tr>";
    }
    return html + "</table>";
}

// One row per stored match: seed, frames, each slot's colony and place, the result with faults,
// replay links and missing sandbox layers, and the command line.
std::string MatchTable(const ReportContent &content) {
    std::string html = "<table id=\"matches\"><tr><th>Seed</th><th>Frames</th><th>Slots and "
                       "places</th><th>Result</th><th>Command that plays it again</th></tr>";
    const TournamentSummary &summary = content.summary;
    for (const MatchRecord &match : content.matches) {
        std::string lineup;
        // Places are shown only when the match finished with one result per lineup slot; otherwise
        // a vector of zeros fills in and is never printed.
        const bool finished = match.status == MatchStatus::kFinished &&
                              match.outcome.slots.size() == match.lineup.size();
        const std::vector<int> places =
            finished ? Places(match.outcome.slots) : std::vector<int>(match.lineup.size(), 0);
        for (size_t slot = 0; slot < match.lineup.size(); ++slot) {
            // Falls back to the file name; a summary colony with the same file and sha256 supplies
            // its label, and if several match, the last one wins.
            std::string label = match.lineup[slot].file;
            for (const ColonySummary &colony : summary.colonies) {
                if (colony.colony.file == match.lineup[slot].file &&
                    colony.colony.sha256 == match.lineup[slot].sha256) {
                    label = colony.label;
                }
            }
            // E.g. "0: alpha — 2." for slot 0 placed second; unfinished matches omit the place.
            lineup += (slot == 0 ? "" : "<br>") + std::to_string(slot) + ": " + Escape(label) +
                      (finished ? " &mdash; " + std::to_string(places[slot]) + "." : "");
        }
        // Any status other than failed or planned reads as finished.
        std::string result = "finished";
        if (match.status == MatchStatus::kFailed) {
            result = "<span class=\"failed\">failed: " + Escape(match.outcome.reason);
            if (match.outcome.culpritSlot) {
                result += " (caused by slot " + std::to_string(*match.outcome.culpritSlot) + ")";
            }
            result += "</span>";
        } else if (match.status == MatchStatus::kPlanned) {
            result = "not played yet";
        }
        // Fault notes appear only for finished matches; a disqualification is reported instead of
        // that slot's fault count.
        for (size_t slot = 0; finished && slot < match.outcome.slots.size(); ++slot) {
            const SlotResult &colony = match.outcome.slots[slot];
            if (colony.disqualifiedAt > 0) {
                result += "<br><span class=\"faulted\">slot " + std::to_string(slot) +
                          " disqualified at frame " + std::to_string(colony.disqualifiedAt) + ": " +
                          Escape(colony.fault) + "</span>";
            } else if (colony.faults > 0) {
                result += "<br><span class=\"faulted\">slot " + std::to_string(slot) + " faulted " +
                          std::to_string(colony.faults) + "&times;</span>";
            }
        }
        if (!match.replay.empty()) {
            result += "<br><a class=\"replay\" href=\"file://" + Escape(match.replay) +
                      "\">replay</a> <a class=\"page\" href=\"file://" +
                      Escape(ReplayPage(match.replay)) + "\">watch</a>";
        }
        const std::string lacked = LayersLacked(match);
        if (!lacked.empty()) {
            result += "<br><span class=\"sandbox-lacking\">sandbox: " + Escape(lacked) +
                      " left out</span>";
        }
        html += "<tr><td class=\"n\">" + std::to_string(match.seed) + "</td><td class=\"n\">" +
                std::to_string(match.settings.frames) + "</td><td>" + lineup + "</td><td>" +
                result + "</td><td><code>" + Escape(match.command) + "</code></td></tr>";
    }
    return html + "</table>";
}

// Styles for the classes the chart and table code emits (plot, grid, tick, axis, series, band,
// bound, legend, swatch and the result colours).
constexpr const char *kStyle = R"(
body{font-family:system-ui,sans-serif;margin:24px;color:#222;background:#fafafa}
h1{font-size:1.6em}h2{margin-top:1.6em;border-bottom:1px solid #ccc}
table{border-collapse:collapse;margin:8px 0;background:#fff}
td,th{border:1px solid #ddd;padding:4px 8px;vertical-align:top}th{background:#eee}
td.n{text-align:right;font-variant-numeric:tabular-nums}
code{font-size:.8em;word-break:break-all}
.chart{background:#fff;border:1px solid #ddd;max-width:100%;height:auto}
.plot{fill:none;stroke:#999}.grid{stroke:#e4e4e4}.tick{font-size:11px;fill:#555;text-anchor:middle}
.axis{font-size:12px;fill:#333;text-anchor:middle}
.series{fill:none;stroke-width:2}.band{opacity:.15}.bound{stroke:#d62728;stroke-dasharray:6 4}
.legend span{margin-right:14px;white-space:nowrap}
.legend i,.swatch{display:inline-block;width:12px;height:12px;margin-right:4px;vertical-align:-1px}
.failed{color:#b00}.faulted{color:#b00;font-weight:bold}.sandbox-lacking{color:#a60}.verdict{font-size:1.2em;font-weight:bold}
)";

// Marks the page once the browser has laid the charts out, so that anyone
// can see at a glance (and a check can read) that they were drawn.
constexpr const char *kRenderCheck = R"(
window.addEventListener('load', function () {
  var drawn = 0;
  document.querySelectorAll('svg.chart').forEach(function (chart) {
    var box = chart.getBBox();
    if (box.width > 0 && box.height > 0 && chart.querySelector('polyline')) { drawn++; }
  });
  document.body.setAttribute('data-charts-drawn', String(drawn));
});
)";

} // namespace

// Sections that need colonies are left out when the summary has none; each A/B test's position k
// gives its chart a distinct id, llr0, llr1 and so on.
std::string HtmlReport(const ReportContent &content) {
    const TournamentSummary &summary = content.summary;
    std::string html = "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>" +
                       Escape(content.title) + "</title><style>" + kStyle +
                       "</style></head><body><h1>" + Escape(content.title) + "</h1>";
    html += "<p>" + std::to_string(summary.finished) + " matches finished, " +
            std::to_string(summary.failed) + " failed.</p>";
    // The sandbox paragraph appears only when SandboxLine returns text.
    const std::string sandbox = SandboxLine(TallySandbox(content.matches));
    if (!sandbox.empty()) {
        html += "<p id=\"sandbox\">" + Escape(sandbox) + "</p>";
    }
    if (!summary.colonies.empty()) {
        html += "<h2>Standings</h2><p>Bradley-Terry ratings on the Elo scale (the field's mean "
                "is 0) from every pair of colonies in every finished match.</p>" +
                StandingsTable(summary);
        html += "<h2>Population over time</h2><p>Ants and eggs, the mean over the matches "
                "(line) and one standard deviation either side (band).</p>" +
                PopulationChart(summary);
        html += "<h2>Head to head</h2>" + HeadToHeadTable(summary);
    }
    for (size_t k = 0; k < content.abTests.size(); ++k) {
        const AbSection &ab = content.abTests[k];
        const AbEvaluation &evaluation = ab.evaluation;
        html += "<h2>A/B: " + Escape(ab.newLabel) + " against " + Escape(ab.baseLabel) + "</h2>";
        html += "<p class=\"verdict\">" + Escape(VerdictText(evaluation.verdict)) + "</p><pre>" +
                Escape(AbText(evaluation, ab.baseLabel, ab.newLabel)) + "</pre>" +
                LlrChart(evaluation, k);
    }
    html += "<h2>Matches</h2>" + MatchTable(content);
    // The script runs on load and sets data-charts-drawn on the body.
    return html + "<script>" + kRenderCheck + "</script></body></html>\n";
}

} // namespace formicor::tournament
