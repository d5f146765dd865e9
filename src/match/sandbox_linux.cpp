#include "sandbox.h"

#include "sandbox_layers.h"

#include "core/host/library_trial.h"

#include <cstdlib>
#include <string_view>

namespace formicor::match {

namespace {

// Whether FORMICOR_SANDBOX_TEST_DISABLE names the layer.
bool ForcedOff(SandboxLayer layer) {
    const char *list = std::getenv("FORMICOR_SANDBOX_TEST_DISABLE");
    if (list == nullptr) {
        return false;
    }
    const std::string_view name = LayerName(layer);
    std::string_view rest(list);
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        if (rest.substr(0, comma) == name) {
            return true;
        }
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return false;
}

// Whether the trial children must deny themselves non-local sockets too.
bool trialsDenyNetworkSockets = false;

bool EnterTrialChildFilter() {
    return EnterSystemCallFilter(trialsDenyNetworkSockets).empty();
}

} // namespace

bool SystemHasSandbox() {
    return true;
}

std::vector<MissingLayer> EnterSandbox(const SandboxChoice &choice, const SandboxReach &reach) {
    std::vector<MissingLayer> missing;
    const auto enter = [&](SandboxLayer layer, auto entry) {
        if (ForcedOff(layer)) {
            missing.push_back({layer, "left out for a test"});
            return false;
        }
        if (kUnderAddressSanitizer &&
            (layer == SandboxLayer::FileSystem || layer == SandboxLayer::SystemCalls)) {
            missing.push_back(
                {layer, "this build's memory checker needs /proc and processes of its own"});
            return false;
        }
        std::string reason = entry();
        if (!reason.empty()) {
            missing.push_back({layer, std::move(reason)});
            return false;
        }
        return true;
    };
    // The namespaces first: the user's mapping is written to /proc, which
    // the file-system rules close.
    bool userNamespace = false;
    const bool network =
        enter(SandboxLayer::Network, [&] { return EnterNetworkNamespace(userNamespace); });
    enter(SandboxLayer::ResourceLimits,
          [&] { return LimitResources(choice.MemoryLimitMb, userNamespace); });
    enter(SandboxLayer::FileSystem, [&] { return EnterFileSystemRules(reach); });
    // The libraries' trials fork a child each, which the filter forbids
    // this process: a trial process started before the filter makes them,
    // and each trial child takes on the same filter before it loads a
    // library, so a colony's start-up code runs under it too.
    enter(SandboxLayer::SystemCalls, [&]() -> std::string {
        trialsDenyNetworkSockets = !network;
        if (!TryLibrariesInTrialProcess(EnterTrialChildFilter)) {
            return "cannot start the trial process";
        }
        return EnterSystemCallFilter(!network);
    });
    return missing;
}

} // namespace formicor::match
