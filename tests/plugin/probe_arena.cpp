/*
 * Helpers for the plug-in tests: where the colony libraries lie, whether a library is mapped now,
 * and reading and writing the probe colonies' program in an ant's memory. WriteProgram lays a step
 * count and fixed-size steps at set offsets, and ResultOf and CallsOf read back what the probe
 * left. ProbeArena loads c_probe in even slots and cpp_probe in odd ones, covers the ground with
 * food and clears the scent. Its SetUp then asserts that every slot loaded, since gtest's fatal
 * assertions cannot be used in a constructor.
 */
#include "probe_arena.h"

#include "ai_slots.h"
#include "plugin_library.h"

#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace formicor::test {

std::filesystem::path ColonyFolder() {
    return FORMICOR_TEST_COLONY_DIR;
}

bool IsLibraryLoaded(const std::filesystem::path &path) {
#ifdef _WIN32
    return GetModuleHandleA(path.string().c_str()) != nullptr;
#else
    // RTLD_NOLOAD returns a handle only if the library is already mapped, and does not map it. A
    // handle it returns adds a reference, which the dlclose right after gives back.
    void *handle = dlopen(path.string().c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) {
        return false;
    }
    dlclose(handle);
    return true;
#endif
}

void WriteProgram(TAntMemory &memory, std::initializer_list<ProbeStep> steps) {
    memory.Bytes[PROBE_COUNT_OFFSET] = static_cast<uint8_t>(steps.size());
    int offset = PROBE_STEPS_OFFSET;
    for (const ProbeStep &step : steps) {
        // Each step is a code byte, then A at +1 and B at +5, copied in native byte order with
        // memcpy because these offsets need not be aligned.
        memory.Bytes[offset] = static_cast<uint8_t>(step.Code);
        std::memcpy(memory.Bytes + offset + 1, &step.A, sizeof step.A);
        std::memcpy(memory.Bytes + offset + 5, &step.B, sizeof step.B);
        offset += PROBE_STEP_SIZE;
    }
}

ProbeOutput ResultOf(const TAntMemory &memory, int step) {
    ProbeOutput output{};
    // Results lie PROBE_RESULT_SIZE apart from PROBE_RESULTS_OFFSET, each with First and then
    // Second 4 bytes later.
    const int offset = PROBE_RESULTS_OFFSET + step * PROBE_RESULT_SIZE;
    std::memcpy(&output.First, memory.Bytes + offset, sizeof output.First);
    std::memcpy(&output.Second, memory.Bytes + offset + 4, sizeof output.Second);
    return output;
}

int32_t CallsOf(const TAntMemory &memory) {
    int32_t calls = 0;
    std::memcpy(&calls, memory.Bytes + PROBE_CALLS_OFFSET, sizeof calls);
    return calls;
}

ProbeArena::ProbeArena() {
    std::vector<std::string> names;
    for (int team = 0; team < kSlotCount; ++team) {
        names.push_back(TestColonyFile(team % 2 == 0 ? "c_probe" : "cpp_probe"));
    }
    LoadSlots(arena.AISlots, ColonyFolder(), names, sink);
    CoverGround<TFood>(arena, 100);
    arena.ScentGrid.fill(kNoScent);
}

void ProbeArena::SetUp() {
    for (const TAISlot &slot : arena.AISlots) {
        ASSERT_TRUE(slot.IsLoaded()) << "the probe colonies did not load";
    }
    ASSERT_TRUE(sink.Messages.empty());
}

void ProbeArena::Step(TAnt &ant) {
    // Step receives a copy of the position taken before the call, not the ant's own field, which
    // the step may change.
    const TCell cell = ant.Position;
    ant.Step(cell);
}

void ProbeArena::Run(TAnt &ant, std::initializer_list<ProbeStep> steps) {
    WriteProgram(ant.Memory, steps);
    Step(ant);
}

} // namespace formicor::test
