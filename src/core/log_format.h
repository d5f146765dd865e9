#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace formicor {

using LogArgument = std::variant<int32_t, std::string_view>;

// Fills the %d and %s of a message pattern in order: %d prints a signed
// decimal, %s a text byte for byte (colony names may hold any byte).
std::string FormatLog(std::string_view pattern, std::initializer_list<LogArgument> arguments);

} // namespace formicor
