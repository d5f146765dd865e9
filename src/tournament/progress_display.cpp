/*
 * Counts the matches done and writes progress either as one terminal line that is rewritten or as
 * occasional log lines. MatchDone updates the counts and picks the form; Hide erases a shown
 * terminal line before other output.
 */
#include "progress_display.h"

namespace formicor::tournament {

ProgressDisplay::ProgressDisplay(std::FILE *stream, bool terminal, size_t total)
    : stream_(stream), terminal_(terminal), total_(total) {}

ProgressDisplay::~ProgressDisplay() {
    Hide();
}

std::string ProgressDisplay::Duration(double seconds) {
    // Rounded to whole seconds first, so 59.6 s shows as "1m00s", not "59s"; zero or negative
    // values give "0s".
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

std::string ProgressDisplay::Text(Clock::time_point now, const std::string &leader) const {
    const double elapsed = std::chrono::duration<double>(now - started_).count();
    std::string text = "matches " + std::to_string(done_) + " of " + std::to_string(total_);
    if (played_ > 0) {
        // The pace uses only matches played now: 20 s elapsed over 4 played, with 4 of 10 done,
        // gives 20/4*6 = 30 s left.
        text += ", " + Duration(elapsed / played_ * (total_ - done_)) + " left";
    }
    return text + ", leader: " + leader;
}

bool ProgressDisplay::LogLineDue(Clock::time_point now) const {
    // Integer tenths: with 25 matches, done 3 gives 30/25 = 1, so a line is due while
    // loggedTenths_ is still 0.
    return done_ * 10 / total_ > loggedTenths_ || now - lastLogLine_ >= kLogInterval;
}

void ProgressDisplay::MatchDone(bool played, const std::string &leader) {
    ++done_;
    played_ += played ? 1 : 0;
    const Clock::time_point now = Clock::now();
    if (terminal_) {
        std::fprintf(stream_, "\r\033[K%s", Text(now, leader).c_str());
        shown_ = true;
    } else if (LogLineDue(now)) {
        std::fprintf(stream_, "formicor-tournament: %s\n", Text(now, leader).c_str());
        lastLogLine_ = now;
        loggedTenths_ = done_ * 10 / total_;
    } else {
        return;
    }
    std::fflush(stream_);
}

void ProgressDisplay::Hide() {
    if (shown_) {
        std::fputs("\r\033[K", stream_);
        std::fflush(stream_);
        shown_ = false;
    }
}

} // namespace formicor::tournament
