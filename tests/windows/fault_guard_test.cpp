// Faults inside plug-in calls end the frame (or the Load) with a description
// of the fault, and the program goes on, however often it happens.
#include "windows_test_support.h"

#include "colonies/fault_modes.h"
#include "core/frame.h"
#include "core/host/ai_slots.h"
#include "core/host/fault_guard.h"
#include "core/host/plugin_library.h"
#include "core/host/windows_code_location.h"
#include "windows/colonies/win_fault_modes.h"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>

namespace formicor::test {
namespace {

// The first exception the platform raises while it watches, seen before any
// handler of the program. Under a CPU emulator that reports no fault kinds
// to Wine (qemu-user), Wine raises every memory fault as an illegal
// instruction, and the guard can only name what it is told.
class RaisedExceptionWatch {
  public:
    RaisedExceptionWatch() : handle_(AddVectoredExceptionHandler(1, &Record)) { first_ = 0; }
    ~RaisedExceptionWatch() { RemoveVectoredExceptionHandler(handle_); }
    RaisedExceptionWatch(const RaisedExceptionWatch &) = delete;
    RaisedExceptionWatch &operator=(const RaisedExceptionWatch &) = delete;
    DWORD First() const { return first_; }

  private:
    static LONG CALLBACK Record(EXCEPTION_POINTERS *pointers) {
        if (first_ == 0) {
            first_ = pointers->ExceptionRecord->ExceptionCode;
        }
        return EXCEPTION_CONTINUE_SEARCH;
    }
    static inline DWORD first_ = 0;
    void *handle_;
};

struct FaultCase {
    const char *label;
    uint8_t mode;
    DWORD code;
    const char *description;
    // The module of the faulting code the report names; nullptr for an
    // exception raised by software, which the report gives no place.
    const char *module;
};

constexpr const char *kAccessViolation =
    "exception EXCEPTION_ACCESS_VIOLATION (invalid memory access) at address ";
constexpr const char *kTestProgram = "formicor_windows_tests.exe";

const FaultCase kFaults[] = {
    {"null write", WIN_FAULT_NULL_WRITE, EXCEPTION_ACCESS_VIOLATION,
     "exception EXCEPTION_ACCESS_VIOLATION (invalid memory access) at address 0x0, code at ",
     "win_fault.dll"},
    {"division by zero", WIN_FAULT_DIVIDE_BY_ZERO, EXCEPTION_INT_DIVIDE_BY_ZERO,
     "exception EXCEPTION_INT_DIVIDE_BY_ZERO (integer division by zero), code at ",
     "win_fault.dll"},
    {"illegal instruction", WIN_FAULT_ILLEGAL, EXCEPTION_ILLEGAL_INSTRUCTION,
     "exception EXCEPTION_ILLEGAL_INSTRUCTION (illegal instruction), code at ", "win_fault.dll"},
    {"bad pointer handed to an operation", WIN_FAULT_IN_OPERATION, EXCEPTION_ACCESS_VIOLATION,
     kAccessViolation, kTestProgram},
    {"the plug-in's own exception", WIN_FAULT_RAISE, WIN_FAULT_OWN_EXCEPTION,
     "exception 0xE0F0A001 (raised by the plug-in's runtime);", nullptr},
    {"fault under the plug-in's own handler", WIN_FAULT_AFTER_OWN_HANDLER,
     EXCEPTION_ACCESS_VIOLATION, kAccessViolation, "win_fault.dll"},
    {"fault in a function of the plug-in's own", WIN_FAULT_IN_OWN_FUNCTION,
     EXCEPTION_ACCESS_VIOLATION, kAccessViolation, "win_fault.dll"},
};

// volatile: the compiler must not see that it writes through null.
int *volatile nowhere = nullptr;

// Runs one frame that must fault; returns the fault's text.
std::string FaultingFrame(Arena &arena) {
    const FrameReport report = RunFrame(arena);
    EXPECT_TRUE(report.Faulted()) << "the frame did not fault";
    return report.Fault;
}

void ExpectNormalFrame(OneColonyArena &colony) {
    TAnt &ant = colony.Ant();
    ant.Memory.Bytes[WIN_FAULT_MODE] = WIN_FAULT_NONE;
    const uint8_t callsBefore = ant.Memory.Bytes[WIN_FAULT_CALLS];
    const int32_t energyBefore = ant.Energy;
    EXPECT_FALSE(RunFrame(colony.arena).Faulted());
    EXPECT_EQ(ant.Memory.Bytes[WIN_FAULT_CALLS], callsBefore + 1);
    EXPECT_LT(ant.Energy, energyBefore);
}

// Each fault ends the frame inside ExecAI: the ant's upkeep is not charged,
// the fault is named, and the next frame runs as usual.
TEST(WindowsFaultGuard, EachFaultEndsTheFrameAndTheNextFrameRuns) {
    for (const FaultCase &fault : kFaults) {
        OneColonyArena colony("win_fault");
        TAnt &ant = colony.Ant();
        ant.Memory.Bytes[WIN_FAULT_MODE] = fault.mode;
        const int32_t energyBefore = ant.Energy;
        RaisedExceptionWatch watch;
        const std::string text = FaultingFrame(colony.arena);
        EXPECT_NE(text.find("failed in ExecAI at frame 1 with exception "), std::string::npos)
            << fault.label << ": " << text;
        if (fault.module != nullptr) {
            EXPECT_NE(text.find(std::string(", code at ") + fault.module + "+0x"),
                      std::string::npos)
                << fault.label << ": " << text;
        } else {
            EXPECT_EQ(text.find("code at"), std::string::npos) << fault.label << ": " << text;
        }
        if (watch.First() == fault.code) {
            EXPECT_NE(text.find(std::string("with ") + fault.description), std::string::npos)
                << fault.label << ": " << text;
        } else {
            std::printf("note: %s raised exception 0x%08lX here, not 0x%08lX; not named\n",
                        fault.label, static_cast<unsigned long>(watch.First()),
                        static_cast<unsigned long>(fault.code));
        }
        EXPECT_EQ(ant.Energy, energyBefore) << fault.label;
        EXPECT_EQ(ant.Memory.Bytes[WIN_FAULT_CALLS], 0) << fault.label;
        ExpectNormalFrame(colony);
    }
}

// The place of a fault in the report: the module, the offset from its base
// and the function below it, which add up to the same instruction. The fault
// lies in ExecAI's own body.
TEST(WindowsFaultGuard, ReportNamesModuleOffsetAndFunction) {
    OneColonyArena colony("fault_null");
    colony.Ant().Memory.Bytes[FAULT_MODE_OFFSET] = FAULT_MODE_AT_ONCE;
    RaisedExceptionWatch watch;
    const std::string text = FaultingFrame(colony.arena);
    std::smatch place;
    ASSERT_TRUE(std::regex_search(
        text, place,
        std::regex(R"(, code at fault_null\.dll\+0x([0-9a-f]+) \(ExecAI\+0x([0-9a-f]+)\);)")))
        << text;
    const auto module = static_cast<HMODULE>(colony.match.Slots[0].Module);
    const auto execAIOffset = reinterpret_cast<uintptr_t>(GetProcAddress(module, "ExecAI")) -
                              reinterpret_cast<uintptr_t>(module);
    const uintptr_t offset = std::stoul(place[1], nullptr, 16);
    const uintptr_t intoExecAI = std::stoul(place[2], nullptr, 16);
    EXPECT_EQ(offset, execAIOffset + intoExecAI) << text;
    EXPECT_LT(intoExecAI, 0x200U) << "farther than ExecAI's few lines reach: " << text;
    if (watch.First() == EXCEPTION_ACCESS_VIOLATION) {
        EXPECT_NE(text.find("(invalid memory access) at address 0x0, code at"), std::string::npos)
            << text;
    }
}

// A function that is not exported is named from the library's symbol table.
TEST(WindowsFaultGuard, ReportNamesAFunctionFromTheSymbols) {
    OneColonyArena colony("win_fault");
    colony.Ant().Memory.Bytes[WIN_FAULT_MODE] = WIN_FAULT_IN_OWN_FUNCTION;
    const std::string text = FaultingFrame(colony.arena);
    EXPECT_TRUE(std::regex_search(
        text,
        std::regex(R"(, code at win_fault\.dll\+0x[0-9a-f]+ \(WriteNowhere\+0x[0-9a-f]+\);)")))
        << text;
}

// "name+0x1a2b" for an address in a module.
std::string InModule(const char *name, HMODULE module, const char *address) {
    char offset[16];
    std::snprintf(offset, sizeof offset, "%x",
                  static_cast<unsigned>(address - reinterpret_cast<const char *>(module)));
    return std::string(name) + "+0x" + offset;
}

// Any address: inside a function of a library with symbols, and of a
// stripped one (named after the export below it); before a stripped
// library's first export (its start-up code); inside a module's headers; in
// no module.
TEST(WindowsFaultGuard, CodeLocationOfAnAddress) {
    OneColonyArena colony("fault_null");
    const auto withSymbols = static_cast<HMODULE>(colony.match.Slots[0].Module);
    std::string error;
    const auto stripped =
        static_cast<HMODULE>(OpenLibrary((TestColonyFolder() / "win_no_exec.dll").string(), error));
    ASSERT_NE(stripped, nullptr) << error;
    const auto *execAI = reinterpret_cast<const char *>(GetProcAddress(withSymbols, "ExecAI")) + 3;
    const auto *aiInfo = reinterpret_cast<const char *>(GetProcAddress(stripped, "AIInfo")) + 2;
    const auto *startUp = reinterpret_cast<const char *>(stripped) + 0x1000;
    ASSERT_LT(startUp, aiInfo) << "the code does not start below AIInfo";
    struct Case {
        const void *address;
        std::string location;
    };
    const Case cases[] = {
        {execAI, InModule("fault_null.dll", withSymbols, execAI) + " (ExecAI+0x3)"},
        {aiInfo, InModule("win_no_exec.dll", stripped, aiInfo) + " (AIInfo+0x2)"},
        {startUp, "win_no_exec.dll+0x1000"},
        {reinterpret_cast<const char *>(withSymbols) + 0x10, "fault_null.dll+0x10"},
        {reinterpret_cast<const void *>(16), "0x10"},
    };
    for (const Case &place : cases) {
        EXPECT_EQ(WindowsCodeLocation(place.address), place.location);
    }
    CloseLibrary(stripped);
}

// Handlers the plug-in registers itself come first: it may take its own
// exception and go on, and it is unwound when the guard takes a fault.
TEST(WindowsFaultGuard, PluginsOwnHandlersComeFirst) {
    OneColonyArena colony("win_fault");
    TAnt &ant = colony.Ant();
    ant.Memory.Bytes[WIN_FAULT_MODE] = WIN_FAULT_HANDLED_INSIDE;
    EXPECT_FALSE(RunFrame(colony.arena).Faulted());
    EXPECT_EQ(ant.Memory.Bytes[WIN_FAULT_MARK], WIN_FAULT_MARK_HANDLED);
    EXPECT_EQ(ant.Memory.Bytes[WIN_FAULT_CALLS], 1);

    ant.Memory.Bytes[WIN_FAULT_MODE] = WIN_FAULT_AFTER_OWN_HANDLER;
    FaultingFrame(colony.arena);
    EXPECT_EQ(ant.Memory.Bytes[WIN_FAULT_MARK], WIN_FAULT_MARK_UNWOUND);
}

TEST(WindowsFaultGuard, ManyFaultsInARowThenNormalFrames) {
    OneColonyArena colony("win_fault");
    TAnt &ant = colony.Ant();
    for (int round = 0; round < 20; ++round) {
        for (const FaultCase &fault : kFaults) {
            ant.Memory.Bytes[WIN_FAULT_MODE] = fault.mode;
            ASSERT_FALSE(FaultingFrame(colony.arena).empty()) << fault.label << ", round " << round;
        }
    }
    for (int frame = 0; frame < 3; ++frame) {
        ExpectNormalFrame(colony);
    }
}

// The thread's exception handler chain (fs:[0]) is as it was after every
// guarded call, whether it ended normally, by a fault or by an exception.
TEST(WindowsFaultGuard, HandlerChainIsRestored) {
    auto chainHead = [] {
        void *head = nullptr;
        __asm__ volatile("movl %%fs:0, %0" : "=r"(head));
        return head;
    };
    void *const before = chainHead();
    auto normal = [] {};
    auto fault = [] { *nowhere = 1; };
    auto thrown = [] { throw std::runtime_error("thrown"); };
    EXPECT_EQ(RunGuardedCall(normal), "");
    EXPECT_EQ(chainHead(), before);
    EXPECT_FALSE(RunGuardedCall(fault).empty());
    EXPECT_EQ(chainHead(), before);
    EXPECT_EQ(RunGuardedCall(thrown), "a C++ exception: thrown");
    EXPECT_EQ(chainHead(), before);
}

TEST(WindowsFaultGuard, NestedGuardsEachTakeTheirOwnFault) {
    auto inner = [] { *nowhere = 1; };
    std::string innerText;
    auto outer = [&] {
        innerText = RunGuardedCall(inner);
        throw 42;
    };
    EXPECT_EQ(RunGuardedCall(outer), "a C++ exception of unknown type");
    EXPECT_NE(innerText.find("exception "), std::string::npos) << innerText;
}

// An operation called through the table of another ant ends the call as a
// fault raised by the host itself.
TEST(WindowsFaultGuard, OperationThroughAnotherAntsTableIsAFault) {
    OneColonyArena colony("fault_stale_table");
    TAnt &other =
        colony.arena.PlaceAnt(TCell{60, 60}, std::make_unique<TAnt>(colony.arena, 1000, 0));
    const std::string text = FaultingFrame(colony.arena);
    EXPECT_NE(text.find("with an operation called through the table of an ant that is not being "
                        "stepped; its ant was at cell (60, 60)."),
              std::string::npos)
        << text;
    EXPECT_EQ(other.Memory.Bytes[1], 0);
}

// A fault inside AIInfo ends the Load: the slot keeps the library and its
// entry but not the new record; loading goes on afterwards.
TEST(WindowsFaultGuard, FaultInAIInfoEndsTheLoad) {
    TAISlots slots;
    SetShortString(slots[0].Info.Name, "before");
    const LoadResult result = LoadAI(slots[0], TestColonyFolder(), "win_info_fault.dll");
    EXPECT_EQ(result.Outcome, LoadOutcome::Faulted);
    EXPECT_NE(result.Message.find("failed in AIInfo with exception "), std::string::npos)
        << result.Message;
    EXPECT_NE(slots[0].Module, nullptr);
    EXPECT_NE(slots[0].Entry, nullptr);
    EXPECT_EQ(SlotName(slots[0]), "before");
    EXPECT_EQ(LoadAI(slots[1], TestColonyFolder(), "win_fault.dll").Outcome, LoadOutcome::Loaded);
    EXPECT_EQ(SlotName(slots[1]), "Windows faults");
    UnloadAI(slots[0]);
    UnloadAI(slots[1]);
}

} // namespace
} // namespace formicor::test
