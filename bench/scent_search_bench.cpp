/*
 * Compares NearestScent with a scan of every cell for the distance from a fixed centre to the
 * nearest scented cell. The fields have 0, 1, 20 and 1000 scents, and both benchmarks get the same
 * field for each count.
 */
#include "core/world/arena.h"
#include "core/world/scent_search.h"

#include <benchmark/benchmark.h>

#include <array>

// NearestScent against measuring every cell of the field, on fields with no
// scent, one scent at the far corner, and scattered scents.
namespace formicor::bench {

namespace {

constexpr TCell kCentre{10, 20};
using ScentField = std::array<uint8_t, kCellCount>;

ScentField FieldWith(int scents) {
    ScentField field;
    field.fill(kNoScent);
    // The single scent sits 32 cells along each axis from the centre: (10,20) gives (42,52),
    // wrapped onto the field.
    if (scents == 1) {
        field[CellIndex(WrapCoord(kCentre.X + 32), WrapCoord(kCentre.Y + 32))] = 'A';
        return field;
    }
    // Seed 5 makes both benchmarks build identical fields; repeated cells can leave fewer than
    // scents cells scented.
    RandomSource random(5);
    for (int i = 0; i < scents; ++i) {
        field[random.Random(kCellCount)] = static_cast<uint8_t>('A' + random.Random(26));
    }
    return field;
}

int32_t MeasureEveryCell(const ScentField &field, const TCell &centre) {
    // -1 is the result when no cell is scented, as on the empty field; the first scented cell
    // replaces it whatever its distance.
    int32_t nearest = -1;
    for (int32_t x = 0; x < kFieldSize; ++x) {
        for (int32_t y = 0; y < kFieldSize; ++y) {
            // Only values above kNoScent count as scent, so the filled background is skipped.
            if (field[CellIndex(x, y)] > kNoScent) {
                const int32_t distance = CellDistance(TCell{x, y}, centre);
                nearest = (nearest < 0 || distance < nearest) ? distance : nearest;
            }
        }
    }
    return nearest;
}

void BM_NearestScent(benchmark::State &state) {
    const ScentField field = FieldWith(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(NearestScent(field, kCentre));
    }
}

void BM_ScentScanEveryCell(benchmark::State &state) {
    const ScentField field = FieldWith(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(MeasureEveryCell(field, kCentre));
    }
}

BENCHMARK(BM_NearestScent)->Arg(0)->Arg(1)->Arg(20)->Arg(1000);
BENCHMARK(BM_ScentScanEveryCell)->Arg(0)->Arg(1)->Arg(20)->Arg(1000);

} // namespace

} // namespace formicor::bench
