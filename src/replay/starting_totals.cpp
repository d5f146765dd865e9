/*
 * Picks a contest's starting colony totals. If any team's recorded Count or EnergySum is nonzero,
 * the recorded totals are used; otherwise totals are counted afresh from the world's ants and
 * eggs.
 */
#include "starting_totals.h"

#include "core/world/wrapping_int.h"

#include <algorithm>

namespace formicor::replay {

TColonyTotals StartingTotals(const FrameInfo &info, const WorldState &world) {
    const bool counted =
        std::any_of(info.Totals.begin(), info.Totals.end(),
                    [](const ColonyTotal &t) { return t.Count != 0 || t.EnergySum != 0; });
    if (counted) {
        return info.Totals;
    }
    TColonyTotals totals{};
    for (const AntState &ant : world.Ants) {
        // Ants and eggs count alike. Each adds 1 to its team's Count and its Energy to that team's
        // EnergySum, both through WrapAdd.
        totals[ant.Team].Count = WrapAdd(totals[ant.Team].Count, 1);
        totals[ant.Team].EnergySum = WrapAdd(totals[ant.Team].EnergySum, ant.Energy);
    }
    for (const EggState &egg : world.Eggs) {
        totals[egg.Team].Count = WrapAdd(totals[egg.Team].Count, 1);
        totals[egg.Team].EnergySum = WrapAdd(totals[egg.Team].EnergySum, egg.Energy);
    }
    return totals;
}

} // namespace formicor::replay
