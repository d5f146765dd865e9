/*
 * Builds the colony panel's text lines in team order, four lines per shown team. The two-argument
 * form marks the loaded colonies as shown and hands on to the three-argument form.
 */
#include "colony_panel_text.h"

#include "core/host/display_text.h"
#include "core/world/arena.h"
#include "core/world/text_format.h"

namespace formicor {

namespace {

// EnergySum / Count truncated toward zero; 0 for a colony with no ant and no
// egg. Computed in 64 bits so that no pair of values is undefined.
int32_t AverageEnergy(const ColonyTotal &total) {
    if (total.Count == 0) {
        return 0;
    }
    // Division truncates toward zero, so for example an EnergySum of -7 over a Count of 2 gives
    // -3.
    return static_cast<int32_t>(static_cast<int64_t>(total.EnergySum) / total.Count);
}

void AddColonyLines(const Arena &arena, TeamId team, const ColonyTotal &total, TextLines &lines) {
    // Only the name line carries a colour; the other three have none.
    lines.push_back({DisplayText(arena.TeamName(team)), TeamColors[team].Packed()});
    lines.push_back({FormatText("  At: %d", {total.Count}), std::nullopt});
    lines.push_back(
        {FormatText("  Et: %d; Ea: %d", {total.EnergySum, AverageEnergy(total)}), std::nullopt});
    lines.push_back({"", std::nullopt});
}

} // namespace

TextLines BuildColonyPanelText(const Arena &arena, const TColonyTotals &totals) {
    std::array<bool, kTeamCount> loaded{};
    for (int team = 0; team < kTeamCount; ++team) {
        loaded[team] = arena.Colonies()[team].IsLoaded();
    }
    return BuildColonyPanelText(arena, totals, loaded);
}

TextLines BuildColonyPanelText(const Arena &arena, const TColonyTotals &totals,
                               const std::array<bool, kTeamCount> &shown) {
    TextLines lines;
    for (TeamId team = 0; team < kTeamCount; ++team) {
        if (shown[team]) {
            AddColonyLines(arena, team, totals[team], lines);
        }
    }
    return lines;
}

} // namespace formicor
