#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace formicor::tournament {

// One line on a terminal that tells how far a tournament is: matches done
// of the total, the time left at the pace so far, the current leader.
// Nothing is shown when the stream is not a terminal.
class ProgressDisplay {
  public:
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
    std::FILE *stream_;
    bool terminal_;
    size_t total_;
    size_t done_ = 0;
    size_t played_ = 0;
    bool shown_ = false;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

} // namespace formicor::tournament
