/*
 * Gatherer: a peaceful colony that farms the land around its home.
 *
 * Each ant, once a frame:
 *   1. steps off the cell where it has just laid an egg (an egg hatches only
 *      onto a free cell);
 *   2. lays an egg when it is rich;
 *   3. eats the food it stands on;
 *   4. cuts the weed it stands on inside its home range, so that the bare
 *      cell can turn into food when the food around it grows;
 *   5. otherwise walks to the richest free neighbouring cell, staying within
 *      a few steps of home.
 * It never walks onto another ant: that would fight a foreign ant or crush a
 * hatchling of its own colony.
 */
#include <formicor/plugin_api.h>

#include <string.h>

enum {
    kLayEnergy = 1000,  /* lays an egg from this energy on ... */
    kEggEnergy = 200,   /* ... spending this much (the largest useful amount) */
    kMinBite = 10,      /* food worth stopping for */
    kCutEnergy = 300,   /* cuts weed only when this well fed */
    kHungry = 150,      /* below this it also eats the cells it keeps as seed */
    kHomeRange = 24,    /* beyond this distance it turns back toward home */
    kSight = 4,         /* looks for food this many steps around */
    kStepCost = 12,     /* food a step of the way is worth */
    kNoMove = -1000000, /* score of a blocked cell */
};

/* The ant's memory, copied in and out of the unaligned 128-byte block. */
typedef struct GathererMemory {
    uint8_t Started;   /* 0 only for the first ant of a fresh arena */
    uint8_t LeaveCell; /* 1: an egg lies under the ant, step off first */
    uint32_t Random;   /* xorshift32 state, never 0 */
} GathererMemory;

FORMICOR_STATIC_ASSERT(sizeof(GathererMemory) <= sizeof(TAntMemory), gatherer_memory_fits);

/* ---- Deterministic randomness ------------------------------------------ */

static uint32_t NextRandom(uint32_t *state) {
    uint32_t x = *state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    *state = x;
    return x;
}

/* Seeds from what the ant can sense, so equal runs stay equal. */
static uint32_t SeedFromSenses(const TAntApi *api) {
    uint32_t seed = 2463534242u;
    seed ^= (uint32_t)GetEnergy(api) * 2654435761u;
    seed ^= (uint32_t)GetDirection(api) * 40503u;
    return seed != 0 ? seed : 1u;
}

/* ---- Geometry ----------------------------------------------------------- */

/* The four neighbouring cells as (side, ahead), by turn from the facing:
   0 ahead, 1 right, 2 behind, 3 left. */
static const int32_t kSide[4] = {0, 1, 0, -1};
static const int32_t kAhead[4] = {1, 0, -1, 0};

/* A bit per absolute direction (1 << FORMICOR_NORTH ...) whose step brings
   the ant closer to target on the wrapped field. The ant does not know its
   own cell, so it compares its distance to target with its distance to the
   target's neighbours: being closer to the cell south of target means the
   ant is south of it and should go north. */
static unsigned DirectionsToward(const TAntApi *api, TCell target) {
    const int32_t here = DistanceTo(api, &target);
    const TCell north = {target.X, (target.Y + 63) % 64};
    const TCell south = {target.X, (target.Y + 1) % 64};
    const TCell west = {(target.X + 63) % 64, target.Y};
    const TCell east = {(target.X + 1) % 64, target.Y};
    unsigned mask = 0;
    if (DistanceTo(api, &south) < here) {
        mask |= 1u << FORMICOR_NORTH;
    }
    if (DistanceTo(api, &north) < here) {
        mask |= 1u << FORMICOR_SOUTH;
    }
    if (DistanceTo(api, &east) < here) {
        mask |= 1u << FORMICOR_WEST;
    }
    if (DistanceTo(api, &west) < here) {
        mask |= 1u << FORMICOR_EAST;
    }
    return mask;
}

/* ---- Walking ------------------------------------------------------------ */

/* The richest cell of its neighbourhood is the seed from which the cells
   around it grow back (ground grows toward its richest neighbour of the same
   kind), so an ant that is not hungry leaves it alone. */
static int IsSeedCell(const TAntApi *api, int32_t side, int32_t ahead, int32_t food) {
    for (int32_t dx = -1; dx <= 1; ++dx) {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            if (FoodAt(api, side + dx, ahead + dy) > food) {
                return 0;
            }
        }
    }
    return 1;
}

static int IsEdible(const TAntApi *api, int32_t side, int32_t ahead, int32_t energy) {
    const int32_t food = FoodAt(api, side, ahead);
    return food >= kMinBite && (energy < kHungry || !IsSeedCell(api, side, ahead, food));
}

/* Looks up to kSight steps around for the edible cell most worth the walk.
   Gives its (side, ahead) offset, or returns 0 if there is none. */
static int FindFood(const TAntApi *api, GathererMemory *memory, int32_t energy, int32_t *bestSide,
                    int32_t *bestAhead) {
    int32_t bestWorth = 0;
    for (int32_t side = -kSight; side <= kSight; ++side) {
        for (int32_t ahead = -kSight; ahead <= kSight; ++ahead) {
            const int32_t steps = (side < 0 ? -side : side) + (ahead < 0 ? -ahead : ahead);
            if (steps == 0 || steps > kSight || AntAt(api, side, ahead) != -1) {
                continue;
            }
            const int32_t worth = FoodAt(api, side, ahead) - kStepCost * steps +
                                  (int32_t)(NextRandom(&memory->Random) % 8u);
            if (worth > bestWorth && IsEdible(api, side, ahead, energy)) {
                bestWorth = worth;
                *bestSide = side;
                *bestAhead = ahead;
            }
        }
    }
    return bestWorth > 0;
}

/* Turns by turn (0 ahead, 1 right, 2 behind, 3 left) and steps forward if
   that cell is free; returns 0 and leaves the ant as it was otherwise. */
static int TryStep(const TAntApi *api, int turn) {
    if (AntAt(api, kSide[turn], kAhead[turn]) != -1) {
        return 0;
    }
    SetDirection(api, (uint8_t)((GetDirection(api) + (unsigned)turn) & 3u));
    MoveForward(api);
    return 1;
}

/* One step toward the cell at (side, ahead), along the longer axis first. */
static int StepToward(const TAntApi *api, int32_t side, int32_t ahead) {
    const int sideTurn = side > 0 ? 1 : 3;
    const int aheadTurn = ahead > 0 ? 0 : 2;
    const int32_t sideSteps = side < 0 ? -side : side;
    const int32_t aheadSteps = ahead < 0 ? -ahead : ahead;
    if (aheadSteps >= sideSteps) {
        return TryStep(api, aheadTurn) || (sideSteps > 0 && TryStep(api, sideTurn));
    }
    return TryStep(api, sideTurn) || (aheadSteps > 0 && TryStep(api, aheadTurn));
}

/* How much the ant wants to wander to the neighbour at turn. */
static int32_t WanderScore(const TAntApi *api, GathererMemory *memory, int turn,
                           unsigned homeward) {
    if (AntAt(api, kSide[turn], kAhead[turn]) != -1) {
        return kNoMove;
    }
    int32_t score = (int32_t)(NextRandom(&memory->Random) % 24u);
    if (turn == 0) {
        score += 12; /* keep going: less dithering */
    } else if (turn == 2) {
        score -= 30;
    }
    const unsigned absolute = (GetDirection(api) + (unsigned)turn) & 3u;
    if (homeward != 0 && (homeward & (1u << absolute)) == 0) {
        score -= 500;
    }
    return score;
}

/* Without food in sight: a random walk that keeps mostly straight on, and
   turns home once beyond kHomeRange. Stays if all four neighbours are taken. */
static void Wander(const TAntApi *api, GathererMemory *memory, unsigned homeward) {
    int best = -1;
    int32_t bestScore = kNoMove;
    for (int turn = 0; turn < 4; ++turn) {
        const int32_t score = WanderScore(api, memory, turn, homeward);
        if (score > bestScore) {
            best = turn;
            bestScore = score;
        }
    }
    if (best >= 0) {
        TryStep(api, best);
    }
}

static void Walk(const TAntApi *api, GathererMemory *memory, int32_t energy) {
    TCell home;
    GetHome(api, &home);
    memory->LeaveCell = 0;
    if (DistanceTo(api, &home) > kHomeRange) {
        Wander(api, memory, DirectionsToward(api, home));
        return;
    }
    int32_t side = 0;
    int32_t ahead = 0;
    if (FindFood(api, memory, energy, &side, &ahead) && StepToward(api, side, ahead)) {
        return;
    }
    Wander(api, memory, 0);
}

/* ---- The ant's turn ----------------------------------------------------- */

static void LayEggHere(const TAntApi *api, GathererMemory *memory) {
    GathererMemory child;
    memset(&child, 0, sizeof child);
    child.Started = 1;
    child.LeaveCell = 1; /* another egg may lie under the hatchling */
    child.Random = NextRandom(&memory->Random) | 1u;

    TAntMemory block;
    memset(&block, 0, sizeof block);
    memcpy(block.Bytes, &child, sizeof child);
    LayEgg(api, kEggEnergy, &block);
    memory->LeaveCell = 1;
}

/* Eats the cell down to 1: a food cell at 0 may turn into weed. */
static int TryEat(const TAntApi *api, int32_t energy) {
    if (!IsEdible(api, 0, 0, energy)) {
        return 0;
    }
    EatFood(api, FoodAt(api, 0, 0) - 1);
    return 1;
}

static int IsWithinHomeRange(const TAntApi *api) {
    TCell home;
    GetHome(api, &home);
    return DistanceTo(api, &home) <= kHomeRange;
}

static void Act(const TAntApi *api, GathererMemory *memory) {
    const int32_t energy = GetEnergy(api);
    if (memory->LeaveCell) {
        Walk(api, memory, energy);
        return;
    }
    if (energy >= kLayEnergy) {
        LayEggHere(api, memory);
        return;
    }
    if (TryEat(api, energy)) {
        return;
    }
    if (energy >= kCutEnergy && WeedAt(api, 0, 0) > 0 && IsWithinHomeRange(api)) {
        CutWeed(api, 180);
        return;
    }
    Walk(api, memory, energy);
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *block) {
    GathererMemory memory;
    memcpy(&memory, block->Bytes, sizeof memory);
    if (!memory.Started) {
        memory.Started = 1;
        memory.LeaveCell = 0;
        memory.Random = SeedFromSenses(&api);
    }
    Act(&api, &memory);
    memcpy(block->Bytes, &memory, sizeof memory);
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "Gatherer");
    SetShortString(info->Extra1, "Eats around its home, lays eggs when rich, cuts weed");
}
