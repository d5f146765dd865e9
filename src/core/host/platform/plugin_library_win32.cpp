#include "core/host/plugin_library.h"

#include "core/host/module_tables.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace formicor {

namespace {

// The system's message text for an error code, as the system returns it
// (normally ending with a line break), with subject in place of its insert
// "%1" (as in "%1 is not a valid Win32 application."); empty when the system
// has none. The code stays the thread's last error, so callers can still
// read it.
std::string SystemErrorText(DWORD code, const std::string &subject) {
    char *buffer = nullptr;
    const DWORD flags =
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS;
    const DWORD length =
        FormatMessageA(flags, nullptr, code, 0, reinterpret_cast<char *>(&buffer), 0, nullptr);
    std::string text;
    if (length != 0 && buffer != nullptr) {
        text.assign(buffer, length);
    }
    LocalFree(buffer);
    for (size_t at = text.find("%1"); at != std::string::npos;
         at = text.find("%1", at + subject.size())) {
        text.replace(at, 2, subject);
    }
    SetLastError(code);
    return text;
}

bool CanBeFound(const std::string &library) {
    if (GetModuleHandleA(library.c_str()) != nullptr) {
        return true;
    }
    HMODULE found = LoadLibraryExA(library.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (found == nullptr) {
        return false;
    }
    FreeLibrary(found);
    return true;
}

// The libraries that the library at path imports and the system cannot find
// where it looks for them (the program's folder, the system folders, the
// current folder, PATH): the usual reason why a library that exists is "not
// found", such as the MinGW runtime DLL of a library linked without
// -static-libgcc.
// Only the library's own imports are looked at, not theirs.
std::vector<std::string> MissingImports(const std::string &path) {
    std::vector<std::string> missing;
    // Mapped as an image for reading only: no start-up code runs, and no
    // import is resolved.
    HMODULE image = LoadLibraryExA(path.c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (image == nullptr) {
        return missing;
    }
    // The handle of a module mapped for reading carries flags in its low bits.
    const auto *base =
        reinterpret_cast<const void *>(reinterpret_cast<uintptr_t>(image) & ~uintptr_t{3});
    for (const std::string &library : ImportedLibraries(base)) {
        if (!CanBeFound(library)) {
            missing.push_back(library);
        }
    }
    FreeLibrary(image);
    return missing;
}

// "Module not found." followed by the libraries the library needs and the
// system did not find, where there are any.
std::string WithMissingImports(const std::string &systemText, const std::string &path) {
    const std::vector<std::string> missing = MissingImports(path);
    if (missing.empty()) {
        return systemText;
    }
    const size_t end = systemText.find_last_not_of("\r\n ") + 1;
    std::string text = systemText.substr(0, end) + " The library needs ";
    for (size_t index = 0; index < missing.size(); ++index) {
        if (index > 0) {
            text += index + 1 == missing.size() ? " and " : ", ";
        }
        text += missing[index];
    }
    text += missing.size() == 1 ? ", which was not found." : ", which were not found.";
    return text + systemText.substr(end);
}

} // namespace

const char *LibrarySuffix() {
    return ".dll";
}

const char *FolderSeparators() {
    return "/\\";
}

const char *MessageLineBreak() {
    return "\r\n";
}

// The Windows loader maps no private copies.
void KeepPrivateCopiesIn(const std::string &) {}

LibraryHandle OpenLibrary(const std::string &path, std::string &error) {
    // No system dialog box for a file that cannot be opened or read: the
    // failure comes back as an error code only.
    DWORD previousMode = 0;
    const bool modeSet =
        SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode) != 0;
    HMODULE library = LoadLibraryA(path.c_str());
    const DWORD code = GetLastError();
    if (library == nullptr) {
        error = SystemErrorText(code, path);
        if (code == ERROR_MOD_NOT_FOUND &&
            GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
            error = WithMissingImports(error, path);
        }
    }
    if (modeSet) {
        SetThreadErrorMode(previousMode, nullptr);
    }
    SetLastError(code);
    return library;
}

void *FindSymbol(LibraryHandle library, const char *name, std::string &error) {
    FARPROC symbol = GetProcAddress(static_cast<HMODULE>(library), name);
    if (symbol == nullptr) {
        error = SystemErrorText(GetLastError(), name);
    }
    return reinterpret_cast<void *>(symbol);
}

void CloseLibrary(LibraryHandle library) {
    FreeLibrary(static_cast<HMODULE>(library));
}

} // namespace formicor
