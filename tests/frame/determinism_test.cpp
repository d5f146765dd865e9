// One seed and one set of colonies give one contest: the whole arena after a
// few hundred frames is pinned by a fingerprint.
#include "arena.h"
#include "arena_generation.h"
#include "colony_loading.h"
#include "frame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace formicor::test {
namespace {

// FNV-1a over values fed in a fixed byte order, the same on every platform.
class Fingerprint {
  public:
    void Add(uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            hash_ = (hash_ ^ ((value >> (8 * i)) & 0xFFU)) * 0x100000001B3ULL;
        }
    }
    void AddSigned(int32_t value) { Add(static_cast<uint32_t>(value), 4); }
    void AddBytes(std::string_view bytes) {
        Add(bytes.size(), 4);
        for (char byte : bytes) {
            Add(static_cast<uint8_t>(byte), 1);
        }
    }
    uint64_t Value() const { return hash_; }

  private:
    uint64_t hash_ = 0xCBF29CE484222325ULL;
};

void AddMemory(Fingerprint &print, const TAntMemory &memory) {
    print.AddBytes(std::string_view(reinterpret_cast<const char *>(memory.Bytes), 128));
}

uint64_t FingerprintOf(const Arena &arena) {
    Fingerprint print;
    print.AddSigned(arena.StepCount);
    for (int32_t i = 0; i < kCellCount; ++i) {
        print.Add(arena.GroundGrid[i]->IsFood() ? 1 : 0, 1);
        print.AddSigned(arena.GroundGrid[i]->Value);
        print.Add(arena.ScentGrid[i], 1);
        const TAnt *ant = arena.AntGrid[i].get();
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

struct ContestResult {
    uint64_t fingerprint = 0;
    int32_t count = 0; // all colonies' Count in the last frame
};

// Foragers in slots 0, 3 and 6 (the last two share patch ground and meet
// soon) and a walker in slot 1; Restart, then 299 frames more.
ContestResult RunContest(uint64_t seed) {
    Arena arena(seed);
    for (int slot : {0, 3, 6}) {
        LoadColony(arena, slot, "frame_forager");
    }
    LoadColony(arena, 1, "frame_south_walker");
    GenerateNew(arena);
    ContestResult result;
    for (int frame = 1; frame <= 300; ++frame) {
        const FrameReport report = RunFrame(arena);
        result.count = 0;
        for (const ColonyTotal &total : report.ColonyTotals) {
            result.count += total.Count;
        }
    }
    result.fingerprint = FingerprintOf(arena);
    return result;
}

TEST(DeterminismTest, SameSeedGivesTheSameContest) {
    const ContestResult first = RunContest(20240607);
    const ContestResult second = RunContest(20240607);
    const ContestResult other = RunContest(20240608);
    EXPECT_EQ(first.fingerprint, second.fingerprint);
    EXPECT_NE(first.fingerprint, other.fingerprint);
    // The contest is lively enough for the fingerprint to mean something.
    EXPECT_GT(first.count, 4);
}

// A known answer: the draws of generation, growth and ant creation, their
// order and every rule the foragers touch lead to exactly this arena. A change
// of the rules changes it; then check the change and renew the number.
TEST(DeterminismTest, KnownContestEndsInTheKnownArena) {
    const ContestResult result = RunContest(20240607);
    EXPECT_EQ(result.fingerprint, 0x6b1ca0e24ce1dc05ULL) << std::hex << "0x" << result.fingerprint;
}

} // namespace
} // namespace formicor::test
