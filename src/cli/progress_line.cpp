/*
 * Shows how far a run has got on a stream, at most once per interval: every quarter second as a
 * line rewritten in place on a terminal, and every kLogInterval as a separate line elsewhere. Hide
 * blanks the in-place line by overwriting it with spaces.
 */
#include "progress_line.h"

#include <string>

namespace formicor::cli {

namespace {
constexpr auto kTerminalInterval = std::chrono::milliseconds(250);
} // namespace

// The first update is only due one interval after construction, which is why a run shorter than
// kLogInterval prints nothing off a terminal.
ProgressLine::ProgressLine(std::FILE *stream, bool terminal, int32_t lastFrame)
    : stream_(stream), terminal_(terminal), lastFrame_(lastFrame),
      due_(Clock::now() +
           (terminal ? Clock::duration(kTerminalInterval) : Clock::duration(kLogInterval))) {}

void ProgressLine::Update(int32_t frame) {
    const Clock::time_point now = Clock::now();
    if (now < due_) {
        return;
    }
    // The product is taken in 64 bits so that frame times 100 cannot overflow; frame 50 of 200
    // gives 25.
    const auto percent = static_cast<int>(static_cast<int64_t>(frame) * 100 / lastFrame_);
    const std::string text = "formicor-run: frame " + std::to_string(frame) + " of " +
                             std::to_string(lastFrame_) + " (" + std::to_string(percent) + "%)";
    if (terminal_) {
        due_ = now + kTerminalInterval;
        std::fputc('\r', stream_);
        std::fputs(text.c_str(), stream_);
        // Hide needs this width to overwrite exactly the characters shown.
        shownWidth_ = text.size();
    } else {
        due_ = now + kLogInterval;
        std::fprintf(stream_, "%s\n", text.c_str());
    }
    std::fflush(stream_);
}

void ProgressLine::Hide() {
    if (shownWidth_ == 0) {
        return;
    }
    std::fputc('\r', stream_);
    // Spaces as wide as the last text blank it, and the second carriage return puts the cursor
    // back at the start for the next output.
    std::fputs(std::string(shownWidth_, ' ').c_str(), stream_);
    std::fputc('\r', stream_);
    std::fflush(stream_);
    shownWidth_ = 0;
}

} // namespace formicor::cli
