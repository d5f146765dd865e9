#pragma once

#include <string>
#include <string_view>

namespace formicor::cli {

// A JSON string literal, quotes included, for text that is valid UTF-8:
// quote, backslash and control characters are escaped, the rest is kept.
std::string JsonString(std::string_view text);

} // namespace formicor::cli
