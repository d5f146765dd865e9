#pragma once

#include <filesystem>
#include <string>

namespace formicor {

// What a plug-in file says of itself when it is opened on its own.
struct ColonyNameProbe {
    // True when the file loaded and named its colony.
    bool Named = false;
    // The colony's name as the library reports it (or its default name), or
    // else why it could not be read: the loading message or the fault.
    std::string Text;
};

// Loads folder / file into a slot of its own, reads its colony name and
// unloads it again. Every call into the library runs under the fault guard.
ColonyNameProbe ProbeColonyName(const std::filesystem::path &folder, const std::string &file);

} // namespace formicor
