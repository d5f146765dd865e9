#pragma once

#include <string>

namespace formicor {

// What the system says ended a process that did not exit: on POSIX a signal,
// "signal SIGSEGV (Segmentation fault)" ("signal 42 (Real-time signal 8)" for
// one it has no abbreviation for); on Windows an exception nobody handled,
// whose code is the process's exit code, "exception
// EXCEPTION_ACCESS_VIOLATION (invalid memory access)".
std::string SignalText(int signal);

#ifndef _WIN32
// A signal's short name on POSIX: its abbreviation, "SIGSEGV", or "signal 42"
// for one the system has no abbreviation for.
std::string SignalName(int signal);
#endif

} // namespace formicor
