/*
 * Each line is stored before the listener hears of it and is passed as the stored copy.
 */
#include "event_log.h"

namespace formicor {

void EventLog::Append(std::string line) {
    lines_.push_back(std::move(line));
    if (listener_ != nullptr) {
        listener_->LineAppended(lines_.back());
    }
}

void EventLog::Clear() {
    lines_.clear();
    if (listener_ != nullptr) {
        listener_->Cleared();
    }
}

} // namespace formicor
