#include "sandbox_layers.h"

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace formicor::match {

namespace {

// Large enough for the biggest colony library's private copy.
constexpr rlim_t kLargestFile = rlim_t{256} << 20U;
// The match's own few (its socket, the loader's files, a trial's pipe) and
// room for a colony that opens some.
constexpr rlim_t kMostDescriptors = 64;
// Tasks, threads included: the match, its watchdog, its trial process and
// the trial child, and threads of the colonies.
constexpr rlim_t kMostTasks = 32;

// Never above the limit already in force, which could not be raised.
std::string Limit(int resource, const char *name, rlim_t value) {
    rlimit present{};
    if (getrlimit(resource, &present) == 0 && present.rlim_max < value) {
        value = present.rlim_max;
    }
    const rlimit limit{value, value};
    if (setrlimit(resource, &limit) == 0) {
        return {};
    }
    return std::string("setrlimit ") + name + ": " + std::strerror(errno);
}

} // namespace

std::string LimitResources(int32_t memoryLimitMb, bool limitProcesses) {
    // A write past the file size limit fails with EFBIG instead of ending
    // the process.
    std::signal(SIGXFSZ, SIG_IGN);
    std::string error = Limit(RLIMIT_CORE, "RLIMIT_CORE", 0);
    if (error.empty()) {
        error = Limit(RLIMIT_FSIZE, "RLIMIT_FSIZE", kLargestFile);
    }
    if (error.empty()) {
        error = Limit(RLIMIT_NOFILE, "RLIMIT_NOFILE", kMostDescriptors);
    }
    if (error.empty() && limitProcesses) {
        error = Limit(RLIMIT_NPROC, "RLIMIT_NPROC", kMostTasks);
    }
    if (error.empty() && memoryLimitMb > 0 && !kUnderAddressSanitizer) {
        error = Limit(RLIMIT_AS, "RLIMIT_AS", static_cast<rlim_t>(memoryLimitMb) << 20U);
    }
    return error;
}

} // namespace formicor::match
