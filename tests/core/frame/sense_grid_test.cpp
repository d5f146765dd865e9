// The sense grid, which sensing reads instead of the tiles and ants, agrees
// with them after every kind of change and every frame of a crowded match.
#include "core/ant/ant_looks.h"
#include "core/frame.h"
#include "core/match.h"
#include "core/world/arena.h"
#include "core/world/arena_generation.h"
#include "core/world/sense_grid_check.h"
#include "core/world/world_state.h"
#include "support/field_setup.h"
#include "support/sample_colonies.h"
#include "support/test_colonies.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace formicor::test {
namespace {

// A field of weed 40 with an ant of team 2 at (5, 5) and one of team 3 at
// (6, 5), and food 90 at (5, 4).
void LayField(Arena &arena) {
    CoverGround<TWeed>(arena, 40);
    LayGround<TFood>(arena, {5, 4}, 90);
    PlaceAnt(arena, {5, 5}, 2);
    PlaceAnt(arena, {6, 5}, 3);
}

// A named mutation applied to a freshly laid field; the name labels any failing expectation so a
// mismatch points at the change that caused it.
struct Change {
    const char *name;
    std::function<void(Arena &)> apply;
};

TEST(SenseGridTest, FollowsEveryWayTheFieldChanges) {
    // Every change goes through the arena's own functions or the tile's own methods, which are the
    // paths the grid is expected to follow; the cases cover ground, ants and replacing the whole
    // world at once.
    const std::vector<Change> changes = {
        {"food laid",
         [](Arena &a) {
             LayGround<TFood>(a, {9, 9}, 17);
         }},
        {"amount changed",
         [](Arena &a) {
             // The change is far larger than the 90 the tile holds, so the case reaches the low
             // end of the amount.
             a.GroundAt({5, 4}).ChangeAmount(-500);
         }},
        {"amount set",
         [](Arena &a) {
             a.GroundAt({5, 4}).SetAmount(33);
         }},
        {"ground grew",
         [](Arena &a) {
             a.GroundAt({5, 4}).Step({5, 4});
         }},
        {"empty food turned into weed",
         [](Arena &a) {
             // The amount is emptied and the tile stepped, which is the case the name describes;
             // FreeRetired runs before the check so that whatever was retired is freed first.
             a.GroundAt({5, 4}).SetAmount(0);
             a.GroundAt({5, 4}).Step({5, 4});
             a.FreeRetired();
         }},
        {"ant placed",
         [](Arena &a) {
             PlaceAnt(a, {0, 63}, 11);
         }},
        {"ant moved",
         [](Arena &a) {
             a.MoveAnt({5, 5}, {5, 6});
         }},
        {"ant removed",
         [](Arena &a) {
             a.RemoveAnt({6, 5});
         }},
        {"every ant removed", [](Arena &a) { a.RemoveAnts(); }},
        {"ant retired",
         [](Arena &a) {
             // The ant is retired and then freed, so the check runs after the ant is really gone
             // and not just marked.
             a.RetireAnt(*a.AntOn({5, 5}));
             a.FreeRetired();
         }},
        {"world applied",
         [](Arena &a) {
             // A second arena with food 120 everywhere and one ant of team 7 is captured and
             // applied, so every cell of the field changes in one call.
             Arena other;
             CoverGround<TFood>(other, 120);
             PlaceAnt(other, {30, 31}, 7);
             ApplyWorld(a, CaptureWorld(other, false));
         }},
    };
    // Each change gets its own freshly laid arena, so changes never stack and each is checked
    // alone.
    for (const Change &change : changes) {
        Arena arena;
        LayField(arena);
        change.apply(arena);
        // An empty string means grid and field agree; any other text names what differs.
        EXPECT_EQ(SenseGridMismatch(arena), "") << change.name;
    }
}

TEST(SenseGridTest, SensingReadsTheGrid) {
    Arena arena;
    LayField(arena);
    const TAnt &ant = *arena.AntOn({5, 5});
    // Facing up (direction 0): ahead is y - 1, the side is x + 1.
    EXPECT_EQ(ant.FoodAt(0, 1), 90);
    EXPECT_EQ(ant.WeedAt(0, 1), -1);
    EXPECT_EQ(ant.WeedAt(0, 0), 40);
    EXPECT_EQ(ant.FoodAt(0, 0), -1);
    EXPECT_EQ(ant.AntAt(0, 0), 0);
    EXPECT_EQ(ant.AntAt(1, 0), 3);
    EXPECT_EQ(ant.AntAt(2, 0), -1);
    // Both changes go through the arena, and the same ant then reads the new values: food emptied
    // to 0 still reads 0, not -1, and the other ant now sits two to the side.
    arena.GroundAt({5, 4}).ChangeAmount(-90);
    arena.MoveAnt({6, 5}, {7, 5});
    EXPECT_EQ(ant.FoodAt(0, 1), 0);
    EXPECT_EQ(ant.AntAt(1, 0), -1);
    EXPECT_EQ(ant.AntAt(2, 0), 3);
}

// A change made past the arena's functions is caught, with its cell named.
TEST(SenseGridTest, NoticesATileChangedBehindItsBack) {
    Arena arena;
    LayField(arena);
    // Writing Value directly skips the arena, so the grid still holds 90 and the check must name
    // (5, 4).
    arena.GroundAt({5, 4}).Value = 91;
    EXPECT_NE(SenseGridMismatch(arena).find("(5, 4)"), std::string::npos)
        << SenseGridMismatch(arena);
    // SetAmount brings the tile and grid back into line, so the second check catches only the team
    // change at (6, 5).
    arena.GroundAt({5, 4}).SetAmount(91);
    arena.AntOn({6, 5})->Team = 4;
    EXPECT_NE(SenseGridMismatch(arena).find("(6, 5)"), std::string::npos)
        << SenseGridMismatch(arena);
}

TEST(SenseGridTest, AgreesAfterEveryFrameOfACrowdedMatch) {
    Match match(11);
    Arena &arena = match.World;
    ASSERT_NO_FATAL_FAILURE(LoadSampleColonies(match));
    GenerateNew(arena);
    // The grid is checked right after generation too, before any frame has run.
    ASSERT_EQ(SenseGridMismatch(arena), "");
    for (int frame = 1; frame <= 400; ++frame) {
        RunFrame(arena);
        ASSERT_EQ(SenseGridMismatch(arena), "") << "frame " << frame;
    }
}

} // namespace
} // namespace formicor::test
