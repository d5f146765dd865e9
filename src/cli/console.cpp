/*
 * Wraps the platform calls for the standard streams: checking for a terminal, binary mode on
 * Windows, and moving the results stream off file descriptor 1.
 */
#include "console.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace formicor::cli {

bool IsTerminal(std::FILE *stream) {
#ifdef _WIN32
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

void UseBinaryMode([[maybe_unused]] std::FILE *stream) {
#ifdef _WIN32
    _setmode(_fileno(stream), _O_BINARY);
#endif
}

std::FILE *TakeOverStandardOutput() {
    // Flushing first keeps anything still buffered for stdout from landing on standard error after
    // the swap.
    std::fflush(stdout);
#ifdef _WIN32
    const int results = _dup(_fileno(stdout));
    if (results < 0 || _dup2(_fileno(stderr), _fileno(stdout)) != 0) {
        return stdout;
    }
    std::FILE *stream = _fdopen(results, "wb");
#else
    // The copy is made close-on-exec, so child processes do not inherit it.
    const int results = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    if (results < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        return stdout;
    }
    std::FILE *stream = fdopen(results, "w");
#endif
    return stream != nullptr ? stream : stdout;
}

} // namespace formicor::cli
