#pragma once

#include "match_page.h"
#include "message_pipe.h"

#include <optional>

namespace formicor::match {

// What a match process is handed by the supervisor that started it: the
// shared page and the stream its commands come through.
struct InheritedEnds {
    MatchPage *page = nullptr;
    StreamHandle commands = -1;
};

// Maps the page and takes the command stream as MatchProcess::Start handed
// them: on fixed descriptors (POSIX), or as handle values on the command line
// (Windows). Nothing when this process was not started that way.
std::optional<InheritedEnds> TakeInheritedEnds(int argc, char **argv);

// Has the endings that the system would not tell apart marked in page before
// the process ends, and keeps the system from holding a crashed process open
// for a dialog box (Windows). Nothing to do on POSIX, where a signal tells.
void ReportEndingsIn(MatchPage &page);

} // namespace formicor::match
