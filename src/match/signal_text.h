#pragma once

#include <string>

namespace formicor::match {

// What the system says ended a process that did not exit: on POSIX a signal,
// "signal SIGSEGV (Segmentation fault)"; on Windows an exception nobody
// handled, whose code is the process's exit code, "exception
// EXCEPTION_ACCESS_VIOLATION (invalid memory access)".
std::string SignalText(int signal);

} // namespace formicor::match
