#include "field_renderer.h"

#include "cell_pixels.h"
#include "core/world/arena.h"
#include "glyph_font.h"
#include "picture.h"

namespace formicor {

namespace {

// Marks and letters take their colour from this pixel of the cell, the colour
// actually painted there: a random team colour differs at every GetColor.
constexpr int kProbeOffset = 5;
constexpr uint8_t kFirstHeadingMark = 27;
constexpr int32_t kLetterIntensity = 192;

using CoveredMask = std::array<bool, kCellCount>;

void FillCell(Picture &picture, int32_t x, int32_t y, TColor color) {
    picture.FillRect(x * kCellPixels, y * kCellPixels, kCellPixels, kCellPixels, color);
}

TColor PaintedColor(const Picture &picture, int32_t x, int32_t y) {
    return picture.Pixel(x * kCellPixels + kProbeOffset, y * kCellPixels + kProbeOffset);
}

void DrawAnts(Arena &arena, Picture &picture, CoveredMask &covered) {
    for (int32_t x = 0; x < kFieldSize; ++x) {
        for (int32_t y = 0; y < kFieldSize; ++y) {
            TAnt *ant = arena.AntOn(TCell{x, y});
            if (ant == nullptr) {
                continue;
            }
            FillCell(picture, x, y, ant->GetColor());
            const TColor mark = InverseColor(PaintedColor(picture, x, y));
            const auto code = static_cast<uint8_t>(kFirstHeadingMark + ant->Direction);
            DrawGlyph(code, x * kCellPixels, y * kCellPixels, picture, mark);
            covered[CellIndex(x, y)] = true;
        }
    }
}

// On a cell with several eggs the first in list order is drawn.
void DrawEggs(Arena &arena, Picture &picture, CoveredMask &covered) {
    for (int32_t i = 0; i < arena.EggList.Count(); ++i) {
        TEgg &egg = arena.EggList[i];
        bool &cellCovered = covered[CellIndex(egg.Position)];
        if (!cellCovered) {
            FillCell(picture, egg.Position.X, egg.Position.Y, egg.GetColor());
            cellCovered = true;
        }
    }
}

// A cell without a ground tile (an arena never generated) is drawn black.
void DrawGround(Arena &arena, Picture &picture, const CoveredMask &covered) {
    for (int32_t x = 0; x < kFieldSize; ++x) {
        for (int32_t y = 0; y < kFieldSize; ++y) {
            if (covered[CellIndex(x, y)]) {
                continue;
            }
            TGroundTile *ground = arena.GroundOn(TCell{x, y});
            FillCell(picture, x, y, ground != nullptr ? ground->GetColor() : PackColor(0, 0, 0));
        }
    }
}

void DrawScents(const Arena &arena, Picture &picture) {
    for (int32_t x = 0; x < kFieldSize; ++x) {
        for (int32_t y = 0; y < kFieldSize; ++y) {
            const uint8_t scent = arena.ScentAt(TCell{x, y});
            if (arena.AntOn(TCell{x, y}) != nullptr || scent <= kNoScent) {
                continue;
            }
            const TColor letter =
                ScaleColorValue(InverseColor(PaintedColor(picture, x, y)), kLetterIntensity);
            DrawGlyph(scent, x * kCellPixels, y * kCellPixels, picture, letter);
        }
    }
}

} // namespace

void DrawField(Arena &arena, bool hideScents, Picture &picture) {
    // The random colours start from the frame's number, so that a picture of
    // a frame is the same however often the field was drawn before, on every
    // platform.
    arena.ColorRng.Seed(static_cast<uint32_t>(arena.StepCount));
    CoveredMask covered{};
    DrawAnts(arena, picture, covered);
    DrawEggs(arena, picture, covered);
    DrawGround(arena, picture, covered);
    if (!hideScents) {
        DrawScents(arena, picture);
    }
}

} // namespace formicor
