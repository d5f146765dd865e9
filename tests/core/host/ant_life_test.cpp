// The ant's step as a plug-in sees it: upkeep and death, the one action and
// the one change of aggression per call, facing and turning, scent and log.
#include "core/frame.h"
#include "core/host/ai_slots.h"
#include "core/match.h"
#include "core/world/arena_generation.h"
#include "core/world/teams.h"
#include "probe_arena.h"

#include <gtest/gtest.h>

#include <limits>

namespace formicor::test {
namespace {

// The int32_t extremes push the upkeep cases below past the ends of the 32-bit range, where energy
// and charge wrap instead of stopping.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Loads the idle colony into slot 0 and runs whole frames on a generated arena. After 99 frames
// its ant must still stand on its home with 10 energy and age 99. The 100th frame's step leaves it
// dead, so the colony count falls to 0 and the home cell is empty.
TEST(AntUpkeep, AntThatDoesNothingDiesInItsHundredthStep) {
    Match match(3);
    Arena &arena = match.World;
    RecordingSink sink;
    LoadSlots(match.Slots, ColonyFolder(), {TestColonyFile("idle")}, sink);
    ASSERT_TRUE(match.Slots[0].IsLoaded());
    GenerateNew(arena);
    const TCell home = TeamHomes[0];
    for (int frame = 1; frame <= 99; ++frame) {
        const FrameReport report = RunFrame(arena);
        ASSERT_EQ(report.ColonyTotals[0].Count, 1) << "frame " << frame;
    }
    ASSERT_NE(arena.AntOn(home), nullptr);
    EXPECT_EQ(arena.AntOn(home)->Energy, 10);
    EXPECT_EQ(arena.AntOn(home)->Age, 99);
    const FrameReport last = RunFrame(arena);
    EXPECT_EQ(last.ColonyTotals[0].Count, 0);
    EXPECT_EQ(arena.AntOn(home), nullptr);
}

using AntLifeTest = ProbeArena;

TEST_F(AntLifeTest, UpkeepIsChargedAfterTheCallAndEmptyEnergyKills) {
    // The charge is 3 x aggression + 7: 10 at aggression 1 (1000 to 990) and 22 at aggression 5
    // (1000 to 978). Death is judged on the energy after the charge, and 0 or less dies. So 10 and
    // 22 fall to 0 and die, while 11 and 23 keep 1 and live.
    const struct {
        int32_t Energy, Aggression, After;
        bool Dies;
    } cases[] = {
        {1000, 1, 990, false},
        {1000, 5, 978, false},
        {10, 1, 0, true},
        {11, 1, 1, false},
        {22, 5, 0, true},
        {23, 5, 1, false},
        {-50, 1, -60, true},
        // The upkeep 3 x INT32_MAX + 7 wraps to -2147483644 at 32 bits, and
        // the energy after it to -2147482652.
        {1000, kMax, -2147482652, true},
        // An energy that wraps past INT32_MIN comes out positive.
        {kMin + 5, 1, kMax - 4, false},
    };
    const TCell cell{10, 10};
    for (const auto &c : cases) {
        TAnt &ant = PlaceAnt(arena, cell, 0, c.Energy);
        ant.Aggression = c.Aggression;
        // A freshly placed ant carries no program, so the charge alone moves its energy in this
        // one call.
        Step(ant);
        EXPECT_EQ(ant.Energy, c.After) << c.Energy << " at aggression " << c.Aggression;
        EXPECT_EQ(ant.Expired, c.Dies) << c.Energy << " at aggression " << c.Aggression;
        EXPECT_EQ(AntOn(cell) == nullptr, c.Dies) << c.Energy << " at aggression " << c.Aggression;
        arena.FreeRetired();
    }
}

// The raise from 4 to 5 happens before the charge. So 3 x 5 + 7 = 22 is taken, not the 19 that
// aggression 4 would cost.
TEST_F(AntLifeTest, RaisedAggressionIsPaidInTheSameStep) {
    TAnt &ant = PlaceAnt(arena, TCell{10, 10}, 0, 1000);
    ant.Aggression = 4;
    Run(ant, {{FORMICOR_SLOT_INCREASE_AGGRESSION}});
    EXPECT_EQ(ant.Energy, 1000 - 22);
}

enum class Act { Move, Eat, Cut, Lay };

// Gives amounts an ant with 1000 energy can carry out: eating or cutting 10, and laying 150, well
// above the 199 energy at which LayEgg does nothing.
ProbeStep StepOf(Act act) {
    switch (act) {
    case Act::Move:
        return {FORMICOR_SLOT_MOVE_FORWARD};
    case Act::Eat:
        return {FORMICOR_SLOT_EAT_FOOD, 10};
    case Act::Cut:
        return {FORMICOR_SLOT_CUT_WEED, 10};
    case Act::Lay:
        return {FORMICOR_SLOT_LAY_EGG, 150};
    }
    // Reached only for a value outside the four enumerators, which gives an empty step.
    return {};
}

// The weed cases use Cut instead of Eat, because eating on weed does nothing and would leave the
// action unused (see the next test). The ant faces east (1), so a move takes it from start to
// ahead.
TEST_F(AntLifeTest, OnlyTheFirstOfTheActionsTakesEffect) {
    const struct {
        bool OnWeed;
        Act First, Second;
    } cases[] = {
        {false, Act::Move, Act::Move}, {false, Act::Move, Act::Eat}, {false, Act::Move, Act::Lay},
        {false, Act::Eat, Act::Move},  {false, Act::Eat, Act::Eat},  {false, Act::Eat, Act::Lay},
        {false, Act::Lay, Act::Move},  {false, Act::Lay, Act::Eat},  {false, Act::Lay, Act::Lay},
        {true, Act::Move, Act::Cut},   {true, Act::Cut, Act::Move},  {true, Act::Cut, Act::Cut},
        {true, Act::Cut, Act::Lay},    {true, Act::Lay, Act::Cut},
    };
    const TCell start{10, 10};
    const TCell ahead{11, 10};
    for (const auto &c : cases) {
        // The same kind on both cells, 100 each, so that a second action
        // would show wherever the ant stands by then.
        for (const TCell &cell : {start, ahead}) {
            if (c.OnWeed) {
                LayGround<TWeed>(arena, cell, 100);
            } else {
                LayGround<TFood>(arena, cell, 100);
            }
        }
        arena.RemoveAnts();
        arena.EggList.Clear();
        TAnt &ant = PlaceAnt(arena, start, 0, 1000, 1);
        Run(ant, {StepOf(c.First), StepOf(c.Second)});

        SCOPED_TRACE(testing::Message() << "first " << int(c.First) << ", then " << int(c.Second));
        // This is the food or weed taken from both cells together. A first eat or cut accounts for
        // 10, and a second that ran as well would take another 10 from the cell the ant stands on
        // by then.
        const int32_t worked =
            (100 - arena.GroundAt(start).Value) + (100 - arena.GroundAt(ahead).Value);
        EXPECT_EQ(ant.Position == ahead, c.First == Act::Move);
        EXPECT_EQ(worked, c.First == Act::Eat || c.First == Act::Cut ? 10 : 0);
        EXPECT_EQ(arena.EggList.Count(), c.First == Act::Lay ? 1 : 0);
    }
}

// Each first step here does nothing: eating on weed, cutting on food, or laying with 199 energy.
// The move after it must still happen, reaching (11, 10) east of start, and the ground and egg
// list stay untouched.
TEST_F(AntLifeTest, ActionsThatDoNothingLeaveTheActionFree) {
    const struct {
        const char *Name;
        bool OnWeed;
        int32_t Energy;
        ProbeStep First;
    } cases[] = {
        {"EatFood on weed", true, 1000, {FORMICOR_SLOT_EAT_FOOD, 10}},
        {"CutWeed on food", false, 1000, {FORMICOR_SLOT_CUT_WEED, 10}},
        {"LayEgg below 200", false, 199, {FORMICOR_SLOT_LAY_EGG, 150}},
    };
    const TCell start{10, 10};
    for (const auto &c : cases) {
        if (c.OnWeed) {
            LayGround<TWeed>(arena, start, 100);
        } else {
            LayGround<TFood>(arena, start, 100);
        }
        arena.RemoveAnts();
        TAnt &ant = PlaceAnt(arena, start, 0, c.Energy, 1);
        Run(ant, {c.First, {FORMICOR_SLOT_MOVE_FORWARD}});
        EXPECT_EQ(ant.Position, (TCell{11, 10})) << c.Name;
        EXPECT_EQ(arena.GroundAt(start).Value, 100) << c.Name;
        EXPECT_EQ(arena.EggList.Count(), 0) << c.Name;
    }
}

// Eating 0 on a food cell counts as the action although nothing is eaten, so the move is refused.
// The 990 left is only the upkeep of 10.
TEST_F(AntLifeTest, EatingNothingStillUsesTheAction) {
    TAnt &ant = PlaceAnt(arena, TCell{10, 10}, 0, 1000, 1);
    Run(ant, {{FORMICOR_SLOT_EAT_FOOD, 0}, {FORMICOR_SLOT_MOVE_FORWARD}});
    EXPECT_EQ(ant.Position, (TCell{10, 10}));
    EXPECT_EQ(arena.GroundAt(TCell{10, 10}).Value, 100);
    EXPECT_EQ(ant.Energy, 990);
}

// Only the first up or down in a call counts, and the twin slots share that one change. At 1 a
// decrease leaves 1 but still uses up the change, so the increase after it is ignored, as in {1,
// kDown, kUp, 1}.
TEST_F(AntLifeTest, AggressionChangesOncePerCall) {
    constexpr int kUp = FORMICOR_SLOT_INCREASE_AGGRESSION;
    constexpr int kUpTwin = FORMICOR_SLOT_INCREASE_AGGRESSION_2;
    constexpr int kDown = FORMICOR_SLOT_DECREASE_AGGRESSION;
    constexpr int kDownTwin = FORMICOR_SLOT_DECREASE_AGGRESSION_2;
    const struct {
        int32_t Start;
        int First, Second;
        int32_t After;
    } cases[] = {
        {1, kUp, kUp, 2},   {1, kUp, kUpTwin, 2},       {1, kUpTwin, kUp, 2},
        {1, kDown, kUp, 1}, {1, kDownTwin, kUpTwin, 1}, {3, kDown, kDown, 2},
        {3, kUp, kDown, 4}, {3, kDownTwin, kDown, 2},   {3, kDown, kUpTwin, 2},
    };
    for (const auto &c : cases) {
        TAnt &ant = PlaceAnt(arena, TCell{10, 10}, 0);
        ant.Aggression = c.Start;
        Run(ant, {{c.First}, {c.Second}, {FORMICOR_SLOT_GET_AGGRESSION}});
        EXPECT_EQ(ant.Aggression, c.After) << c.Start << ": " << c.First << ", " << c.Second;
        EXPECT_EQ(ResultOf(ant.Memory, 2).First, c.After);
    }
}

// Step runs the program still in memory again, so the increase happens in a second call. Reaching
// 3 shows that the first call's flag no longer blocks it.
TEST_F(AntLifeTest, TheAggressionFlagIsClearedForTheNextStep) {
    TAnt &ant = PlaceAnt(arena, TCell{10, 10}, 0);
    Run(ant, {{FORMICOR_SLOT_INCREASE_AGGRESSION}});
    Step(ant);
    EXPECT_EQ(ant.Aggression, 3);
}

// FaceHome turns the ant and returns the new facing. Directions come from plain coordinate
// differences, not the shorter way across the edges. From (60, 30), team 0's home at (18, 13) lies
// 42 west and 17 north, so west (3) wins. From (18, 60) it is north (0), and from (5, 13) east
// (1).
TEST_F(AntLifeTest, FaceHomeReturnsTheDirectionGetDirectionThenGives) {
    const struct {
        TCell Cell;
        uint8_t Team;
        uint8_t Direction;
    } cases[] = {
        {{18, 13}, 0, 2}, // on its own home: equal cells give south
        {{37, 51}, 1, 2}, {{60, 30}, 0, 3}, {{18, 60}, 0, 0}, {{5, 13}, 0, 1},
    };
    for (const auto &c : cases) {
        TAnt &ant = PlaceAnt(arena, c.Cell, c.Team, 1000, 1);
        Run(ant, {{FORMICOR_SLOT_FACE_HOME}, {FORMICOR_SLOT_GET_DIRECTION}});
        EXPECT_EQ(ResultOf(ant.Memory, 0).First, c.Direction) << c.Cell.X << "," << c.Cell.Y;
        EXPECT_EQ(ResultOf(ant.Memory, 1).First, c.Direction) << c.Cell.X << "," << c.Cell.Y;
        EXPECT_EQ(ant.Direction, c.Direction);
        arena.RemoveAnt(c.Cell);
    }
}

TEST_F(AntLifeTest, TurnsStayWithinTheFourDirections) {
    TAnt &ant = PlaceAnt(arena, TCell{10, 10}, 0, 1000, 0);
    Run(ant, {{FORMICOR_SLOT_TURN_LEFT},
              {FORMICOR_SLOT_GET_DIRECTION},
              {FORMICOR_SLOT_FACE_WEST},
              {FORMICOR_SLOT_TURN_RIGHT},
              {FORMICOR_SLOT_GET_DIRECTION}});
    EXPECT_EQ(ResultOf(ant.Memory, 1).First, 3);
    EXPECT_EQ(ResultOf(ant.Memory, 4).First, 0);

    const int kRight = FORMICOR_SLOT_TURN_RIGHT;
    Run(ant, {{FORMICOR_SLOT_FACE_SOUTH},
              {kRight},
              {kRight},
              {kRight},
              {kRight},
              {FORMICOR_SLOT_GET_DIRECTION}});
    EXPECT_EQ(ResultOf(ant.Memory, 5).First, 2);
}

// SetDirection stores 200 unreduced and GetDirection hands it back unchanged. A turn reduces it:
// left from 200 gives 199 mod 4 = 3, and right from 255 gives 256 mod 4 = 0.
TEST_F(AntLifeTest, DirectionAboveThreeIsKeptAndTurnsReduceIt) {
    TAnt &ant = PlaceAnt(arena, TCell{10, 10}, 0);
    Run(ant, {{FORMICOR_SLOT_SET_DIRECTION, 200},
              {FORMICOR_SLOT_GET_DIRECTION},
              {FORMICOR_SLOT_TURN_LEFT},
              {FORMICOR_SLOT_GET_DIRECTION},
              {FORMICOR_SLOT_SET_DIRECTION, 255},
              {FORMICOR_SLOT_TURN_RIGHT},
              {FORMICOR_SLOT_GET_DIRECTION}});
    EXPECT_EQ(ResultOf(ant.Memory, 1).First, 200);
    EXPECT_EQ(ResultOf(ant.Memory, 3).First, 3);
    EXPECT_EQ(ResultOf(ant.Memory, 6).First, 0);
}

// A facing above 3 moves as its value mod 4, where 0 is north (y - 1), 1 east, 2 south and 3 west.
// So 200 mod 4 = 0 goes to (10, 9), and 255 mod 4 = 3 goes to (9, 10). The stored facing stays
// unreduced.
TEST_F(AntLifeTest, DirectionsAboveThreeMoveAsModFour) {
    const struct {
        int32_t Direction;
        TCell Target;
    } cases[] = {
        {4, {10, 9}}, {5, {11, 10}}, {6, {10, 11}}, {7, {9, 10}}, {200, {10, 9}}, {255, {9, 10}},
    };
    const TCell start{10, 10};
    for (const auto &c : cases) {
        arena.RemoveAnts();
        TAnt &ant = PlaceAnt(arena, start, 0);
        Run(ant, {{FORMICOR_SLOT_SET_DIRECTION, c.Direction},
                  {FORMICOR_SLOT_MOVE_FORWARD},
                  {FORMICOR_SLOT_GET_DIRECTION}});
        EXPECT_EQ(ant.Position, c.Target) << c.Direction;
        EXPECT_EQ(AntOn(c.Target), &ant) << c.Direction;
        EXPECT_EQ(ResultOf(ant.Memory, 2).First, c.Direction);
    }
}

TEST_F(AntLifeTest, DropScentWritesAnyByteAtTheAntsCell) {
    const TCell cell{10, 10};
    TAnt &ant = PlaceAnt(arena, cell, 0);
    for (int32_t scent : {200, 64, 0, 65, 255}) {
        Run(ant, {{FORMICOR_SLOT_DROP_SCENT, scent}});
        EXPECT_EQ(arena.ScentAt(cell), scent);
    }
    EXPECT_EQ(arena.ScentAt(TCell{11, 10}), kNoScent);
}

// The first argument is a count of copies of the character: 0 logs only the prefix, and 255 adds
// 255 characters.
TEST_F(AntLifeTest, LogMessageAppendsTheTextAfterDLL) {
    TAnt &ant = PlaceAnt(arena, TCell{10, 10}, 0);
    Run(ant, {{FORMICOR_SLOT_LOG_MESSAGE, 0, 'a'},
              {FORMICOR_SLOT_LOG_MESSAGE, 3, 'x'},
              {FORMICOR_SLOT_LOG_MESSAGE, 255, 'z'}});
    ASSERT_EQ(LogLines().size(), 3U);
    EXPECT_EQ(LogLines()[0], "DLL: ");
    EXPECT_EQ(LogLines()[1], "DLL: xxx");
    EXPECT_EQ(LogLines()[2], "DLL: " + std::string(255, 'z'));
}

} // namespace
} // namespace formicor::test
