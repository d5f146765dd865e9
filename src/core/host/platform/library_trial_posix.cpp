#include "core/host/library_trial.h"

#include "core/host/signal_text.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace formicor {

namespace {

constexpr int kOpenFailed = 125;

// Written by the child once dlopen and dlclose have both returned. Only this
// message says the library got through: start-up or shutdown code may end
// the child with any exit status, 0 included.
constexpr char kTrialPassed[] = "formicor: library trial passed";
constexpr size_t kTrialPassedLength = sizeof kTrialPassed - 1;
// What a trial child runs first; set in the trial process only.
bool (*enterTrialChild)() = nullptr;
// This process's end of the trial process's socket; -1: trials are made
// here.
int trialProcess = -1;
pid_t trialProcessId = -1;

// noexcept: an exception thrown by start-up code ends the child (SIGABRT)
// instead of unwinding into the copy of this program.
[[noreturn]] void TryInChild(const char *path, int report) noexcept {
    // A child left hanging in start-up code never outlives the process that
    // tries it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (enterTrialChild != nullptr && !enterTrialChild()) {
        constexpr char kRefused[] = "the sandbox of the library's trial could not be entered";
        if (write(report, kRefused, sizeof kRefused - 1) < 0) {
            _exit(kOpenFailed);
        }
        _exit(kOpenFailed);
    }
    // A fault ends the child at once, as the signal's default action: no
    // handler of this program or of a sanitizer takes it first.
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        std::signal(signal, SIG_DFL);
    }
    // dlopen is declared noexcept, so a compiler may drop the landing pad
    // that ends this function on an exception; a call through a pointer it
    // cannot see through keeps it.
    void *(*volatile openLibrary)(const char *, int) = dlopen;
    void *library = openLibrary(path, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char *error = dlerror();
        if (error != nullptr && write(report, error, std::strlen(error)) < 0) {
            _exit(kOpenFailed);
        }
        _exit(kOpenFailed);
    }
    dlclose(library);
    if (write(report, kTrialPassed, kTrialPassedLength) < 0) {
        _exit(kOpenFailed);
    }
    _exit(0);
}

// Reads what the child reports until it closes its end (by ending), its
// report says it got through, or the deadline passes; false on the deadline.
bool ReadReport(int report, int32_t timeLimitMs, std::string &text) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeLimitMs);
    for (;;) {
        int wait = -1;
        if (timeLimitMs > 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                return false;
            }
            wait = static_cast<int>(left.count());
        }
        pollfd ready{report, POLLIN, 0};
        const int polled = poll(&ready, 1, wait);
        if (polled < 0 && errno != EINTR) {
            return true;
        }
        if (polled <= 0) {
            continue;
        }
        char buffer[512];
        const ssize_t count = read(report, buffer, sizeof buffer);
        if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN)) {
            return true;
        }
        if (count > 0) {
            text.append(buffer, static_cast<size_t>(count));
        }
        if (text == kTrialPassed) {
            return true;
        }
    }
}

std::string EndedBy(const std::string &path, int status, const std::string &report) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == kOpenFailed && !report.empty()) {
        return report;
    }
    if (WIFSIGNALED(status)) {
        return path + ": the library's start-up or shutdown code ended with " +
               SignalText(WTERMSIG(status));
    }
    return path + ": the library's start-up or shutdown code ended the process with exit status " +
           std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : status);
}

// Tries the library in a child of this process.
std::string TryHere(const std::string &path, int32_t timeLimitMs) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        TryInChild(path.c_str(), ends[1]);
    }
    close(ends[1]);
    if (child < 0) {
        close(ends[0]);
        return {};
    }
    std::string report;
    const bool ended = ReadReport(ends[0], timeLimitMs, report);
    close(ends[0]);
    if (!ended) {
        kill(child, SIGKILL);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!ended) {
        return path + ": the library's start-up code did not finish within the time limit of " +
               std::to_string(timeLimitMs) + " ms";
    }
    if (report == kTrialPassed) {
        return {};
    }
    return EndedBy(path, status, report);
}

bool SendAll(int socket, const void *bytes, size_t size) {
    const auto *next = static_cast<const char *>(bytes);
    while (size > 0) {
        const ssize_t sent = send(socket, next, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        next += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

bool ReceiveAll(int socket, void *bytes, size_t size) {
    auto *next = static_cast<char *>(bytes);
    while (size > 0) {
        const ssize_t received = recv(socket, next, size, 0);
        if (received < 0 && errno == EINTR) {
            continue;
        }
        if (received <= 0) {
            return false;
        }
        next += received;
        size -= static_cast<size_t>(received);
    }
    return true;
}

// A text on the trial process's socket: its length, then its bytes.
bool SendText(int socket, const std::string &text) {
    const auto length = static_cast<uint32_t>(text.size());
    return SendAll(socket, &length, sizeof length) && SendAll(socket, text.data(), text.size());
}

bool ReceiveText(int socket, std::string &text) {
    uint32_t length = 0;
    if (!ReceiveAll(socket, &length, sizeof length) || length > (1U << 20U)) {
        return false;
    }
    text.resize(length);
    return ReceiveAll(socket, text.data(), length);
}

// The trial process: one trial for each request (the time limit, then the
// path), answered with its outcome, until the process that asks has gone.
[[noreturn]] void ServeTrials(int socket) {
    for (;;) {
        int32_t timeLimitMs = 0;
        std::string path;
        if (!ReceiveAll(socket, &timeLimitMs, sizeof timeLimitMs) || !ReceiveText(socket, path) ||
            !SendText(socket, TryHere(path, timeLimitMs))) {
            _exit(0);
        }
    }
}

std::string AskTrialProcess(const std::string &path, int32_t timeLimitMs) {
    std::string outcome;
    if (!SendAll(trialProcess, &timeLimitMs, sizeof timeLimitMs) || !SendText(trialProcess, path) ||
        !ReceiveText(trialProcess, outcome)) {
        return path + ": the library could not be tried: its trial process has ended";
    }
    return outcome;
}

// At exit: the trial process sees its socket close, ends, and is waited for,
// so that nothing of this process outlives it.
void StopTrialProcess() {
    close(trialProcess);
    int status = 0;
    while (waitpid(trialProcessId, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

bool TryLibrariesInTrialProcess(bool (*enterChild)()) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        return false;
    }
    const pid_t parent = getpid();
    const pid_t process = fork();
    if (process == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) {
            _exit(0);
        }
        close(ends[0]);
        enterTrialChild = enterChild;
        ServeTrials(ends[1]);
    }
    close(ends[1]);
    if (process < 0) {
        close(ends[0]);
        return false;
    }
    trialProcess = ends[0];
    trialProcessId = process;
    std::atexit(StopTrialProcess);
    return true;
}

std::string TryLibraryInChild(const std::string &path, int32_t timeLimitMs) {
    return trialProcess >= 0 ? AskTrialProcess(path, timeLimitMs) : TryHere(path, timeLimitMs);
}

} // namespace formicor
