/*
 * Raider: a colony that hunts the ants of other colonies.
 *
 * Each ant scans the cells within kRadar steps for ants of other colonies.
 * When it sees one and is strong enough, it arms itself (raises its
 * aggression by one a frame, up to what its energy affords), walks up to the
 * foreign ant and attacks it by stepping onto it. A fight compares
 * aggression x energy: the stronger ant lives, the weaker is removed.
 * With nobody to fight it calms down again (aggression costs 3 energy a
 * frame per point), grazes and lays eggs like a gatherer.
 *
 * AntAt reports ants of colony 0 like nest-mates, so a raider never hunts
 * colony 0.
 */
#include <formicor/ant_kit.h>

#include <string.h>

enum {
    kRadar = 5,                 /* looks for foreign ants this many steps around */
    kHuntEnergy = 750,          /* hunts only with this much energy */
    kEnergyPerAggression = 250, /* arms one point of aggression per this much energy */
    kMaxAggression = 4,         /* never arms beyond this */
    kStrikeAggression = 3,      /* attacks once armed this far */
    kLayEnergy = 900,           /* lays an egg from this energy on */
    kHomeRange = 28,            /* grazes within this distance of home */
    kSight = 4                  /* looks for food this many steps around */
};

typedef struct RaiderMemory {
    uint8_t Started;   /* 0 only for the first ant of a fresh arena */
    uint8_t LeaveCell; /* 1: an egg lies under the ant, step off first */
    uint32_t Random;   /* NextRandom state */
} RaiderMemory;

FORMICOR_STATIC_ASSERT(sizeof(RaiderMemory) <= sizeof(TAntMemory), raider_memory_fits);

/* The aggression that the ant's energy affords. */
static int32_t AffordableAggression(int32_t energy) {
    const int32_t aggression = energy / kEnergyPerAggression;
    if (aggression < 1) {
        return 1;
    }
    return aggression > kMaxAggression ? kMaxAggression : aggression;
}

/* Closes in on the foreign ant at (side, ahead) and attacks it once armed. */
static void Hunt(const TAntApi *api, RaiderMemory *memory, int32_t energy, int32_t side,
                 int32_t ahead) {
    AdjustAggression(api, AffordableAggression(energy));
    if (AbsInt(side) + AbsInt(ahead) > 1) {
        if (!StepToward(api, side, ahead)) {
            WanderStep(api, &memory->Random, 0);
        }
        return;
    }
    if (GetAggression(api) >= kStrikeAggression) {
        Attack(api, side, ahead);
    } else {
        TryEat(api); /* wait for the next point of aggression */
    }
}

static void LayEggHere(const TAntApi *api, RaiderMemory *memory) {
    RaiderMemory child;
    memset(&child, 0, sizeof child);
    child.Started = 1;
    child.LeaveCell = 1;
    child.Random = ChildSeed(&memory->Random);
    LayEggWith(api, &child, sizeof child);
    memory->LeaveCell = 1;
}

/* With nobody to fight: calm down, breed, eat, and look for food near home. */
static void Graze(const TAntApi *api, RaiderMemory *memory, int32_t energy) {
    AdjustAggression(api, 1);
    if (energy >= kLayEnergy) {
        LayEggHere(api, memory);
        return;
    }
    if (TryEat(api)) {
        return;
    }
    if (DistanceHome(api) > kHomeRange) {
        StepHome(api, &memory->Random);
    } else if (!StepToFood(api, &memory->Random, kSight)) {
        WanderStep(api, &memory->Random, 0);
    }
}

static void Act(const TAntApi *api, RaiderMemory *memory) {
    const int32_t energy = GetEnergy(api);
    int32_t side = 0;
    int32_t ahead = 0;
    if (memory->LeaveCell) {
        memory->LeaveCell = 0;
        WanderStep(api, &memory->Random, 0);
    } else if (energy >= kHuntEnergy && FindForeignAnt(api, kRadar, &side, &ahead)) {
        Hunt(api, memory, energy, side, ahead);
    } else {
        Graze(api, memory, energy);
    }
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *block) {
    RaiderMemory memory;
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
    SetShortString(info->Name, "Raider");
    SetShortString(info->Extra1, "Arms itself and attacks the ants of other colonies");
}
