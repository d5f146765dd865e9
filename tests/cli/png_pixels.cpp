/*
 * Decodes a PNG byte string into packed pixel colours for the tests. ReadPng walks the chunks
 * after the 8-byte signature, taking size and format from IHDR and joining every IDAT payload. It
 * inflates the joined data with zlib into a buffer sized exactly for the filtered rows. Unfilter
 * then rebuilds each row in place from the row above, and each pixel's first three bytes are
 * packed red-lowest. Only 8-bit, non-interlaced RGB or RGBA is accepted, and alpha is dropped.
 */
#include "png_pixels.h"

#include <zlib.h>

#include <cstdlib>

namespace formicor::test {

namespace {

constexpr size_t kSignatureSize = 8;

// Reads four bytes from `at` as a big-endian value, so 00 00 01 02 gives 258; the caller must make
// sure at + 4 does not pass the end.
uint32_t BigEndian(const std::string &bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        value = (value << 8U) | static_cast<uint8_t>(bytes[at + i]);
    }
    return value;
}

// Picks the neighbour closest to left + up - upLeft, with ties going to left, then up. For
// example, left 10, up 20 and upLeft 15 give an estimate of 15 and distances 5, 5 and 0, so upLeft
// wins.
int Paeth(int left, int up, int upLeft) {
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft) {
        return left;
    }
    return toUp <= toUpLeft ? up : upLeft;
}

// Undoes the row filters in place; false for an unknown filter.
bool Unfilter(std::vector<uint8_t> &raw, size_t rowBytes, size_t height, size_t pixelBytes) {
    // Each row is a filter byte followed by rowBytes data bytes, hence the stride of rowBytes + 1.
    // Rows are undone top to bottom, so `above` is already unfiltered when it is read.
    for (size_t y = 0; y < height; ++y) {
        uint8_t *row = raw.data() + y * (rowBytes + 1);
        const uint8_t *above = y > 0 ? row - (rowBytes + 1) : nullptr;
        const uint8_t filter = row[0];
        for (size_t i = 1; i <= rowBytes; ++i) {
            // Byte 0 is the filter byte, so a left neighbour exists only when i > pixelBytes;
            // neighbours past the left edge or above the first row count as 0.
            const int left = i > pixelBytes ? row[i - pixelBytes] : 0;
            const int up = above != nullptr ? above[i] : 0;
            const int upLeft = above != nullptr && i > pixelBytes ? above[i - pixelBytes] : 0;
            int predicted = 0;
            switch (filter) {
            case 0:
                break;
            case 1:
                predicted = left;
                break;
            case 2:
                predicted = up;
                break;
            case 3:
                // The sum is taken in int, so 200 + 100 averages to 150 without 8-bit wrap-around.
                predicted = (left + up) / 2;
                break;
            case 4:
                predicted = Paeth(left, up, upLeft);
                break;
            default:
                return false;
            }
            // The uint8_t cast adds modulo 256, which reverses the encoder's subtraction.
            row[i] = static_cast<uint8_t>(row[i] + predicted);
        }
    }
    return true;
}

} // namespace

std::optional<PngPixels> ReadPng(const std::string &bytes) {
    // Only bytes 1 to 3 of the signature are compared.
    if (bytes.size() < kSignatureSize || bytes.compare(1, 3, "PNG") != 0) {
        return std::nullopt;
    }
    PngPixels picture;
    size_t pixelBytes = 0;
    std::string packed;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, hence 12 + length. The
    // CRC is not checked, and the loop ends when fewer than 12 bytes remain.
    for (size_t at = kSignatureSize; at + 12 <= bytes.size();) {
        const uint32_t length = BigEndian(bytes, at);
        const std::string type = bytes.substr(at + 4, 4);
        if (at + 12 + length > bytes.size()) {
            return std::nullopt;
        }
        if (type == "IHDR") {
            picture.width = static_cast<int>(BigEndian(bytes, at + 8));
            picture.height = static_cast<int>(BigEndian(bytes, at + 12));
            const auto depth = static_cast<uint8_t>(bytes[at + 16]);
            const auto colorType = static_cast<uint8_t>(bytes[at + 17]);
            const auto interlace = static_cast<uint8_t>(bytes[at + 20]);
            if (depth != 8 || (colorType != 2 && colorType != 6) || interlace != 0) {
                return std::nullopt;
            }
            // Colour type 2 is RGB with 3 bytes per pixel, and type 6 is RGBA with 4.
            pixelBytes = colorType == 2 ? 3 : 4;
        } else if (type == "IDAT") {
            // The zlib stream may be split over several IDAT chunks, so their data is joined in
            // order.
            packed += bytes.substr(at + 8, length);
        }
        at += 12 + length;
    }
    // Still zero here means no IHDR was seen.
    if (pixelBytes == 0) {
        return std::nullopt;
    }
    const size_t rowBytes = static_cast<size_t>(picture.width) * pixelBytes;
    const auto height = static_cast<size_t>(picture.height);
    // A picture 2 wide, 3 high and RGB needs (2 * 3 + 1) * 3 = 21 bytes.
    std::vector<uint8_t> raw((rowBytes + 1) * height);
    uLongf size = raw.size();
    // A stream that inflates to fewer bytes than the rows need is refused, as is a zlib error.
    if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef *>(packed.data()),
                   packed.size()) != Z_OK ||
        size != raw.size() || !Unfilter(raw, rowBytes, height, pixelBytes)) {
        return std::nullopt;
    }
    for (size_t y = 0; y < height; ++y) {
        // The + 1 skips the row's filter byte.
        const uint8_t *row = raw.data() + y * (rowBytes + 1) + 1;
        for (size_t x = 0; x < static_cast<size_t>(picture.width); ++x) {
            const uint8_t *pixel = row + x * pixelBytes;
            picture.colors.push_back(pixel[0] | (uint32_t{pixel[1]} << 8U) |
                                     (uint32_t{pixel[2]} << 16U));
        }
    }
    return picture;
}

} // namespace formicor::test
