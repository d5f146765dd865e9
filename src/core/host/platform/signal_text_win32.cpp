/*
 * Names the unhandled Windows exception that ended a process, from the table of known codes, or
 * else by its bare code.
 */
#include "core/host/signal_text.h"

#include "core/host/windows_exception.h"

#include <cstdio>

namespace formicor {

std::string SignalText(int signal) {
    const auto code = static_cast<uint32_t>(signal);
    if (const char *name = WindowsExceptionName(code)) {
        return std::string("exception ") + name;
    }
    char text[32];
    // An unknown code prints as eight upper-case hex digits, as in "exception 0x1234ABCD".
    std::snprintf(text, sizeof text, "exception 0x%08lX", static_cast<unsigned long>(code));
    return text;
}

} // namespace formicor
