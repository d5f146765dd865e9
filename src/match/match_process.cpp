#include "match_process.h"

#include <algorithm>
#include <chrono>

namespace formicor::match {

bool MatchProcess::Send(std::span<const uint8_t> command) {
    sender_.Queue(command);
    return sender_.Flush();
}

std::optional<std::vector<uint8_t>> MatchProcess::Next(int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (!ring_->Drain(messages_.Input())) {
            damaged_ = true;
        }
        if (auto message = messages_.Next()) {
            return message;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
        if (ended_ || Damaged() || left.count() <= 0) {
            return std::nullopt;
        }
        // The match writes without a system call, so the ring is looked at
        // now and then; an ending is seen at once.
        if (WaitForEnd(std::min(left, lookInterval_))) {
            ended_ = true; // the ring is drained once more above
        }
    }
}

} // namespace formicor::match
