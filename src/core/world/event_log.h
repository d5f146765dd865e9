#pragma once

#include <string>
#include <vector>

namespace formicor {

// Told of every change of an event log, for views that follow it.
class EventLogListener {
  public:
    virtual ~EventLogListener() = default;
    virtual void LineAppended(const std::string &line) = 0;
    virtual void Cleared() = 0;
};

// The arena's append-only sequence of event lines, oldest first; only arena
// generation empties it.
class EventLog {
  public:
    void Append(std::string line);
    void Clear();
    const std::vector<std::string> &Lines() const { return lines_; }
    // The listener must outlive the log or be reset to nullptr.
    void SetListener(EventLogListener *listener) { listener_ = listener; }

  private:
    std::vector<std::string> lines_;
    EventLogListener *listener_ = nullptr;
};

} // namespace formicor
