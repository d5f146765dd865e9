// MoveForward: walking in, killing fresh ants, waiting behind nest-mates and
// fighting, with the exact log lines; moves across the edges of the field.
#include "core/frame.h"
#include "probe_arena.h"

#include <gtest/gtest.h>

#include <limits>

namespace formicor::test {
namespace {

// The largest energy, used to make aggression times energy overflow in a fight.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// The mover is a C probe of team 0 at (10, 10) facing east; the defender a
// C++ probe of team 1 at (11, 10).
class AntFightTest : public ProbeArena {
  protected:
    // The target cell is one step east of the mover.
    const TCell from{10, 10};
    const TCell target{11, 10};
};

TEST_F(AntFightTest, FightsCompareAggressionTimesEnergy) {
    const struct {
        int32_t MoverAggression, MoverEnergy, DefenderAggression, DefenderEnergy;
        const char *Line;
        bool MoverMoves, MoverDies;
    } cases[] = {
        {1, 900, 2, 400,
         "Ant of C Probe won fight against ant of C++ Probe (900 vs 800) at [11,10]", true, false},
        {2, 300, 3, 200, "No ants won a fight at [11,10] (600(C Probe) vs 600(C++ Probe))", false,
         false},
        {1, 100, 2, 400,
         "Ant of C Probe lost fight against ant of C++ Probe (100 vs 800) at [11,10]", false, true},
        // 2 x INT32_MAX wraps to -2 at 32 bits.
        {2, kMax, 1, 5, "Ant of C Probe lost fight against ant of C++ Probe (-2 vs 5) at [11,10]",
         false, true},
    };
    // Ants and log are cleared for each case, so the log holds only that case's line.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Line);
        arena.RemoveAnts();
        arena.Log.Clear();
        // The last argument is the direction; 1 faces east, toward the target.
        TAnt &mover = PlaceAnt(arena, from, 0, c.MoverEnergy, 1);
        mover.Aggression = c.MoverAggression;
        TAnt &defender = PlaceAnt(arena, target, 1, c.DefenderEnergy);
        defender.Aggression = c.DefenderAggression;

        // The program moves and then records energy, the ant on its own cell and the food there,
        // as results 0 to 3; cases: 900 beats 2 x 400 = 800, 600 ties 600 so neither moves, 100
        // loses to 800.
        Run(mover, {{FORMICOR_SLOT_MOVE_FORWARD},
                    {FORMICOR_SLOT_GET_ENERGY},
                    {FORMICOR_SLOT_ANT_AT, 0, 0},
                    {FORMICOR_SLOT_FOOD_AT, 0, 0}});

        EXPECT_EQ(LogLines(), std::vector<std::string>{c.Line});
        // Fights cost no energy: the mover still has all of it in the call.
        EXPECT_EQ(ResultOf(mover.Memory, 1).First, c.MoverEnergy);
        // A beaten mover's cell is empty at once; its call goes on.
        EXPECT_EQ(ResultOf(mover.Memory, 2).First, c.MoverDies ? -1 : 0);
        // The food reads 100 in every case, whether the mover moved, stayed or lost.
        EXPECT_EQ(ResultOf(mover.Memory, 3).First, 100);
        EXPECT_EQ(mover.Expired, c.MoverDies);
        if (c.MoverMoves) {
            EXPECT_EQ(AntOn(target), &mover);
            EXPECT_EQ(AntOn(from), nullptr);
        } else {
            EXPECT_EQ(mover.Position, from);
            EXPECT_EQ(AntOn(from), c.MoverDies ? nullptr : &mover);
            ASSERT_EQ(AntOn(target), &defender);
            // A tie or a lost attack leaves the defender with its energy and aggression untouched.
            EXPECT_EQ(defender.Energy, c.DefenderEnergy);
            EXPECT_EQ(defender.Aggression, c.DefenderAggression);
        }
        // The beaten mover is freed before the next case places new ants.
        arena.FreeRetired();
    }
}

TEST_F(AntFightTest, FreshAntIsKilledWhateverItsColony) {
    const struct {
        uint8_t Team;
        const char *Line;
    } cases[] = {
        {1, "Fresh ant of C++ Probe killed by an ant of C Probe at [11,10]"},
        {0, "Fresh ant of C Probe killed by an ant of C Probe at [11,10]"},
    };
    for (const auto &c : cases) {
        arena.RemoveAnts();
        arena.Log.Clear();
        TAnt &mover = PlaceAnt(arena, from, 0, 50, 1);
        // Age 0 makes the defender fresh; its huge energy and aggression of 100 do not save it,
        // and neither does sharing the mover's team.
        TAnt &fresh = PlaceAnt(arena, target, c.Team, 100000);
        fresh.Age = 0;
        fresh.Aggression = 100;
        Run(mover, {{FORMICOR_SLOT_MOVE_FORWARD}});
        EXPECT_EQ(LogLines(), std::vector<std::string>{c.Line});
        EXPECT_EQ(AntOn(target), &mover);
        EXPECT_EQ(AntOn(from), nullptr);
    }
}

TEST_F(AntFightTest, NestMateAheadStopsTheMoveAndUsesTheAction) {
    TAnt &mover = PlaceAnt(arena, from, 0, 1000, 1);
    TAnt &mate = PlaceAnt(arena, target, 0, 5);
    // The eat call after the blocked move takes nothing from the ground, which still reads 100,
    // and the mate keeps its 5 energy.
    Run(mover, {{FORMICOR_SLOT_MOVE_FORWARD}, {FORMICOR_SLOT_EAT_FOOD, 10}});
    EXPECT_TRUE(LogLines().empty());
    EXPECT_EQ(AntOn(from), &mover);
    EXPECT_EQ(AntOn(target), &mate);
    EXPECT_EQ(mate.Energy, 5);
    EXPECT_EQ(arena.GroundAt(from).Value, 100);
}

TEST_F(AntFightTest, OtherColonyOfTheSameLibraryIsFought) {
    TAnt &mover = PlaceAnt(arena, from, 0, 1000, 1);
    // Team 2 is another colony of the same C probe library, so it is fought and not treated as a
    // nest-mate.
    PlaceAnt(arena, target, 2, 10);
    Run(mover, {{FORMICOR_SLOT_MOVE_FORWARD}});
    EXPECT_EQ(LogLines(),
              std::vector<std::string>{
                  "Ant of C Probe won fight against ant of C Probe (1000 vs 10) at [11,10]"});
    EXPECT_EQ(AntOn(target), &mover);
}

// Direction 0 lowers y, 1 raises x, 2 raises y and 3 lowers x, each taken modulo 64: y 0 - 1
// becomes 63, x 63 + 1 becomes 0.
TEST_F(AntFightTest, MovesWrapAcrossTheEdges) {
    const struct {
        TCell From;
        uint8_t Direction;
        TCell To;
    } cases[] = {
        {{5, 0}, 0, {5, 63}},
        {{0, 7}, 3, {63, 7}},
        {{63, 20}, 1, {0, 20}},
        {{20, 63}, 2, {20, 0}},
    };
    for (const auto &c : cases) {
        arena.RemoveAnts();
        TAnt &ant = PlaceAnt(arena, c.From, 0, 1000, c.Direction);
        Run(ant, {{FORMICOR_SLOT_MOVE_FORWARD}});
        EXPECT_EQ(ant.Position, c.To);
        EXPECT_EQ(AntOn(c.To), &ant);
        EXPECT_EQ(AntOn(c.From), nullptr);
    }
}

TEST_F(AntFightTest, LogLinesPrintTheWrappedTarget) {
    TAnt &mover = PlaceAnt(arena, TCell{5, 0}, 0, 1000, 0);
    // The line names the wrapped cell [5,63], not y -1.
    PlaceAnt(arena, TCell{5, 63}, 1).Age = 0;
    Run(mover, {{FORMICOR_SLOT_MOVE_FORWARD}});
    EXPECT_EQ(LogLines(), std::vector<std::string>{
                              "Fresh ant of C++ Probe killed by an ant of C Probe at [5,63]"});
}

// In one frame: A loses at (11, 10) and leaves (10, 10) empty at once, so C,
// stepped later in the same pass, walks into it.
TEST_F(AntFightTest, CellOfABeatenMoverIsFreeLaterInTheSameFrame) {
    // The loser's strength 1 x 100 is below the defender's 2 x 400 = 800, so its move fails and it
    // dies at from.
    TAnt &loser = PlaceAnt(arena, from, 0, 100, 1);
    WriteProgram(loser.Memory, {{FORMICOR_SLOT_MOVE_FORWARD}});
    TAnt &defender = PlaceAnt(arena, target, 1, 400);
    defender.Aggression = 2;
    // Direction 0 points the walker from (10, 11) toward y 10, the loser's cell.
    TAnt &walker = PlaceAnt(arena, TCell{10, 11}, 2, 1000, 0);
    WriteProgram(walker.Memory, {{FORMICOR_SLOT_MOVE_FORWARD}});

    RunFrame(arena);

    EXPECT_EQ(AntOn(from), &walker);
    EXPECT_EQ(AntOn(target), &defender);
    EXPECT_EQ(AntOn(TCell{10, 11}), nullptr);
    // Only the fight writes a line; the walker's move into the empty cell logs nothing.
    ASSERT_EQ(LogLines().size(), 1U);
    EXPECT_EQ(LogLines()[0],
              "Ant of C Probe lost fight against ant of C++ Probe (100 vs 800) at [11,10]");
}

} // namespace
} // namespace formicor::test
