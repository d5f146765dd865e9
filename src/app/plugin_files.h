#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace formicor {

// The bare names of the files in folder that end in the platform's library
// suffix, sorted by name ignoring ASCII case (ties in byte order). A folder
// that cannot be read gives an empty list.
std::vector<std::string> ListPluginFiles(const std::filesystem::path &folder);

} // namespace formicor
