#pragma once

#include <string>

namespace formicor {

// Where code at address lies, as a fault report names it:
// "win_fault.dll+0x1234 (ExecAI+0x37)", the module's file name, the offset
// from the module's base and the function the code belongs to: the nearest
// below the address in the file's symbol table, or without one the nearest
// export below it (none where neither lies there); the bare address
// ("0x1234") outside any module. Defined in the Windows build only.
std::string WindowsCodeLocation(const void *address);

} // namespace formicor
