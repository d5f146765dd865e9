/*
 * Checks how Picture stores pixels. A new picture is black at its corners (0 and 511) and at one
 * inner point. A written pixel reads back unchanged and sits as three bytes in its row. The top
 * byte of a colour is dropped. FillRect(x, y, w, h) colours x to x+w-1 and y to y+h-1 and nothing
 * else.
 */
#include "picture.h"

#include <gtest/gtest.h>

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
    // Row 2 starts 2 * kBytesPerLine bytes in, and each pixel takes three bytes, so pixel (3, 2)
    // begins 9 bytes further along.
    const uint8_t *bytes = picture.Data() + 2 * Picture::kBytesPerLine + 3 * 3;
    EXPECT_EQ(bytes[0], 0x12);
    EXPECT_EQ(bytes[1], 0x34);
    EXPECT_EQ(bytes[2], 0x56);
    // The swapped point (2, 3) stays black, which shows that x and y are not interchanged.
    EXPECT_EQ(picture.Pixel(2, 3), PackColor(0, 0, 0));
}

TEST(PictureTest, TopByteOfAColourIsNotStored) {
    Picture picture;
    picture.SetPixel(511, 511, 0xFF808182U);
    // The 0xFF top byte is lost, and the three lower bytes come back in their places.
    EXPECT_EQ(picture.Pixel(511, 511), PackColor(0x82, 0x81, 0x80));
}

TEST(PictureTest, FillRectCoversExactlyItsRectangle) {
    Picture picture;
    const TColor color = PackColor(1, 2, 3);
    picture.FillRect(8, 16, 8, 4, color);
    // The scan reaches two pixels past each edge (x 6..17, y 14..21), so any spill outside the 8
    // by 4 rectangle shows up as a non-black pixel.
    for (int y = 14; y < 22; ++y) {
        for (int x = 6; x < 18; ++x) {
            const bool inside = x >= 8 && x < 16 && y >= 16 && y < 20;
            EXPECT_EQ(picture.Pixel(x, y), inside ? color : PackColor(0, 0, 0)) << x << "," << y;
        }
    }
}

} // namespace
} // namespace formicor::test
