#include "core/host/plugin_library.h"

#include <windows.h>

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
    if (modeSet) {
        SetThreadErrorMode(previousMode, nullptr);
    }
    if (library == nullptr) {
        error = SystemErrorText(code, path);
    }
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
