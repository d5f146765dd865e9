#include "child_processes.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace formicor::tournament {

namespace {

int TemporaryFile() {
    const char *folder = std::getenv("TMPDIR");
    std::string pattern = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
                          "/formicor-tournament-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd >= 0) {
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
    lseek(fd, 0, SEEK_SET);
    char buffer[65536];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    return text;
}

} // namespace

ChildProcesses::ChildProcesses(double timeLimitSeconds) : timeLimit_(timeLimitSeconds) {}

ChildProcesses::~ChildProcesses() {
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
    child.started = std::chrono::steady_clock::now();
    child.outFile = TemporaryFile();
    child.errFile = TemporaryFile();
    std::vector<char *> arguments;
    for (const std::string &argument : argv) {
        arguments.push_back(const_cast<char *>(argument.c_str()));
    }
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, child.outFile, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, child.errFile, STDERR_FILENO);
    const int failure =
        child.outFile < 0 || child.errFile < 0
            ? errno
            : posix_spawn(&child.pid, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) {
        child.pid = -1;
        child.startFailure = std::string("cannot start ") + argv[0] + ": " + std::strerror(failure);
    }
    children_.push_back(child);
}

ProcessResult ChildProcesses::Finish(Child &child, int status, bool timedOut) {
    ProcessResult result;
    result.timedOut = timedOut;
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - child.started).count();
    if (!timedOut && WIFEXITED(status)) {
        result.exited = true;
        result.exitStatus = WEXITSTATUS(status);
    } else if (!timedOut && WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    result.out = ReadAll(child.outFile);
    result.err = ReadAll(child.errFile) + child.startFailure;
    child.outFile = child.errFile = -1;
    return result;
}

std::pair<size_t, ProcessResult> ChildProcesses::WaitOne() {
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        for (size_t i = 0; i < children_.size(); ++i) {
            Child &child = children_[i];
            int status = 0;
            bool ended = child.pid < 0;
            bool timedOut = false;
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
                    status = 127 << 8;
                }
                Child done = child;
                children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
                return {done.tag, Finish(done, status, timedOut)};
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace formicor::tournament
