/*
 * Lists the plug-in libraries of a folder and finds the program's own folder, both as ANSI paths.
 */
#include "win32_plugin_files.h"

#include <windows.h>

#include <algorithm>
#include <utility>

namespace formicor {

namespace {

// Only ASCII letters are changed, and other bytes are left alone.
std::string AsciiLower(std::string text) {
    for (char &c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

bool EndsWithDll(const std::string &name) {
    // For example, "Ant.DLL" passes.
    return name.size() >= 4 && AsciiLower(name.substr(name.size() - 4)) == ".dll";
}

} // namespace

std::vector<std::string> ListLibraryFiles(const std::string &folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    // A missing folder, or one with no matches, gives an empty list.
    HANDLE search = FindFirstFileA((folder + "\\*.dll").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        const std::string name = found.cFileName;
        // The system's mask also matches short 8.3 names; the long name decides.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && EndsWithDll(name)) {
            names.push_back(name);
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    // Names are ordered without regard to case, and the exact name breaks ties. "A.dll", "a.dll"
    // and "b.dll" come out in that order.
    std::sort(names.begin(), names.end(), [](const std::string &left, const std::string &right) {
        return std::pair(AsciiLower(left), left) < std::pair(AsciiLower(right), right);
    });
    return names;
}

std::string ProgramFolder() {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A result as long as the buffer means the path was truncated, so the buffer doubles (260,
        // then 520, and so on) and the call repeats.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const size_t separator = path.find_last_of("\\/");
    // With no separator in the path, the current folder "." is returned.
    return separator == std::string::npos ? std::string(".") : path.substr(0, separator);
}

} // namespace formicor
