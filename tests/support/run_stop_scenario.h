#pragma once

#include <cstdint>
#include <vector>

namespace formicor::test {

// One event of a run/stop scenario and what must hold after it: the reasons
// to stop still outstanding and whether frames run.
template <class Event> struct RunStopStep {
    Event Happens;
    int32_t Outstanding;
    bool Running;
};

// A named sequence of events, played from a running contest.
template <class Event> struct RunStopScenario {
    const char *Name;
    std::vector<RunStopStep<Event>> Steps;
};

} // namespace formicor::test
