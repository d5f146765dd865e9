/*
 * Wraps dlopen, dlsym and dlclose for plug-in libraries and turns the loader's error state into
 * text for the caller.
 */
#include "plugin_library.h"

#include <dlfcn.h>

namespace formicor {

namespace {
// Empty when the loader has no error recorded.
std::string LastLoaderError() {
    const char *text = dlerror();
    return text != nullptr ? std::string(text) : std::string();
}
} // namespace

const char *LibrarySuffix() {
    return ".so";
}

const char *MessageLineBreak() {
    return "\n";
}

LibraryHandle OpenLibrary(const std::string &path, std::string &error) {
    // Clears any earlier loader error, so that the text read after a failure belongs to this call.
    dlerror();
    // RTLD_NOW makes an unresolved symbol fail the load here rather than at a later call.
    LibraryHandle library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        error = LastLoaderError();
    }
    return library;
}

void *FindSymbol(LibraryHandle library, const char *name, std::string &error) {
    dlerror();
    void *symbol = dlsym(library, name);
    if (symbol == nullptr) {
        error = LastLoaderError();
    }
    return symbol;
}

void CloseLibrary(LibraryHandle library) {
    dlclose(library);
}

} // namespace formicor
