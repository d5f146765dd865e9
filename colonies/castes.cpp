/*
 * Castes: a colony whose hatchlings are born to a role.
 *
 * The memory block handed to LayEgg becomes the hatchling's memory, so a
 * parent decides what its child will be. Workers graze, cut weed and lay
 * eggs; every kSoldierEvery-th egg of a worker is a soldier. Soldiers guard
 * the land around home: they walk a beat within kGuardRange steps, eat when
 * hungry, never lay eggs, and attack every foreign ant that comes within
 * kRadar steps, arming themselves first. Workers only bristle (raise their
 * aggression) when a foreign ant is next to them. The first ant of an arena
 * starts with a zeroed block and is a worker.
 *
 * Written in C++: the exports keep C linkage through FORMICOR_EXPORT.
 */
#include <formicor/ant_kit.h>

#include <cstdint>
#include <cstring>

namespace {

enum class Role : uint8_t { Worker = 0, Soldier = 1 };

constexpr int32_t kLayEnergy = 900;           // a worker lays an egg from this energy on
constexpr int32_t kCutEnergy = 300;           // a worker cuts weed only when this well fed
constexpr uint8_t kSoldierEvery = 3;          // one egg in this many is a soldier
constexpr int32_t kWorkRange = 28;            // workers graze within this distance of home
constexpr int32_t kGuardRange = 14;           // soldiers patrol within this distance of home
constexpr int32_t kRadar = 5;                 // soldiers look for foreign ants this far
constexpr int32_t kFightEnergy = 300;         // soldiers fight only with this much energy
constexpr int32_t kEnergyPerAggression = 120; // one point of aggression per this much energy
constexpr int32_t kMaxAggression = 6;         // never arms beyond this
constexpr int32_t kStrikeAggression = 3;      // attacks once armed this far
constexpr int32_t kSoldierFull = 700;         // a soldier stops eating here
constexpr int32_t kSight = 4;                 // looks for food this many steps around
constexpr int32_t kAlertRange = 1;            // a worker bristles at foreign ants this close
constexpr int32_t kAlertAggression = 3;       // ... up to this aggression

// The ant's memory, copied in and out of the unaligned 128-byte block.
struct CasteMemory {
    uint8_t Started;   // 0 only for the first ant of a fresh arena
    uint8_t LeaveCell; // 1: an egg lies under the ant, step off first
    Role Caste;
    uint8_t EggsLaid; // a worker's eggs so far, to pick the next role
    uint32_t Random;  // NextRandom state
};

static_assert(sizeof(CasteMemory) <= sizeof(TAntMemory), "the memory must fit the block");

class CasteAnt {
  public:
    CasteAnt(const TAntApi *api, CasteMemory &memory)
        : api_(api), memory_(memory), energy_(GetEnergy(api)) {}

    void Act() {
        if (memory_.LeaveCell != 0) {
            memory_.LeaveCell = 0;
            WanderStep(api_, &memory_.Random, 0);
        } else if (memory_.Caste == Role::Soldier) {
            ActAsSoldier();
        } else {
            ActAsWorker();
        }
    }

  private:
    void ActAsWorker() {
        Bristle(api_, kAlertRange, kAlertAggression);
        if (energy_ >= kLayEnergy) {
            LayEggWithRole(NextRole());
        } else if (!TryEat(api_) && !TryCutWeed()) {
            Walk(kWorkRange);
        }
    }

    void ActAsSoldier() {
        int32_t side = 0;
        int32_t ahead = 0;
        if (energy_ >= kFightEnergy && FindForeignAnt(api_, kRadar, &side, &ahead)) {
            Fight(side, ahead);
            return;
        }
        AdjustAggression(api_, 1); // aggression costs upkeep: calm down on the beat
        if (energy_ >= kSoldierFull || !TryEat(api_)) {
            Walk(kGuardRange);
        }
    }

    void Fight(int32_t side, int32_t ahead) {
        AdjustAggression(api_, Affordable());
        if (AbsInt(side) + AbsInt(ahead) > 1) {
            StepToward(api_, side, ahead);
        } else if (GetAggression(api_) >= kStrikeAggression) {
            Attack(api_, side, ahead);
        }
    }

    int32_t Affordable() const {
        const int32_t aggression = energy_ / kEnergyPerAggression;
        return aggression < 1 ? 1 : (aggression > kMaxAggression ? kMaxAggression : aggression);
    }

    Role NextRole() {
        memory_.EggsLaid = static_cast<uint8_t>((memory_.EggsLaid + 1) % kSoldierEvery);
        return memory_.EggsLaid == 0 ? Role::Soldier : Role::Worker;
    }

    void LayEggWithRole(Role role) {
        CasteMemory child{};
        child.Started = 1;
        child.LeaveCell = 1;
        child.Caste = role;
        child.Random = ChildSeed(&memory_.Random);
        LayEggWith(api_, &child, sizeof child);
        memory_.LeaveCell = 1;
    }

    bool TryCutWeed() {
        if (energy_ < kCutEnergy || WeedAt(api_, 0, 0) <= 0 || DistanceHome(api_) > kWorkRange) {
            return false;
        }
        CutWeed(api_, FORMICOR_MAX_GROUND);
        return true;
    }

    void Walk(int32_t range) {
        if (DistanceHome(api_) > range) {
            StepHome(api_, &memory_.Random);
        } else if (!StepToFood(api_, &memory_.Random, kSight)) {
            WanderStep(api_, &memory_.Random, 0);
        }
    }

    const TAntApi *api_;
    CasteMemory &memory_;
    int32_t energy_;
};

} // namespace

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *block) {
    CasteMemory memory;
    std::memcpy(&memory, block->Bytes, sizeof memory);
    if (memory.Started == 0) {
        memory = CasteMemory{};
        memory.Started = 1;
        memory.Caste = Role::Worker;
        memory.Random = SeedFromSenses(&api);
    }
    CasteAnt(&api, memory).Act();
    std::memcpy(block->Bytes, &memory, sizeof memory);
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "Castes");
    SetShortString(info->Extra1, "Workers graze and breed, one hatchling in three is a soldier");
}
