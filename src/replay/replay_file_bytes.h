#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace formicor::replay {

// No replay file is larger than this; a larger one is refused unread.
constexpr uintmax_t kMaxReplayFileSize = uintmax_t{1} << 30U;

// The bytes of a replay file. Anything but a regular file (a folder, a
// device, a pipe), a file larger than kMaxReplayFileSize and a file that
// cannot be read throw FormatError before a byte is kept.
std::vector<uint8_t> ReadReplayFile(const std::filesystem::path &path);

} // namespace formicor::replay
