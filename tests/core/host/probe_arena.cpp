/*
 * Test helpers for the probe colonies. They find out whether a library is loaded, write a probe
 * program into an ant's memory bytes, and read back per-step results and a call count from fixed
 * offsets in the same block. The ProbeArena fixture's constructor loads probe colonies into every
 * slot, covers the ground with food and clears the scent. SetUp then stops any test whose slots
 * failed to load or whose sink recorded a message. A test calls Run, which writes a program and
 * steps the ant once, then reads ResultOf and CallsOf from the ant's memory.
 */
#include "probe_arena.h"

#include "core/host/ai_slots.h"
#include "core/host/plugin_library.h"

#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <link.h>
#endif

namespace formicor::test {

std::filesystem::path ColonyFolder() {
    return FORMICOR_TEST_COLONY_DIR;
}

#ifndef _WIN32
// Only file names are compared, so a copy loaded from any folder matches. The callback returns 0
// to keep iterating, so when several objects share the name, the last one visited is kept.
std::filesystem::path LoadedPathOf(const std::string &fileName) {
    // Libraries are loaded from private copies under their own file names.
    struct Search {
        std::string name;
        std::filesystem::path found;
    } search{fileName, {}};
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            auto *wanted = static_cast<Search *>(data);
            // A null dlpi_name becomes an empty path, whose empty file name can only match an
            // empty fileName.
            const std::filesystem::path loaded = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (loaded.filename() == wanted->name) {
                wanted->found = loaded;
            }
            return 0;
        },
        &search);
    return search.found;
}
#endif

bool IsLibraryLoaded(const std::filesystem::path &path) {
#ifdef _WIN32
    // The loader is asked for a module by the path's full string; a null handle means it is not
    // loaded.
    return GetModuleHandleA(path.string().c_str()) != nullptr;
#else
    return !LoadedPathOf(path.filename().string()).empty();
#endif
}

void WriteProgram(TAntMemory &memory, std::initializer_list<ProbeStep> steps) {
    // The count takes one byte, so only a program of at most 255 steps has its size stored
    // exactly.
    memory.Bytes[PROBE_COUNT_OFFSET] = static_cast<uint8_t>(steps.size());
    int offset = PROBE_STEPS_OFFSET;
    for (const ProbeStep &step : steps) {
        memory.Bytes[offset] = static_cast<uint8_t>(step.Code);
        // A step's record is a code byte, then A in bytes 1 to 4 and B in bytes 5 to 8. Step k
        // starts at PROBE_STEPS_OFFSET + k * PROBE_STEP_SIZE.
        std::memcpy(memory.Bytes + offset + 1, &step.A, sizeof step.A);
        std::memcpy(memory.Bytes + offset + 5, &step.B, sizeof step.B);
        offset += PROBE_STEP_SIZE;
    }
}

ProbeOutput ResultOf(const TAntMemory &memory, int step) {
    ProbeOutput output{};
    // Results are fixed-size records indexed by step, with First at +0 and Second at +4. Step 2 is
    // read from PROBE_RESULTS_OFFSET + 2 * PROBE_RESULT_SIZE.
    const int offset = PROBE_RESULTS_OFFSET + step * PROBE_RESULT_SIZE;
    std::memcpy(&output.First, memory.Bytes + offset, sizeof output.First);
    std::memcpy(&output.Second, memory.Bytes + offset + 4, sizeof output.Second);
    return output;
}

int32_t CallsOf(const TAntMemory &memory) {
    int32_t calls = 0;
    // memcpy reads the int32 from a byte array that may not be aligned for it.
    std::memcpy(&calls, memory.Bytes + PROBE_CALLS_OFFSET, sizeof calls);
    return calls;
}

ProbeArena::ProbeArena() {
    std::vector<std::string> names;
    for (int team = 0; team < kSlotCount; ++team) {
        // Teams alternate: 0, 2, 4 and so on get c_probe, and 1, 3, 5 and so on get cpp_probe.
        names.push_back(TestColonyFile(team % 2 == 0 ? "c_probe" : "cpp_probe"));
    }
    // Load messages go to sink; SetUp requires it to stay empty.
    LoadSlots(match.Slots, ColonyFolder(), names, sink);
    CoverGround<TFood>(arena, 100);
    arena.FillScent(kNoScent);
}

void ProbeArena::SetUp() {
    for (const TAISlot &slot : match.Slots) {
        ASSERT_TRUE(slot.IsLoaded()) << "the probe colonies did not load";
    }
    ASSERT_TRUE(sink.Messages.empty());
}

void ProbeArena::Step(TAnt &ant) {
    // The cell is copied first, so the argument stays the starting cell even if the step changes
    // ant.Position.
    const TCell cell = ant.Position;
    ant.Step(cell);
}

void ProbeArena::Run(TAnt &ant, std::initializer_list<ProbeStep> steps) {
    WriteProgram(ant.Memory, steps);
    Step(ant);
}

} // namespace formicor::test
