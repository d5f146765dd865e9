// Every slot of the operation table, reached through the header's wrappers
// and through the raw table entries, from a C and from a C++ colony, lands
// on the operation the slot order gives it.
#include "core/world/teams.h"
#include "probe_arena.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <tuple>

namespace formicor::test {
namespace {

// One route into the operation table, used as the test parameter. Name becomes the suffix of the
// test's name.
struct CallWay {
    const char *Name;
    uint8_t Team; // team 0 holds the C probe, team 1 the C++ probe
    bool Raw;     // through the table entry instead of the header's wrapper
};

// Lets gtest print the route by its name in failure messages.
void PrintTo(const CallWay &way, std::ostream *out) {
    *out << way.Name;
}

const CallWay kWays[] = {
    {"CWrapper", 0, false},
    {"CEntry", 0, true},
    {"CppWrapper", 1, false},
    {"CppEntry", 1, true},
};

// A raw call is asked for by adding PROBE_RAW to the slot number in the probe step. A plain slot
// number goes through the header's wrapper.
int CodeFor(const CallWay &way, int slot) {
    return way.Raw ? PROBE_RAW + slot : slot;
}

// One query slot with its arguments and the result expected from each team. Of these, only
// FaceHome and GetHome differ by team.
struct Query {
    int Slot;
    int32_t A, B;
    ProbeOutput Team0, Team1;
};

// An ant of team 0 or 1 at (10, 10) facing west, with aggression 7; ahead of
// it at (9, 10) food 33, an ant of team 5 and scent 99; to its right at
// (10, 9) weed 44.
const Query kQueries[] = {
    {FORMICOR_SLOT_FOOD_AT, 0, 1, {33, 0}, {33, 0}},
    {FORMICOR_SLOT_WEED_AT, 1, 0, {44, 0}, {44, 0}},
    {FORMICOR_SLOT_ANT_AT, 0, 1, {5, 0}, {5, 0}},
    {FORMICOR_SLOT_ANT_AT_REVERSED, 1, 0, {5, 0}, {5, 0}},
    {FORMICOR_SLOT_WEED_AT_REVERSED, 0, 1, {44, 0}, {44, 0}},
    {FORMICOR_SLOT_ANT_AT_REVERSED_2, 1, 0, {5, 0}, {5, 0}},
    {FORMICOR_SLOT_FACE_HOME, 0, 0, {1, 0}, {2, 0}},
    {FORMICOR_SLOT_GET_DIRECTION, 0, 0, {3, 0}, {3, 0}},
    {FORMICOR_SLOT_DIRECTION_OF, 10, 0, {0, 0}, {0, 0}},
    {FORMICOR_SLOT_GET_AGGRESSION, 0, 0, {7, 0}, {7, 0}},
    {FORMICOR_SLOT_SCENT_AT, 0, 1, {99, 0}, {99, 0}},
    {FORMICOR_SLOT_NEAREST_SCENT_DISTANCE, 0, 0, {1, 0}, {1, 0}},
    {FORMICOR_SLOT_GET_HOME, 0, 0, {18, 13}, {37, 51}},
    {FORMICOR_SLOT_GET_ENERGY, 0, 0, {1000, 0}, {1000, 0}},
    {FORMICOR_SLOT_DISTANCE_TO, 13, 14, {7, 0}, {7, 0}},
};

class ApiQueryTest : public ProbeArena, public testing::WithParamInterface<CallWay> {
  protected:
    // Placed anew for each query, always with energy 1000, facing west and aggression 7.
    TAnt &PlaceAsker() {
        TAnt &ant = PlaceAnt(arena, TCell{10, 10}, GetParam().Team, 1000, 3);
        ant.Aggression = 7;
        return ant;
    }
};

// Facing west, the cell ahead is (9, 10) and the one to the right is (10, 9). Team 0's home (18,
// 13) lies 8 east and 3 south, so FaceHome gives 1. Team 1's home (37, 51) lies 27 east and 41
// south, so it gives 2. The scent one cell ahead gives distance 1, and (13, 14) is 3 + 4 = 7 away.
// Energy still reads 1000 because the call runs before the upkeep.
TEST_P(ApiQueryTest, EachQuerySlotAnswersWithItsOperation) {
    const CallWay &way = GetParam();
    LayGround<TFood>(arena, TCell{9, 10}, 33);
    LayGround<TWeed>(arena, TCell{10, 9}, 44);
    PlaceAnt(arena, TCell{9, 10}, 5);
    arena.SetScent(TCell{9, 10}, 99);
    for (const Query &query : kQueries) {
        TAnt &ant = PlaceAsker();
        Run(ant, {{CodeFor(way, query.Slot), query.A, query.B}});
        const ProbeOutput expected = way.Team == 0 ? query.Team0 : query.Team1;
        const ProbeOutput result = ResultOf(ant.Memory, 0);
        EXPECT_EQ(result.First, expected.First) << "slot " << query.Slot;
        EXPECT_EQ(result.Second, expected.Second) << "slot " << query.Slot;
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, ApiQueryTest, testing::ValuesIn(kWays),
                         [](const auto &info) { return std::string(info.param.Name); });

// An ant at (60, 30), from where both teams' homes lie to the west.
constexpr TCell kActor{60, 30};

// One acting slot with its arguments, the ant's starting facing and aggression, and whether the
// cell gets weed 100. Check runs after the step on the arena, the ant and the slot's result.
struct Effect {
    const char *Name;
    int Slot;
    int32_t A, B;
    uint8_t StartDirection;
    int32_t StartAggression;
    bool OnWeed;
    std::function<void(Arena &, const TAnt &, ProbeOutput)> Check;
};

const Effect kEffects[] = {
    {"MoveForward", FORMICOR_SLOT_MOVE_FORWARD, 0, 0, 1, 1, false,
     [](Arena &arena, const TAnt &ant, ProbeOutput) {
         EXPECT_EQ(ant.Position, (TCell{61, 30}));
         EXPECT_EQ(arena.AntOn(TCell{61, 30}), &ant);
         EXPECT_EQ(arena.AntOn(kActor), nullptr);
     }},
    {"EatFood", FORMICOR_SLOT_EAT_FOOD, 10, 0, 0, 1, false,
     [](Arena &arena, const TAnt &ant, ProbeOutput) {
         EXPECT_EQ(arena.GroundAt(kActor).Value, 90);
         // Eating 10 adds 10, and the step's upkeep at aggression 1 takes 10 again.
         EXPECT_EQ(ant.Energy, 1000);
     }},
    {"CutWeed", FORMICOR_SLOT_CUT_WEED, 10, 0, 0, 1, true,
     [](Arena &arena, const TAnt &ant, ProbeOutput) {
         EXPECT_EQ(arena.GroundAt(kActor).Value, 90);
         // Cutting costs nothing, so the 10 taken is the upkeep.
         EXPECT_EQ(ant.Energy, 990);
     }},
    {"LayEgg", FORMICOR_SLOT_LAY_EGG, 150, 0, 0, 1, false,
     [](Arena &arena, const TAnt &ant, ProbeOutput) {
         ASSERT_EQ(arena.EggList.Count(), 1);
         EXPECT_EQ(arena.EggList[0].Energy, 120);
         // The egg gets 0.8 x 150 = 120, and the ant pays 150 plus 10 upkeep.
         EXPECT_EQ(ant.Energy, 840);
     }},
    {"FaceNorth", FORMICOR_SLOT_FACE_NORTH, 0, 0, 2, 1, false,
     [](Arena &, const TAnt &ant, ProbeOutput) { EXPECT_EQ(ant.Direction, 0); }},
    {"FaceEast", FORMICOR_SLOT_FACE_EAST, 0, 0, 0, 1, false,
     [](Arena &, const TAnt &ant, ProbeOutput) { EXPECT_EQ(ant.Direction, 1); }},
    {"FaceSouth", FORMICOR_SLOT_FACE_SOUTH, 0, 0, 0, 1, false,
     [](Arena &, const TAnt &ant, ProbeOutput) { EXPECT_EQ(ant.Direction, 2); }},
    {"FaceWest", FORMICOR_SLOT_FACE_WEST, 0, 0, 0, 1, false,
     [](Arena &, const TAnt &ant, ProbeOutput) { EXPECT_EQ(ant.Direction, 3); }},
    {"SetDirection", FORMICOR_SLOT_SET_DIRECTION, 2, 0, 0, 1, false,
     [](Arena &, const TAnt &ant, ProbeOutput) { EXPECT_EQ(ant.Direction, 2); }},
    {"TurnLeft", FORMICOR_SLOT_TURN_LEFT, 0, 0, 0, 1, false,
     [](Arena &, const TAnt &ant, ProbeOutput) { EXPECT_EQ(ant.Direction, 3); }},
    {"TurnRight", FORMICOR_SLOT_TURN_RIGHT, 0, 0, 0, 1, false,
     [](Arena &, const TAnt &ant, ProbeOutput) { EXPECT_EQ(ant.Direction, 1); }},
    {"FaceHome", FORMICOR_SLOT_FACE_HOME, 0, 0, 0, 1, false,
     [](Arena &, const TAnt &ant, ProbeOutput result) {
         // From (60, 30), team 0's home lies 42 west and 17 north, and team 1's lies 23 west and
         // 21 south. West wins for both.
         EXPECT_EQ(ant.Direction, 3);
         EXPECT_EQ(result.First, 3);
     }},
    {"IncreaseAggression", FORMICOR_SLOT_INCREASE_AGGRESSION, 0, 0, 0, 3, false,
     [](Arena &, const TAnt &ant, ProbeOutput) { EXPECT_EQ(ant.Aggression, 4); }},
    {"DecreaseAggression", FORMICOR_SLOT_DECREASE_AGGRESSION, 0, 0, 0, 3, false,
     [](Arena &, const TAnt &ant, ProbeOutput) { EXPECT_EQ(ant.Aggression, 2); }},
    {"IncreaseAggressionTwin", FORMICOR_SLOT_INCREASE_AGGRESSION_2, 0, 0, 0, 3, false,
     [](Arena &, const TAnt &ant, ProbeOutput) { EXPECT_EQ(ant.Aggression, 4); }},
    {"DecreaseAggressionTwin", FORMICOR_SLOT_DECREASE_AGGRESSION_2, 0, 0, 0, 3, false,
     [](Arena &, const TAnt &ant, ProbeOutput) { EXPECT_EQ(ant.Aggression, 2); }},
    {"DropScent", FORMICOR_SLOT_DROP_SCENT, 99, 0, 0, 1, false,
     [](Arena &arena, const TAnt &, ProbeOutput) { EXPECT_EQ(arena.ScentAt(kActor), 99); }},
    {"LogMessage", FORMICOR_SLOT_LOG_MESSAGE, 3, 'x', 0, 1, false,
     [](Arena &arena, const TAnt &, ProbeOutput) {
         // Three copies of 'x' follow the prefix.
         EXPECT_EQ(arena.Log.Lines(), std::vector<std::string>{"DLL: xxx"});
     }},
};

void PrintTo(const Effect &effect, std::ostream *out) {
    *out << effect.Name;
}

class ApiEffectTest : public ProbeArena,
                      public testing::WithParamInterface<std::tuple<CallWay, Effect>> {};

TEST_P(ApiEffectTest, EachActingSlotTakesItsEffect) {
    const auto &[way, effect] = GetParam();
    // Only CutWeed needs weed under the ant, and the other effects leave the cell as the fixture
    // has it.
    if (effect.OnWeed) {
        LayGround<TWeed>(arena, kActor, 100);
    }
    TAnt &ant = PlaceAnt(arena, kActor, way.Team, 1000, effect.StartDirection);
    ant.Aggression = effect.StartAggression;
    Run(ant, {{CodeFor(way, effect.Slot), effect.A, effect.B}});
    effect.Check(arena, ant, ResultOf(ant.Memory, 0));
}

// Every route is paired with every effect, giving 4 x 18 = 72 tests named like
// CWrapper_MoveForward.
INSTANTIATE_TEST_SUITE_P(Ways, ApiEffectTest,
                         testing::Combine(testing::ValuesIn(kWays), testing::ValuesIn(kEffects)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).Name) + "_" +
                                    std::get<1>(info.param).Name;
                         });

using ApiTableCopyTest = ProbeArena;

// ExecAI gets a copy of the table: a colony that overwrites its copy finds
// the table whole at its next call.
TEST_F(ApiTableCopyTest, ColonyOverwritingItsTableFindsItWholeNextCall) {
    // Slot 2 is emptied and loaded with the table_scribbler colony, so the team-2 ant placed next
    // runs that colony.
    TAISlot &slot = match.Slots[2];
    UnloadAI(slot);
    ASSERT_EQ(LoadAI(slot, ColonyFolder(), TestColonyFile("table_scribbler")).Outcome,
              LoadOutcome::Loaded);
    TAnt &ant = PlaceAnt(arena, TCell{20, 20}, 2, 900);
    for (int call = 1; call <= 3; ++call) {
        const int32_t energyBefore = ant.Energy;
        Step(ant);
        int32_t energySeen = 0;
        int32_t calls = 0;
        // Bytes 0 to 3 hold the energy the colony read in this call, and bytes 4 to 7 hold its
        // call count.
        std::memcpy(&energySeen, ant.Memory.Bytes, sizeof energySeen);
        std::memcpy(&calls, ant.Memory.Bytes + 4, sizeof calls);
        // The energy read must equal the energy before this step, whose upkeep comes after the
        // call. Calls 2 and 3 must give it too, after the colony has overwritten its copy of the
        // table.
        EXPECT_EQ(energySeen, energyBefore) << "call " << call;
        EXPECT_EQ(calls, call);
    }
}

} // namespace
} // namespace formicor::test
