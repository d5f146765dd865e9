#include "core/host/library_trial.h"

#include "core/host/signal_text.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

namespace formicor {

namespace {

constexpr int kOpenFailed = 125;

// Written by the child once dlopen and dlclose have both returned. Only this
// message says the library got through: start-up or shutdown code may end
// the child with any exit status, 0 included.
constexpr char kTrialPassed[] = "formicor: library trial passed";
constexpr size_t kTrialPassedLength = sizeof kTrialPassed - 1;

// noexcept: an exception thrown by start-up code ends the child (SIGABRT)
// instead of unwinding into the copy of this program.
[[noreturn]] void TryInChild(const char *path, int report) noexcept {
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

} // namespace

std::string TryLibraryInChild(const std::string &path, int32_t timeLimitMs) {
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

} // namespace formicor
