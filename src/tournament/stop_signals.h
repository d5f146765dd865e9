#pragma once

namespace formicor::tournament {

// While one lives, SIGINT and SIGTERM do not end the program at once: they
// are noted, so that it can hand them on to its children, wait for them and
// then end. The handlers it replaced come back when it goes.
class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

    // The signal received last; 0 while none was.
    static int Received();
};

} // namespace formicor::tournament
