#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace formicor {

// Writes bytes to path whole or not at all: into a new file beside it (path
// with ".partial" added), then renamed over it, so that a write that fails
// (a full disk, say) leaves whatever stood at path before. Throws
// std::runtime_error naming path and the reason.
void WriteWholeFile(const std::filesystem::path &path, std::span<const uint8_t> bytes);
void WriteWholeFile(const std::filesystem::path &path, std::string_view text);

// Why WriteWholeFile could not write path, found before there is anything
// to write: a folder that does not exist or may not be written, or a folder
// standing at path itself. Creates and removes the file beside path that
// WriteWholeFile writes first, and leaves path alone. Empty when nothing
// stands in the way.
std::optional<std::string> WholeFileRefusal(const std::filesystem::path &path);

} // namespace formicor
