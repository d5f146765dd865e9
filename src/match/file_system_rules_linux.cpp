#include "sandbox_layers.h"

#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace formicor::match {

namespace {

// The kernel's numbers for the rights newer than the system's header: they
// are part of the kernel's interface and never change.
constexpr uint64_t kTruncate = 1ULL << 14U;               // ABI 3
constexpr uint64_t kIoctlDevice = 1ULL << 15U;            // ABI 5
constexpr uint64_t kBindTcp = 1ULL << 0U;                 // ABI 4, network
constexpr uint64_t kConnectTcp = 1ULL << 1U;              // ABI 4, network
constexpr uint64_t kScopeAbstractUnixSocket = 1ULL << 0U; // ABI 6
constexpr uint64_t kScopeSignal = 1ULL << 1U;             // ABI 6

// The ruleset's attributes as the kernel of ABI 6 and later reads them; an
// older kernel is handed only the part it knows.
struct RulesetAttributes {
    uint64_t handledFileSystem = 0;
    uint64_t handledNetwork = 0;
    uint64_t scoped = 0;
};

constexpr uint64_t kReadRights = LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR;
// A file takes only the rights that apply to files.
constexpr uint64_t kFileRights = LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_WRITE_FILE |
                                 LANDLOCK_ACCESS_FS_READ_FILE | kTruncate | kIoctlDevice;

std::string SystemError(const std::string &what) {
    return what + ": " + std::strerror(errno);
}

// Every file-system right the kernel's ABI knows: each one is handled, so
// whatever no rule grants is denied.
uint64_t HandledRights(int abi) {
    uint64_t rights = (LANDLOCK_ACCESS_FS_MAKE_SYM << 1U) - 1U;
    if (abi >= 2) {
        rights |= LANDLOCK_ACCESS_FS_REFER;
    }
    if (abi >= 3) {
        rights |= kTruncate;
    }
    if (abi >= 5) {
        rights |= kIoctlDevice;
    }
    return rights;
}

class Ruleset {
  public:
    Ruleset(int descriptor, uint64_t handled) : descriptor_(descriptor), handled_(handled) {}
    ~Ruleset() { close(descriptor_); }
    Ruleset(const Ruleset &) = delete;
    Ruleset &operator=(const Ruleset &) = delete;

    // Grants rights beneath path (on the file itself for a file). A path
    // that does not exist is left out: nothing there can be read anyway.
    std::string Allow(const std::string &path, uint64_t rights) {
        const int opened = open(path.c_str(), O_PATH | O_CLOEXEC);
        if (opened < 0) {
            return {};
        }
        struct stat status {};
        if (fstat(opened, &status) != 0) {
            close(opened);
            return SystemError(path);
        }
        if (!S_ISDIR(status.st_mode)) {
            rights &= kFileRights;
        }
        landlock_path_beneath_attr rule{};
        rule.allowed_access = rights & handled_;
        rule.parent_fd = opened;
        const long added =
            syscall(SYS_landlock_add_rule, descriptor_, LANDLOCK_RULE_PATH_BENEATH, &rule, 0);
        close(opened);
        return added == 0 ? std::string() : SystemError("landlock rule for " + path);
    }

    std::string Enforce() {
        if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
            return SystemError("no_new_privs");
        }
        return syscall(SYS_landlock_restrict_self, descriptor_, 0) == 0
                   ? std::string()
                   : SystemError("landlock_restrict_self");
    }

  private:
    int descriptor_;
    uint64_t handled_;
};

// Where the dynamic loader finds the libraries a colony library needs.
std::vector<std::string> SystemLibraryPaths() {
    std::vector<std::string> paths = {"/lib",           "/lib32",           "/lib64",
                                      "/usr/lib",       "/usr/lib32",       "/usr/lib64",
                                      "/usr/local/lib", "/etc/ld.so.cache", "/etc/ld.so.preload"};
    if (const char *extra = std::getenv("LD_LIBRARY_PATH"); extra != nullptr) {
        std::string_view list(extra);
        while (!list.empty()) {
            const size_t colon = list.find(':');
            const std::string_view entry = list.substr(0, colon);
            if (!entry.empty()) {
                paths.emplace_back(entry);
            }
            list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
        }
    }
    return paths;
}

} // namespace

std::string EnterFileSystemRules(const SandboxReach &reach) {
    const long abi =
        syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (abi < 1) {
        return SystemError("Landlock");
    }
    RulesetAttributes attributes;
    attributes.handledFileSystem = HandledRights(static_cast<int>(abi));
    size_t size = sizeof attributes.handledFileSystem;
    if (abi >= 4) {
        attributes.handledNetwork = kBindTcp | kConnectTcp;
        size += sizeof attributes.handledNetwork;
    }
    if (abi >= 6) {
        attributes.scoped = kScopeAbstractUnixSocket | kScopeSignal;
        size += sizeof attributes.scoped;
    }
    const long descriptor = syscall(SYS_landlock_create_ruleset, &attributes, size, 0);
    if (descriptor < 0) {
        return SystemError("landlock_create_ruleset");
    }
    Ruleset ruleset(static_cast<int>(descriptor), attributes.handledFileSystem);
    std::string error;
    for (const std::string &path : SystemLibraryPaths()) {
        error = ruleset.Allow(path, kReadRights);
        if (!error.empty()) {
            return error;
        }
    }
    for (const std::vector<std::string> *paths : {&reach.ReadableFiles, &reach.ReadableFolders}) {
        for (const std::string &path : *paths) {
            error = ruleset.Allow(path, kReadRights);
            if (!error.empty()) {
                return error;
            }
        }
    }
    // The match makes its private copies of the libraries itself, in fresh
    // folders it removes once they are loaded, whenever a window loads
    // colonies: it may write in that one folder. Copying every file before
    // the sandbox is entered would not do, as a window's colonies are chosen
    // later.
    if (!reach.WritableFolder.empty()) {
        error = ruleset.Allow(reach.WritableFolder, kReadRights | LANDLOCK_ACCESS_FS_WRITE_FILE |
                                                        LANDLOCK_ACCESS_FS_MAKE_REG |
                                                        LANDLOCK_ACCESS_FS_MAKE_DIR |
                                                        LANDLOCK_ACCESS_FS_REMOVE_FILE |
                                                        LANDLOCK_ACCESS_FS_REMOVE_DIR | kTruncate);
        if (!error.empty()) {
            return error;
        }
    }
    return ruleset.Enforce();
}

} // namespace formicor::match
