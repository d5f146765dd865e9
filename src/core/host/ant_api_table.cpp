#include "ant_api_table.h"

#include "core/ant/ant.h"
#include "core/ant/ant_looks.h"
#include "fault_guard.h"

#include <array>
#include <atomic>

namespace formicor {

constinit std::atomic<TAnt *> steppedAnt{nullptr};

namespace {

// Why an operation may not run: the call's time limit ran out while it was
// outside the plug-in's own code (which also took the stepped ant away), or
// its context is not the ant being stepped. Ends the call. Kept out of line,
// so that the operations' common path sets up no stack frame.
[[noreturn, gnu::noinline, gnu::cold]] void RefuseOperation() {
    if (CallIsOverTime()) {
        EndOverlongCall();
    }
    FailGuardedCall("an operation called through the table of an ant that is not being stepped");
}

// The plug-in's entry points: each turns the context back into the ant and
// calls its operation. The context is compared, never followed, before it is
// known to be the ant being stepped. A call over its time limit ends here, as
// the plug-in enters its next operation: marking it took the stepped ant
// away, so the one comparison covers both, and the operation hands its
// result straight back.
TAnt &AntOf(void *context) {
    TAnt *const ant = steppedAnt.load(std::memory_order_relaxed);
    if (context != ant || context == nullptr) [[unlikely]] {
        RefuseOperation();
    }
    return *ant;
}

void FORMICOR_OP_CALL OpMoveForward(void *c) {
    AntOf(c).MoveForward();
}
void FORMICOR_OP_CALL OpEatFood(void *c, int32_t amount) {
    AntOf(c).EatFood(amount);
}
void FORMICOR_OP_CALL OpCutWeed(void *c, int32_t amount) {
    AntOf(c).CutWeed(amount);
}
void FORMICOR_OP_CALL OpLayEgg(void *c, int32_t amount, const TAntMemory *memory) {
    AntOf(c).LayEgg(amount, memory);
}
int32_t FORMICOR_OP_CALL OpFoodAt(void *c, int32_t side, int32_t ahead) {
    return AntOf(c).FoodAt(side, ahead);
}
int32_t FORMICOR_OP_CALL OpWeedAt(void *c, int32_t side, int32_t ahead) {
    return AntOf(c).WeedAt(side, ahead);
}
int32_t FORMICOR_OP_CALL OpAntAt(void *c, int32_t side, int32_t ahead) {
    return AntOf(c).AntAt(side, ahead);
}
int32_t FORMICOR_OP_CALL OpAntAtReversed(void *c, int32_t ahead, int32_t side) {
    return AntOf(c).AntAtReversed(ahead, side);
}
int32_t FORMICOR_OP_CALL OpWeedAtReversed(void *c, int32_t ahead, int32_t side) {
    return AntOf(c).WeedAtReversed(ahead, side);
}
void FORMICOR_OP_CALL OpFaceNorth(void *c) {
    AntOf(c).FaceNorth();
}
void FORMICOR_OP_CALL OpFaceEast(void *c) {
    AntOf(c).FaceEast();
}
void FORMICOR_OP_CALL OpFaceSouth(void *c) {
    AntOf(c).FaceSouth();
}
void FORMICOR_OP_CALL OpFaceWest(void *c) {
    AntOf(c).FaceWest();
}
void FORMICOR_OP_CALL OpSetDirection(void *c, uint8_t direction) {
    AntOf(c).SetDirection(direction);
}
void FORMICOR_OP_CALL OpTurnLeft(void *c) {
    AntOf(c).TurnLeft();
}
void FORMICOR_OP_CALL OpTurnRight(void *c) {
    AntOf(c).TurnRight();
}
uint8_t FORMICOR_OP_CALL OpFaceHome(void *c) {
    return AntOf(c).FaceHome();
}
uint8_t FORMICOR_OP_CALL OpGetDirection(void *c) {
    return AntOf(c).GetDirection();
}
uint8_t FORMICOR_OP_CALL OpDirectionOf(void *c, const TCell *point) {
    return AntOf(c).DirectionOf(point);
}
void FORMICOR_OP_CALL OpIncreaseAggression(void *c) {
    AntOf(c).IncreaseAggression();
}
void FORMICOR_OP_CALL OpDecreaseAggression(void *c) {
    AntOf(c).DecreaseAggression();
}
int32_t FORMICOR_OP_CALL OpGetAggression(void *c) {
    return AntOf(c).GetAggression();
}
void FORMICOR_OP_CALL OpDropScent(void *c, uint8_t scent) {
    AntOf(c).DropScent(scent);
}
uint8_t FORMICOR_OP_CALL OpScentAt(void *c, int32_t side, int32_t ahead) {
    return AntOf(c).ScentAt(side, ahead);
}
int32_t FORMICOR_OP_CALL OpNearestScentDistance(void *c) {
    return AntOf(c).NearestScentDistance();
}
void FORMICOR_OP_CALL OpGetHome(void *c, TCell *home) {
    AntOf(c).GetHome(home);
}
void FORMICOR_OP_CALL OpLogMessage(void *c, const uint8_t *text) {
    AntOf(c).LogMessage(text);
}
int32_t FORMICOR_OP_CALL OpGetEnergy(void *c) {
    return AntOf(c).GetEnergy();
}
int32_t FORMICOR_OP_CALL OpDistanceTo(void *c, const TCell *point) {
    return AntOf(c).DistanceTo(point);
}

template <typename Function> TOperationCode Code(Function function) {
    return reinterpret_cast<TOperationCode>(function);
}

} // namespace

const std::array<TOperationCode, FORMICOR_API_SLOTS> kAntOperations = {
    Code(OpMoveForward),
    Code(OpEatFood),
    Code(OpCutWeed),
    Code(OpLayEgg),
    Code(OpFoodAt),
    Code(OpWeedAt),
    Code(OpAntAt),
    Code(OpAntAtReversed),
    Code(OpWeedAtReversed),
    Code(OpAntAtReversed),
    Code(OpFaceNorth),
    Code(OpFaceEast),
    Code(OpFaceSouth),
    Code(OpFaceWest),
    Code(OpSetDirection),
    Code(OpTurnLeft),
    Code(OpTurnRight),
    Code(OpFaceHome),
    Code(OpGetDirection),
    Code(OpDirectionOf),
    Code(OpIncreaseAggression),
    Code(OpDecreaseAggression),
    Code(OpGetAggression),
    Code(OpIncreaseAggression),
    Code(OpDecreaseAggression),
    Code(OpDropScent),
    Code(OpScentAt),
    Code(OpNearestScentDistance),
    Code(OpGetHome),
    Code(OpLogMessage),
    Code(OpGetEnergy),
    Code(OpDistanceTo),
};

void FillAntApi(TAntApi &api, TAnt &ant) {
    api = AntApiFor(ant);
}

void RevokeSteppedAnt() {
    steppedAnt.store(nullptr, std::memory_order_relaxed);
}

} // namespace formicor
