#pragma once

namespace formicor {

class Arena;

// Builds a fresh arena: frame counter 0, no eggs, ants or log lines, new
// ground everywhere, no scents, a food patch around the home of every loaded
// colony and one fresh ant on each such home.
void GenerateNew(Arena &arena);

} // namespace formicor
