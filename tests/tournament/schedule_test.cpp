/*
 * Checks the match schedules the tournament library builds: TournamentSchedule over a range of
 * seeds, either as one lineup for a few colonies or split into groups for many, plus
 * HeadToHeadSchedule and FieldSchedule. Each test takes the returned MatchSpec list and reads the
 * lineup (a colony number per slot) and the seed of every entry. It then counts how often colonies
 * hold slots or meet each other. SlotBlock and SlotBalanceWarning are checked alongside: the
 * number of seeds after which a schedule is balanced, and whether a seed count falls short of
 * that.
 */
#include "tournament/schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace formicor::test {

namespace {

using namespace tournament;

// slotCounts[colony][slot]: how often the colony held the slot.
std::map<int, std::map<int, int>> SlotCounts(const std::vector<MatchSpec> &matches) {
    // Keyed by colony, then by slot: a lineup {2, 0, 1} adds one to [2][0], [0][1] and [1][2].
    // Colonies that never play get no entry at all.
    std::map<int, std::map<int, int>> counts;
    for (const MatchSpec &match : matches) {
        for (size_t slot = 0; slot < match.lineup.size(); ++slot) {
            ++counts[match.lineup[slot]][static_cast<int>(slot)];
        }
    }
    return counts;
}

// Over two balanced blocks every ordered pair of colonies meets in every
// ordered pair of slots exactly twice, wherever the field design applies.
TEST(ScheduleTest, EveryPairOfColoniesMeetsInEveryPairOfSlotsEquallyOften) {
    // Every n listed is a prime power (2, 3, 2², 5, 7, 2³, 3², 11), and for each of them SlotBlock
    // is n (n − 1) seeds.
    for (const int n : {2, 3, 4, 5, 7, 8, 9, 11}) {
        const int block = SlotBlock(n, 12);
        ASSERT_EQ(block, n * (n - 1));
        // Two blocks of seeds, so each meeting below must come out exactly twice.
        const auto matches = TournamentSchedule(n, SeedRange(2 * block), 12);
        ASSERT_EQ(matches.size(), static_cast<size_t>(2 * block));
        // Keyed by (colony in slot i, colony in slot j, i, j) with i ≠ j, so each match adds n (n
        // − 1) meetings.
        std::map<std::tuple<int, int, int, int>, int> meetings;
        for (const MatchSpec &match : matches) {
            // A lineup that repeated a colony would skew the counts, so every lineup must hold n
            // different colonies.
            ASSERT_EQ(std::set<int>(match.lineup.begin(), match.lineup.end()).size(),
                      static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < n; ++j) {
                    if (i != j) {
                        ++meetings[{match.lineup[i], match.lineup[j], i, j}];
                    }
                }
            }
        }
        // Every combination must occur: n (n − 1) ordered colony pairs times n (n − 1) ordered
        // slot pairs. For n = 3 that is 36 keys, and 12 matches of 6 meetings each give 72, so all
        // 36 at count 2 leaves nothing over.
        ASSERT_EQ(meetings.size(), static_cast<size_t>(n * (n - 1) * n * (n - 1))) << n;
        for (const auto &[meeting, count] : meetings) {
            EXPECT_EQ(count, 2) << n << " colonies";
        }
        // A whole number of blocks draws no warning, while one seed more than two blocks does.
        EXPECT_EQ(SlotBalanceWarning(n, 2 * block, 12), "");
        EXPECT_NE(SlotBalanceWarning(n, 2 * block + 1, 12), "");
    }
    // No such design exists for 6, 10 or 12: the order rotates, with a warning.
    EXPECT_EQ(SlotBlock(6, 12), 6);
    // The block falls back to n seeds, one turn of the rotation, and the warning gives the reason.
    EXPECT_NE(SlotBalanceWarning(6, 12, 12).find("not a prime power"), std::string::npos);
}

TEST(ScheduleTest, EveryColonyHoldsEverySlotEquallyOften) {
    for (const int colonies : {2, 3, 4, 12}) {
        // Two seeds per colony. Each colony's slot map must then list every slot, each held
        // exactly twice.
        const auto matches = TournamentSchedule(colonies, SeedRange(2 * colonies), 12);
        ASSERT_EQ(matches.size(), static_cast<size_t>(2 * colonies));
        for (const auto &[colony, slots] : SlotCounts(matches)) {
            ASSERT_EQ(slots.size(), static_cast<size_t>(colonies)) << colonies;
            for (const auto &[slot, count] : slots) {
                EXPECT_EQ(count, 2)
                    << colonies << " colonies, colony " << colony << " slot " << slot;
            }
        }
        // SeedRange runs from 1 here: the first match has seed 1 and the last has seed 2 ×
        // colonies.
        EXPECT_EQ(matches[0].seed, 1u);
        EXPECT_EQ(matches.back().seed, static_cast<uint64_t>(2 * colonies));
    }
}

TEST(ScheduleTest, ManyColoniesPlayInBalancedGroups) {
    struct Case {
        int colonies;
        int groupSize;
        std::vector<size_t> sizes;
    };
    // sizes lists the groups played per seed. 13 colonies with at most 12 per group split 7 + 6,
    // 25 split 9 + 8 + 8, and 8 with at most 3 split 3 + 3 + 2, so sizes differ by at most one.
    for (const Case &c : {Case{13, 12, {7, 6}}, Case{25, 12, {9, 8, 8}}, Case{8, 3, {3, 3, 2}}}) {
        const auto seeds = SeedRange(2 * c.colonies);
        const auto matches = TournamentSchedule(c.colonies, seeds, c.groupSize);
        // Matches come seed by seed, with each seed's groups in the order of sizes. The index seed
        // × groups + g below relies on that order.
        ASSERT_EQ(matches.size(), seeds.size() * c.sizes.size());
        std::set<std::vector<int>> distinctGroups;
        for (size_t seed = 0; seed < seeds.size(); ++seed) {
            std::vector<int> everyone;
            for (size_t g = 0; g < c.sizes.size(); ++g) {
                const MatchSpec &match = matches[seed * c.sizes.size() + g];
                EXPECT_EQ(match.lineup.size(), c.sizes[g]);
                EXPECT_EQ(match.seed, seeds[seed]);
                everyone.insert(everyone.end(), match.lineup.begin(), match.lineup.end());
                std::vector<int> members = match.lineup;
                std::sort(members.begin(), members.end());
                distinctGroups.insert(members);
            }
            std::sort(everyone.begin(), everyone.end());
            // The group sizes add up to the colony count, so a sorted union equal to 0 … colonies
            // − 1 means each colony plays exactly once per seed.
            for (int k = 0; k < c.colonies; ++k) {
                ASSERT_EQ(everyone[k], k) << "every colony plays once per seed";
            }
        }
        // Slot k is held once per group that has it, per block of seeds.
        for (const auto &[colony, slots] : SlotCounts(matches)) {
            for (const auto &[slot, count] : slots) {
                // For 13 colonies, slots 0 to 5 exist in both groups and must be held 2 × 2 = 4
                // times over the 26 seeds. Slot 6 exists only in the group of 7 and is held twice.
                const auto groupsWithSlot =
                    std::count_if(c.sizes.begin(), c.sizes.end(), [slot = slot](size_t size) {
                        return static_cast<int>(size) > slot;
                    });
                EXPECT_EQ(count, 2 * groupsWithSlot) << colony << " " << slot;
            }
        }
        // Memberships are stored sorted. If the same groups came back for every seed, there would
        // be exactly as many distinct sets as groups.
        EXPECT_GT(distinctGroups.size(), c.sizes.size()) << "opponents change between blocks";
    }
}

TEST(ScheduleTest, HeadToHeadPlaysEachSeedWithTheSlotsSwapped) {
    // Seeds are used as given, each twice in a row: colony 0 first, then colony 1 first.
    const auto matches = HeadToHeadSchedule({5, 9});
    ASSERT_EQ(matches.size(), 4u);
    const std::vector<std::pair<uint64_t, std::vector<int>>> expected = {
        {5, {0, 1}}, {5, {1, 0}}, {9, {0, 1}}, {9, {1, 0}}};
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(matches[k].seed, expected[k].first);
        EXPECT_EQ(matches[k].lineup, expected[k].second);
    }
}

TEST(ScheduleTest, InAFieldBaseAndNewShareSlotAndOpponents) {
    // Lineups have three slots. For each seed there is one match with colony 0 and one with colony
    // 1 in the same place, and the other slots hold colonies numbered 2 and up.
    const auto matches = FieldSchedule(2, SeedRange(3));
    ASSERT_EQ(matches.size(), 6u);
    std::set<int> testedSlots;
    for (size_t seed = 0; seed < 3; ++seed) {
        const MatchSpec &withBase = matches[2 * seed];
        const MatchSpec &withNew = matches[2 * seed + 1];
        EXPECT_EQ(withBase.seed, withNew.seed);
        ASSERT_EQ(withBase.lineup.size(), 3u);
        for (size_t slot = 0; slot < 3; ++slot) {
            // Colony 1 must take colony 0's exact slot, and every other slot keeps the same
            // opponent. The two matches thus differ only in the colony being compared.
            if (withBase.lineup[slot] == 0) {
                EXPECT_EQ(withNew.lineup[slot], 1);
                testedSlots.insert(static_cast<int>(slot));
            } else {
                EXPECT_EQ(withNew.lineup[slot], withBase.lineup[slot]);
                EXPECT_GE(withBase.lineup[slot], 2);
            }
        }
    }
    // Over three seeds the compared colony moves through all three places.
    EXPECT_EQ(testedSlots, (std::set<int>{0, 1, 2}));
}

} // namespace

} // namespace formicor::test
