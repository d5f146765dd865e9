#pragma once

#include <formicor/plugin_api.h>

#include <cstdint>
#include <span>

namespace formicor {
class ByteReader;
class ByteWriter;
} // namespace formicor

namespace formicor::replay {

// The changes of ant memories from one frame to the next. A memory is 32
// little-endian 32-bit words. Colonies keep random number states in their
// ants' memories, and most changed words are a few steps of a common
// generator (xorshift32 or one of two well-known linear congruential ones)
// away from their old value: such a word is stored as a one-byte step code,
// any other changed word as its four bytes XORed with the old ones. Three
// columns: per memory the varint mask of its changed words, every step
// code, every XORed word.
struct MemoryColumns {
    ByteWriter &Masks;
    ByteWriter &Codes;
    ByteWriter &Words;
};
void WriteMemoryChanges(MemoryColumns out, std::span<const TAntMemory *const> from,
                        std::span<const TAntMemory *const> to);

// Turns every memory into the next one; a damaged column throws FormatError.
struct MemoryColumnReaders {
    ByteReader &Masks;
    ByteReader &Codes;
    ByteReader &Words;
};
void ReadMemoryChanges(MemoryColumnReaders in, std::span<TAntMemory *const> memories);

} // namespace formicor::replay
