/*
 * Starts the match program on Linux and supervises it. Start checks that the program can be run,
 * makes a memfd-backed shared page, maps it and builds the page and its ring reader in it, opens a
 * socket pair for commands and a temporary copies folder, then forks; the child moves its ends to
 * fixed descriptors and runs the program. The destructor kills and reaps a process whose end is
 * not yet known, then closes descriptors, unmaps the page and removes the folder. WaitForEnd, Kill
 * and Reap share end_, so that a reaped process is neither waited for again nor signalled.
 */
#include "match_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

namespace formicor::match {

// pid stays -1 until fork succeeds. exitWatch is a pidfd; when pidfd_open fails it is -1, and
// WaitForEnd falls back to sleeping and then asking waitpid. commands is the supervisor's end of
// the socket pair.
struct MatchProcess::System {
    pid_t pid = -1;
    int exitWatch = -1; // readable once the process has ended
    int commands = -1;
};

namespace {

std::string SystemError(const std::string &what) {
    return what + ": " + std::strerror(errno);
}

// For example, a child ended by SIGKILL gives {true, 9}, and one that called exit(3) gives {false,
// 3}.
ProcessEnd EndOf(int status) {
    return WIFSIGNALED(status) ? ProcessEnd{true, WTERMSIG(status)}
                               : ProcessEnd{false, WEXITSTATUS(status)};
}

// Runs in the forked child: only calls that are safe after fork in a
// process with threads. Puts each descriptor on its fixed number, then
// starts the program.
[[noreturn]] void ExecMatch(const char *program, const int (&descriptors)[2]) {
    // The match never outlives its supervisor, however that ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Each end is first copied to a number of 10 or above, so that the dup2 calls below cannot
    // overwrite one another; if the page sat on 3, moving the socket there first would close it.
    // The copies and the originals are close-on-exec, while dup2's targets are not, so only 3 and
    // 4 reach the program.
    int moved[2];
    for (int k = 0; k < 2; ++k) {
        moved[k] = fcntl(descriptors[k], F_DUPFD_CLOEXEC, 10);
        if (moved[k] < 0) {
            // 127 is the status this child exits with for each failure before or during exec.
            _exit(127);
        }
    }
    const int fixed[2] = {kCommandDescriptor, kPageDescriptor};
    for (int k = 0; k < 2; ++k) {
        if (dup2(moved[k], fixed[k]) < 0) {
            _exit(127);
        }
    }
    // argv[0] is the same fixed name, whatever path is run.
    char *const arguments[] = {const_cast<char *>("formicor-match"), nullptr};
    execv(program, arguments);
    _exit(127);
}

} // namespace

MatchProcess::MatchProcess() : system_(std::make_unique<System>()) {}

std::unique_ptr<MatchProcess> MatchProcess::Start(const std::filesystem::path &program,
                                                  std::string &error) {
    const std::string path = program.string();
    // The program is checked before any page, socket or folder is made.
    if (access(path.c_str(), X_OK) != 0) {
        error = SystemError(path);
        return nullptr;
    }
    std::unique_ptr<MatchProcess> match(new MatchProcess);
    const int page = memfd_create("formicor-match", MFD_CLOEXEC);
    if (page < 0 || ftruncate(page, sizeof(MatchPage)) != 0) {
        error = SystemError("cannot make the match's shared page");
        if (page >= 0) {
            close(page);
        }
        return nullptr;
    }
    void *mapped = mmap(nullptr, sizeof(MatchPage), PROT_READ | PROT_WRITE, MAP_SHARED, page, 0);
    if (mapped == MAP_FAILED) {
        error = SystemError("cannot map the match's shared page");
        close(page);
        return nullptr;
    }
    // The page and its ring are built before the fork, so the child finds them already
    // initialized.
    match->page_ = new (mapped) MatchPage;
    match->ring_.emplace(match->page_->Messages);
    int commands[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, commands) != 0) {
        error = SystemError("cannot make the match's socket");
        close(page);
        return nullptr;
    }
    // The copies folder is optional: when it cannot be made, copies_ stays empty and the start
    // goes on.
    std::error_code folderError;
    std::string pattern =
        (std::filesystem::temp_directory_path(folderError) / "formicor-match-XXXXXX").string();
    if (!folderError && mkdtemp(pattern.data()) != nullptr) {
        match->copies_ = pattern;
    }
    const int childEnds[2] = {commands[1], page};
    const pid_t pid = fork();
    if (pid == 0) {
        ExecMatch(path.c_str(), childEnds);
    }
    // The parent closes its copies of the child's ends whether or not the fork worked, so that
    // once the child dies nothing holds the socket's other end and writes to it fail.
    close(commands[1]);
    close(page);
    System &system = *match->system_;
    system.commands = commands[0];
    match->sender_ = MessageSender(commands[0]);
    if (pid < 0) {
        error = SystemError("cannot start " + path);
        return nullptr;
    }
    system.pid = pid;
    system.exitWatch = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    return match;
}

MatchProcess::~MatchProcess() {
    // With the process already killed, Reap(0) finds its deadline passed at once and waits for the
    // process without limit.
    if (system_->pid > 0 && !end_) {
        Kill();
        Reap(0);
    }
    if (system_->commands >= 0) {
        close(system_->commands);
    }
    if (system_->exitWatch >= 0) {
        close(system_->exitWatch);
    }
    if (page_ != nullptr) {
        munmap(page_, sizeof(MatchPage));
    }
    if (!copies_.empty()) {
        std::error_code error;
        std::filesystem::remove_all(copies_, error);
    }
}

bool MatchProcess::WaitForEnd(std::chrono::microseconds timeout) {
    if (system_->exitWatch >= 0) {
        pollfd ended{system_->exitWatch, POLLIN, 0};
        // The timeout is split into seconds and nanoseconds: 16000 µs gives {0, 16000000}.
        const timespec wait{static_cast<time_t>(timeout.count() / 1000000),
                            static_cast<long>(timeout.count() % 1000000 * 1000)};
        // This only sees that the process ended; it is reaped later, by Reap.
        return ppoll(&ended, 1, &wait, nullptr) > 0;
    }
    std::this_thread::sleep_for(timeout);
    int status = 0;
    // A waitpid error (-1) also counts as an end here.
    const pid_t ended = waitpid(system_->pid, &status, WNOHANG);
    if (ended == system_->pid) {
        end_ = EndOf(status);
    }
    return ended != 0;
}

void MatchProcess::Kill() {
    // Once end_ is set the process is reaped and its pid may belong to another process, so no
    // signal is sent.
    if (system_->pid > 0 && !end_) {
        kill(system_->pid, SIGKILL);
    }
}

ProcessEnd MatchProcess::Reap(int timeoutMs) {
    if (end_) {
        return *end_;
    }
    const pid_t pid = system_->pid;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        // Any waitpid error other than EINTR, such as a child that is no longer there, ends the
        // loop.
        if (ended == pid || (ended < 0 && errno != EINTR)) {
            break;
        }
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            // After SIGKILL the wait blocks, retried only when a signal interrupts it.
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    end_ = EndOf(status);
    return *end_;
}

std::filesystem::path MatchProgramBeside(const char *name) {
    std::error_code error;
    // When /proc/self/exe cannot be read, the bare name is returned, which execv takes relative to
    // the current directory.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path(name) : self.parent_path() / name;
}

} // namespace formicor::match
