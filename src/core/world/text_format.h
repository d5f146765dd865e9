#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace formicor {

using TextArgument = std::variant<int32_t, std::string_view>;

// Fills the %d and %s of a pattern in order (event log lines and the
// read-out texts alike): %d prints a signed
// decimal, %s a text byte for byte (colony names may hold any byte).
std::string FormatText(std::string_view pattern, std::initializer_list<TextArgument> arguments);

} // namespace formicor
