// Ant memories from frame to frame: every change comes back exactly, and a
// word that a common random generator moved on costs one byte, not four.
#include "replay/byte_stream.h"
#include "replay/memory_coding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace formicor::test {
namespace {

uint32_t Word(const TAntMemory &memory, size_t word) {
    uint32_t value = 0;
    std::memcpy(&value, memory.Bytes + 4 * word, 4);
    return value;
}

void SetWord(TAntMemory &memory, size_t word, uint32_t value) {
    std::memcpy(memory.Bytes + 4 * word, &value, 4);
}

// Codes the change from each memory of from to the one of to, reads it back
// onto copies of from, and returns the bytes the change took.
size_t RoundTrip(const std::vector<TAntMemory> &from, const std::vector<TAntMemory> &to) {
    std::vector<const TAntMemory *> before;
    std::vector<const TAntMemory *> after;
    for (size_t i = 0; i < from.size(); ++i) {
        before.push_back(&from[i]);
        after.push_back(&to[i]);
    }
    ByteWriter masks;
    ByteWriter codes;
    ByteWriter words;
    replay::WriteMemoryChanges({masks, codes, words}, before, after);
    std::vector<TAntMemory> read = from;
    std::vector<TAntMemory *> memories;
    for (TAntMemory &memory : read) {
        memories.push_back(&memory);
    }
    ByteReader maskReader(masks.Bytes(), "masks");
    ByteReader codeReader(codes.Bytes(), "codes");
    ByteReader wordReader(words.Bytes(), "words");
    replay::ReadMemoryChanges({maskReader, codeReader, wordReader}, memories);
    EXPECT_TRUE(maskReader.AtEnd() && codeReader.AtEnd() && wordReader.AtEnd());
    for (size_t i = 0; i < to.size(); ++i) {
        EXPECT_EQ(std::memcmp(read[i].Bytes, to[i].Bytes, sizeof to[i].Bytes), 0) << "memory " << i;
    }
    return masks.Size() + codes.Size() + words.Size();
}

TEST(MemoryCodingTest, GeneratorStepsCostOneByteAndEveryChangeComesBack) {
    const std::function<uint32_t(uint32_t)> xorshift = [](uint32_t x) {
        x ^= x << 13U;
        x ^= x >> 17U;
        x ^= x << 5U;
        return x;
    };
    const std::function<uint32_t(uint32_t)> numericalRecipes = [](uint32_t x) {
        return x * 1664525U + 1013904223U;
    };
    const std::function<uint32_t(uint32_t)> classic = [](uint32_t x) {
        return x * 1103515245U + 12345U;
    };
    struct Case {
        const char *name;
        std::function<uint32_t(uint32_t)> step;
        int steps;
    };
    const std::vector<Case> cases = {{"xorshift32 once", xorshift, 1},
                                     {"xorshift32 64 times", xorshift, 64},
                                     {"Numerical Recipes 16 times", numericalRecipes, 16},
                                     {"classic 3 times", classic, 3}};
    std::mt19937 random(11);
    for (const Case &step : cases) {
        SCOPED_TRACE(step.name);
        std::vector<TAntMemory> from(100);
        std::vector<TAntMemory> to(100);
        std::vector<TAntMemory> scrambled(100);
        for (size_t i = 0; i < from.size(); ++i) {
            for (size_t word = 0; word < 32; ++word) {
                SetWord(from[i], word, static_cast<uint32_t>(random()) | 1U);
            }
            to[i] = from[i];
            uint32_t state = Word(from[i], i % 32);
            for (int k = 0; k < step.steps; ++k) {
                state = step.step(state);
            }
            SetWord(to[i], i % 32, state);
            scrambled[i] = from[i];
            SetWord(scrambled[i], i % 32, static_cast<uint32_t>(random()));
        }
        // The same masks and codes; a word no generator explains costs its
        // four bytes more.
        EXPECT_EQ(RoundTrip(from, scrambled), RoundTrip(from, to) + 4 * 100);
    }
    // A memory that did not change costs its one-byte mask.
    const std::vector<TAntMemory> same(50);
    EXPECT_EQ(RoundTrip(same, same), 50U);
}

TEST(MemoryCodingTest, UnknownStepCodeIsRefused) {
    std::vector<TAntMemory> memory(1);
    std::vector<TAntMemory *> memories = {&memory[0]};
    const std::vector<uint8_t> mask = {0x01};
    const std::vector<uint8_t> code = {97};
    ByteReader masks(mask, "masks");
    ByteReader codes(code, "codes");
    ByteReader words({}, "words");
    EXPECT_THROW(replay::ReadMemoryChanges({masks, codes, words}, memories), FormatError);
}

} // namespace
} // namespace formicor::test
