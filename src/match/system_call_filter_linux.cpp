#include "sandbox_layers.h"

#include <sched.h>
#include <seccomp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace formicor::match {

namespace {

// Denied outright: starting programs and processes, tracing, reaching into
// other processes, namespaces, mounts, limits, modules, keys, the kernel's
// other interfaces, and io_uring, whose operations no filter sees.
constexpr const char *kDenied[] = {"execve",
                                   "execveat",
                                   "fork",
                                   "vfork",
                                   "ptrace",
                                   "process_vm_readv",
                                   "process_vm_writev",
                                   "tkill",
                                   "pidfd_open",
                                   "pidfd_getfd",
                                   "pidfd_send_signal",
                                   "mount",
                                   "umount2",
                                   "pivot_root",
                                   "chroot",
                                   "unshare",
                                   "setns",
                                   "fsopen",
                                   "fsconfig",
                                   "fsmount",
                                   "fspick",
                                   "open_tree",
                                   "move_mount",
                                   "mount_setattr",
                                   "open_by_handle_at",
                                   "name_to_handle_at",
                                   "perf_event_open",
                                   "bpf",
                                   "keyctl",
                                   "add_key",
                                   "request_key",
                                   "personality",
                                   "setrlimit",
                                   "userfaultfd",
                                   "io_uring_setup",
                                   "io_uring_enter",
                                   "io_uring_register",
                                   "kexec_load",
                                   "kexec_file_load",
                                   "init_module",
                                   "finit_module",
                                   "delete_module",
                                   "reboot",
                                   "swapon",
                                   "swapoff",
                                   "acct",
                                   "quotactl",
                                   "iopl",
                                   "ioperm",
                                   "syslog",
                                   "settimeofday",
                                   "clock_settime",
                                   "clock_adjtime",
                                   "adjtimex",
                                   "sethostname",
                                   "setdomainname"};

struct FilterDeleter {
    void operator()(void *filter) const { seccomp_release(filter); }
};

std::string Failed(const char *what, int result) {
    return std::string("seccomp ") + what + ": " + std::strerror(-result);
}

} // namespace

std::string EnterSystemCallFilter(bool denyNetworkSockets) {
    const std::unique_ptr<void, FilterDeleter> filter(seccomp_init(SCMP_ACT_ALLOW));
    if (!filter) {
        return "seccomp: cannot make a filter";
    }
    void *const context = filter.get();
    const uint32_t deny = SCMP_ACT_ERRNO(EPERM);
    // A call through another architecture's interface (int 0x80) is denied
    // as a whole: the rules below name the native calls only.
    int result = seccomp_attr_set(context, SCMP_FLTATR_ACT_BADARCH, deny);
    // Every thread of the process, should one already run.
    if (result == 0) {
        result = seccomp_attr_set(context, SCMP_FLTATR_CTL_TSYNC, 1);
    }
    if (result != 0) {
        return Failed("attribute", result);
    }
    for (const char *name : kDenied) {
        const int call = seccomp_syscall_resolve_name(name);
        if (call != __NR_SCMP_ERROR && (result = seccomp_rule_add(context, deny, call, 0)) != 0) {
            return Failed(name, result);
        }
    }
    // Threads only: clone with CLONE_THREAD. clone3 hides its flags in
    // memory no filter reads, so it reports itself missing (ENOSYS) and the
    // C library makes its threads through clone instead.
    const auto self = static_cast<scmp_datum_t>(getpid());
    struct Rule {
        int call;
        uint32_t action;
        scmp_arg_cmp argument;
    };
    const Rule rules[] = {
        {SCMP_SYS(clone), deny, SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, 0)},
        // Signals to this process only (its own threads included).
        {SCMP_SYS(kill), deny, SCMP_A0(SCMP_CMP_NE, self, 0)},
        {SCMP_SYS(tgkill), deny, SCMP_A0(SCMP_CMP_NE, self, 0)},
        {SCMP_SYS(rt_sigqueueinfo), deny, SCMP_A0(SCMP_CMP_NE, self, 0)},
        {SCMP_SYS(rt_tgsigqueueinfo), deny, SCMP_A0(SCMP_CMP_NE, self, 0)},
        // Limits may be read (no new limit given), never set.
        {SCMP_SYS(prlimit64), deny, SCMP_A2(SCMP_CMP_NE, 0, 0)},
    };
    for (const Rule &rule : rules) {
        if ((result = seccomp_rule_add(context, rule.action, rule.call, 1, rule.argument)) != 0) {
            return Failed("rule", result);
        }
    }
    if ((result = seccomp_rule_add(context, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0)) != 0) {
        return Failed("clone3", result);
    }
    if (denyNetworkSockets &&
        (result = seccomp_rule_add(context, deny, SCMP_SYS(socket), 1,
                                   SCMP_A0(SCMP_CMP_NE, static_cast<scmp_datum_t>(AF_UNIX), 0))) !=
            0) {
        return Failed("socket", result);
    }
    result = seccomp_load(context);
    return result == 0 ? std::string() : Failed("load", result);
}

} // namespace formicor::match
