/*
 * Runs a call and turns any C++ exception escaping it into a description; the result is empty when
 * none escapes.
 */
#include "fault_guard.h"

#include <exception>

namespace formicor {

std::string CallCatchingExceptions(void (*call)(void *), void *data) {
    try {
        call(data);
    } catch (const std::exception &error) {
        return std::string("a C++ exception: ") + error.what();
    } catch (...) {
        // An exception not derived from std::exception has no message to show.
        return "a C++ exception of unknown type";
    }
    return {};
}

} // namespace formicor
