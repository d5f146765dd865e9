#pragma once

#include <cstdio>

namespace formicor::cli {

// Whether the stream writes to a terminal rather than a file or a pipe.
bool IsTerminal(std::FILE *stream);

// Writes the stream's bytes unchanged: no "\r\n" for "\n" on Windows, so the
// same run prints the same bytes on every platform.
void UseBinaryMode(std::FILE *stream);

} // namespace formicor::cli
