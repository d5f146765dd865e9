#include "schedule.h"

#include <algorithm>
#include <numeric>

namespace formicor::tournament {

namespace {

// SplitMix64: a fixed, portable sequence, so a schedule is the same on every
// machine.
uint64_t SplitMix(uint64_t &state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::vector<int> ShuffledOrder(int n, uint64_t block) {
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    uint64_t state = block;
    for (int i = n - 1; i > 0; --i) {
        std::swap(order[i], order[SplitMix(state) % static_cast<uint64_t>(i + 1)]);
    }
    return order;
}

} // namespace

std::vector<uint64_t> SeedRange(int count) {
    std::vector<uint64_t> seeds(std::max(0, count));
    std::iota(seeds.begin(), seeds.end(), uint64_t{1});
    return seeds;
}

std::vector<MatchSpec> TournamentSchedule(int colonies, const std::vector<uint64_t> &seeds,
                                          int groupSize) {
    const int groups = (colonies + groupSize - 1) / groupSize;
    std::vector<MatchSpec> matches;
    for (size_t index = 0; index < seeds.size(); ++index) {
        const int rotation = static_cast<int>(index % colonies);
        std::vector<int> base(colonies);
        std::iota(base.begin(), base.end(), 0);
        if (groups > 1) {
            base = ShuffledOrder(colonies, index / colonies);
        }
        std::vector<int> order(colonies);
        for (int k = 0; k < colonies; ++k) {
            order[k] = base[(k + rotation) % colonies];
        }
        int start = 0;
        for (int g = 0; g < groups; ++g) {
            const int size = colonies / groups + (g < colonies % groups ? 1 : 0);
            matches.push_back({seeds[index], std::vector<int>(order.begin() + start,
                                                              order.begin() + start + size)});
            start += size;
        }
    }
    return matches;
}

std::vector<MatchSpec> HeadToHeadSchedule(const std::vector<uint64_t> &seeds) {
    std::vector<MatchSpec> matches;
    for (const uint64_t seed : seeds) {
        matches.push_back({seed, {0, 1}});
        matches.push_back({seed, {1, 0}});
    }
    return matches;
}

std::vector<MatchSpec> FieldSchedule(int opponents, const std::vector<uint64_t> &seeds) {
    const int size = opponents + 1;
    std::vector<MatchSpec> matches;
    for (size_t index = 0; index < seeds.size(); ++index) {
        for (const int tested : {0, 1}) {
            std::vector<int> lineup(size);
            for (int k = 0; k < size; ++k) {
                const int member = (k + static_cast<int>(index % size)) % size;
                lineup[k] = member == 0 ? tested : member + 1;
            }
            matches.push_back({seeds[index], lineup});
        }
    }
    return matches;
}

} // namespace formicor::tournament
