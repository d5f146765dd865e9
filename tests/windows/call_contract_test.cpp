// The binary contract of the 32-bit call in both directions: ExecAI takes the
// 256-byte table and the memory address on the stack, removes those 260
// bytes and keeps EBX, ESI, EDI and EBP; every operation takes the context in
// EAX and its arguments in EDX and ECX, answers in AL or EAX and keeps EBX,
// ESI, EDI, EBP and ESP.
#include "windows_test_support.h"

#include "core/ant/ant_looks.h"
#include "core/frame.h"
#include "core/host/ant_api_table.h"
#include "core/host/fault_guard.h"
#include "core/match.h"
#include "core/world/arena_generation.h"
#include "core/world/teams.h"
#include "windows/colonies/register_probe_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

namespace {

// The registers around one ExecAI call, as the program saw them.
struct ExecAICallRecord {
    uint32_t EspAfter;
    uint32_t Ebx;
    uint32_t Esi;
    uint32_t Edi;
    uint32_t Ebp;
    uint32_t EspBefore;
};

constexpr uint32_t kEbxMarker = 0x0B0B0B0B;
constexpr uint32_t kEsiMarker = 0x51515151;
constexpr uint32_t kEdiMarker = 0xD0D0D0D0;
constexpr uint32_t kEbpMarker = 0xEB0EB0EB;

} // namespace

// Pushes the memory address and a copy of the table, loads the markers and
// calls entry; records ESP and the callee-saved registers after the call and
// ESP before it, then puts ESP back where it belongs whatever entry did.
extern "C" void CallExecAIRecorded(TExecAIProc entry, const TAntApi *api, TAntMemory *memory,
                                   ExecAICallRecord *record);

__asm__(".bss\n"
        ".align 4\n"
        "_thunk_entry: .space 4\n"
        "_thunk_record: .space 4\n"
        "_thunk_esp: .space 4\n"
        ".text\n"
        ".globl _CallExecAIRecorded\n"
        "_CallExecAIRecorded:\n"
        "    pushl %ebp\n"
        "    pushl %ebx\n"
        "    pushl %esi\n"
        "    pushl %edi\n"
        "    movl 20(%esp), %eax\n"
        "    movl %eax, _thunk_entry\n"
        "    movl 32(%esp), %eax\n"
        "    movl %eax, _thunk_record\n"
        "    movl 24(%esp), %esi\n"
        "    movl 28(%esp), %eax\n"
        "    pushl %eax\n"
        "    subl $256, %esp\n"
        "    movl %esp, %edi\n"
        "    movl $64, %ecx\n"
        "    cld\n"
        "    rep movsl\n"
        "    movl %esp, _thunk_esp\n"
        "    movl $0x0B0B0B0B, %ebx\n"
        "    movl $0x51515151, %esi\n"
        "    movl $0xD0D0D0D0, %edi\n"
        "    movl $0xEB0EB0EB, %ebp\n"
        "    call *_thunk_entry\n"
        "    movl _thunk_record, %eax\n"
        "    movl %esp, 0(%eax)\n"
        "    movl %ebx, 4(%eax)\n"
        "    movl %esi, 8(%eax)\n"
        "    movl %edi, 12(%eax)\n"
        "    movl %ebp, 16(%eax)\n"
        "    movl _thunk_esp, %ecx\n"
        "    movl %ecx, 20(%eax)\n"
        "    leal 260(%ecx), %esp\n"
        "    popl %edi\n"
        "    popl %esi\n"
        "    popl %ebx\n"
        "    popl %ebp\n"
        "    ret\n");

namespace formicor::test {
namespace {

// The sample colonies and the test colonies that end their first call
// normally. (Some test colonies end the whole process on purpose, through the
// C runtime's raise or terminate, which no guard can stop on Windows.)
std::vector<std::filesystem::path> WellBehavedColonies() {
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(SampleColonyFolder())) {
        if (entry.path().extension() == ".dll") {
            files.push_back(entry.path());
        }
    }
    for (const char *name : {"idle", "c_probe", "cpp_probe", "frame_egg_layer", "frame_forager",
                             "frame_south_walker", "win_fault", "win_register_probe"}) {
        files.push_back(TestColonyFolder() / (std::string(name) + ".dll"));
    }
    return files;
}

// Each pops exactly its 260 bytes and hands back EBX, ESI, EDI and EBP.
TEST(WindowsCallContract, ExecAIPopsItsArgumentsAndKeepsCalleeSavedRegisters) {
    std::set<std::string> checked;
    for (const std::filesystem::path &file : WellBehavedColonies()) {
        const std::string name = file.filename().string();
        Match match(7);
        Arena &arena = match.World;
        ASSERT_EQ(LoadAI(match.Slots[0], file.parent_path(), name).Outcome, LoadOutcome::Loaded)
            << name;
        GenerateNew(arena);
        TAnt &ant = *arena.AntOn(TeamHomes[0]);
        TAntApi api;
        FillAntApi(api, ant);
        ExecAICallRecord record{};
        auto call = [&] { CallExecAIRecorded(match.Slots[0].Entry, &api, &ant.Memory, &record); };
        const SteppedAntScope stepped(ant);
        ASSERT_EQ(RunGuardedCall(call), "") << name;
        EXPECT_EQ(record.EspAfter - record.EspBefore, 260U) << name;
        EXPECT_EQ(record.Ebx, kEbxMarker) << name;
        EXPECT_EQ(record.Esi, kEsiMarker) << name;
        EXPECT_EQ(record.Edi, kEdiMarker) << name;
        EXPECT_EQ(record.Ebp, kEbpMarker) << name;
        checked.insert(name);
    }
    EXPECT_EQ(checked.count("gatherer.dll"), 1U) << "the sample colonies were not found";
}

// The cell at (side, ahead) from the home for the probe's facing.
TCell ProbeCell(int32_t side, int32_t ahead) {
    return AddWrapped(TeamHomes[0], RotateByDirection(side, ahead, PROBE_DIRECTION));
}

class RegisterProbe : public ::testing::Test {
  protected:
    // Makes the probed cell and its mirror differ in every sensing answer, so
    // that exchanged registers show: weed and an ant of team 3 on the cell,
    // food and no ant on its mirror.
    void SetUp() override {
        Arena &arena = colony.arena;
        const TCell cell = ProbeCell(PROBE_SIDE, PROBE_AHEAD);
        const TCell mirror = ProbeCell(PROBE_AHEAD, PROBE_SIDE);
        arena.SetGround(cell, std::make_unique<TWeed>(arena, 77));
        arena.SetGround(mirror, std::make_unique<TFood>(arena, 123));
        arena.PlaceAnt(cell, std::make_unique<TAnt>(arena, 5000, 3));
        RunFrame(arena);
        std::memcpy(&report, colony.Ant().Memory.Bytes, sizeof report);
    }

    OneColonyArena colony{"win_register_probe"};
    RegisterProbeReport report{};
};

TEST_F(RegisterProbe, EveryCallKeepsTheRegistersAndTheTableIsBound) {
    EXPECT_EQ(report.Calls, 20U);
    EXPECT_EQ(report.Broken, 0U);
    EXPECT_EQ(report.MemoryAddress, reinterpret_cast<uintptr_t>(&colony.Ant().Memory));
    EXPECT_EQ(report.SameContext, 1U);
    EXPECT_EQ(report.TwinsAgree, 1U);
}

TEST_F(RegisterProbe, ByteArgumentsTravelInDLAndByteResultsInAL) {
    const uint8_t towardHome = DirectionToward(TeamHomes[0], TeamHomes[0]);
    EXPECT_EQ(report.FaceHome, towardHome);
    EXPECT_EQ(report.DirectionAfterFaceHome, towardHome);
    EXPECT_EQ(report.DirectionAfterSet, PROBE_DIRECTION);
    EXPECT_EQ(report.DirectionOfHome, towardHome);
    EXPECT_EQ(report.Scent, 'A');
    EXPECT_EQ(colony.arena.ScentAt(TeamHomes[0]), 'A');
}

TEST_F(RegisterProbe, FirstArgumentInEDXSecondInECX) {
    const TAnt &ant = colony.Ant();
    ASSERT_NE(ant.FoodAt(PROBE_SIDE, PROBE_AHEAD), ant.FoodAt(PROBE_AHEAD, PROBE_SIDE));
    ASSERT_NE(ant.WeedAt(PROBE_SIDE, PROBE_AHEAD), ant.WeedAt(PROBE_AHEAD, PROBE_SIDE));
    ASSERT_NE(ant.AntAt(PROBE_SIDE, PROBE_AHEAD), ant.AntAt(PROBE_AHEAD, PROBE_SIDE));
    EXPECT_EQ(report.FoodAt, ant.FoodAt(PROBE_SIDE, PROBE_AHEAD));
    EXPECT_EQ(report.FoodAtSwapped, ant.FoodAt(PROBE_AHEAD, PROBE_SIDE));
    EXPECT_EQ(report.WeedAt, ant.WeedAt(PROBE_SIDE, PROBE_AHEAD));
    EXPECT_EQ(report.WeedAtReversed, ant.WeedAt(PROBE_SIDE, PROBE_AHEAD));
    EXPECT_EQ(report.AntAt, 3);
    EXPECT_EQ(report.AntAtReversed, 3);
}

TEST_F(RegisterProbe, ThirtyTwoBitResultsAndRecordArguments) {
    EXPECT_EQ(report.AggressionBefore, 1);
    EXPECT_EQ(report.AggressionAfter, 2);
    EXPECT_EQ(report.Home.X, TeamHomes[0].X);
    EXPECT_EQ(report.Home.Y, TeamHomes[0].Y);
    EXPECT_EQ(report.HomeDistance, 0);
    const std::vector<std::string> &lines = colony.arena.Log.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "DLL: " PROBE_LOG_TEXT), 1);
    ASSERT_EQ(colony.arena.EggList.Count(), 1);
    for (uint8_t byte : colony.arena.EggList[0].Memory.Bytes) {
        ASSERT_EQ(byte, PROBE_EGG_PATTERN);
    }
}

} // namespace
} // namespace formicor::test
