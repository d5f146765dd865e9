#pragma once

#include <string>

// The platform's dynamic-library loader, reduced to what plug-in slots need.
namespace formicor {

using LibraryHandle = void *;

// The platform's library file suffix (".so", ".dll").
const char *LibrarySuffix();

// The characters that separate folders in a path ("/"; on Windows "/\\").
const char *FolderSeparators();

// Loads the library at an absolute path; on failure returns nullptr and puts
// the system's error text into error. Anything but a regular file is refused.
// On Linux the library is tried in a child process first (start-up code that
// faults or hangs, a truncated file) and loaded from a private copy, so that
// the file may be overwritten while loaded; with the fault guard off it is
// loaded in place. The same path opened again gives the same library.
LibraryHandle OpenLibrary(const std::string &path, std::string &error);

// Where the private copies are made from now on: fresh folders inside
// folder instead of the system's temporary folder (Linux only).
void KeepPrivateCopiesIn(const std::string &folder);

// The address of an exported symbol, or nullptr with the system's text.
void *FindSymbol(LibraryHandle library, const char *name, std::string &error);

// Releases one opening of a library; the last one unloads it.
void CloseLibrary(LibraryHandle library);

// The line break of the platform's message texts.
const char *MessageLineBreak();

} // namespace formicor
