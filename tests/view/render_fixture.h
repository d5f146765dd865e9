#pragma once

#include "core/match.h"
#include "core/world/arena.h"
#include "support/field_setup.h"
#include "support/test_colonies.h"
#include "view/text_lines.h"

#include <ostream>
#include <string>
#include <vector>

namespace formicor::test {

// An egg with the countdown value (12..1 while it lies on the field).
TEgg &AddEgg(Arena &arena, const TCell &cell, TeamId team, int32_t value);

// Gives a team a colony name without loading a plug-in.
void NameTeam(Match &match, TeamId team, const char *name);

} // namespace formicor::test

namespace formicor {
// Readable failure output for coloured lines.
void PrintTo(const TextLine &line, std::ostream *out);
} // namespace formicor
