/*
 * Hashes a whole arena into one 64-bit value. FingerprintOf feeds each cell in index order, then
 * the eggs, then the log lines, into a Fingerprint. The same state always gives the same value.
 */
#pragma once

// A fingerprint of a whole arena: grids, ants with their memory, eggs, the
// frame counter and the event log.
#include "core/world/arena.h"

#include <cstdint>
#include <string_view>

namespace formicor::test {

// FNV-1a over values fed in a fixed byte order, the same on every platform.
class Fingerprint {
  public:
    // Feeds the lowest bytes one at a time, least significant first, so the result does not depend
    // on host endianness: Add(0x0102, 2) feeds 0x02, then 0x01.
    void Add(uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            hash_ = (hash_ ^ ((value >> (8 * i)) & 0xFFU)) * 0x100000001B3ULL;
        }
    }
    // Going through uint32_t keeps the four two's-complement bytes, so -1 feeds four 0xFF bytes.
    void AddSigned(int32_t value) { Add(static_cast<uint32_t>(value), 4); }
    void AddBytes(std::string_view bytes) {
        // The length prefix keeps "ab","c" apart from "a","bc".
        Add(bytes.size(), 4);
        for (char byte : bytes) {
            Add(static_cast<uint8_t>(byte), 1);
        }
    }
    uint64_t Value() const { return hash_; }

  private:
    uint64_t hash_ = 0xCBF29CE484222325ULL;
};

inline void AddMemory(Fingerprint &print, const TAntMemory &memory) {
    print.AddBytes(std::string_view(reinterpret_cast<const char *>(memory.Bytes), 128));
}

inline uint64_t FingerprintOf(const Arena &arena) {
    Fingerprint print;
    print.AddSigned(arena.StepCount);
    for (int32_t i = 0; i < kCellCount; ++i) {
        print.Add(arena.GroundAt(CellAt(i)).IsFood() ? 1 : 0, 1);
        print.AddSigned(arena.GroundAt(CellAt(i)).Value);
        print.Add(arena.ScentAt(CellAt(i)), 1);
        const TAnt *ant = arena.AntOn(CellAt(i));
        // The presence flag keeps an empty cell apart from a cell holding an ant.
        print.Add(ant != nullptr ? 1 : 0, 1);
        if (ant != nullptr) {
            print.Add(ant->Team, 1);
            print.AddSigned(ant->Energy);
            print.AddSigned(ant->Age);
            print.AddSigned(ant->Aggression);
            print.Add(ant->Direction, 1);
            print.AddSigned(ant->LastStep);
            AddMemory(print, ant->Memory);
        }
    }
    // The count first marks where the eggs end and the log lines begin.
    print.AddSigned(arena.EggList.Count());
    for (const auto &egg : arena.EggList) {
        print.Add(egg->Team, 1);
        print.AddSigned(egg->Energy);
        print.AddSigned(egg->Value);
        print.AddSigned(egg->Position.X);
        print.AddSigned(egg->Position.Y);
        AddMemory(print, egg->Memory);
    }
    for (const std::string &line : arena.Log.Lines()) {
        print.AddBytes(line);
    }
    return print.Value();
}

} // namespace formicor::test
