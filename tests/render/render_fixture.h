#pragma once

#include "arena.h"
#include "test_colonies.h"
#include "text_lines.h"

#include <ostream>
#include <string>
#include <vector>

namespace formicor::test {

// Fills every cell with a food tile of amount (0 draws black).
void FillFood(Arena &arena, int32_t amount);

TAnt &PlaceAnt(Arena &arena, const TCell &cell, uint8_t team, uint8_t direction);

// An egg with the countdown value (12..1 while it lies on the field).
TEgg &AddEgg(Arena &arena, const TCell &cell, uint8_t team, int32_t value);

// Gives a team a colony name without loading a plug-in.
void NameTeam(Arena &arena, uint8_t team, const char *name);

} // namespace formicor::test

namespace formicor {
// Readable failure output for coloured lines.
void PrintTo(const TextLine &line, std::ostream *out);
} // namespace formicor
