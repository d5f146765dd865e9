/*
 * Codes the word-by-word changes of memories between two frames. The writer compares each pair of
 * memories and searches for a run of generator steps that turns the old word into the new one. It
 * spreads the mask, the step code and the XORed word over three columns. The reader walks the
 * columns in the same order and rebuilds each new word from the old one it holds.
 */
#include "memory_coding.h"

#include "byte_stream.h"

#include <cstring>
#include <string>

namespace formicor::replay {

namespace {

constexpr size_t kWords = sizeof(TAntMemory) / 4;
// Step codes: 0 for a word stored whole, then the steps of each generator.
constexpr uint32_t kXorshiftSteps = 64;
constexpr uint32_t kLcgSteps = 16;
constexpr uint32_t kFirstNumericalRecipes = 1 + kXorshiftSteps;
constexpr uint32_t kFirstClassic = kFirstNumericalRecipes + kLcgSteps;
// Codes run 0 (whole word), 1 to 64 (xorshift), 65 to 80 and 81 to 96 (the two linear congruential
// generators); 97 and above mark damage.
constexpr uint32_t kCodeCount = kFirstClassic + kLcgSteps;

uint32_t Xorshift(uint32_t x) {
    x ^= x << 13U;
    x ^= x >> 17U;
    x ^= x << 5U;
    return x;
}

uint32_t NumericalRecipes(uint32_t x) {
    return x * 1664525U + 1013904223U;
}

uint32_t Classic(uint32_t x) {
    return x * 1103515245U + 12345U;
}

uint32_t WordOf(const TAntMemory &memory, size_t word) {
    const uint8_t *bytes = memory.Bytes + 4 * word;
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8U |
           static_cast<uint32_t>(bytes[2]) << 16U | static_cast<uint32_t>(bytes[3]) << 24U;
}

void SetWord(TAntMemory &memory, size_t word, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) {
        memory.Bytes[4 * word + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// The code of the generator steps that lead from to to, or 0.
uint8_t StepCode(uint32_t from, uint32_t to) {
    // Xorshift is tried for all its steps before either linear generator, and at each step the
    // first linear one before the second. When several reach to, this order picks the code, and
    // Step replays whichever was picked.
    uint32_t x = from;
    for (uint32_t step = 0; step < kXorshiftSteps; ++step) {
        x = Xorshift(x);
        if (x == to) {
            return static_cast<uint8_t>(1 + step);
        }
    }
    uint32_t a = from;
    uint32_t b = from;
    for (uint32_t step = 0; step < kLcgSteps; ++step) {
        a = NumericalRecipes(a);
        b = Classic(b);
        if (a == to) {
            return static_cast<uint8_t>(kFirstNumericalRecipes + step);
        }
        if (b == to) {
            return static_cast<uint8_t>(kFirstClassic + step);
        }
    }
    return 0;
}

uint32_t Step(uint32_t code, uint32_t from) {
    uint32_t (*next)(uint32_t) = Xorshift;
    // Code 70, for instance, lies at or above 65 and below 81: six steps of the first linear
    // generator.
    uint32_t steps = code;
    if (code >= kFirstClassic) {
        next = Classic;
        steps = code - kFirstClassic + 1;
    } else if (code >= kFirstNumericalRecipes) {
        next = NumericalRecipes;
        steps = code - kFirstNumericalRecipes + 1;
    }
    for (uint32_t i = 0; i < steps; ++i) {
        from = next(from);
    }
    return from;
}

} // namespace

void WriteMemoryChanges(MemoryColumns out, std::span<const TAntMemory *const> from,
                        std::span<const TAntMemory *const> to) {
    for (size_t i = 0; i < to.size(); ++i) {
        uint32_t changed = 0;
        for (size_t word = 0; word < kWords; ++word) {
            const uint32_t before = WordOf(*from[i], word);
            const uint32_t after = WordOf(*to[i], word);
            if (before == after) {
                continue;
            }
            changed |= 1U << word;
            const uint8_t code = StepCode(before, after);
            out.Codes.U8(code);
            // Only whole words go to the Words column, and the reader takes a word from it only
            // for code 0, so both sides stay in step.
            if (code == 0) {
                out.Words.U32(before ^ after);
            }
        }
        out.Masks.Varint(changed);
    }
}

void ReadMemoryChanges(MemoryColumnReaders in, std::span<TAntMemory *const> memories) {
    for (TAntMemory *memory : memories) {
        // A mask of 0b101 reads one code for word 0 and one for word 2; the other words stay as
        // they are.
        const uint32_t mask = in.Masks.Varint();
        for (size_t word = 0; word < kWords; ++word) {
            if ((mask & (1U << word)) == 0) {
                continue;
            }
            const uint8_t code = in.Codes.U8();
            if (code >= kCodeCount) {
                in.Codes.Fail("a memory step code is " + std::to_string(code));
            }
            const uint32_t before = WordOf(*memory, word);
            SetWord(*memory, word, code == 0 ? before ^ in.Words.U32() : Step(code, before));
        }
    }
}

} // namespace formicor::replay
