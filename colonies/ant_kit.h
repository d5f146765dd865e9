/*
 * Small helpers shared by the sample colonies, built on plugin_api.h alone:
 * deterministic randomness, stepping by turns, finding the way on the
 * wrapped field without knowing the ant's own cell, grazing, spotting
 * foreign ants, arming and attacking, and laying eggs with a memory block.
 * Compiles as C99 and as C++.
 */
#ifndef FORMICOR_SAMPLE_ANT_KIT_H
#define FORMICOR_SAMPLE_ANT_KIT_H

#include <formicor/plugin_api.h>

#include <string.h>

enum {
    kMinBite = 10,     /* food worth stopping for */
    kStepCost = 12,    /* food that one step of the way is worth */
    kEggEnergy = 200,  /* the largest useful LayEgg amount (the egg gets 160) */
    kNoScore = -100000 /* score of a cell the ant cannot step onto */
};

/* ---- Deterministic randomness ------------------------------------------ */

/* xorshift32: the state lives in the ant's memory block, so every run with
   the same arena seed repeats exactly. The state must never be 0. */
static inline uint32_t NextRandom(uint32_t *state) {
    uint32_t x = *state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    *state = x;
    return x;
}

/* A first state from what the ant can sense (for an ant that starts with a
   zeroed block); never the clock, never a global. */
static inline uint32_t SeedFromSenses(const TAntApi *api) {
    uint32_t seed = 2463534242u;
    seed ^= (uint32_t)GetEnergy(api) * 2654435761u;
    seed ^= (uint32_t)GetDirection(api) * 40503u;
    return seed != 0 ? seed : 1u;
}

/* A state for a hatchling, drawn from its parent's. */
static inline uint32_t ChildSeed(uint32_t *parent) {
    return NextRandom(parent) | 1u;
}

/* ---- Neighbours and steps ---------------------------------------------- */

/* The four neighbouring cells as (side, ahead), by turn from the facing:
   0 ahead, 1 right, 2 behind, 3 left. */
static const int32_t kNeighbourSide[4] = {0, 1, 0, -1};
static const int32_t kNeighbourAhead[4] = {1, 0, -1, 0};

static inline int32_t AbsInt(int32_t value) {
    return value < 0 ? -value : value;
}

/* The absolute direction (FORMICOR_NORTH ...) of a turn from the facing. */
static inline unsigned TurnDirection(const TAntApi *api, int turn) {
    return (GetDirection(api) + (unsigned)turn) & 3u;
}

/* Turns by turn and steps forward if that cell holds no ant; returns 0 and
   leaves the ant as it was otherwise. Never stepping onto an ant avoids
   both fights and crushing a hatchling of the own colony. */
static inline int TryStep(const TAntApi *api, int turn) {
    if (AntAt(api, kNeighbourSide[turn], kNeighbourAhead[turn]) != -1) {
        return 0;
    }
    SetDirection(api, (uint8_t)TurnDirection(api, turn));
    MoveForward(api);
    return 1;
}

/* One step toward the cell at (side, ahead), along the longer axis first. */
static inline int StepToward(const TAntApi *api, int32_t side, int32_t ahead) {
    const int sideTurn = side > 0 ? 1 : 3;
    const int aheadTurn = ahead > 0 ? 0 : 2;
    if (AbsInt(ahead) >= AbsInt(side)) {
        return TryStep(api, aheadTurn) || (side != 0 && TryStep(api, sideTurn));
    }
    return TryStep(api, sideTurn) || (ahead != 0 && TryStep(api, aheadTurn));
}

/* ---- Finding the way --------------------------------------------------- */

/* A bit per absolute direction (1 << FORMICOR_NORTH ...) whose step brings
   the ant closer to target on the wrapped field. The ant does not know its
   own cell, so it compares its distance to target with its distances to the
   target's neighbours: being closer to the cell south of target means that
   the ant is south of it and should go north. */
static inline unsigned DirectionsToward(const TAntApi *api, TCell target) {
    const int32_t here = DistanceTo(api, &target);
    const int32_t size = FORMICOR_FIELD_SIZE;
    const TCell north = {target.X, (target.Y + size - 1) % size};
    const TCell south = {target.X, (target.Y + 1) % size};
    const TCell west = {(target.X + size - 1) % size, target.Y};
    const TCell east = {(target.X + 1) % size, target.Y};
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

/* How much a wandering ant wants the neighbour at turn: mostly straight on,
   rarely back, and only along the directions in allowed (0: any). */
static inline int32_t WanderScore(const TAntApi *api, uint32_t *random, int turn,
                                  unsigned allowed) {
    if (AntAt(api, kNeighbourSide[turn], kNeighbourAhead[turn]) != -1) {
        return kNoScore;
    }
    int32_t score = (int32_t)(NextRandom(random) % 24u);
    if (turn == 0) {
        score += 12;
    } else if (turn == 2) {
        score -= 30;
    }
    if (allowed != 0 && (allowed & (1u << TurnDirection(api, turn))) == 0) {
        score -= 500;
    }
    return score;
}

/* A random step that keeps mostly straight on; prefers the directions in
   allowed (0: any). Returns 0 if all four neighbours hold ants. */
static inline int WanderStep(const TAntApi *api, uint32_t *random, unsigned allowed) {
    int best = -1;
    int32_t bestScore = kNoScore;
    for (int turn = 0; turn < 4; ++turn) {
        const int32_t score = WanderScore(api, random, turn, allowed);
        if (score > bestScore) {
            best = turn;
            bestScore = score;
        }
    }
    return best >= 0 && TryStep(api, best);
}

/* A step toward home, or 0 if the way home is blocked. */
static inline int StepHome(const TAntApi *api, uint32_t *random) {
    TCell home;
    GetHome(api, &home);
    return WanderStep(api, random, DirectionsToward(api, home));
}

static inline int32_t DistanceHome(const TAntApi *api) {
    TCell home;
    GetHome(api, &home);
    return DistanceTo(api, &home);
}

/* ---- Grazing ----------------------------------------------------------- */

/* Ground grows toward its richest neighbour of the same kind, so the richest
   cell of a neighbourhood is the seed from which the cells around it grow
   back. A grazing ant leaves a cell alone that is richer than each of its
   eight neighbours; of equally rich neighbours it eats one. */
static inline int IsSeedCell(const TAntApi *api, int32_t side, int32_t ahead, int32_t food) {
    for (int32_t dx = -1; dx <= 1; ++dx) {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            if ((dx != 0 || dy != 0) && FoodAt(api, side + dx, ahead + dy) >= food) {
                return 0;
            }
        }
    }
    return 1;
}

static inline int IsEdible(const TAntApi *api, int32_t side, int32_t ahead) {
    const int32_t food = FoodAt(api, side, ahead);
    return food >= kMinBite && !IsSeedCell(api, side, ahead, food);
}

/* Eats the cell it stands on down to 1 (a food cell at 0 may turn into
   weed). Returns 0, without using the action, if it is not worth it. */
static inline int TryEat(const TAntApi *api) {
    if (!IsEdible(api, 0, 0)) {
        return 0;
    }
    EatFood(api, FoodAt(api, 0, 0) - 1);
    return 1;
}

/* Looks up to sight steps around for the free edible cell most worth the
   walk and gives its (side, ahead); returns 0 if there is none. */
static inline int FindFood(const TAntApi *api, uint32_t *random, int32_t sight, int32_t *bestSide,
                           int32_t *bestAhead) {
    int32_t bestWorth = 0;
    for (int32_t side = -sight; side <= sight; ++side) {
        for (int32_t ahead = -sight; ahead <= sight; ++ahead) {
            const int32_t steps = AbsInt(side) + AbsInt(ahead);
            if (steps == 0 || steps > sight || AntAt(api, side, ahead) != -1) {
                continue;
            }
            const int32_t worth =
                FoodAt(api, side, ahead) - kStepCost * steps + (int32_t)(NextRandom(random) % 8u);
            if (worth > bestWorth && IsEdible(api, side, ahead)) {
                bestWorth = worth;
                *bestSide = side;
                *bestAhead = ahead;
            }
        }
    }
    return bestWorth > 0;
}

/* Whether any free edible cell lies within sight steps. */
static inline int IsFoodInSight(const TAntApi *api, int32_t sight) {
    for (int32_t side = -sight; side <= sight; ++side) {
        for (int32_t ahead = -sight; ahead <= sight; ++ahead) {
            if (AbsInt(side) + AbsInt(ahead) <= sight && AntAt(api, side, ahead) == -1 &&
                IsEdible(api, side, ahead)) {
                return 1;
            }
        }
    }
    return 0;
}

/* A step toward the best food within sight; 0 if there is none or the way
   is blocked. */
static inline int StepToFood(const TAntApi *api, uint32_t *random, int32_t sight) {
    int32_t side = 0;
    int32_t ahead = 0;
    return FindFood(api, random, sight, &side, &ahead) && StepToward(api, side, ahead);
}

/* ---- Sensing other colonies ------------------------------------------- */

/* The nearest ant of another colony within radius steps, as (side, ahead);
   returns 0 if there is none. AntAt gives 0 for the own colony and also for
   colony 0, so ants of colony 0 look like nest-mates here. */
static inline int FindForeignAnt(const TAntApi *api, int32_t radius, int32_t *foundSide,
                                 int32_t *foundAhead) {
    int32_t bestSteps = radius + 1;
    for (int32_t side = -radius; side <= radius; ++side) {
        for (int32_t ahead = -radius; ahead <= radius; ++ahead) {
            const int32_t steps = AbsInt(side) + AbsInt(ahead);
            if (steps > 0 && steps < bestSteps && AntAt(api, side, ahead) > 0) {
                bestSteps = steps;
                *foundSide = side;
                *foundAhead = ahead;
            }
        }
    }
    return bestSteps <= radius;
}

/* One change of aggression toward wanted (only one counts per frame). */
static inline void AdjustAggression(const TAntApi *api, int32_t wanted) {
    const int32_t aggression = GetAggression(api);
    if (aggression < wanted) {
        IncreaseAggression(api);
    } else if (aggression > wanted) {
        DecreaseAggression(api);
    }
}

/* Raises the aggression toward alarmed while a foreign ant is within range
   steps, and lowers it back toward 1 after: a fight compares aggression x
   energy, and every point of aggression costs 3 energy a frame. */
static inline void Bristle(const TAntApi *api, int32_t range, int32_t alarmed) {
    int32_t side = 0;
    int32_t ahead = 0;
    AdjustAggression(api, FindForeignAnt(api, range, &side, &ahead) ? alarmed : 1);
}

/* Faces the neighbouring cell at (side, ahead), one step away, and steps
   onto it: against a foreign ant that is a fight of aggression x energy. */
static inline void Attack(const TAntApi *api, int32_t side, int32_t ahead) {
    const int turn = ahead != 0 ? (ahead > 0 ? 0 : 2) : (side > 0 ? 1 : 3);
    SetDirection(api, (uint8_t)TurnDirection(api, turn));
    MoveForward(api);
}

/* ---- Eggs -------------------------------------------------------------- */

/* Lays an egg of kEggEnergy carrying the first size bytes of child as the
   hatchling's memory; the rest of its block is zero. */
static inline void LayEggWith(const TAntApi *api, const void *child, size_t size) {
    TAntMemory block;
    memset(&block, 0, sizeof block);
    memcpy(block.Bytes, child, size < sizeof block.Bytes ? size : sizeof block.Bytes);
    LayEgg(api, kEggEnergy, &block);
}

#endif
