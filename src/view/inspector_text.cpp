#include "inspector_text.h"

#include "cell_pixels.h"
#include "core/host/display_text.h"
#include "core/world/arena.h"
#include "core/world/text_format.h"

namespace formicor {

namespace {

void AddAntLines(Arena &arena, TAnt &ant, TextLines &lines) {
    const std::string name = DisplayText(arena.TeamName(ant.Team));
    lines.push_back({FormatText("Ant of %s", {name}), ant.GetColor()});
    lines.push_back({FormatText("  E: %d; K: %d; A: %d; T: %d",
                                {ant.Energy, ant.KCount, ant.Aggression, ant.Age}),
                     std::nullopt});
}

void AddEggLines(Arena &arena, const TCell &cell, TextLines &lines) {
    for (int32_t i = 0; i < arena.EggList.Count(); ++i) {
        TEgg &egg = arena.EggList[i];
        if (egg.Position.X != cell.X || egg.Position.Y != cell.Y) {
            continue;
        }
        const std::string name = DisplayText(arena.TeamName(egg.Team));
        lines.push_back({FormatText("Egg of %s", {name}), egg.GetColor()});
        lines.push_back({FormatText("  E: %d", {egg.Energy}), std::nullopt});
    }
}

// The scent byte is one character of the plug-ins' character set; bytes
// above 127 alone are not valid UTF-8 and show as the replacement character.
void AddScentLine(uint8_t scent, TextLines &lines) {
    if (scent <= kNoScent) {
        return;
    }
    const std::string letter = DisplayText(std::string(1, static_cast<char>(scent)));
    lines.push_back({FormatText("Scent %s", {letter}), std::nullopt});
}

// A cell without a ground tile (an arena never generated) has no kind.
void AddGroundLine(TGroundTile *ground, TextLines &lines) {
    if (ground == nullptr) {
        lines.push_back({"Unknown ground type", std::nullopt});
        return;
    }
    const char *pattern = ground->IsFood() ? "Food %d" : "Weed %d";
    lines.push_back({FormatText(pattern, {ground->Value}), ground->GetColor()});
}

} // namespace

std::optional<TextLines> BuildInspectorText(Arena &arena, int pixelX, int pixelY) {
    // Checked on the pixels: -7..-1 would truncate to cell 0.
    if (pixelX < 0 || pixelX >= kFieldPixels || pixelY < 0 || pixelY >= kFieldPixels) {
        return std::nullopt;
    }
    const TCell cell{pixelX / kCellPixels, pixelY / kCellPixels};
    TextLines lines;
    lines.push_back({FormatText("X: %d; Y: %d", {cell.X, cell.Y}), std::nullopt});
    if (TAnt *ant = arena.AntOn(cell)) {
        AddAntLines(arena, *ant, lines);
    }
    AddEggLines(arena, cell, lines);
    AddScentLine(arena.ScentAt(cell), lines);
    AddGroundLine(arena.GroundOn(cell), lines);
    return lines;
}

} // namespace formicor
