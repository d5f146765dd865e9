#pragma once

#include <filesystem>
#include <string_view>

namespace formicor::page {

// Writes text to path whole or not at all: into a new file beside it, then
// renamed over it. Throws std::runtime_error naming path and the reason.
void WriteWholeFile(const std::filesystem::path &path, std::string_view text);

} // namespace formicor::page
