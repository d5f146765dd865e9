#pragma once

// Test support for the plug-in contract: a message sink that records, the
// probe colonies' program format, and an arena whose slots hold the probes.
#include "colonies/c_probe_protocol.h"
#include "core/match.h"
#include "core/world/arena.h"
#include "core/world/ground_tile.h"
#include "support/cell_test_support.h"
#include "support/field_setup.h"
#include "support/test_colonies.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace formicor::test {

// The folder of the built test colonies.
std::filesystem::path ColonyFolder();

// Whether a library of path's file name is loaded into the process.
bool IsLibraryLoaded(const std::filesystem::path &path);

#ifndef _WIN32
// The path the loader holds for the loaded library of that file name; empty
// when none is loaded.
std::filesystem::path LoadedPathOf(const std::string &fileName);
#endif

// One step of a probe program: a code of c_probe_protocol.h and its
// arguments.
struct ProbeStep {
    int Code;
    int32_t A = 0;
    int32_t B = 0;
};

struct ProbeOutput {
    int32_t First;
    int32_t Second;
};

// Writes a program into an ant's memory block; the rest stays as it was.
void WriteProgram(TAntMemory &memory, std::initializer_list<ProbeStep> steps);
ProbeOutput ResultOf(const TAntMemory &memory, int step);
int32_t CallsOf(const TAntMemory &memory);

inline const std::string kCProbeName = "C Probe";
inline const std::string kCppProbeName = "C++ Probe";

// An arena whose 12 slots hold the probe colonies (even teams the C probe,
// odd teams the C++ probe), with food of 100 on every cell, no scent and no
// ants. Tests place ants themselves and step them as the frame does.
class ProbeArena : public testing::Test {
  protected:
    ProbeArena();
    void SetUp() override;

    // One step of ant at its cell, as the frame's ant pass makes it. An ant
    // that dies in it stays readable until the arena frees retired tiles.
    void Step(TAnt &ant);
    // Runs a program in one step of ant.
    void Run(TAnt &ant, std::initializer_list<ProbeStep> steps);

    TAnt *AntOn(const TCell &cell) { return arena.AntOn(cell); }
    const std::vector<std::string> &LogLines() const { return arena.Log.Lines(); }

    Match match{1};
    Arena &arena = match.World;
    test::RecordingSink sink;
};

} // namespace formicor::test
