#pragma once

namespace formicor {

// The two kinds of modal message a window shows: a plain message (plug-in
// loading failures) and an error report (faults inside plug-ins).
enum class MessageKind { Information, Error };

} // namespace formicor
