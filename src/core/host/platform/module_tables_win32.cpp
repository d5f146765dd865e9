/*
 * Reads the headers of a 32-bit PE module already mapped at moduleBase to list what it exports and
 * imports. Directory checks the DOS and NT signatures and the 32-bit optional-header magic, then
 * hands back the requested data directory. Both public functions walk tables that directory points
 * to, turning each relative address into a pointer through At.
 */
#include "core/host/module_tables.h"

#include <windows.h>

namespace formicor {

namespace {

const char *At(const void *base, uint32_t offset) {
    return static_cast<const char *>(base) + offset;
}

// The module's data directory entry of kind, or nullptr when it has none.
const IMAGE_DATA_DIRECTORY *Directory(const void *base, int kind) {
    const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) {
        return nullptr;
    }
    // e_lfanew is the offset from the module's base to its NT headers.
    const auto *headers = reinterpret_cast<const IMAGE_NT_HEADERS32 *>(At(base, dos->e_lfanew));
    if (headers->Signature != IMAGE_NT_SIGNATURE ||
        headers->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC ||
        headers->OptionalHeader.NumberOfRvaAndSizes <= static_cast<DWORD>(kind)) {
        return nullptr;
    }
    const IMAGE_DATA_DIRECTORY *entry = &headers->OptionalHeader.DataDirectory[kind];
    return entry->VirtualAddress != 0 && entry->Size != 0 ? entry : nullptr;
}

} // namespace

std::optional<ModuleFunction> NearestExportBelow(const void *moduleBase, uint32_t offset) {
    const IMAGE_DATA_DIRECTORY *entry = Directory(moduleBase, IMAGE_DIRECTORY_ENTRY_EXPORT);
    if (entry == nullptr) {
        return std::nullopt;
    }
    const auto *exports =
        reinterpret_cast<const IMAGE_EXPORT_DIRECTORY *>(At(moduleBase, entry->VirtualAddress));
    const auto *functions =
        reinterpret_cast<const DWORD *>(At(moduleBase, exports->AddressOfFunctions));
    const auto *names = reinterpret_cast<const DWORD *>(At(moduleBase, exports->AddressOfNames));
    const auto *ordinals =
        reinterpret_cast<const WORD *>(At(moduleBase, exports->AddressOfNameOrdinals));
    std::optional<ModuleFunction> nearest;
    // Only named exports count; each name's ordinal indexes the functions array, and the highest
    // start at or below offset wins, e.g. starts 0x1000 and 0x1200 with offset 0x1250 give 0x1200.
    for (DWORD index = 0; index < exports->NumberOfNames; ++index) {
        if (ordinals[index] >= exports->NumberOfFunctions) {
            continue;
        }
        const DWORD start = functions[ordinals[index]];
        // An address inside the export table names another library's export
        // (a forwarder), not code of this module.
        const bool forwarded =
            start >= entry->VirtualAddress && start < entry->VirtualAddress + entry->Size;
        // Among names that share a start, the first in name order is kept, since a later equal
        // start is skipped.
        if (forwarded || start > offset || (nearest && start <= nearest->offset)) {
            continue;
        }
        nearest = ModuleFunction{At(moduleBase, names[index]), start};
    }
    return nearest;
}

std::vector<std::string> ImportedLibraries(const void *moduleBase) {
    std::vector<std::string> libraries;
    const IMAGE_DATA_DIRECTORY *entry = Directory(moduleBase, IMAGE_DIRECTORY_ENTRY_IMPORT);
    if (entry == nullptr) {
        return libraries;
    }
    // The descriptor array ends at the first entry whose Name is zero.
    for (const auto *import = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(
             At(moduleBase, entry->VirtualAddress));
         import->Name != 0; ++import) {
        libraries.emplace_back(At(moduleBase, import->Name));
    }
    return libraries;
}

} // namespace formicor
