#include "sandbox_layers.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace formicor::match {

namespace {

bool WriteFile(const char *path, const std::string &text) {
    const int file = open(path, O_WRONLY | O_CLOEXEC);
    if (file < 0) {
        return false;
    }
    const bool written = write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(file);
    return written;
}

} // namespace

std::string EnterNetworkNamespace(bool &userNamespace) {
    userNamespace = false;
    // The user's ids are read before the namespace is entered, where they
    // show as unmapped.
    const uid_t user = getuid();
    const gid_t group = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0) {
        userNamespace = true;
        // Mapped to themselves: files keep their owners, and the match may
        // still create its private copies (an unmapped user may not).
        if (!WriteFile("/proc/self/setgroups", "deny") ||
            !WriteFile("/proc/self/uid_map",
                       std::to_string(user) + " " + std::to_string(user) + " 1") ||
            !WriteFile("/proc/self/gid_map",
                       std::to_string(group) + " " + std::to_string(group) + " 1")) {
            return std::string("cannot map the user into its namespace: ") + std::strerror(errno);
        }
        return {};
    }
    const int refused = errno;
    // A privileged user may have the network namespace without the other.
    if (unshare(CLONE_NEWNET) == 0) {
        return {};
    }
    return std::string("unshare: ") + std::strerror(refused);
}

} // namespace formicor::match
