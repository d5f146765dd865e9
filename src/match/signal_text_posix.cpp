#include "signal_text.h"

#include <cstring>

namespace formicor::match {

// The abbreviation comes without its SIG prefix, which is added here; a signal it does not know is
// shown by number.
std::string SignalText(int signal) {
    const char *name = sigabbrev_np(signal);
    return std::string("signal ") +
           (name != nullptr ? std::string("SIG") + name : std::to_string(signal)) + " (" +
           strsignal(signal) + ")";
}

} // namespace formicor::match
