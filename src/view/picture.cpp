#include "picture.h"

#include <cstddef>

namespace formicor {

namespace {
size_t Offset(int x, int y) {
    return static_cast<size_t>(y) * Picture::kBytesPerLine + static_cast<size_t>(x) * 3;
}
} // namespace

Picture::Picture() : bytes_(static_cast<size_t>(kBytesPerLine) * kHeight, 0) {}

void Picture::FillRect(int x, int y, int width, int height, TColor color) {
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            SetPixel(column, row, color);
        }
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
