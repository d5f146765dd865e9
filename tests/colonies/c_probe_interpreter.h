/*
 * The interpreter of the probe colonies (see c_probe_protocol.h). Written in
 * the common subset of C99 and C++, so that one program runs the same in a C
 * colony and in a C++ colony.
 */
#ifndef C_PROBE_INTERPRETER_H
#define C_PROBE_INTERPRETER_H

#include "c_probe_protocol.h"

#include <formicor/plugin_api.h>
#include <string.h>

/* The up to two values a step reports back; calls without a result leave both at 0, and only the
   home-cell call fills Second. */
typedef struct ProbeResult {
    int32_t First;
    int32_t Second;
} ProbeResult;

static inline int32_t ProbeReadInt(const TAntMemory *memory, int offset) {
    int32_t value;
    /* memcpy reads the value in host byte order from an offset that may be unaligned. */
    memcpy(&value, memory->Bytes + offset, sizeof value);
    return value;
}

static inline void ProbeWriteInt(TAntMemory *memory, int offset, int32_t value) {
    memcpy(memory->Bytes + offset, &value, sizeof value);
}

/* A length-prefixed text of length bytes, each of them fill. */
static inline void ProbeFillText(uint8_t text[256], int32_t length, int32_t fill) {
    /* The length is cut to one byte for the prefix and for the loop alike, so they always agree: a
       length of 300 gives prefix 44 and 44 fill bytes, and -1 gives 255. */
    int32_t i;
    text[0] = (uint8_t)length;
    for (i = 0; i < (uint8_t)length; ++i) {
        text[i + 1] = (uint8_t)fill;
    }
}

/* Calls table entry slot directly, with the shape that slot has. */
static inline ProbeResult ProbeCallEntry(const TAntApi *api, TAntMemory *memory, int slot,
                                         int32_t a, int32_t b) {
    /* Casts each slot's code pointer to the function type that slot has and passes its Context
       first; a and b are reused as ints, a byte or cell coordinates. */
    const TAntApiEntry *entry = &api->Entries[slot];
    ProbeResult result = {0, 0};
    TCell cell;
    uint8_t text[256];
    /* The cell is built from a and b for the slots that take one (19 and 31), and slot 28
       overwrites it. */
    cell.X = a;
    cell.Y = b;
    switch (slot) {
    case 0:
    case 10:
    case 11:
    case 12:
    case 13:
    case 15:
    case 16:
    case 20:
    case 21:
    case 23:
    case 24:
        ((TAntOpVoid)entry->Code)(entry->Context);
        break;
    case 1:
    case 2:
        ((TAntOpVoidInt)entry->Code)(entry->Context, a);
        break;
    case 3:
        ((TAntOpLayEgg)entry->Code)(entry->Context, a, memory);
        break;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
        result.First = ((TAntOpIntIntInt)entry->Code)(entry->Context, a, b);
        break;
    case 14:
    case 25:
        ((TAntOpVoidByte)entry->Code)(entry->Context, (uint8_t)a);
        break;
    case 17:
    case 18:
        result.First = ((TAntOpByte)entry->Code)(entry->Context);
        break;
    case 19:
        result.First = ((TAntOpByteCell)entry->Code)(entry->Context, &cell);
        break;
    case 22:
    case 27:
    case 30:
        result.First = ((TAntOpInt)entry->Code)(entry->Context);
        break;
    case 26:
        result.First = ((TAntOpByteIntInt)entry->Code)(entry->Context, a, b);
        break;
    case 28:
        ((TAntOpVoidCellOut)entry->Code)(entry->Context, &cell);
        /* Slot 28 writes a cell, which comes back as First and Second. */
        result.First = cell.X;
        result.Second = cell.Y;
        break;
    case 29:
        /* Slot 29 gets a text of a bytes, each of them b. */
        ProbeFillText(text, a, b);
        ((TAntOpText)entry->Code)(entry->Context, text);
        break;
    case 31:
        result.First = ((TAntOpIntCell)entry->Code)(entry->Context, &cell);
        break;
    /* Slots not listed here call nothing and report 0 and 0. */
    default:
        break;
    }
    return result;
}

/* Calls the header's wrapper for the operation of slot. */
static inline ProbeResult ProbeCallWrapper(const TAntApi *api, TAntMemory *memory, int slot,
                                           int32_t a, int32_t b) {
    /* Runs the same operations through the header's named wrappers; ProbeRun sends codes below
       PROBE_RAW here, so each slot can be called both through its wrapper and directly as an
       entry. */
    ProbeResult result = {0, 0};
    TCell cell;
    uint8_t text[256];
    cell.X = a;
    cell.Y = b;
    switch (slot) {
    case FORMICOR_SLOT_MOVE_FORWARD:
        MoveForward(api);
        break;
    case FORMICOR_SLOT_EAT_FOOD:
        EatFood(api, a);
        break;
    case FORMICOR_SLOT_CUT_WEED:
        CutWeed(api, a);
        break;
    case FORMICOR_SLOT_LAY_EGG:
        LayEgg(api, a, memory);
        break;
    case FORMICOR_SLOT_FOOD_AT:
        result.First = FoodAt(api, a, b);
        break;
    case FORMICOR_SLOT_WEED_AT:
        result.First = WeedAt(api, a, b);
        break;
    case FORMICOR_SLOT_ANT_AT:
        result.First = AntAt(api, a, b);
        break;
    case FORMICOR_SLOT_ANT_AT_REVERSED:
        result.First = AntAtReversed(api, a, b);
        break;
    case FORMICOR_SLOT_WEED_AT_REVERSED:
        result.First = WeedAtReversed(api, a, b);
        break;
    case FORMICOR_SLOT_FACE_NORTH:
        FaceNorth(api);
        break;
    case FORMICOR_SLOT_FACE_EAST:
        FaceEast(api);
        break;
    case FORMICOR_SLOT_FACE_SOUTH:
        FaceSouth(api);
        break;
    case FORMICOR_SLOT_FACE_WEST:
        FaceWest(api);
        break;
    case FORMICOR_SLOT_SET_DIRECTION:
        SetDirection(api, (uint8_t)a);
        break;
    case FORMICOR_SLOT_TURN_LEFT:
        TurnLeft(api);
        break;
    case FORMICOR_SLOT_TURN_RIGHT:
        TurnRight(api);
        break;
    case FORMICOR_SLOT_FACE_HOME:
        result.First = FaceHome(api);
        break;
    case FORMICOR_SLOT_GET_DIRECTION:
        result.First = GetDirection(api);
        break;
    case FORMICOR_SLOT_DIRECTION_OF:
        result.First = DirectionOf(api, &cell);
        break;
    case FORMICOR_SLOT_INCREASE_AGGRESSION:
        IncreaseAggression(api);
        break;
    case FORMICOR_SLOT_DECREASE_AGGRESSION:
        DecreaseAggression(api);
        break;
    case FORMICOR_SLOT_GET_AGGRESSION:
        result.First = GetAggression(api);
        break;
    case FORMICOR_SLOT_DROP_SCENT:
        DropScent(api, (uint8_t)a);
        break;
    case FORMICOR_SLOT_SCENT_AT:
        result.First = ScentAt(api, a, b);
        break;
    case FORMICOR_SLOT_NEAREST_SCENT_DISTANCE:
        result.First = NearestScentDistance(api);
        break;
    case FORMICOR_SLOT_GET_HOME:
        GetHome(api, &cell);
        result.First = cell.X;
        result.Second = cell.Y;
        break;
    case FORMICOR_SLOT_LOG_MESSAGE:
        ProbeFillText(text, a, b);
        LogMessage(api, text);
        break;
    case FORMICOR_SLOT_GET_ENERGY:
        result.First = GetEnergy(api);
        break;
    case FORMICOR_SLOT_DISTANCE_TO:
        result.First = DistanceTo(api, &cell);
        break;
    default:
        /* A slot without a wrapper case still runs as a direct entry call. */
        result = ProbeCallEntry(api, memory, slot, a, b);
        break;
    }
    return result;
}

static inline void ProbeRun(const TAntApi *api, TAntMemory *memory) {
    /* The program in the colony's memory is a count byte, then steps of PROBE_STEP_SIZE bytes: a
       code byte, a at +1 and b at +5. */
    int count = memory->Bytes[PROBE_COUNT_OFFSET];
    int i;
    /* The call counter goes up on every ExecAI call, even when count is 0. */
    ProbeWriteInt(memory, PROBE_CALLS_OFFSET, ProbeReadInt(memory, PROBE_CALLS_OFFSET) + 1);
    /* At most PROBE_MAX_STEPS steps run, however large the count byte is. */
    if (count > PROBE_MAX_STEPS) {
        count = PROBE_MAX_STEPS;
    }
    for (i = 0; i < count; ++i) {
        const int step = PROBE_STEPS_OFFSET + i * PROBE_STEP_SIZE;
        /* Codes below PROBE_RAW use the wrappers, the next FORMICOR_API_SLOTS codes call entries
           directly, PROBE_POKE writes a byte, and any other code does nothing. */
        const int code = memory->Bytes[step];
        const int32_t a = ProbeReadInt(memory, step + 1);
        const int32_t b = ProbeReadInt(memory, step + 5);
        ProbeResult result = {0, 0};
        if (code < PROBE_RAW) {
            result = ProbeCallWrapper(api, memory, code, a, b);
        } else if (code < PROBE_RAW + FORMICOR_API_SLOTS) {
            result = ProbeCallEntry(api, memory, code - PROBE_RAW, a, b);
        } else if (code == PROBE_POKE) {
            /* Only the first 128 bytes can be poked: a of 130 writes byte 2. */
            memory->Bytes[a & 127] = (uint8_t)b;
        }
        /* Results are written for every step, including steps that did nothing, so results left
           from an earlier call are overwritten with zeros. */
        ProbeWriteInt(memory, PROBE_RESULTS_OFFSET + i * PROBE_RESULT_SIZE, result.First);
        ProbeWriteInt(memory, PROBE_RESULTS_OFFSET + i * PROBE_RESULT_SIZE + 4, result.Second);
    }
}

#endif
