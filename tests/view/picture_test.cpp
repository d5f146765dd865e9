/*
 * Pins down Picture, a 512×512 image that starts black and stores each pixel as three bytes, red,
 * green and blue, in lines of kBytesPerLine bytes. The top byte of a colour is dropped, and
 * FillRect paints exactly its rectangle and nothing around it.
 */
#include "view/picture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace formicor::test {
namespace {

TEST(PictureTest, StartsBlack) {
    const Picture picture;
    for (const auto &[x, y] : {std::pair{0, 0}, {511, 0}, {0, 511}, {511, 511}, {200, 300}}) {
        EXPECT_EQ(picture.Pixel(x, y), PackColor(0, 0, 0)) << x << "," << y;
    }
}

TEST(PictureTest, PixelReadsBackAsWrittenAndIsStoredRedGreenBlueByRow) {
    Picture picture;
    const TColor color = PackColor(0x12, 0x34, 0x56);
    picture.SetPixel(3, 2, color);
    EXPECT_EQ(picture.Pixel(3, 2), color);
    // Pixel (3, 2) starts 2 whole lines in, plus 3 pixels of 3 bytes each.
    const uint8_t *bytes = picture.Data() + 2 * Picture::kBytesPerLine + 3 * 3;
    EXPECT_EQ(bytes[0], 0x12);
    EXPECT_EQ(bytes[1], 0x34);
    EXPECT_EQ(bytes[2], 0x56);
    // The transposed position stays black, which shows that x and y are not swapped.
    EXPECT_EQ(picture.Pixel(2, 3), PackColor(0, 0, 0));
}

TEST(PictureTest, TopByteOfAColourIsNotStored) {
    Picture picture;
    picture.SetPixel(511, 511, 0xFF808182U);
    // The 0xFF is lost, and the remaining bytes read back as PackColor(0x82, 0x81, 0x80), so
    // PackColor puts red in the low byte.
    EXPECT_EQ(picture.Pixel(511, 511), PackColor(0x82, 0x81, 0x80));
}

// Rectangles of one line, one column, a cell and the picture's corners; a
// rectangle without area paints nothing.
TEST(PictureTest, FillRectCoversExactlyItsRectangle) {
    struct Rect {
        int X, Y, Width, Height;
    };
    for (const Rect &rect :
         {Rect{8, 16, 8, 4}, Rect{0, 0, 1, 1}, Rect{3, 5, 7, 1}, Rect{100, 7, 1, 9},
          Rect{504, 504, 8, 8}, Rect{0, 500, 512, 12}, Rect{9, 9, 0, 5}, Rect{9, 9, 5, 0}}) {
        Picture picture;
        const TColor color = PackColor(1, 2, 3);
        picture.FillRect(rect.X, rect.Y, rect.Width, rect.Height, color);
        // The scan covers a 2-pixel border around the rectangle, clamped to the picture, so paint
        // spilling over any side is caught.
        for (int y = std::max(0, rect.Y - 2); y < std::min(512, rect.Y + rect.Height + 2); ++y) {
            for (int x = std::max(0, rect.X - 2); x < std::min(512, rect.X + rect.Width + 2); ++x) {
                const bool inside = x >= rect.X && x < rect.X + rect.Width && y >= rect.Y &&
                                    y < rect.Y + rect.Height;
                ASSERT_EQ(picture.Pixel(x, y), inside ? color : PackColor(0, 0, 0))
                    << rect.X << "," << rect.Y << " " << rect.Width << "x" << rect.Height << " at "
                    << x << "," << y;
            }
        }
    }
}

} // namespace
} // namespace formicor::test
