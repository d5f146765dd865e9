#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the headers of a 32-bit Windows module mapped into the process tell
// about it: its exports and the libraries it imports. Defined in the Windows
// build only.
namespace formicor {

struct ModuleFunction {
    std::string name;
    uint32_t offset = 0; // from the module's base
};

// The named export whose code starts nearest below offset (or at it), from
// the module's export table; none when no export starts there or below.
// In a library stripped of its symbol table, this is the function the code
// at offset most likely belongs to.
std::optional<ModuleFunction> NearestExportBelow(const void *moduleBase, uint32_t offset);

// The file names of the libraries the module imports, in the order of its
// import table.
std::vector<std::string> ImportedLibraries(const void *moduleBase);

} // namespace formicor
