/*
 * Stands in for the sandbox on Windows, where no layer can be entered.
 */
#include "sandbox.h"

namespace formicor::match {

bool SystemHasSandbox() {
    return false;
}

// The choice and reach are ignored; every layer comes back missing with the same reason, so a
// required sandbox cannot start here.
std::vector<MissingLayer> EnterSandbox(const SandboxChoice &, const SandboxReach &) {
    const char *reason = "no sandbox on Windows";
    return {{SandboxLayer::FileSystem, reason},
            {SandboxLayer::Network, reason},
            {SandboxLayer::SystemCalls, reason},
            {SandboxLayer::ResourceLimits, reason}};
}

} // namespace formicor::match
