/*
 * Turns a code address into a fault report's location. The module that holds the address is found
 * without changing its reference count. The report gives the module's file name, the offset from
 * its base and, where one lies below, the enclosing function from the file's symbol table or else
 * from its exports.
 */
#include "core/host/windows_code_location.h"

#include "core/host/coff_symbols.h"
#include "core/host/module_tables.h"

#include <windows.h>

#include <cstdio>

namespace formicor {

namespace {

std::string Hex(uintptr_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

} // namespace

std::string WindowsCodeLocation(const void *address) {
    const auto at = reinterpret_cast<uintptr_t>(address);
    HMODULE module = nullptr;
    const DWORD flags =
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    char path[MAX_PATH];
    DWORD length = 0;
    if (GetModuleHandleExA(flags, static_cast<const char *>(address), &module) != 0) {
        length = GetModuleFileNameA(module, path, sizeof path);
    }
    // Zero means no module or no name; a length that fills the buffer means a truncated path.
    // Either way only the hex address is left.
    if (length == 0 || length >= sizeof path) {
        return Hex(at);
    }
    const std::string file(path, length);
    // The module handle is its base address, so 0x10001234 in a module at 0x10000000 gives offset
    // 0x1234.
    const auto offset = static_cast<uint32_t>(at - reinterpret_cast<uintptr_t>(module));
    std::string text = file.substr(file.find_last_of("/\\") + 1) + "+" + Hex(offset);
    std::optional<ModuleFunction> function = NearestSymbolBelow(file, offset);
    if (!function) {
        function = NearestExportBelow(module, offset);
    }
    if (function) {
        text += " (" + function->name + "+" + Hex(offset - function->offset) + ")";
    }
    return text;
}

} // namespace formicor
