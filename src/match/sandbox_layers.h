#pragma once

#include "sandbox.h"

#include <cstdint>
#include <string>

// The Linux sandbox's layers, entered by EnterSandbox in this order. Each
// returns an empty string once it is in force, else why it is not.
namespace formicor::match {

// Whether this build carries AddressSanitizer, whose runtime reads /proc,
// starts processes of its own (its symbolizer, its leak check) and reserves
// far more address space than any limit worth setting.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

// A user namespace of the process's own with its user and group mapped to
// themselves, holding a network namespace with no interface up.
// userNamespace tells whether the user namespace came with it.
std::string EnterNetworkNamespace(bool &userNamespace);

// No core files, bounded file size, descriptors and address space
// (memoryLimitMb, 0: none); processes too when limitProcesses (only
// within a user namespace of its own, where the count starts afresh). Soft
// and hard limits alike, so that none can be raised again.
std::string LimitResources(int32_t memoryLimitMb, bool limitProcesses);

// Landlock: nothing may be read but reach's files and folders and the
// system's library folders, nothing written but reach's writable folder,
// no program executed, no TCP connection made or port bound, no signal
// sent and no abstract socket reached outside the sandbox.
std::string EnterFileSystemRules(const SandboxReach &reach);

// seccomp: the system calls that start programs or processes, trace or
// signal other processes, change namespaces, mounts or limits, or reach
// into the kernel's other interfaces fail with EPERM; with
// denyNetworkSockets, so does any socket but a local (AF_UNIX) one.
std::string EnterSystemCallFilter(bool denyNetworkSockets);

} // namespace formicor::match
