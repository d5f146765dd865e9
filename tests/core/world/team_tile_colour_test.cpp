// The colours in which ants and eggs show their team.
#include "core/world/arena.h"
#include "core/world/color.h"
#include "core/world/egg.h"
#include "core/world/random_source.h"
#include "core/world/teams.h"

#include <gtest/gtest.h>

namespace formicor::test {
namespace {

constexpr TCell kCell{3, 4};

TEST(TeamColour, EveryTeamShowsItsOwnColourAtFullIntensity) {
    constexpr TColor expected[] = {
        PackColor(255, 0, 0),     PackColor(0, 0, 255),     PackColor(255, 255, 0),
        PackColor(255, 0, 255),   PackColor(0, 255, 255),   PackColor(255, 255, 255),
        PackColor(255, 128, 0),   PackColor(255, 0, 128),   PackColor(192, 128, 64),
        PackColor(128, 128, 255), PackColor(255, 128, 128),
    };
    Arena arena(1);
    static_assert(std::size(expected) == kTeamCount - 1);
    for (TeamId team = 0; team < kTeamCount - 1; ++team) {
        TAnt ant(arena, 100, team);
        EXPECT_EQ(ant.GetColor(), expected[team]) << "team " << int{team};
    }
}

// Drawing never moves the contest's sequence: the random colour comes from
// the arena's colour source.
TEST(TeamColour, LastTeamDrawsARandomColourFromTheColourSourceOnly) {
    Arena arena(5);
    TAnt ant(arena, 100, kTeamCount - 1);
    TEgg egg(arena, 100, kTeamCount - 1, kCell);
    egg.Value = 6;
    const uint64_t contest = arena.Rng.State();
    for (int call = 0; call < 3; ++call) {
        RandomSource twin = arena.ColorRng;
        EXPECT_EQ(ant.GetColor(), ScaleColor(0, 0, 0, 255, twin)) << "call " << call;
        EXPECT_EQ(egg.GetColor(), ScaleColor(0, 0, 0, 127, twin)) << "call " << call;
        EXPECT_EQ(arena.ColorRng.Next(), twin.Next()) << "call " << call;
    }
    EXPECT_EQ(arena.Rng.State(), contest);
}

// An egg fades in as it ripens: intensity 255 - round(Value x 255 / 12),
// halves going to the even neighbour (Values 2 and 10 round down, 6 up).
TEST(EggColour, RipenessRoundsHalvesToEven) {
    const struct {
        int32_t Value;
        int32_t Intensity;
    } cases[] = {{12, 0}, {10, 43}, {6, 127}, {3, 191}, {2, 213}, {1, 234}};
    Arena arena(1);
    for (const auto &c : cases) {
        TEgg egg(arena, 100, 0, kCell);
        egg.Value = c.Value;
        EXPECT_EQ(egg.GetColor(), PackColor(c.Intensity, 0, 0)) << "Value " << c.Value;
    }
}

} // namespace
} // namespace formicor::test
