#pragma once

#include "match_page.h"

#include <chrono>
#include <cstdint>

namespace formicor::match {

// How long a match may go without any progress (no plug-in call begun or
// ended, no message told) before its supervisor stops it: the time limit of
// what it does (a call, or the load of a library, whose trial may take much
// longer than a call), then as long again, at least 2 s, for the guard to end
// it and the match to go on. 0: no bound.
struct AnswerLimits {
    int32_t callMs = 0;
    int32_t loadMs = 0;
};

// Watches a match for progress through its page.
class ProgressWatch {
  public:
    ProgressWatch(const MatchPage &page, AnswerLimits limits);

    // The match told something: it moves on.
    void Told();
    // Whether the match has gone without progress past its bound; looks at
    // its page.
    bool Overdue();
    // The bound that applies where the match stands now, in milliseconds.
    int32_t BoundMs() const;

  private:
    using Clock = std::chrono::steady_clock;

    const MatchPage &page_;
    AnswerLimits limits_;
    uint64_t calls_;
    int32_t call_;
    Clock::time_point progress_;
};

} // namespace formicor::match
