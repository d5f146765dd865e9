/*
 * Builds arena scenes for render tests by writing directly into the arena's ground grid, ant grid,
 * egg list and slot info, and gives gtest a readable printer for coloured text lines.
 */
#include "render_fixture.h"

#include <iomanip>
#include <memory>

namespace formicor::test {

void FillFood(Arena &arena, int32_t amount) {
    // Each cell gets its own food tile, so changing one cell later leaves the others alone.
    for (auto &ground : arena.GroundGrid) {
        ground = std::make_unique<TFood>(arena, amount);
    }
}

TAnt &PlaceAnt(Arena &arena, const TCell &cell, uint8_t team, uint8_t direction) {
    // Any ant already in this cell's slot is replaced, and Direction and Position are set after
    // construction.
    auto &entry = arena.AntGrid[CellIndex(cell)];
    entry = std::make_unique<TAnt>(arena, 100, team);
    entry->Direction = direction;
    entry->Position = cell;
    return *entry;
}

TEgg &AddEgg(Arena &arena, const TCell &cell, uint8_t team, int32_t value) {
    // Add returns the new egg's index, and the reference is looked up through that index before
    // Value is set.
    const int32_t index = arena.EggList.Add(std::make_unique<TEgg>(arena, 100, team, cell));
    TEgg &egg = arena.EggList[index];
    egg.Value = value;
    return egg;
}

void NameTeam(Arena &arena, uint8_t team, const char *name) {
    SetShortString(arena.AISlots[team].Info.Name, name);
}

} // namespace formicor::test

namespace formicor {

void PrintTo(const TextLine &line, std::ostream *out) {
    *out << '"' << line.Text << "\" in ";
    // An absent Color prints as window text. A present one prints as six zero-padded hex digits,
    // and std::dec is restored so later output is not in hex.
    if (line.Color) {
        *out << "0x" << std::hex << std::setw(6) << std::setfill('0') << *line.Color << std::dec;
    } else {
        *out << "window text";
    }
}

} // namespace formicor
