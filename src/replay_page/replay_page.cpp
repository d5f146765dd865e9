/*
 * Builds one HTML page for a recorded contest that works as a single file. ReplayPageHtml encodes
 * the frames with EncodePageFrames, gzips them and writes them as base64 text into a script
 * element. ContestJson adds a JSON block with the seed, the frame range, the shown colonies, the
 * colors, the glyph bitmaps, the fight and extinction marks and the constants the page's script
 * needs. The controls and the scoreboard are static HTML whose empty cells the inline script fills
 * in. All user text goes through HtmlText or JsonString, and each of them first passes it through
 * DisplayText.
 */
#include "replay_page.h"

#include "base64_text.h"
#include "core/host/display_text.h"
#include "core/world/arena.h"
#include "core/world/egg.h"
#include "core/world/ground_tile.h"
#include "core/world/teams.h"
#include "gzip_bytes.h"
#include "page_assets.h"
#include "page_frames.h"
#include "replay/replay_markers.h"
#include "replay/whole_file.h"
#include "view/glyph_font.h"

#include <cstdio>

namespace formicor::page {

namespace {

// The frames' speeds the page offers, as the viewer's: milliseconds a frame,
// 0 for as fast as the page draws.
constexpr struct {
    const char *caption;
    int periodMs;
} kSpeeds[] = {{"1x", 100}, {"2x", 50}, {"5x", 20}, {"10x", 10}, {"Max", 0}};
// The zoom slider runs from 1 to this value and starts at 1.
constexpr int kLargestZoom = 8;

// Text for HTML, quotes included.
std::string HtmlText(const std::string &text) {
    // Single quotes are copied unchanged, so the result belongs in element text or in
    // double-quoted attributes, which is how the callers here use it.
    std::string out;
    for (const char c : DisplayText(text)) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A JSON string that may stand inside a script element: '<' is escaped, so
// that no "</script>" can end it.
std::string JsonString(const std::string &text) {
    std::string out = "\"";
    for (const char c : DisplayText(text)) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || c == '<') {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

template <typename Items, typename Write> std::string JsonList(const Items &items, Write write) {
    // Separates the items with commas. A comma goes in only once something follows the opening
    // bracket (out.size() > 1), and no items gives "[]".
    std::string out = "[";
    for (const auto &item : items) {
        out += (out.size() > 1 ? "," : "") + write(item);
    }
    return out + "]";
}

std::string ColorJson(const TeamColor &color) {
    return "[" + std::to_string(color.Red) + "," + std::to_string(color.Green) + "," +
           std::to_string(color.Blue) + "]";
}

// Each glyph as eight rows, a row's leftmost pixel its top bit.
std::string GlyphsJson() {
    return JsonList(GlyphFont, [](const auto &pixels) {
        std::string rows = "[";
        for (int row = 0; row < kGlyphSize; ++row) {
            int bits = 0;
            for (int column = 0; column < kGlyphSize; ++column) {
                // A pixel counts as ink when its 0x20 bit is clear. Column 0 sets 0x80 and column
                // 7 sets 0x01, so ink at columns 0 and 2 gives a row value of 160.
                const bool ink =
                    (pixels[static_cast<size_t>(row * kGlyphSize + column)] & 0x20) == 0;
                bits |= ink ? 0x80 >> column : 0;
            }
            rows += (row > 0 ? "," : "") + std::to_string(bits);
        }
        return rows + "]";
    });
}

// Lists the loaded slots in team order. page_frames.h gives the frames' colony order the same way,
// so this order has to stay in step with it.
std::vector<TeamId> ShownTeams(const replay::ReplayHeader &header) {
    std::vector<TeamId> teams;
    for (TeamId team = 0; team < kTeamCount; ++team) {
        if (header.Slots[team].Loaded) {
            teams.push_back(team);
        }
    }
    return teams;
}

std::string ContestJson(const replay::ReplayReader &reader) {
    const replay::ReplayHeader &header = reader.Header();
    const replay::ReplayOverview overview = replay::Survey(reader);
    std::vector<std::string> extinctions;
    // Pairs the i-th entries of Extinctions and ExtinctTeams. ExtinctTeams is read at every index
    // of Extinctions, so it must be at least as long.
    for (size_t i = 0; i < overview.Extinctions.size(); ++i) {
        extinctions.push_back("[" + std::to_string(overview.Extinctions[i]) + "," +
                              std::to_string(overview.ExtinctTeams[i]) + "]");
    }
    // The seed is written in quotes as a JSON string, while the first and last frame numbers are
    // bare JSON numbers.
    return "{\"seed\":\"" + std::to_string(header.Seed) +
           "\",\"first\":" + std::to_string(reader.FirstFrame()) +
           ",\"last\":" + std::to_string(reader.LastFrame()) + ",\"colonies\":" +
           JsonList(ShownTeams(header),
                    [&](TeamId team) {
                        return "{\"team\":" + std::to_string(team) +
                               ",\"name\":" + JsonString(header.Slots[team].Name) + "}";
                    }) +
           ",\"teamColors\":" + JsonList(TeamColors, ColorJson) + ",\"glyphs\":" + GlyphsJson() +
           ",\"fights\":" +
           JsonList(overview.Fights, [](int32_t frame) { return std::to_string(frame); }) +
           ",\"extinctions\":" + JsonList(extinctions, [](const std::string &s) { return s; }) +
           ",\"noScent\":" + std::to_string(kNoScent) +
           ",\"maxGround\":" + std::to_string(kMaxGroundAmount) +
           // An egg is drawn after its first step, with 12..1 steps to go.
           ",\"eggCountdown\":" + std::to_string(kEggCountdown - 1) + "}";
}

std::string Swatch(TeamId team) {
    const TeamColor &color = TeamColors[team];
    // A color whose packed value is 0 gets the "random" class and no inline rgb background.
    if (color.Packed() == 0) {
        return "<span class=\"swatch random\"></span>";
    }
    return "<span class=\"swatch\" style=\"background:rgb(" + std::to_string(color.Red) + "," +
           std::to_string(color.Green) + "," + std::to_string(color.Blue) + ")\"></span>";
}

std::string Scoreboard(const replay::ReplayHeader &header) {
    std::string html =
        "<table id=\"scoreboard\"><thead><tr><th class=\"name\">Colony</th><th>Ants and "
        "eggs</th><th>Energy</th><th>Born</th><th>Eggs lost</th><th>Starved</th><th>Killed</"
        "th><th>Fights won</th><th>Fights lost</th></tr></thead><tbody>";
    // Writes one row per shown colony, tagged with its team number. The eight data-field cells are
    // left empty for the script to fill, in the same order as the eight headed columns after
    // Colony.
    for (const TeamId team : ShownTeams(header)) {
        html += "<tr data-team=\"" + std::to_string(team) + "\"><td class=\"name\">" +
                Swatch(team) + HtmlText(header.Slots[team].Name) + "</td>";
        for (const char *field : {"count", "energy", "born", "eggs_lost", "starved", "killed",
                                  "fights_won", "fights_lost"}) {
            html += std::string("<td data-field=\"") + field + "\"></td>";
        }
        html += "</tr>";
    }
    return html + "</tbody></table>";
}

std::string Controls() {
    std::string speeds;
    for (const auto &speed : kSpeeds) {
        // Each option's value is its period in milliseconds, so "Max" carries 0.
        speeds += "<option value=\"" + std::to_string(speed.periodMs) + "\">" + speed.caption +
                  "</option>";
    }
    return "<div id=\"controls\"><button id=\"play\" title=\"Space\">Play</button>"
           "<button id=\"back\" title=\"Left arrow\">&#9664;</button>"
           "<button id=\"forward\" title=\"Right arrow\">&#9654;</button>"
           "<label>Speed <select id=\"speed\">" +
           speeds +
           "</select></label><label>Zoom <input id=\"zoom\" type=\"range\" min=\"1\" max=\"" +
           std::to_string(kLargestZoom) +
           "\" value=\"1\"></label><span id=\"frame-shown\"></span><span id=\"food\"></span></div>";
}

} // namespace

std::string ReplayPageHtml(replay::ReplayReader &reader) {
    const replay::ReplayHeader &header = reader.Header();
    // Gzip shrinks the frame bytes and Base64 turns them into text. That text can go inside the
    // frames script element and contains no '<'.
    const std::vector<uint8_t> frames = EncodePageFrames(reader);
    // The title holds only numbers besides fixed words, so it goes into the HTML without escaping.
    const std::string title = "Formicor contest, seed " + std::to_string(header.Seed) +
                              ", frames " + std::to_string(reader.FirstFrame()) + " to " +
                              std::to_string(reader.LastFrame());
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" + title +
           "</title><style>" + std::string(kPageStyle) +
           "</style></head><body><header><h1>Formicor</h1><span>" + title +
           "</span></header><main><section id=\"stage\"><canvas id=\"field\" width=\"512\" "
           "height=\"512\"></canvas>" +
           Controls() +
           "<input id=\"timeline\" type=\"range\" value=\"0\"><canvas id=\"marks\" width=\"512\" "
           "height=\"14\"></canvas><div id=\"followed\"></div><p class=\"hint\">Space plays and "
           "pauses, the arrows step, N and P go to the next and previous mark, the wheel or + "
           "and - zoom, a drag moves the field, a click on an ant follows it and a click on a "
           "colony's row highlights it.</p></section><section id=\"board\">" +
           Scoreboard(header) +
           "</section></main><div id=\"failure\" hidden></div>"
           "<script type=\"application/json\" id=\"contest\">" +
           ContestJson(reader) + "</script><script type=\"text/plain\" id=\"frames\">" +
           Base64(Gzip(frames)) + "</script><script>" + std::string(kPageScript) +
           "</script></body></html>\n";
}

void WriteReplayPage(replay::ReplayReader &reader, const std::filesystem::path &path) {
    // The whole page is built in memory before WriteWholeFile is called, so a throw while the page
    // is being built leaves the path untouched.
    WriteWholeFile(path, ReplayPageHtml(reader));
}

} // namespace formicor::page
