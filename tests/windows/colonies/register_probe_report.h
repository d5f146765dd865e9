/*
 * What win_register_probe writes into its ant's memory block in its first
 * call: how its register-level operation calls went, and what they returned.
 */
#ifndef REGISTER_PROBE_REPORT_H
#define REGISTER_PROBE_REPORT_H

#include <formicor/plugin_api.h>

#include <stdint.h>

/* The facing the probe sets (FaceHome gives another one on the home cell),
   and the cell it senses from there, as (side, ahead). */
enum { PROBE_DIRECTION = FORMICOR_WEST, PROBE_SIDE = 1, PROBE_AHEAD = 2 };

/* What the probe logs and lays. */
#define PROBE_LOG_TEXT "probe"
enum { PROBE_EGG_AMOUNT = 200, PROBE_EGG_PATTERN = 0x5C };

typedef struct RegisterProbeReport {
    uint32_t Calls;         /* operation calls made */
    uint32_t Broken;        /* calls after which EBX, ESI, EDI, EBP or ESP differed */
    uint32_t MemoryAddress; /* the memory argument as ExecAI received it */
    uint32_t SameContext;   /* 1: all 32 entries carry one non-null context */
    uint32_t TwinsAgree;    /* 1: slots 7/9, 20/23 and 21/24 hold the same code */
    int32_t FoodAt;         /* FoodAt(side, ahead) */
    int32_t FoodAtSwapped;  /* FoodAt(ahead, side) */
    int32_t WeedAt;         /* WeedAt(side, ahead) */
    int32_t WeedAtReversed; /* WeedAtReversed(ahead, side) */
    int32_t AntAt;          /* AntAt(side, ahead) */
    int32_t AntAtReversed;  /* AntAtReversed(ahead, side) */
    int32_t AggressionBefore;
    int32_t AggressionAfter; /* after IncreaseAggression */
    int32_t HomeDistance;    /* DistanceTo(the cell GetHome wrote) */
    TCell Home;              /* written by GetHome */
    uint8_t FaceHome;        /* FaceHome's result */
    uint8_t DirectionAfterFaceHome;
    uint8_t DirectionAfterSet; /* after SetDirection(PROBE_DIRECTION), upper bits of EDX set */
    uint8_t DirectionOfHome;   /* DirectionOf(the home cell) */
    uint8_t Scent;             /* ScentAt(0, 0) after DropScent('A'), upper bits of EDX set */
} RegisterProbeReport;

FORMICOR_STATIC_ASSERT(sizeof(RegisterProbeReport) <= sizeof(TAntMemory), probe_report_fits);

#endif
