#pragma once

#include "module_tables.h"

#include <optional>
#include <string>

namespace formicor {

// The function of a 32-bit Windows library file's COFF symbol table (kept
// by MinGW-w64 unless the library is stripped, and holding its static
// functions too) that starts nearest below offset (or at it), an offset from
// the module's base; none when the file has no such table or no function
// starts there or below. Names come without the x86 decorations: "_Fault"
// and "_ExecAI@260" as "Fault" and "ExecAI". Defined in the Windows build
// only.
std::optional<ModuleFunction> NearestSymbolBelow(const std::string &file, uint32_t offset);

} // namespace formicor
