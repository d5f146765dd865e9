#pragma once

#include <string>
#include <vector>

namespace formicor {

// The bare names, in the ANSI code page, of the "*.dll" files in folder
// (ANSI), sorted by name ignoring ASCII case (ties in byte order). A folder
// that cannot be read gives an empty list.
std::vector<std::string> ListLibraryFiles(const std::string &folder);

// The folder of the running program, in the ANSI code page.
std::string ProgramFolder();

} // namespace formicor
