#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace formicor::tournament {

// Tells how far a tournament is: matches done of the total, the time left at
// the pace so far, the current leader. On a terminal it is one line,
// rewritten after every match. Elsewhere (a file, a pipe) it is a line of its
// own at every tenth of the matches and, between them, at most every
// kLogInterval, so that a log shows a long run moving without growing with
// every match.
class ProgressDisplay {
  public:
    static constexpr std::chrono::seconds kLogInterval{10};

    ProgressDisplay(std::FILE *stream, bool terminal, size_t total);
    ~ProgressDisplay();
    ProgressDisplay(const ProgressDisplay &) = delete;
    ProgressDisplay &operator=(const ProgressDisplay &) = delete;

    // played: the match ran now (a stored one costs no time).
    void MatchDone(bool played, const std::string &leader);
    void Hide();

    // "1h02m", "3m05s", "42s".
    static std::string Duration(double seconds);

  private:
    using Clock = std::chrono::steady_clock;

    // "matches 3 of 10, 42s left, leader: NAME".
    std::string Text(Clock::time_point now, const std::string &leader) const;
    // Whether a log line is due now: a tenth of the matches newly done, or
    // kLogInterval since the last line.
    bool LogLineDue(Clock::time_point now) const;

    std::FILE *stream_;
    bool terminal_;
    size_t total_;
    size_t done_ = 0;
    size_t played_ = 0;
    bool shown_ = false;
    Clock::time_point started_ = Clock::now();
    Clock::time_point lastLogLine_ = started_;
    size_t loggedTenths_ = 0;
};

} // namespace formicor::tournament
