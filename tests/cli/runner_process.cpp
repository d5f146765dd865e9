/*
 * Runs a program in a child process whose standard output and error go to two anonymous temporary
 * files, waits for it to end, and reads both files back into a RunnerResult; RunRunner only puts
 * the runner's path before the arguments, and Lines splits what was collected.
 */
#include "runner_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace formicor::test {

namespace {

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using TempFile = std::unique_ptr<std::FILE, FileCloser>;

// It rewinds first: the child shares the file offset and leaves it at the end of what it wrote.
std::string ReadAll(std::FILE *file) {
    std::string text;
    std::rewind(file);
    char buffer[4096];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, count);
    }
    return text;
}

} // namespace

RunnerResult RunRunner(const std::vector<std::string> &arguments,
                       const std::string &temporaryFolder) {
    std::vector<std::string> words = {FORMICOR_RUNNER};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return RunProgram(words, kRunnerSeconds, temporaryFolder);
}

RunnerResult RunProgram(std::vector<std::string> words, unsigned seconds,
                        const std::string &temporaryFolder) {
    std::vector<char *> argv;
    for (std::string &word : words) {
        // words is the function's own copy, so these pointers stay valid until execv.
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const TempFile out(std::tmpfile());
    const TempFile err(std::tmpfile());
    RunnerResult result;
    if (!out || !err) {
        result.err = "no temporary files";
        return result;
    }
    // Every stdio stream is flushed so the child does not start with copies of unwritten buffers.
    std::fflush(nullptr);
    const pid_t child = fork();
    // In the child, status 127 marks a failed redirection, a failed change to the test colonies'
    // folder or a failed execv.
    if (child == 0) {
        if (dup2(fileno(out.get()), STDOUT_FILENO) < 0 ||
            dup2(fileno(err.get()), STDERR_FILENO) < 0 || chdir(FORMICOR_TEST_COLONY_DIR) != 0) {
            _exit(127);
        }
        if (!temporaryFolder.empty()) {
            setenv("TMPDIR", temporaryFolder.c_str(), 1);
        }
        // The alarm survives execv, so a program still running after the given seconds is ended by
        // SIGALRM, giving exitStatus -1 and signal set to SIGALRM.
        alarm(seconds);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        result.err = "could not start " + words[0];
        return result;
    }
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    result.out = ReadAll(out.get());
    result.err = ReadAll(err.get());
    return result;
}

std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace formicor::test
