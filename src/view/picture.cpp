/*
 * Keeps the picture as one flat byte vector and reads and writes pixels through a single offset
 * formula; FillRect builds on SetPixel and memcpy.
 */
#include "picture.h"

#include <cstddef>
#include <cstring>

namespace formicor {

namespace {
size_t Offset(int x, int y) {
    // Three bytes a pixel and 1536 bytes a row: pixel (2, 1) starts at byte 1536 + 6 = 1542.
    return static_cast<size_t>(y) * Picture::kBytesPerLine + static_cast<size_t>(x) * 3;
}
} // namespace

Picture::Picture() : bytes_(static_cast<size_t>(kBytesPerLine) * kHeight, 0) {}

// The first line of the rectangle pixel by pixel, every further line as a
// copy of it.
void Picture::FillRect(int x, int y, int width, int height, TColor color) {
    // Zero or negative sizes draw nothing; a negative width would otherwise become a huge
    // lineBytes once cast to size_t.
    if (width <= 0 || height <= 0) {
        return;
    }
    for (int column = x; column < x + width; ++column) {
        SetPixel(column, y, color);
    }
    // first points at the row just filled, the source every later row copies.
    const uint8_t *first = bytes_.data() + Offset(x, y);
    const size_t lineBytes = static_cast<size_t>(width) * 3;
    for (int row = y + 1; row < y + height; ++row) {
        std::memcpy(bytes_.data() + Offset(x, row), first, lineBytes);
    }
}

TColor Picture::Pixel(int x, int y) const {
    const uint8_t *pixel = bytes_.data() + Offset(x, y);
    return PackColor(pixel[0], pixel[1], pixel[2]);
}

void Picture::SetPixel(int x, int y, TColor color) {
    uint8_t *pixel = bytes_.data() + Offset(x, y);
    pixel[0] = static_cast<uint8_t>(RedOf(color));
    pixel[1] = static_cast<uint8_t>(GreenOf(color));
    pixel[2] = static_cast<uint8_t>(BlueOf(color));
}

} // namespace formicor
