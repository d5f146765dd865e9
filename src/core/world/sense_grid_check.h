#pragma once

#include <string>

namespace formicor {

class Arena;

// The first cell whose sense entry disagrees with the tile or ant on it,
// described; empty when the whole grid agrees.
std::string SenseGridMismatch(const Arena &arena);

// Ends the program with the mismatch's description when there is one: a
// change to a tile or ant made past the arena's functions.
void CheckSenseGrid(const Arena &arena);

} // namespace formicor
