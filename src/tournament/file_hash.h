#pragma once

#include <optional>
#include <string>

namespace formicor::tournament {

// The SHA-256 of a file's contents in lower-case hex; nothing if it cannot
// be read.
std::optional<std::string> FileSha256(const std::string &path);

} // namespace formicor::tournament
