/*
 * Trail Maker: a colony that marks the way to rich food with scent letters.
 *
 * An ant that finds a rich spot well away from home marks it with an 'F'
 * and walks home, leaving on every cell a letter that points back the way it
 * came: 'N', 'E', 'S' or 'W', the direction in which the food lies. A nest-mate
 * that has no food in sight asks NearestScentDistance how far the nearest
 * scent is, finds that cell among the cells at exactly that distance with
 * ScentAt, walks there and follows the letters out to the food. A letter that
 * leads nowhere any more (its food is eaten and the cell it points to has no
 * letter) is wiped by the next ant that finds it so, and trails fade from
 * their far end.
 *
 * Scents are shared by all colonies; this one reads only its own letters.
 */
#include <formicor/ant_kit.h>

#include <string.h>

enum {
    kLayEnergy = 900,   /* lays an egg from this energy on */
    kReserve = 150,     /* energy kept for the way home on top of kTripEnergy */
    kHomeRange = 30,    /* wanders within this distance of home */
    kSight = 4,         /* looks for food this many steps around */
    kTrailDistance = 8, /* marks rich spots at least this far from home */
    kRichSpot = 600,    /* food within two steps that makes a spot rich */
    kScentReach = 16,   /* walks to scents at most this far away */
    kTrailEnd = 2,      /* the trail ends this close to home */
    kTripEnergy = 15    /* energy kept per step of the way home */
};

enum { kForaging = 0, kMarking = 1 };

typedef struct TrailMemory {
    uint8_t Started;   /* 0 only for the first ant of a fresh arena */
    uint8_t LeaveCell; /* 1: an egg lies under the ant, step off first */
    uint8_t Mode;      /* kForaging or kMarking */
    uint32_t Random;   /* NextRandom state */
} TrailMemory;

FORMICOR_STATIC_ASSERT(sizeof(TrailMemory) <= sizeof(TAntMemory), trail_memory_fits);

/* ---- Letters ------------------------------------------------------------ */

static const uint8_t kPointer[4] = {'N', 'E', 'S', 'W'}; /* by direction */
static const uint8_t kFoodMark = 'F';

/* The direction a letter points to, or -1 if the scent is none of ours. */
static int PointedDirection(uint8_t scent) {
    for (int direction = 0; direction < 4; ++direction) {
        if (scent == kPointer[direction]) {
            return direction;
        }
    }
    return -1;
}

static int IsTrailScent(uint8_t scent) {
    return scent == kFoodMark || PointedDirection(scent) >= 0;
}

/* ---- Marking a trail ---------------------------------------------------- */

/* The food on the cells within two steps. */
static int32_t FoodAround(const TAntApi *api) {
    int32_t sum = 0;
    for (int32_t side = -2; side <= 2; ++side) {
        for (int32_t ahead = -2; ahead <= 2; ++ahead) {
            const int32_t food = FoodAt(api, side, ahead);
            if (AbsInt(side) + AbsInt(ahead) <= 2 && food > 0) {
                sum += food;
            }
        }
    }
    return sum;
}

/* A rich spot far from home that no trail leads to yet, and enough energy
   for the way home. */
static int IsWorthMarking(const TAntApi *api, int32_t energy) {
    const int32_t distance = DistanceHome(api);
    if (distance < kTrailDistance || energy < kReserve + kTripEnergy * distance) {
        return 0;
    }
    const int32_t nearestScent = NearestScentDistance(api);
    return (nearestScent < 0 || nearestScent > kSight) && FoodAround(api) >= kRichSpot;
}

/* One step home, writing on the new cell the letter that points back. */
static void MarkStep(const TAntApi *api, TrailMemory *memory) {
    if (DistanceHome(api) <= kTrailEnd) {
        memory->Mode = kForaging;
        LogString(api, "Trail Maker: a trail to food is ready");
        return;
    }
    if (StepHome(api, &memory->Random)) {
        DropScent(api, kPointer[(GetDirection(api) + 2) & 3u]);
    }
}

/* ---- Following trails --------------------------------------------------- */

/* The cell at exactly distance steps that holds a scent of ours; distance
   comes from NearestScentDistance, so only that ring needs a look. */
static int FindScentOnRing(const TAntApi *api, int32_t distance, int32_t *foundSide,
                           int32_t *foundAhead) {
    for (int32_t side = -distance; side <= distance; ++side) {
        const int32_t ahead = distance - AbsInt(side);
        if (IsTrailScent(ScentAt(api, side, ahead))) {
            *foundSide = side;
            *foundAhead = ahead;
            return 1;
        }
        if (ahead != 0 && IsTrailScent(ScentAt(api, side, -ahead))) {
            *foundSide = side;
            *foundAhead = -ahead;
            return 1;
        }
    }
    return 0;
}

/* Walks to the nearest trail, if one is within reach. */
static int StepToTrail(const TAntApi *api) {
    const int32_t distance = NearestScentDistance(api);
    int32_t side = 0;
    int32_t ahead = 0;
    return distance > 0 && distance <= kScentReach &&
           FindScentOnRing(api, distance, &side, &ahead) && StepToward(api, side, ahead);
}

/* On a letter: wipes it if it leads nowhere now, else follows it. */
static int FollowTrail(const TAntApi *api) {
    const uint8_t scent = ScentAt(api, 0, 0);
    if (!IsTrailScent(scent)) {
        return 0;
    }
    const int hasFood = IsFoodInSight(api, kSight);
    const int direction = PointedDirection(scent);
    if (direction < 0) {
        if (!hasFood) {
            DropScent(api, FORMICOR_NO_SCENT);
        }
        return 0;
    }
    SetDirection(api, (uint8_t)direction);
    if (!hasFood && !IsTrailScent(ScentAt(api, 0, 1))) {
        DropScent(api, FORMICOR_NO_SCENT);
        return 0;
    }
    return TryStep(api, 0);
}

/* ---- The ant's turn ----------------------------------------------------- */

static void LayEggHere(const TAntApi *api, TrailMemory *memory) {
    TrailMemory child;
    memset(&child, 0, sizeof child);
    child.Started = 1;
    child.LeaveCell = 1;
    child.Mode = kForaging;
    child.Random = ChildSeed(&memory->Random);
    LayEggWith(api, &child, sizeof child);
    memory->LeaveCell = 1;
}

static void Forage(const TAntApi *api, TrailMemory *memory, int32_t energy) {
    if (energy >= kLayEnergy) {
        LayEggHere(api, memory);
        return;
    }
    if (TryEat(api)) {
        if (IsWorthMarking(api, energy)) {
            DropScent(api, kFoodMark);
            memory->Mode = kMarking;
        }
        return;
    }
    if (StepToFood(api, &memory->Random, kSight) || FollowTrail(api) || StepToTrail(api)) {
        return;
    }
    if (DistanceHome(api) > kHomeRange) {
        StepHome(api, &memory->Random);
    } else {
        WanderStep(api, &memory->Random, 0);
    }
}

static void Act(const TAntApi *api, TrailMemory *memory) {
    const int32_t energy = GetEnergy(api);
    if (memory->LeaveCell) {
        memory->LeaveCell = 0;
        WanderStep(api, &memory->Random, 0);
    } else if (memory->Mode == kMarking) {
        MarkStep(api, memory);
    } else {
        Forage(api, memory, energy);
    }
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *block) {
    TrailMemory memory;
    memcpy(&memory, block->Bytes, sizeof memory);
    if (!memory.Started) {
        memset(&memory, 0, sizeof memory);
        memory.Started = 1;
        memory.Random = SeedFromSenses(&api);
    }
    Act(&api, &memory);
    memcpy(block->Bytes, &memory, sizeof memory);
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "Trail Maker");
    SetShortString(info->Extra1, "Leaves scent letters that lead its nest-mates to food");
}
