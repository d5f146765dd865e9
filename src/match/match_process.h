#pragma once

#include "match_page.h"
#include "message_pipe.h"

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace formicor::match {

// How a process ended: by exit(status), or by a signal.
struct ProcessEnd {
    bool signaled = false;
    int code = 0; // the exit status or the signal
};

// A match process seen from its supervisor: started from a program file, fed
// commands, read message by message. The supervisor owns the folder the match
// keeps its private copies of libraries in and removes it whatever happens.
// The process is killed and reaped when this goes, if it still runs.
class MatchProcess {
  public:
    // Starts program with the pipes and the shared page; nullptr with the
    // reason in error when it cannot.
    static std::unique_ptr<MatchProcess> Start(const std::filesystem::path &program,
                                               std::string &error);
    ~MatchProcess();
    MatchProcess(const MatchProcess &) = delete;
    MatchProcess &operator=(const MatchProcess &) = delete;

    // False when the match no longer reads.
    bool Send(std::span<const uint8_t> command);
    // The next message, waiting up to timeoutMs; nothing when the time ran
    // out, the match has ended and told everything (Ended) or what it wrote
    // makes no sense (Damaged).
    std::optional<std::vector<uint8_t>> Next(int timeoutMs);
    bool Ended() const { return ended_; }
    bool Damaged() const { return damaged_ || messages_.Broken(); }

    const MatchPage &Page() const { return *page_; }
    const std::filesystem::path &CopiesFolder() const { return copies_; }

    void Kill();
    // Waits for the process to end, up to timeoutMs, then kills it.
    ProcessEnd Reap(int timeoutMs);

  private:
    MatchProcess() = default;

    // Waits up to timeoutMs for the process to end; true once it has.
    bool WaitForEnd(int timeoutMs);

    pid_t pid_ = -1;
    int exitWatch_ = -1; // readable once the process has ended
    int commands_ = -1;
    MatchPage *page_ = nullptr;
    std::filesystem::path copies_;
    MessageSender sender_{-1};
    std::optional<RingReader> ring_;
    MessageAssembler messages_;
    bool ended_ = false;
    bool damaged_ = false;
    std::optional<ProcessEnd> end_;
};

// The match program installed beside the running program.
std::filesystem::path MatchProgramBeside(const char *name);

} // namespace formicor::match
