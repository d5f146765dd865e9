/*
 * Runs programs as child processes with a wall-clock limit and captures their output in unlinked
 * temporary files. Start forks and execs the program. A failure before the fork is kept in the
 * Child record and later reported as an immediate end with status 127. WaitOneUnless polls every 5
 * ms with waitpid WNOHANG, kills children past the limit and removes the first ended child from
 * the list. It returns that child's tag with the result from Finish, which reads and closes both
 * files. StopAll and the destructor signal, reap and close whatever is left.
 */
#include "child_processes.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Passed to execve so the child inherits this process's environment.
extern char **environ;

namespace formicor::tournament {

namespace {

int TemporaryFile() {
    // Uses TMPDIR when it is set and not empty, and /tmp otherwise.
    const char *folder = std::getenv("TMPDIR");
    std::string pattern = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
                          "/formicor-tournament-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd >= 0) {
        // Unlinking at once leaves no name on disk, so the file lasts only as long as its
        // descriptors. FD_CLOEXEC keeps it out of children started later, and the copies dup2
        // makes on descriptors 1 and 2 do not carry the flag.
        unlink(pattern.c_str());
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    return fd;
}

std::string ReadAll(int fd) {
    std::string text;
    if (fd < 0) {
        return text;
    }
    // The child wrote through a shared file offset, so reading starts again from the beginning.
    // The descriptor is closed here, and a negative one gives an empty string.
    lseek(fd, 0, SEEK_SET);
    char buffer[65536];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    return text;
}

// Runs in the forked child: only calls that are safe after fork until exec.
[[noreturn]] void BecomeChild(pid_t parent, int outFile, int errFile, char *const *arguments) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have died before the line above: nobody is left to
    // tell then.
    if (getppid() != parent) {
        _exit(127);
    }
    // Standard input comes from /dev/null, so the child cannot read this process's input. Exit
    // status 127 reports a setup failure, as an exec failure does.
    const int nothing = open("/dev/null", O_RDONLY);
    if (nothing < 0 || dup2(nothing, STDIN_FILENO) < 0 || dup2(outFile, STDOUT_FILENO) < 0 ||
        dup2(errFile, STDERR_FILENO) < 0) {
        _exit(127);
    }
    execve(arguments[0], arguments, environ);
    const char failed[] = "cannot start the program\n";
    (void)!write(STDERR_FILENO, failed, sizeof failed - 1);
    _exit(127);
}

} // namespace

ChildProcesses::ChildProcesses(double timeLimitSeconds) : timeLimit_(timeLimitSeconds) {}

ChildProcesses::~ChildProcesses() {
    // Kills and reaps each child still running, so that none is left as a zombie.
    for (Child &child : children_) {
        if (child.pid > 0) {
            kill(child.pid, SIGKILL);
            int status = 0;
            waitpid(child.pid, &status, 0);
        }
        close(child.outFile);
        close(child.errFile);
    }
}

void ChildProcesses::Start(size_t tag, const std::vector<std::string> &argv) {
    Child child;
    child.tag = tag;
    // The time limit counts from here, before the fork.
    child.started = std::chrono::steady_clock::now();
    child.outFile = TemporaryFile();
    child.errFile = TemporaryFile();
    std::vector<char *> arguments;
    for (const std::string &argument : argv) {
        // The pointers refer to argv's strings. The forked child has its own copy of memory, so
        // they stay valid until execve.
        arguments.push_back(const_cast<char *>(argument.c_str()));
    }
    arguments.push_back(nullptr);
    int failure = child.outFile < 0 || child.errFile < 0 ? errno : 0;
    // Checking execute permission in the parent reports a missing or non-executable program with
    // errno's message, not only as the child's bare 127.
    if (failure == 0 && access(arguments[0], X_OK) != 0) {
        failure = errno;
    }
    if (failure == 0) {
        const pid_t parent = getpid();
        child.pid = fork();
        if (child.pid == 0) {
            BecomeChild(parent, child.outFile, child.errFile, arguments.data());
        }
        // A failed fork leaves child.pid negative, and errno from the fork is kept as the failure.
        failure = child.pid < 0 ? errno : 0;
    }
    if (failure != 0) {
        child.pid = -1;
        child.startFailure = std::string("cannot start ") + argv[0] + ": " + std::strerror(failure);
    }
    // A child that failed to start is still added with pid -1, so the next wait returns it at
    // once, with startFailure appended to its error output.
    children_.push_back(child);
}

ProcessResult ChildProcesses::Finish(Child &child, int status, bool timedOut) {
    ProcessResult result;
    result.timedOut = timedOut;
    result.pid = child.pid;
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - child.started).count();
    // A timed-out child was killed by SIGKILL, yet neither exited nor signal is set for it.
    if (!timedOut && WIFEXITED(status)) {
        result.exited = true;
        result.exitStatus = WEXITSTATUS(status);
    } else if (!timedOut && WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    result.out = ReadAll(child.outFile);
    result.err = ReadAll(child.errFile) + child.startFailure;
    // ReadAll has already closed both files. Setting -1 marks them as closed.
    child.outFile = child.errFile = -1;
    return result;
}

std::pair<size_t, ProcessResult> ChildProcesses::WaitOne() {
    // The stop function never returns true, so the returned optional always holds a value.
    return *WaitOneUnless([] { return false; });
}

void ChildProcesses::StopAll(int signal, double graceSeconds) {
    for (const Child &child : children_) {
        if (child.pid > 0) {
            kill(child.pid, signal);
        }
    }
    // One deadline covers all children, so graceSeconds is the total wait and not a wait for each
    // child.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(graceSeconds));
    for (Child &child : children_) {
        int status = 0;
        // Ends once waitpid reaps the child or fails. Children that ended earlier are reaped here
        // too.
        while (child.pid > 0 && waitpid(child.pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                kill(child.pid, SIGKILL);
                waitpid(child.pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        child.pid = -1;
        close(child.outFile);
        close(child.errFile);
    }
    // Results of the stopped children are discarded, not returned.
    children_.clear();
}

std::optional<std::pair<size_t, ProcessResult>>
ChildProcesses::WaitOneUnless(const std::function<bool()> &stop) {
    for (;;) {
        if (stop()) {
            return std::nullopt;
        }
        const auto now = std::chrono::steady_clock::now();
        for (size_t i = 0; i < children_.size(); ++i) {
            Child &child = children_[i];
            int status = 0;
            bool ended = child.pid < 0;
            bool timedOut = false;
            // The time limit is checked only for a child that has not ended by this poll.
            if (!ended && waitpid(child.pid, &status, WNOHANG) == child.pid) {
                ended = true;
            } else if (!ended &&
                       std::chrono::duration<double>(now - child.started).count() > timeLimit_) {
                kill(child.pid, SIGKILL);
                waitpid(child.pid, &status, 0);
                ended = timedOut = true;
            }
            if (ended) {
                if (child.pid < 0) {
                    // 127 << 8 is the wait status of exit(127), so Finish reports a start failure
                    // as exited with status 127.
                    status = 127 << 8;
                }
                // The child is copied before erasing it from children_. When several have ended,
                // the earliest in the list, that is the earliest started, is returned first.
                Child done = child;
                children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
                return std::make_pair(done.tag, Finish(done, status, timedOut));
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace formicor::tournament
