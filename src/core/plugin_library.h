#pragma once

#include <string>

// The platform's dynamic-library loader, reduced to what plug-in slots need.
namespace formicor {

using LibraryHandle = void *;

// The platform's library file suffix (".so", ".dll").
const char *LibrarySuffix();

// Loads the library at an absolute path; on failure returns nullptr and puts
// the system's error text into error.
LibraryHandle OpenLibrary(const std::string &path, std::string &error);

// The address of an exported symbol, or nullptr with the system's text.
void *FindSymbol(LibraryHandle library, const char *name, std::string &error);

void CloseLibrary(LibraryHandle library);

// The line break of the platform's message texts.
const char *MessageLineBreak();

} // namespace formicor
