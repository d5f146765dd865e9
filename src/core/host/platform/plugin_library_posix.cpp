#include "core/host/plugin_library.h"

#include "core/host/colony_code.h"
#include "core/host/fault_guard.h"
#include "core/host/library_trial.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

namespace formicor {

namespace {

std::string LastLoaderError() {
    const char *text = dlerror();
    return text != nullptr ? std::string(text) : std::string();
}

// Every library opened here, with the path it was asked for and its users:
// the same path opened twice gives the same library, as the loader does.
struct OpenedLibrary {
    std::string path;
    std::string loadedAs; // the private copy's path, which the loader's texts name
    int users = 0;
};
std::mutex openedMutex;
std::map<LibraryHandle, OpenedLibrary> opened;

void ReplaceAll(std::string &text, const std::string &from, const std::string &to) {
    for (size_t at = text.find(from); !from.empty() && at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// A copy of the library file in a fresh private folder, under the file's own
// name (which the loader and fault reports show). The loader maps the copy,
// so the file the user named may be rebuilt or overwritten at any time while
// it is loaded. Empty when no copy could be made.
std::string copiesFolder;

std::filesystem::path PrivateCopy(const std::filesystem::path &source) {
    std::error_code error;
    std::filesystem::path folder = copiesFolder.empty()
                                       ? std::filesystem::temp_directory_path(error)
                                       : std::filesystem::path(copiesFolder);
    if (error) {
        return {};
    }
    std::string pattern = (folder / "formicor-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    const std::filesystem::path copy = std::filesystem::path(pattern) / source.filename();
    if (!std::filesystem::copy_file(source, copy, error)) {
        std::filesystem::remove_all(pattern, error);
        return {};
    }
    return copy;
}

// The copy's mapping outlives its name: the file goes once it is loaded.
void RemovePrivateCopy(const std::filesystem::path &copy) {
    std::error_code error;
    std::filesystem::remove_all(copy.parent_path(), error);
}

// Loads path through a tried private copy; the guard off, loads it in place,
// so that a debugger finds the library where it was built.
LibraryHandle LoadGuarded(const std::string &path, std::string &loadedAs, std::string &error) {
    struct stat status {};
    if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        error = path + ": not a regular file";
        return nullptr;
    }
    const std::filesystem::path copy =
        FaultGuardEnabled() ? PrivateCopy(path) : std::filesystem::path();
    const std::string loaded = copy.empty() ? path : copy.string();
    loadedAs = loaded;
    if (FaultGuardEnabled()) {
        error = TryLibraryInChild(loaded, LoadTimeLimit());
    }
    LibraryHandle library = nullptr;
    if (error.empty()) {
        dlerror();
        library = dlopen(loaded.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            error = LastLoaderError();
        } else if (std::string problem; !RecordColonyCode(library, problem)) {
            error = loaded + ": " + problem;
            dlclose(library);
            library = nullptr;
        }
    }
    if (!copy.empty()) {
        RemovePrivateCopy(copy);
        ReplaceAll(error, copy.string(), path);
    }
    return library;
}

} // namespace

const char *LibrarySuffix() {
    return ".so";
}

const char *FolderSeparators() {
    return "/";
}

const char *MessageLineBreak() {
    return "\n";
}

void KeepPrivateCopiesIn(const std::string &folder) {
    copiesFolder = folder;
}

LibraryHandle OpenLibrary(const std::string &path, std::string &error) {
    const std::lock_guard lock(openedMutex);
    for (auto &[library, entry] : opened) {
        if (entry.path == path) {
            ++entry.users;
            return library;
        }
    }
    std::string loadedAs;
    LibraryHandle library = LoadGuarded(path, loadedAs, error);
    if (library != nullptr) {
        opened[library] = OpenedLibrary{path, loadedAs, 1};
    }
    return library;
}

void *FindSymbol(LibraryHandle library, const char *name, std::string &error) {
    dlerror();
    void *symbol = dlsym(library, name);
    if (symbol == nullptr) {
        error = LastLoaderError();
        const std::lock_guard lock(openedMutex);
        if (const auto entry = opened.find(library); entry != opened.end()) {
            ReplaceAll(error, entry->second.loadedAs, entry->second.path);
        }
    }
    return symbol;
}

void CloseLibrary(LibraryHandle library) {
    {
        const std::lock_guard lock(openedMutex);
        const auto entry = opened.find(library);
        if (entry != opened.end() && --entry->second.users > 0) {
            return;
        }
        if (entry != opened.end()) {
            opened.erase(entry);
        }
    }
    ForgetColonyCode(library);
    dlclose(library);
}

} // namespace formicor
