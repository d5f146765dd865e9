/*
 * Maps each sandbox layer to the short name used in messages and in the list of layers a test may
 * switch off.
 */
#include "sandbox.h"

namespace formicor::match {

const char *LayerName(SandboxLayer layer) {
    switch (layer) {
    case SandboxLayer::FileSystem:
        return "filesystem";
    case SandboxLayer::Network:
        return "network";
    case SandboxLayer::SystemCalls:
        return "syscalls";
    case SandboxLayer::ResourceLimits:
        return "limits";
    }
    // Reached only for a value outside the four enumerators, such as one cast from an integer.
    return "?";
}

} // namespace formicor::match
