#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace formicor::tournament {

// How a child process ended and what it printed.
struct ProcessResult {
    bool timedOut = false;
    bool exited = false;
    int exitStatus = 0; // when exited
    int signal = 0;     // when killed by a signal (not by the time limit)
    std::string out;
    std::string err;
    double seconds = 0;
    pid_t pid = -1; // the process's id; -1 when it could not start
};

// Runs commands as child processes, several at once, each with a time limit
// after which it is killed. Standard output and error go to unlinked
// temporary files, so a chatty child never blocks on a full pipe. A child
// gets SIGKILL when this process ends, however it ends (PR_SET_PDEATHSIG),
// so that no child outlives it.
class ChildProcesses {
  public:
    explicit ChildProcesses(double timeLimitSeconds);
    ~ChildProcesses();
    ChildProcesses(const ChildProcesses &) = delete;
    ChildProcesses &operator=(const ChildProcesses &) = delete;

    // Starts argv[0] (a path) with these arguments; tag comes back with its
    // result. A program that cannot start ends at once with status 127.
    void Start(size_t tag, const std::vector<std::string> &argv);
    size_t Running() const { return children_.size(); }

    // Waits until one child ends and returns its tag and result. Call it only
    // while a child is running.
    std::pair<size_t, ProcessResult> WaitOne();
    // The same, unless stop() turns true first: then nothing.
    std::optional<std::pair<size_t, ProcessResult>>
    WaitOneUnless(const std::function<bool()> &stop);

    // Sends signal to every child, waits up to graceSeconds for them to end
    // and kills those left; none is running afterwards.
    void StopAll(int signal, double graceSeconds);

  private:
    struct Child {
        size_t tag = 0;
        pid_t pid = -1;
        int outFile = -1;
        int errFile = -1;
        std::chrono::steady_clock::time_point started;
        std::string startFailure;
    };
    ProcessResult Finish(Child &child, int status, bool timedOut);

    double timeLimit_;
    std::vector<Child> children_;
};

} // namespace formicor::tournament
