#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace formicor::match {

// The address space a sandboxed match may use unless told otherwise.
constexpr int32_t kDefaultMemoryLimitMb = 2048;

// What the user chose for the match's sandbox (--no-sandbox,
// --require-sandbox, --memory-limit), carried to the match by its first
// command.
struct SandboxChoice {
    bool Enabled = true;
    // A layer that cannot be set up ends the match instead of being left out.
    bool Required = false;
    // The address space limit in MiB; 0: none.
    int32_t MemoryLimitMb = kDefaultMemoryLimitMb;
};

// The files the match may still reach inside the sandbox: the colony files
// it was named (read only), the folders they are picked from (read only)
// and the folder it keeps its private copies of libraries in (read and
// write).
struct SandboxReach {
    std::vector<std::string> ReadableFiles;
    std::vector<std::string> ReadableFolders;
    std::string WritableFolder;
};

// False where the system has no sandbox at all (Windows, where the match
// runs in a job object that ends it with its supervisor, nothing more).
bool SystemHasSandbox();

// The sandbox's layers, each entered on its own.
enum class SandboxLayer {
    FileSystem,
    Network,
    SystemCalls,
    ResourceLimits,
};

// The layer's name in messages and in FORMICOR_SANDBOX_TEST_DISABLE.
const char *LayerName(SandboxLayer layer);

// A layer that could not be entered, and why.
struct MissingLayer {
    SandboxLayer Layer;
    std::string Reason;
};

// Puts the calling process into the sandbox for good: no file but those of
// reach and the system's libraries, no network, no new process, no program
// started, no other process signalled or traced, bounded resources. Call
// it while the process has a single thread, before any colony code runs.
// Enters every layer it can and returns those it could not (all of them
// where the system has no sandbox). The environment variable
// FORMICOR_SANDBOX_TEST_DISABLE, a comma-separated list of layer names,
// leaves those layers out as if the system refused them (for tests).
std::vector<MissingLayer> EnterSandbox(const SandboxChoice &choice, const SandboxReach &reach);

} // namespace formicor::match
