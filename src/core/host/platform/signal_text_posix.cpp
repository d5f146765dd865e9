#include "core/host/signal_text.h"

#include <cstring>

namespace formicor {

std::string SignalName(int signal) {
    const char *abbreviation = sigabbrev_np(signal);
    return abbreviation != nullptr ? std::string("SIG") + abbreviation
                                   : "signal " + std::to_string(signal);
}

std::string SignalText(int signal) {
    const std::string name = SignalName(signal);
    // A signal without an abbreviation is named "signal N" already.
    const std::string named = sigabbrev_np(signal) != nullptr ? "signal " + name : name;
    return named + " (" + strsignal(signal) + ")";
}

} // namespace formicor
