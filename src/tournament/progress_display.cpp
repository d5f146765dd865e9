#include "progress_display.h"

namespace formicor::tournament {

ProgressDisplay::ProgressDisplay(std::FILE *stream, bool terminal, size_t total)
    : stream_(stream), terminal_(terminal), total_(total) {}

ProgressDisplay::~ProgressDisplay() {
    Hide();
}

std::string ProgressDisplay::Duration(double seconds) {
    const long whole = seconds > 0 ? static_cast<long>(seconds + 0.5) : 0;
    char text[32];
    if (whole >= 3600) {
        std::snprintf(text, sizeof text, "%ldh%02ldm", whole / 3600, whole / 60 % 60);
    } else if (whole >= 60) {
        std::snprintf(text, sizeof text, "%ldm%02lds", whole / 60, whole % 60);
    } else {
        std::snprintf(text, sizeof text, "%lds", whole);
    }
    return text;
}

void ProgressDisplay::MatchDone(bool played, const std::string &leader) {
    ++done_;
    played_ += played ? 1 : 0;
    if (!terminal_) {
        return;
    }
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    const std::string left =
        played_ > 0 ? Duration(elapsed / played_ * (total_ - done_)) + " left" : "";
    std::fprintf(stream_, "\r\033[Kmatches %zu of %zu%s%s, leader: %s", done_, total_,
                 left.empty() ? "" : ", ", left.c_str(), leader.c_str());
    std::fflush(stream_);
    shown_ = true;
}

void ProgressDisplay::Hide() {
    if (shown_) {
        std::fputs("\r\033[K", stream_);
        std::fflush(stream_);
        shown_ = false;
    }
}

} // namespace formicor::tournament
