#include "match_score.h"

#include <tuple>

namespace formicor::tournament {

namespace {

// Larger is better. A disqualified colony comes after every other one, a
// later disqualification before an earlier; then life, count and energy.
auto Merit(const SlotResult &slot) {
    const bool kept = slot.disqualifiedAt == 0;
    const bool alive = slot.extinctAt == 0 && slot.count > 0;
    return std::make_tuple(kept, kept ? 0 : slot.disqualifiedAt, alive, alive ? 0 : slot.extinctAt,
                           alive ? slot.count : 0, alive ? slot.energy : 0);
}

} // namespace

std::vector<int> Places(const std::vector<SlotResult> &slots) {
    std::vector<int> places(slots.size(), 1);
    for (size_t i = 0; i < slots.size(); ++i) {
        for (size_t j = 0; j < slots.size(); ++j) {
            if (Merit(slots[j]) > Merit(slots[i])) {
                ++places[i];
            }
        }
    }
    return places;
}

double PairScore(int placeA, int placeB) {
    return placeA < placeB ? 1.0 : placeA == placeB ? 0.5 : 0.0;
}

} // namespace formicor::tournament
