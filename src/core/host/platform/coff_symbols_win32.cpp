/*
 * Reads a PE file from disk to find the COFF function symbol that starts nearest at or below a
 * module offset. It checks the DOS and NT signatures and bounds the symbol table by the file size.
 * It then loads the section headers, the symbols and the string table that follows them. Each
 * function symbol's section-relative value becomes a module offset through its section's virtual
 * address. The greatest start not above offset wins, and its name is stripped of x86 decorations.
 */
#include "core/host/coff_symbols.h"

#include <windows.h>

#include <fstream>
#include <vector>

namespace formicor {

namespace {

// COFF symbol records are 18 bytes, packed.
static_assert(sizeof(IMAGE_SYMBOL) == IMAGE_SIZEOF_SYMBOL);

// The function derived type, shifted past the 4-bit base type; since Type is compared whole, the
// base type must be zero.
constexpr int kFunctionType = IMAGE_SYM_DTYPE_FUNCTION << 4;

// Seeks and reads one packed record; false when the stream fails, for example past the end of the
// file.
template <typename Record> bool ReadAt(std::ifstream &file, std::streamoff at, Record &record) {
    file.seekg(at);
    return static_cast<bool>(file.read(reinterpret_cast<char *>(&record), sizeof record));
}

// "_ExecAI@260" as "ExecAI": the underscore x86 puts before C names and the
// argument size of a stdcall name go.
std::string Undecorated(std::string name) {
    if (!name.empty() && name.front() == '_') {
        name.erase(0, 1);
    }
    // Only an @ that is not first and is followed by digits alone is cut: "ExecAI@260" loses
    // "@260", but "a@b" stays as it is.
    const size_t at = name.rfind('@');
    if (at != std::string::npos && at > 0 &&
        name.find_first_not_of("0123456789", at + 1) == std::string::npos) {
        name.erase(at);
    }
    return name;
}

std::string SymbolName(const IMAGE_SYMBOL &symbol, const std::vector<char> &strings) {
    // Nonzero first four bytes mean the name is inline, up to 8 bytes and not always
    // NUL-terminated, hence the strnlen.
    if (symbol.N.Name.Short != 0) {
        const auto *name = reinterpret_cast<const char *>(symbol.N.ShortName);
        return std::string(name, strnlen(name, sizeof symbol.N.ShortName));
    }
    // Otherwise the second four bytes are an offset into the string table; an offset at or past
    // its end yields an empty name.
    const DWORD at = symbol.N.Name.Long;
    if (at >= strings.size()) {
        return {};
    }
    // Bounded by what is left of the table, in case its last name lacks a terminating NUL.
    return std::string(strings.data() + at, strnlen(strings.data() + at, strings.size() - at));
}

} // namespace

std::optional<ModuleFunction> NearestSymbolBelow(const std::string &path, uint32_t offset) {
    std::ifstream file(path, std::ios::binary);
    IMAGE_DOS_HEADER dos{};
    IMAGE_NT_HEADERS32 headers{};
    if (!ReadAt(file, 0, dos) || dos.e_magic != IMAGE_DOS_SIGNATURE ||
        !ReadAt(file, dos.e_lfanew, headers) || headers.Signature != IMAGE_NT_SIGNATURE) {
        return std::nullopt;
    }
    const IMAGE_FILE_HEADER &coff = headers.FileHeader;
    file.seekg(0, std::ios::end);
    const auto fileSize = static_cast<uint64_t>(file.tellg());
    // Computed in 64 bits so that the pointer plus count times 18 cannot wrap; for example, 1000
    // symbols end 18000 bytes past the pointer.
    const uint64_t symbolsEnd =
        uint64_t{coff.PointerToSymbolTable} + uint64_t{coff.NumberOfSymbols} * sizeof(IMAGE_SYMBOL);
    if (coff.PointerToSymbolTable == 0 || coff.NumberOfSymbols == 0 || symbolsEnd > fileSize) {
        return std::nullopt;
    }
    std::vector<IMAGE_SECTION_HEADER> sections(coff.NumberOfSections);
    // Section headers follow the optional header, whose size the file header gives.
    file.seekg(dos.e_lfanew + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) +
               coff.SizeOfOptionalHeader);
    file.read(reinterpret_cast<char *>(sections.data()),
              static_cast<std::streamsize>(sections.size() * sizeof(IMAGE_SECTION_HEADER)));
    std::vector<IMAGE_SYMBOL> symbols(coff.NumberOfSymbols);
    file.seekg(coff.PointerToSymbolTable);
    file.read(reinterpret_cast<char *>(symbols.data()),
              static_cast<std::streamsize>(symbols.size() * sizeof(IMAGE_SYMBOL)));
    // The string table follows the symbols: its size (itself included), then
    // the long names; offsets into it count from its start.
    DWORD stringsSize = 0;
    // The stream stands right after the symbols here, where the string table's size field begins.
    file.read(reinterpret_cast<char *>(&stringsSize), sizeof stringsSize);
    if (symbolsEnd + stringsSize > fileSize) {
        return std::nullopt;
    }
    // A size below 4 leaves the table empty, so every long name reads as empty; the vector's first
    // four bytes stay zero, which keeps offsets counted from the size field lined up.
    std::vector<char> strings(stringsSize >= sizeof stringsSize ? stringsSize : 0);
    if (!strings.empty()) {
        file.read(strings.data() + sizeof stringsSize,
                  static_cast<std::streamsize>(strings.size() - sizeof stringsSize));
    }
    // One test covers failed reads of the sections, the symbols and the strings alike.
    if (!file) {
        return std::nullopt;
    }
    std::optional<ModuleFunction> nearest;
    // Steps over each symbol's auxiliary records, which occupy the following 18-byte slots.
    for (size_t index = 0; index < symbols.size(); index += 1 + symbols[index].NumberOfAuxSymbols) {
        const IMAGE_SYMBOL &symbol = symbols[index];
        const bool function =
            symbol.Type == kFunctionType && (symbol.StorageClass == IMAGE_SYM_CLASS_EXTERNAL ||
                                             symbol.StorageClass == IMAGE_SYM_CLASS_STATIC);
        // Section numbers count from 1; zero and negative ones (undefined, absolute, debug) have
        // no address in a section.
        if (!function || symbol.SectionNumber <= 0 ||
            static_cast<size_t>(symbol.SectionNumber) > sections.size()) {
            continue;
        }
        const uint32_t start = sections[symbol.SectionNumber - 1].VirtualAddress + symbol.Value;
        // Keeps the largest start not above offset; on equal starts the first symbol seen stays.
        if (start > offset || (nearest && start <= nearest->offset)) {
            continue;
        }
        nearest = ModuleFunction{Undecorated(SymbolName(symbol, strings)), start};
    }
    return nearest;
}

} // namespace formicor
