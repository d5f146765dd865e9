/*
 * Codes the per-team colony statistics in one of two ways: whole, as six 32-bit counters per team,
 * or as the change from one table to the next. A change is a mask of the teams that differ, then a
 * zigzag varint per counter of those teams. Counters fixes the one field order that writing,
 * reading, comparing and differencing all walk. A change can only be read onto the same table it
 * was written from.
 */
#include "statistics_coding.h"

#include "byte_stream.h"

namespace formicor {

namespace {

constexpr size_t kCounterCount = 6;

// The pointers point into colony itself, so they are only good while that object lives. Each
// caller here works on its own copy or reference.
std::array<int32_t *, kCounterCount> Counters(ColonyStatistics &colony) {
    return {&colony.AntsBorn, &colony.EggsLost,  &colony.Starved,
            &colony.Killed,   &colony.FightsWon, &colony.FightsLost};
}

void WriteColony(ByteWriter &out, ColonyStatistics colony) {
    for (const int32_t *counter : Counters(colony)) {
        out.I32(*counter);
    }
}

void ReadColony(ByteReader &in, ColonyStatistics &colony) {
    for (int32_t *counter : Counters(colony)) {
        *counter = in.I32();
    }
}

// A counter's change as a zigzag varint: counters mostly move by a little.
void WriteColonyChange(ByteWriter &out, ColonyStatistics from, ColonyStatistics to) {
    const auto before = Counters(from);
    const auto after = Counters(to);
    for (size_t i = 0; i < kCounterCount; ++i) {
        // Unsigned subtraction wraps instead of overflowing. From 5 to 3 gives 0xFFFFFFFE, which
        // the next line's zigzag turns into 3; from 3 to 5 gives 2, coded as 4.
        const uint32_t change =
            static_cast<uint32_t>(*after[i]) - static_cast<uint32_t>(*before[i]);
        out.Varint((change << 1U) ^ (0U - (change >> 31U)));
    }
}

void ReadColonyChange(ByteReader &in, ColonyStatistics &colony) {
    for (int32_t *counter : Counters(colony)) {
        const uint32_t code = in.Varint();
        // Undoes the zigzag. Code 3 gives 1 ^ 0xFFFFFFFF = 0xFFFFFFFE, which is -2, and that is
        // added modulo 2^32.
        const uint32_t change = (code >> 1U) ^ (0U - (code & 1U));
        *counter = static_cast<int32_t>(static_cast<uint32_t>(*counter) + change);
    }
}

bool Same(ColonyStatistics a, ColonyStatistics b) {
    const auto left = Counters(a);
    const auto right = Counters(b);
    for (size_t i = 0; i < kCounterCount; ++i) {
        if (*left[i] != *right[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

void WriteStatistics(ByteWriter &out, const TColonyStatistics &statistics) {
    for (const ColonyStatistics &colony : statistics) {
        WriteColony(out, colony);
    }
}

TColonyStatistics ReadStatistics(ByteReader &in) {
    TColonyStatistics statistics{};
    for (ColonyStatistics &colony : statistics) {
        ReadColony(in, colony);
    }
    return statistics;
}

void WriteStatisticsChange(ByteWriter &out, const TColonyStatistics &from,
                           const TColonyStatistics &to) {
    uint16_t changed = 0;
    for (size_t team = 0; team < to.size(); ++team) {
        if (!Same(from[team], to[team])) {
            changed = static_cast<uint16_t>(changed | (1U << team));
        }
    }
    out.U16(changed);
    for (size_t team = 0; team < to.size(); ++team) {
        if ((changed & (1U << team)) != 0) {
            WriteColonyChange(out, from[team], to[team]);
        }
    }
}

void ReadStatisticsChange(ByteReader &in, TColonyStatistics &statistics) {
    const uint16_t changed = in.U16();
    // A set bit at or above statistics.size() names no team.
    if ((changed >> statistics.size()) != 0) {
        in.Fail("the statistics name a team past the last");
    }
    // Changes go into a copy that replaces statistics only after every team has been read. A read
    // that throws part way therefore leaves statistics as it was.
    TColonyStatistics next = statistics;
    for (size_t team = 0; team < next.size(); ++team) {
        if ((changed & (1U << team)) != 0) {
            ReadColonyChange(in, next[team]);
        }
    }
    statistics = next;
}

} // namespace formicor
