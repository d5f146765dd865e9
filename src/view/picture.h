#pragma once

#include "cell_pixels.h"
#include "core/world/color.h"

#include <cstdint>
#include <vector>

namespace formicor {

// The off-screen picture of the field: 512 x 512 pixels, 24 bits each, stored
// as rows of red, green, blue bytes from the top, so that a colour painted
// into it reads back unchanged and a window can copy it in one block.
class Picture {
  public:
    static constexpr int kWidth = kFieldPixels;
    static constexpr int kHeight = kFieldPixels;
    static constexpr int kBytesPerLine = kWidth * 3;

    Picture();

    // Fills the rectangle from (x, y) up to but not including (x + width,
    // y + height); the caller keeps it inside the picture.
    void FillRect(int x, int y, int width, int height, TColor color);
    // Single pixels; the caller keeps (x, y) inside the picture.
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    static constexpr bool Contains(int x, int y) {
        return x >= 0 && x < kWidth && y >= 0 && y < kHeight;
    }

    // kHeight rows of kBytesPerLine bytes: R, G, B per pixel.
    const uint8_t *Data() const { return bytes_.data(); }

  private:
    std::vector<uint8_t> bytes_;
};

} // namespace formicor
