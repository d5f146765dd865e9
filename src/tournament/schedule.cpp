#include "schedule.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <utility>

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

// The prime p and power k with p^k == n, if n is a prime power.
std::optional<std::pair<int, int>> PrimePower(int n) {
    for (int p = 2; p <= n; ++p) {
        if (n % p != 0) {
            continue;
        }
        int k = 0;
        int rest = n;
        while (rest % p == 0) {
            rest /= p;
            ++k;
        }
        return rest == 1 ? std::optional(std::make_pair(p, k)) : std::nullopt;
    }
    return std::nullopt;
}

// The field with p^k elements (at most 12 here), each written as the number
// whose base-p digits are its polynomial's coefficients, reduced by the first
// monic irreducible polynomial of degree k.
class FiniteField {
  public:
    FiniteField(int p, int k) : p_(p), k_(k) {
        for (int candidate = 0;; ++candidate) {
            modulus_ = Digits(candidate + Power(k));
            if (Irreducible()) {
                break;
            }
        }
    }

    int Add(int a, int b) const {
        std::vector<int> x = Digits(a);
        const std::vector<int> y = Digits(b);
        x.resize(std::max(x.size(), y.size()));
        for (size_t i = 0; i < y.size(); ++i) {
            x[i] = (x[i] + y[i]) % p_;
        }
        return Number(x);
    }

    int Multiply(int a, int b) const { return Number(Reduce(Product(Digits(a), Digits(b)))); }

  private:
    int Power(int e) const {
        int value = 1;
        for (int i = 0; i < e; ++i) {
            value *= p_;
        }
        return value;
    }
    std::vector<int> Digits(int value) const {
        std::vector<int> digits;
        for (; value > 0; value /= p_) {
            digits.push_back(value % p_);
        }
        return digits;
    }
    int Number(const std::vector<int> &digits) const {
        int value = 0;
        for (size_t i = digits.size(); i-- > 0;) {
            value = value * p_ + digits[i];
        }
        return value;
    }
    std::vector<int> Product(const std::vector<int> &x, const std::vector<int> &y) const {
        std::vector<int> product(x.size() + y.size(), 0);
        for (size_t i = 0; i < x.size(); ++i) {
            for (size_t j = 0; j < y.size(); ++j) {
                product[i + j] = (product[i + j] + x[i] * y[j]) % p_;
            }
        }
        return product;
    }
    // The remainder by the modulus, which is monic.
    std::vector<int> Reduce(std::vector<int> x) const {
        for (size_t top = x.size(); top-- > static_cast<size_t>(k_);) {
            const int factor = x[top];
            for (int i = 0; i <= k_; ++i) {
                const size_t at = top - static_cast<size_t>(k_) + static_cast<size_t>(i);
                x[at] = ((x[at] - factor * modulus_[static_cast<size_t>(i)]) % p_ + p_) % p_;
            }
        }
        x.resize(std::min(x.size(), static_cast<size_t>(k_)));
        return x;
    }
    // Of degree 1 to 3 (fields of at most 12 elements), a polynomial is
    // irreducible exactly when it has no root.
    bool Irreducible() const {
        for (int x = 0; k_ > 1 && x < p_; ++x) {
            int value = 0;
            for (size_t i = modulus_.size(); i-- > 0;) {
                value = (value * x + modulus_[i]) % p_;
            }
            if (value == 0) {
                return false;
            }
        }
        return true;
    }

    int p_;
    int k_;
    std::vector<int> modulus_;
};

// One group of n colonies over a block of n(n-1) seeds: the line-up of index
// t is slot s -> colony u*s + v in the field of n elements (u = 1 + t / n
// nonzero, v = t % n). For colonies a != b and slots i != j exactly one (u,
// v) puts a in i and b in j, so every ordered pair meets in every ordered
// pair of slots once per block; the first n seeds (u = 1) give each colony
// each slot once, as any n consecutive ones with the same u do.
std::vector<int> FieldLineup(const FiniteField &field, int n, size_t index) {
    const int u =
        1 + static_cast<int>((index / static_cast<size_t>(n)) % static_cast<size_t>(n - 1));
    const int v = static_cast<int>(index % static_cast<size_t>(n));
    std::vector<int> lineup(n);
    for (int slot = 0; slot < n; ++slot) {
        lineup[slot] = field.Add(field.Multiply(u, slot), v);
    }
    return lineup;
}

} // namespace

int SlotBlock(int colonies, int groupSize) {
    return colonies <= groupSize && PrimePower(colonies) ? colonies * (colonies - 1) : colonies;
}

std::string SlotBalanceWarning(int colonies, size_t seeds, int groupSize) {
    const int block = SlotBlock(colonies, groupSize);
    std::string warning;
    if (colonies <= groupSize && !PrimePower(colonies)) {
        warning = "with " + std::to_string(colonies) +
                  " colonies (not a prime power) the slot order only rotates: every colony holds "
                  "every slot equally often, but not every pair of colonies meets in every pair "
                  "of slots";
    }
    if (seeds % static_cast<size_t>(block) != 0) {
        warning += std::string(warning.empty() ? "" : "; ") + std::to_string(seeds) +
                   " seeds are not a multiple of the balanced block of " + std::to_string(block) +
                   " seeds: the slots are not balanced";
    }
    return warning;
}

std::vector<uint64_t> SeedRange(int count) {
    std::vector<uint64_t> seeds(std::max(0, count));
    std::iota(seeds.begin(), seeds.end(), uint64_t{1});
    return seeds;
}

std::vector<MatchSpec> TournamentSchedule(int colonies, const std::vector<uint64_t> &seeds,
                                          int groupSize) {
    const int groups = (colonies + groupSize - 1) / groupSize;
    std::vector<MatchSpec> matches;
    if (const auto power = PrimePower(colonies); groups == 1 && power) {
        const FiniteField field(power->first, power->second);
        for (size_t index = 0; index < seeds.size(); ++index) {
            matches.push_back({seeds[index], FieldLineup(field, colonies, index)});
        }
        return matches;
    }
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
