#pragma once

#include <string>
#include <string_view>

namespace formicor::cli {

// Valid UTF-8 (see DisplayText) with every control character shown as an
// escape, so that a text from a plug-in can neither forge lines nor send
// terminal commands: "\n", "\r", "\t", "\\" for a backslash, "\x1b" for the
// other C0 characters and DEL, "\u009b" for the C1 characters. With
// keepLineBreaks, "\n" and "\r\n" stay line breaks (for messages built of
// lines).
std::string VisibleText(std::string_view bytes, bool keepLineBreaks = false);

} // namespace formicor::cli
