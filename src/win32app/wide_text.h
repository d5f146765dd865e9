#pragma once

#include <string>
#include <string_view>

namespace formicor {

// UTF-8 text (as DisplayText gives it) in the UTF-16 form of the Windows API.
std::wstring WideText(std::string_view utf8);

// Bytes that crossed the plug-in boundary, in the ANSI code page, as UTF-16.
std::wstring WideDisplayText(std::string_view ansi);

} // namespace formicor
