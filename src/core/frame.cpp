#include "frame.h"

#include "core/host/plugin_fault.h"
#include "core/world/arena.h"
#include "core/world/sense_grid_check.h"
#include "core/world/text_format.h"
#include "core/world/wrapping_int.h"

#include <bit>

namespace formicor {

namespace {

// Frees retired tiles also when a plug-in fault leaves the frame early.
struct RetiredTilesRelease {
    Arena &arena;
    ~RetiredTilesRelease() { arena.FreeRetired(); }
};

void AddToTotal(ColonyTotal &total, int32_t energy) {
    total.Count = WrapAdd(total.Count, 1);
    total.EnergySum = WrapAdd(total.EnergySum, energy);
}

int32_t SampleGround(Arena &arena) {
    int32_t food = 0;
    for (int i = 0; i < kGroundSamples; ++i) {
        const auto x = static_cast<int32_t>(arena.Rng.Random(kFieldSize));
        const auto y = static_cast<int32_t>(arena.Rng.Random(kFieldSize));
        const TCell cell{x, y};
        arena.GroundAt(cell).Step(cell);
        arena.FreeRetired();
        const TCellSense &now = arena.SenseAt(CellIndex(cell));
        if (now.IsFood()) {
            food += now.Amount;
        }
    }
    return food;
}

// Puts the ant's colony out of the contest for the fault inside its call.
void Disqualify(Arena &arena, const TAnt &ant, const PluginFault &fault, FrameReport &report) {
    arena.DisqualifiedAt[ant.Team] = arena.StepCount;
    report.Disqualified.push_back({ant.Team, fault.what()});
    arena.Log.Append(
        FormatText("%s is disqualified for a fault of its plug-in", {arena.TeamName(ant.Team)}));
}

// Steps every ant in grid order, each once. A column's ants are taken as the
// pass reaches it: no ant comes onto a cell ahead of the pass but by its own
// step, so an ant that was not there then has stepped already, and one that
// was may have been killed since.
void StepAnts(Arena &arena, FaultRule rule, FrameReport &report) {
    for (int32_t x = 0; x < kFieldSize; ++x) {
        for (uint64_t column = arena.AntColumn(x); column != 0; column &= column - 1) {
            const auto y = static_cast<int32_t>(std::countr_zero(column));
            TAnt *ant = arena.AntOn(TCell{x, y});
            if (ant == nullptr || ant->LastStep >= arena.StepCount) {
                continue;
            }
            ++report.AntSteps;
            try {
                ant->Step(TCell{x, y});
            } catch (const PluginFault &fault) {
                if (rule != FaultRule::Disqualify) {
                    throw;
                }
                Disqualify(arena, *ant, fault, report);
            }
            ant->LastStep = arena.StepCount;
            if (!ant->Expired) {
                AddToTotal(report.ColonyTotals[ant->Team], ant->Energy);
            }
            arena.FreeRetired();
        }
    }
}

void StepEggs(Arena &arena, TColonyTotals &totals) {
    const int32_t count = arena.EggList.Count();
    for (int32_t i = 0; i < count; ++i) {
        TEgg &egg = arena.EggList[i];
        egg.Step(egg.Position);
    }
    arena.EggList.DeleteExpired();
    for (const auto &egg : arena.EggList) {
        AddToTotal(totals[egg->Team], egg->Energy);
    }
}

} // namespace

FrameReport RunFrame(Arena &arena, FaultRule rule) {
    RetiredTilesRelease release{arena};
    FrameReport report;
    arena.StepCount = WrapAdd(arena.StepCount, 1);
    report.StepCount = arena.StepCount;
    report.Food = SampleGround(arena);
    try {
        StepAnts(arena, rule, report);
        StepEggs(arena, report.ColonyTotals);
    } catch (const PluginFault &fault) {
        report.Fault = fault.what();
    }
#ifndef NDEBUG
    CheckSenseGrid(arena);
#endif
    return report;
}

} // namespace formicor
