#pragma once

#include <cstdint>

namespace formicor {

// The name and meaning of a Windows structured exception code, e.g.
// "EXCEPTION_ACCESS_VIOLATION (invalid memory access)"; nullptr for a code
// without a name here. Defined in the Windows build only.
const char *WindowsExceptionName(uint32_t code);

} // namespace formicor
