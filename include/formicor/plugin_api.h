/*
 * Formicor colony plug-in interface.
 *
 * The one file a colony author needs. A colony is a shared library that
 * exports, with C linkage:
 *
 *   FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory);
 *   FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info);      (optional)
 *
 * ExecAI is called once per ant per frame. Lifetimes:
 *   - api: a copy of the operation table, bound to the calling ant. Its
 *     contexts are valid only until ExecAI returns; never keep them.
 *   - memory: the ant's own 128-byte block, the same address for the ant's
 *     whole life, valid only during the call. No alignment may be assumed.
 *   - Every pointer handed to an operation is read or written only during
 *     that operation's call.
 * AIInfo is called once while the colony is loaded; info points to a
 * zeroed 776-byte record, valid only during the call.
 *
 * Threads: the program calls every colony from one thread, one ant at a
 * time. Call the operations only from inside ExecAI, only on the table that
 * call was handed, and never from a thread of your own.
 *
 * Compiles as C99 and as C++. On 32-bit x86 the binary contract is the
 * classic one: stdcall exports, register-convention operations
 * (context in EAX, first argument in EDX, second in ECX).
 */
#ifndef FORMICOR_PLUGIN_API_H
#define FORMICOR_PLUGIN_API_H

#include <stddef.h>
#include <stdint.h>

/* The version of this interface; it grows only when the contract changes. */
#define FORMICOR_PLUGIN_API_VERSION 1

/* The field is FORMICOR_FIELD_SIZE x FORMICOR_FIELD_SIZE cells and wraps
   around at every edge. */
#define FORMICOR_FIELD_SIZE 64
/* The most food or weed one cell holds. */
#define FORMICOR_MAX_GROUND 180

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Calling conventions ------------------------------------------------ */

#if (defined(__i386__) || defined(_M_IX86)) && !defined(__GNUC__)
#error "32-bit x86 colonies need GCC, Clang or MinGW: the operations use the regparm(3) attribute"
#endif

#if defined(__i386__) || defined(_M_IX86)
#define FORMICOR_PLUGIN_CALL __attribute__((stdcall))
#define FORMICOR_OP_CALL __attribute__((regparm(3)))
#else
#define FORMICOR_PLUGIN_CALL
#define FORMICOR_OP_CALL
#endif

#ifdef __cplusplus
#define FORMICOR_EXTERN_C extern "C"
#else
#define FORMICOR_EXTERN_C
#endif

#if defined(_WIN32)
#define FORMICOR_EXPORT FORMICOR_EXTERN_C __declspec(dllexport)
#else
#define FORMICOR_EXPORT FORMICOR_EXTERN_C __attribute__((visibility("default")))
#endif

/* ---- Records ------------------------------------------------------------ */

/* A length-prefixed string: Text[0] is the length L (0..255), then L bytes. */
typedef uint8_t TShortString[256];

/* The colony's information record; only Name is read by the program. */
typedef struct TAIInfo {
    TShortString Name;
    TShortString Extra1;
    uint8_t ExtraNumber[8];
    TShortString Extra2;
} TAIInfo;

/* The ant's private memory: 128 bytes the program never interprets. */
typedef struct TAntMemory {
    uint8_t Bytes[128];
} TAntMemory;

/* A cell of the field: X is the column (0 left), Y the row (0 top). */
typedef struct TCell {
    int32_t X;
    int32_t Y;
} TCell;

/* One bound operation: call Code with Context as its first argument. */
typedef struct TAntApiEntry {
    void(FORMICOR_OP_CALL *Code)(void);
    void *Context;
} TAntApiEntry;

#define FORMICOR_API_SLOTS 32

typedef struct TAntApi {
    TAntApiEntry Entries[FORMICOR_API_SLOTS];
} TAntApi;

typedef void(FORMICOR_PLUGIN_CALL *TExecAIProc)(TAntApi api, TAntMemory *memory);
typedef void(FORMICOR_PLUGIN_CALL *TAIInfoProc)(TAIInfo *info);

/* ---- Layout checks ------------------------------------------------------ */

#if defined(__cplusplus)
#define FORMICOR_STATIC_ASSERT(cond, name) static_assert(cond, #name)
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define FORMICOR_STATIC_ASSERT(cond, name) _Static_assert(cond, #name)
#else
#define FORMICOR_STATIC_ASSERT(cond, name) typedef char formicor_assert_##name[(cond) ? 1 : -1]
#endif

FORMICOR_STATIC_ASSERT(sizeof(TAIInfo) == 776, ai_info_size);
FORMICOR_STATIC_ASSERT(offsetof(TAIInfo, Name) == 0, ai_info_name);
FORMICOR_STATIC_ASSERT(offsetof(TAIInfo, Extra1) == 256, ai_info_extra1);
FORMICOR_STATIC_ASSERT(offsetof(TAIInfo, ExtraNumber) == 512, ai_info_extra_number);
FORMICOR_STATIC_ASSERT(offsetof(TAIInfo, Extra2) == 520, ai_info_extra2);
FORMICOR_STATIC_ASSERT(sizeof(TAntMemory) == 128, ant_memory_size);
FORMICOR_STATIC_ASSERT(sizeof(TCell) == 8, cell_size);
FORMICOR_STATIC_ASSERT(offsetof(TCell, X) == 0, cell_x);
FORMICOR_STATIC_ASSERT(offsetof(TCell, Y) == 4, cell_y);
FORMICOR_STATIC_ASSERT(sizeof(TAntApiEntry) == 2 * sizeof(void *), api_entry_size);
FORMICOR_STATIC_ASSERT(offsetof(TAntApiEntry, Context) == sizeof(void *), api_entry_context);
FORMICOR_STATIC_ASSERT(sizeof(TAntApi) == 32 * 2 * sizeof(void *), api_size);
#if defined(__i386__) || defined(_M_IX86)
FORMICOR_STATIC_ASSERT(sizeof(TAntApi) == 256, api_size_32);
FORMICOR_STATIC_ASSERT(sizeof(TAntApiEntry) == 8, api_entry_size_32);
#elif defined(__x86_64__) || defined(_M_X64)
FORMICOR_STATIC_ASSERT(sizeof(TAntApi) == 512, api_size_64);
FORMICOR_STATIC_ASSERT(sizeof(TAntApiEntry) == 16, api_entry_size_64);
#endif

/* ---- Slots -------------------------------------------------------------- */

/* Three operations sit in two slots each, twins doing exactly the same:
   slots 7 and 9 (AntAt with ahead and side swapped), 20 and 23
   (IncreaseAggression), 21 and 24 (DecreaseAggression). The wrappers below
   use the first of each pair; a colony may call either. */
enum {
    FORMICOR_SLOT_MOVE_FORWARD = 0,
    FORMICOR_SLOT_EAT_FOOD = 1,
    FORMICOR_SLOT_CUT_WEED = 2,
    FORMICOR_SLOT_LAY_EGG = 3,
    FORMICOR_SLOT_FOOD_AT = 4,
    FORMICOR_SLOT_WEED_AT = 5,
    FORMICOR_SLOT_ANT_AT = 6,
    FORMICOR_SLOT_ANT_AT_REVERSED = 7,
    FORMICOR_SLOT_WEED_AT_REVERSED = 8,
    FORMICOR_SLOT_ANT_AT_REVERSED_2 = 9,
    FORMICOR_SLOT_FACE_NORTH = 10,
    FORMICOR_SLOT_FACE_EAST = 11,
    FORMICOR_SLOT_FACE_SOUTH = 12,
    FORMICOR_SLOT_FACE_WEST = 13,
    FORMICOR_SLOT_SET_DIRECTION = 14,
    FORMICOR_SLOT_TURN_LEFT = 15,
    FORMICOR_SLOT_TURN_RIGHT = 16,
    FORMICOR_SLOT_FACE_HOME = 17,
    FORMICOR_SLOT_GET_DIRECTION = 18,
    FORMICOR_SLOT_DIRECTION_OF = 19,
    FORMICOR_SLOT_INCREASE_AGGRESSION = 20,
    FORMICOR_SLOT_DECREASE_AGGRESSION = 21,
    FORMICOR_SLOT_GET_AGGRESSION = 22,
    FORMICOR_SLOT_INCREASE_AGGRESSION_2 = 23,
    FORMICOR_SLOT_DECREASE_AGGRESSION_2 = 24,
    FORMICOR_SLOT_DROP_SCENT = 25,
    FORMICOR_SLOT_SCENT_AT = 26,
    FORMICOR_SLOT_NEAREST_SCENT_DISTANCE = 27,
    FORMICOR_SLOT_GET_HOME = 28,
    FORMICOR_SLOT_LOG_MESSAGE = 29,
    FORMICOR_SLOT_GET_ENERGY = 30,
    FORMICOR_SLOT_DISTANCE_TO = 31
};

/* Directions: clockwise from up. */
enum { FORMICOR_NORTH = 0, FORMICOR_EAST = 1, FORMICOR_SOUTH = 2, FORMICOR_WEST = 3 };

/* Scent byte that means "no scent"; only values above it are scents. */
#define FORMICOR_NO_SCENT 64

/* ---- Operation shapes --------------------------------------------------- */

typedef void(FORMICOR_OP_CALL *TAntOpVoid)(void *context);
typedef int32_t(FORMICOR_OP_CALL *TAntOpInt)(void *context);
typedef uint8_t(FORMICOR_OP_CALL *TAntOpByte)(void *context);
typedef void(FORMICOR_OP_CALL *TAntOpVoidInt)(void *context, int32_t first);
typedef int32_t(FORMICOR_OP_CALL *TAntOpIntIntInt)(void *context, int32_t first, int32_t second);
typedef uint8_t(FORMICOR_OP_CALL *TAntOpByteIntInt)(void *context, int32_t first, int32_t second);
typedef void(FORMICOR_OP_CALL *TAntOpVoidByte)(void *context, uint8_t first);
typedef uint8_t(FORMICOR_OP_CALL *TAntOpByteCell)(void *context, const TCell *cell);
typedef int32_t(FORMICOR_OP_CALL *TAntOpIntCell)(void *context, const TCell *cell);
typedef void(FORMICOR_OP_CALL *TAntOpVoidCellOut)(void *context, TCell *cell);
typedef void(FORMICOR_OP_CALL *TAntOpLayEgg)(void *context, int32_t amount,
                                             const TAntMemory *memory);
typedef void(FORMICOR_OP_CALL *TAntOpText)(void *context, const uint8_t *text);

#define FORMICOR_OP(api, slot, type) ((type)(api)->Entries[slot].Code)
#define FORMICOR_CTX(api, slot) ((api)->Entries[slot].Context)
#define FORMICOR_CALL0(api, slot, type) FORMICOR_OP(api, slot, type)(FORMICOR_CTX(api, slot))
#define FORMICOR_CALL1(api, slot, type, a) FORMICOR_OP(api, slot, type)(FORMICOR_CTX(api, slot), a)
#define FORMICOR_CALL2(api, slot, type, a, b)                                                      \
    FORMICOR_OP(api, slot, type)(FORMICOR_CTX(api, slot), a, b)

/* ---- Actions: at most one of these four takes effect per call ----------- */

/* Steps one cell ahead: walks in, kills a fresh ant, waits behind a nest-mate
   or fights a foreign ant (strength = aggression x energy). */
static inline void MoveForward(const TAntApi *api) {
    FORMICOR_CALL0(api, FORMICOR_SLOT_MOVE_FORWARD, TAntOpVoid);
}
/* On food: amount >= 0 eats up to amount, amount < 0 drops up to -amount. */
static inline void EatFood(const TAntApi *api, int32_t amount) {
    FORMICOR_CALL1(api, FORMICOR_SLOT_EAT_FOOD, TAntOpVoidInt, amount);
}
/* On weed: removes up to amount (> 0) of weed; costs no energy. */
static inline void CutWeed(const TAntApi *api, int32_t amount) {
    FORMICOR_CALL1(api, FORMICOR_SLOT_CUT_WEED, TAntOpVoidInt, amount);
}
/* With energy >= 200: lays an egg holding 0.8 x min(200, amount, energy) and
   a copy of *memory; the ant pays amount. */
static inline void LayEgg(const TAntApi *api, int32_t amount, const TAntMemory *memory) {
    FORMICOR_CALL2(api, FORMICOR_SLOT_LAY_EGG, TAntOpLayEgg, amount, memory);
}

/* ---- Sensing: (side, ahead) relative to the ant's facing ---------------- */

/* Food amount (0..FORMICOR_MAX_GROUND) on the cell, or -1 if it is weed. */
static inline int32_t FoodAt(const TAntApi *api, int32_t side, int32_t ahead) {
    return FORMICOR_CALL2(api, FORMICOR_SLOT_FOOD_AT, TAntOpIntIntInt, side, ahead);
}
/* Weed amount (0..FORMICOR_MAX_GROUND) on the cell, or -1 if it is food. */
static inline int32_t WeedAt(const TAntApi *api, int32_t side, int32_t ahead) {
    return FORMICOR_CALL2(api, FORMICOR_SLOT_WEED_AT, TAntOpIntIntInt, side, ahead);
}
/* -1 no ant, 0 an ant of the own colony (or of colony 0), else its colony. */
static inline int32_t AntAt(const TAntApi *api, int32_t side, int32_t ahead) {
    return FORMICOR_CALL2(api, FORMICOR_SLOT_ANT_AT, TAntOpIntIntInt, side, ahead);
}
static inline int32_t AntAtReversed(const TAntApi *api, int32_t ahead, int32_t side) {
    return FORMICOR_CALL2(api, FORMICOR_SLOT_ANT_AT_REVERSED, TAntOpIntIntInt, ahead, side);
}
static inline int32_t WeedAtReversed(const TAntApi *api, int32_t ahead, int32_t side) {
    return FORMICOR_CALL2(api, FORMICOR_SLOT_WEED_AT_REVERSED, TAntOpIntIntInt, ahead, side);
}
/* The scent byte of the cell; FORMICOR_NO_SCENT (64) or less means none. */
static inline uint8_t ScentAt(const TAntApi *api, int32_t side, int32_t ahead) {
    return FORMICOR_CALL2(api, FORMICOR_SLOT_SCENT_AT, TAntOpByteIntInt, side, ahead);
}
/* Steps to the nearest scented cell of the field, or -1 if there is none. */
static inline int32_t NearestScentDistance(const TAntApi *api) {
    return FORMICOR_CALL0(api, FORMICOR_SLOT_NEAREST_SCENT_DISTANCE, TAntOpInt);
}
/* Writes the colony's home cell into *home. */
static inline void GetHome(const TAntApi *api, TCell *home) {
    FORMICOR_CALL1(api, FORMICOR_SLOT_GET_HOME, TAntOpVoidCellOut, home);
}
/* Direction (0..3) from the ant's cell toward the field cell *point. */
static inline uint8_t DirectionOf(const TAntApi *api, const TCell *point) {
    return FORMICOR_CALL1(api, FORMICOR_SLOT_DIRECTION_OF, TAntOpByteCell, point);
}
/* Orthogonal steps on the wrapped field from the ant's cell to *point. */
static inline int32_t DistanceTo(const TAntApi *api, const TCell *point) {
    return FORMICOR_CALL1(api, FORMICOR_SLOT_DISTANCE_TO, TAntOpIntCell, point);
}

/* ---- Facing ------------------------------------------------------------- */

static inline void FaceNorth(const TAntApi *api) {
    FORMICOR_CALL0(api, FORMICOR_SLOT_FACE_NORTH, TAntOpVoid);
}
static inline void FaceEast(const TAntApi *api) {
    FORMICOR_CALL0(api, FORMICOR_SLOT_FACE_EAST, TAntOpVoid);
}
static inline void FaceSouth(const TAntApi *api) {
    FORMICOR_CALL0(api, FORMICOR_SLOT_FACE_SOUTH, TAntOpVoid);
}
static inline void FaceWest(const TAntApi *api) {
    FORMICOR_CALL0(api, FORMICOR_SLOT_FACE_WEST, TAntOpVoid);
}
static inline void SetDirection(const TAntApi *api, uint8_t direction) {
    FORMICOR_CALL1(api, FORMICOR_SLOT_SET_DIRECTION, TAntOpVoidByte, direction);
}
static inline void TurnLeft(const TAntApi *api) {
    FORMICOR_CALL0(api, FORMICOR_SLOT_TURN_LEFT, TAntOpVoid);
}
static inline void TurnRight(const TAntApi *api) {
    FORMICOR_CALL0(api, FORMICOR_SLOT_TURN_RIGHT, TAntOpVoid);
}
/* Turns toward the colony's home and returns the new direction. */
static inline uint8_t FaceHome(const TAntApi *api) {
    return FORMICOR_CALL0(api, FORMICOR_SLOT_FACE_HOME, TAntOpByte);
}
static inline uint8_t GetDirection(const TAntApi *api) {
    return FORMICOR_CALL0(api, FORMICOR_SLOT_GET_DIRECTION, TAntOpByte);
}

/* ---- Self --------------------------------------------------------------- */

/* At most one change of aggression per call; aggression never drops below 1.
   Upkeep per frame is 3 x aggression + 7. */
static inline void IncreaseAggression(const TAntApi *api) {
    FORMICOR_CALL0(api, FORMICOR_SLOT_INCREASE_AGGRESSION, TAntOpVoid);
}
static inline void DecreaseAggression(const TAntApi *api) {
    FORMICOR_CALL0(api, FORMICOR_SLOT_DECREASE_AGGRESSION, TAntOpVoid);
}
static inline int32_t GetAggression(const TAntApi *api) {
    return FORMICOR_CALL0(api, FORMICOR_SLOT_GET_AGGRESSION, TAntOpInt);
}
static inline int32_t GetEnergy(const TAntApi *api) {
    return FORMICOR_CALL0(api, FORMICOR_SLOT_GET_ENERGY, TAntOpInt);
}
/* Writes any byte to the scent of the ant's cell; 64 clears it. */
static inline void DropScent(const TAntApi *api, uint8_t scent) {
    FORMICOR_CALL1(api, FORMICOR_SLOT_DROP_SCENT, TAntOpVoidByte, scent);
}
/* Appends "DLL: " and the length-prefixed text to the event log. */
static inline void LogMessage(const TAntApi *api, const uint8_t *text) {
    FORMICOR_CALL1(api, FORMICOR_SLOT_LOG_MESSAGE, TAntOpText, text);
}
/* LogMessage for a C string; texts longer than 255 bytes are cut. */
static inline void LogString(const TAntApi *api, const char *text) {
    uint8_t buffer[256];
    size_t length = 0;
    while (length < 255 && text[length] != '\0') {
        buffer[length + 1] = (uint8_t)text[length];
        ++length;
    }
    buffer[0] = (uint8_t)length;
    LogMessage(api, buffer);
}

/* Stores a C string into a length-prefixed field (for AIInfo). */
static inline void SetShortString(TShortString field, const char *text) {
    size_t length = 0;
    while (length < 255 && text[length] != '\0') {
        field[length + 1] = (uint8_t)text[length];
        ++length;
    }
    field[0] = (uint8_t)length;
}

#undef FORMICOR_CALL0
#undef FORMICOR_CALL1
#undef FORMICOR_CALL2
#undef FORMICOR_OP
#undef FORMICOR_CTX

#ifdef __cplusplus
}
#endif

#endif
