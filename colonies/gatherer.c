/*
 * Gatherer: a peaceful colony that grazes the land around its home.
 *
 * Each ant, once a frame:
 *   1. steps off the cell where it has just laid an egg (an egg hatches only
 *      onto a free cell);
 *   2. lays an egg when it is rich, keeping a large reserve for lean times;
 *   3. eats the food it stands on, leaving the richest cell of each
 *      neighbourhood as the seed the others grow back from (even when
 *      hungry: the seeds feed the whole colony);
 *   4. cuts the weed it stands on near home (weed never blocks a step, but
 *      it takes the place of food): the bare cell turns into food when the
 *      food around it outweighs the weed;
 *   5. otherwise walks toward the best food in sight, or wanders, and turns
 *      back once it is too far from home.
 * It never walks onto another ant and never attacks, but it bristles: with a
 * foreign ant close by it raises its aggression, which makes it a harder
 * catch (a fight compares aggression x energy), and calms down once the
 * stranger is gone, since aggression costs upkeep.
 */
#include <formicor/ant_kit.h>

#include <string.h>

enum {
    kLayEnergy = 900,    /* lays an egg from this energy on */
    kCutEnergy = 300,    /* cuts weed only when this well fed */
    kHomeRange = 28,     /* beyond this distance it walks back toward home */
    kSight = 4,          /* looks for food this many steps around */
    kDefendEnergy = 500, /* bristles only with this much energy to defend ... */
    kAlertRange = 1,     /* ... at foreign ants this close ... */
    kAlertAggression = 3 /* ... up to this aggression */
};

/* The ant's memory, copied in and out of the unaligned 128-byte block. */
typedef struct GathererMemory {
    uint8_t Started;   /* 0 only for the first ant of a fresh arena */
    uint8_t LeaveCell; /* 1: an egg lies under the ant, step off first */
    uint32_t Random;   /* NextRandom state */
} GathererMemory;

FORMICOR_STATIC_ASSERT(sizeof(GathererMemory) <= sizeof(TAntMemory), gatherer_memory_fits);

static void LayEggHere(const TAntApi *api, GathererMemory *memory) {
    GathererMemory child;
    memset(&child, 0, sizeof child);
    child.Started = 1;
    child.LeaveCell = 1; /* another egg may lie under the hatchling */
    child.Random = ChildSeed(&memory->Random);
    LayEggWith(api, &child, sizeof child);
    memory->LeaveCell = 1;
}

static void Walk(const TAntApi *api, GathererMemory *memory) {
    memory->LeaveCell = 0;
    if (DistanceHome(api) > kHomeRange) {
        StepHome(api, &memory->Random);
    } else if (!StepToFood(api, &memory->Random, kSight)) {
        WanderStep(api, &memory->Random, 0);
    }
}

/* Cuts the weed under a well-fed ant near home: the bare cell turns into
   food when the food around it outweighs the weed. */
static int TryCutWeed(const TAntApi *api, int32_t energy) {
    if (energy < kCutEnergy || WeedAt(api, 0, 0) <= 0 || DistanceHome(api) > kHomeRange) {
        return 0;
    }
    CutWeed(api, FORMICOR_MAX_GROUND);
    return 1;
}

static void Act(const TAntApi *api, GathererMemory *memory) {
    const int32_t energy = GetEnergy(api);
    if (energy >= kDefendEnergy) {
        Bristle(api, kAlertRange, kAlertAggression);
    } else {
        AdjustAggression(api, 1);
    }
    if (memory->LeaveCell) {
        Walk(api, memory);
        return;
    }
    if (energy >= kLayEnergy) {
        LayEggHere(api, memory);
        return;
    }
    if (!TryEat(api) && !TryCutWeed(api, energy)) {
        Walk(api, memory);
    }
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
    SetShortString(info->Extra1, "Grazes around its home, lays eggs when rich, cuts weed");
}
