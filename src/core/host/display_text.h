#pragma once

#include <string>
#include <string_view>

namespace formicor {

// Turns bytes that crossed the plug-in boundary (colony names, log texts,
// file names) into valid UTF-8 for showing or writing: on Linux they are
// UTF-8 already and every invalid sequence becomes U+FFFD; on Windows they
// are in the ANSI code page and are converted.
std::string DisplayText(std::string_view bytes);

} // namespace formicor
