/*
 * Builds eggs and team names for the view tests without running a match, and gives gtest a
 * readable form for TextLine.
 */
#include "render_fixture.h"

#include <iomanip>
#include <memory>

namespace formicor::test {

TEgg &AddEgg(Arena &arena, const TCell &cell, TeamId team, int32_t value) {
    // The egg is built with 100 and then given the test's countdown value; the index that Add
    // returns locates it in EggList.
    const int32_t index = arena.EggList.Add(std::make_unique<TEgg>(arena, 100, team, cell));
    TEgg &egg = arena.EggList[index];
    egg.Value = value;
    return egg;
}

void NameTeam(Match &match, TeamId team, const char *name) {
    SetShortString(match.Slots[team].Info.Name, name);
}

} // namespace formicor::test

namespace formicor {

// gtest finds this printer through argument-dependent lookup, so it must sit in formicor beside
// TextLine; colours print as six hex digits.
void PrintTo(const TextLine &line, std::ostream *out) {
    *out << '"' << line.Text << "\" in ";
    if (line.Color) {
        *out << "0x" << std::hex << std::setw(6) << std::setfill('0') << *line.Color << std::dec;
    } else {
        *out << "window text";
    }
}

} // namespace formicor
