#pragma once

#include "plugin_library.h"

#include <string>

namespace formicor {

// Where the code of the loaded colony libraries lies. The time limit ends a
// call by a jump only while the colony's own code runs: there it holds no
// lock of the C library and leaves no operation of this program half done.
// The ranges sit in a small fixed table that a signal handler may read.

// Records the code of a library just loaded. False, with error set, when its
// code cannot be found or the table is full.
bool RecordColonyCode(LibraryHandle library, std::string &error);

// Drops the library's ranges, before it is unloaded.
void ForgetColonyCode(LibraryHandle library);

// Whether address lies in the code of a recorded library. Takes no lock and
// allocates nothing, so a signal handler may call it.
bool IsColonyCode(const void *address);

} // namespace formicor
