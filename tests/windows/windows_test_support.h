#pragma once

#include "core/match.h"
#include "core/world/arena.h"
#include "support/test_colonies.h"

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

// The tests run in one process that must stay single-threaded: Wine run by a
// CPU emulator (qemu-user) dispatches an exception with the wrong thread's
// handler chain once a process has a second thread, and GoogleTest's
// thread-locals on Windows start one (SCOPED_TRACE or a failure does).
namespace formicor::test {

// The test program's own folder, where the loader looks for the libraries a
// library needs first.
std::filesystem::path ExecutableFolder();

// The folders of the built plug-ins, found from the test program's own place.
std::filesystem::path TestColonyFolder();
std::filesystem::path SampleColonyFolder();

// The system's text for an error code, fetched as the loader fetches it, with
// subject (the library's path or the symbol's name) in place of "%1".
std::string SystemText(DWORD code, const std::string &subject);

// An arena with one test colony in slot 0, generated and ready for frames.
class OneColonyArena {
  public:
    explicit OneColonyArena(const std::string &colony, uint64_t seed = 1);
    Match match;
    Arena &arena = match.World;
    // The colony's one ant, on its home.
    TAnt &Ant();
};

} // namespace formicor::test
