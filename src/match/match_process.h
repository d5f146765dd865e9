#pragma once

#include "match_page.h"
#include "message_pipe.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace formicor::match {

// How a process ended: by exit(status), or as the system ended it, by a
// signal (POSIX) or an exception nobody handled (Windows, where code is the
// exception's code).
struct ProcessEnd {
    bool signaled = false;
    int code = 0; // the exit status, the signal or the exception code
};

// A match process seen from its supervisor: started from a program file, fed
// commands, read message by message. On POSIX the supervisor owns the folder
// the match keeps its private copies of libraries in and removes it whatever
// happens. The process is killed and reaped when this goes, if it still runs,
// and never outlives the supervisor.
class MatchProcess {
  public:
    // Starts program with the command stream and the shared page; nullptr
    // with the reason in error when it cannot.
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
    // How often Next looks at the ring while it waits: every 16 ms unless
    // set. A supervisor that waits for each answer before it asks again
    // looks more often, so that an answer is not left lying.
    void SetLookInterval(std::chrono::microseconds interval) { lookInterval_ = interval; }
    bool Damaged() const { return damaged_ || messages_.Broken(); }

    const MatchPage &Page() const { return *page_; }
    // Empty where the libraries need no private copies (Windows).
    const std::filesystem::path &CopiesFolder() const { return copies_; }

    void Kill();
    // Waits for the process to end, up to timeoutMs, then kills it.
    ProcessEnd Reap(int timeoutMs);

  private:
    // The system's side: the process, the page's mapping and the ends of the
    // command stream (match_process_posix.cpp, match_process_win32.cpp).
    struct System;

    MatchProcess();

    // Waits up to timeout for the process to end; true once it has.
    bool WaitForEnd(std::chrono::microseconds timeout);

    std::unique_ptr<System> system_;
    MatchPage *page_ = nullptr;
    std::filesystem::path copies_;
    MessageSender sender_{-1};
    std::optional<RingReader> ring_;
    MessageAssembler messages_;
    bool ended_ = false;
    bool damaged_ = false;
    std::chrono::microseconds lookInterval_{16000};
    std::optional<ProcessEnd> end_;
};

// The match program installed beside the running program, by its name
// without the platform's program suffix.
std::filesystem::path MatchProgramBeside(const char *name);

} // namespace formicor::match
