#pragma once

#include <cstdio>

namespace formicor::cli {

// Whether the stream writes to a terminal rather than a file or a pipe.
bool IsTerminal(std::FILE *stream);

// Writes the stream's bytes unchanged: no "\r\n" for "\n" on Windows, so the
// same run prints the same bytes on every platform.
void UseBinaryMode(std::FILE *stream);

// A stream of its own for the results, on what standard output was; the
// process's standard output (file descriptor 1) then goes to standard error,
// so that whatever a plug-in prints cannot mix with the results. Call it
// before any plug-in is loaded. Returns stdout itself where that fails.
std::FILE *TakeOverStandardOutput();

} // namespace formicor::cli
