// Stopping formicor-tournament, however it is stopped, leaves none of its
// runners or their match processes behind: the whole process group is
// looked at afterwards.
#include "tournament_test_support.h"

#include "support/process_table.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace formicor::test {

namespace {

// The processes of a group that still run (zombies do not count).
int LiveInGroup(pid_t group) {
    int live = 0;
    for (const ProcessEntry &process : ProcessTable()) {
        if (process.Group == group && process.State != 'Z' && process.State != 'X') {
            ++live;
        }
    }
    return live;
}

template <typename Condition> bool WithinSeconds(double seconds, Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Two runners at once, each with a match process whose colony loops with
// every signal blocked and a call limit of a minute: nothing ends by itself.
pid_t StartStuckTournament(const std::string &db) {
    const std::vector<std::string> words{FORMICOR_TOURNAMENT,
                                         "run",
                                         "--runner",
                                         FORMICOR_RUNNER,
                                         "--frames",
                                         "50",
                                         "--seeds",
                                         "4",
                                         "--jobs",
                                         "2",
                                         "--call-timeout",
                                         "60000",
                                         "--db",
                                         db,
                                         TestColony("idle"),
                                         TestColony("fault_signals_blocked")};
    std::vector<char *> arguments;
    for (const std::string &word : words) {
        arguments.push_back(const_cast<char *>(word.c_str()));
    }
    arguments.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        execv(arguments[0], arguments.data());
        _exit(127);
    }
    setpgid(pid, pid);
    return pid;
}

TEST(TournamentSignalTest, NoRunnerOutlivesTheTournament) {
    for (const int signal : {SIGINT, SIGTERM, SIGKILL}) {
        TemporaryFolder folder;
        const pid_t tournament = StartStuckTournament(folder / "results.sqlite");
        ASSERT_GT(tournament, 0);
        // The tournament, two runners and their two match processes.
        const bool busy = WithinSeconds(20, [&] { return LiveInGroup(tournament) >= 5; });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(tournament, signal);
        int status = 0;
        const bool ended =
            WithinSeconds(20, [&] { return waitpid(tournament, &status, WNOHANG) == tournament; });
        if (!ended) {
            kill(-tournament, SIGKILL);
            waitpid(tournament, &status, 0);
        }
        EXPECT_TRUE(busy) << "signal " << signal;
        ASSERT_TRUE(ended) << "signal " << signal;
        if (signal == SIGKILL) {
            EXPECT_TRUE(WIFSIGNALED(status));
        } else {
            ASSERT_TRUE(WIFEXITED(status)) << signal;
            EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        }
        EXPECT_TRUE(WithinSeconds(5, [&] { return LiveInGroup(tournament) == 0; }))
            << "signal " << signal << ": " << LiveInGroup(tournament) << " left";
        kill(-tournament, SIGKILL);
    }
}

} // namespace

} // namespace formicor::test
