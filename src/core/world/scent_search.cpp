#include "scent_search.h"

#include <bit>
#include <cstring>

namespace formicor {

namespace {

constexpr int32_t kHalfField = kFieldSize / 2;
constexpr uint64_t kEveryByte = 0x0101010101010101ULL;

// The top bit of each byte of the result tells whether that byte of bytes
// exceeds FORMICOR_NO_SCENT (64); no carry crosses from byte to byte.
uint64_t ScentedBytes(uint64_t bytes) {
    static_assert(FORMICOR_NO_SCENT < 128, "the byte test needs a threshold below 128");
    const uint64_t low = bytes & (0x7F * kEveryByte);
    return ((low + (127 - FORMICOR_NO_SCENT) * kEveryByte) | bytes) & (0x80 * kEveryByte);
}

// Bit y of the result is set when row y of column x holds a scent. Rows are
// read eight at a time; a column without scent costs one test per word.
uint64_t ScentedRows(const std::array<uint8_t, kCellCount> &scents, int32_t x) {
    static_assert(std::endian::native == std::endian::little, "row y is byte y of the words");
    constexpr int32_t kWords = kFieldSize / 8;
    const uint8_t *column = scents.data() + CellIndex(x, 0);
    uint64_t words[kWords];
    std::memcpy(words, column, sizeof words);
    uint64_t any = 0;
    for (uint64_t &word : words) {
        word = ScentedBytes(word);
        any |= word;
    }
    if (any == 0) {
        return 0;
    }
    uint64_t rows = 0;
    for (int32_t i = 0; i < kWords; ++i) {
        // The multiplication gathers the eight top bits into one byte.
        rows |= (((words[i] >> 7) * 0x0102040810204080ULL) >> 56) << (8 * i);
    }
    return rows;
}

// The steps along a column from row y to its nearest scented row; rows is
// not zero.
int32_t NearestRow(uint64_t rows, int32_t y) {
    const uint64_t fromY = std::rotr(rows, y);
    const int32_t down = std::countr_zero(fromY);
    const int32_t up = std::countl_zero(fromY) + 1;
    return down < up ? down : up;
}

} // namespace

// Columns are visited in order of their distance from the centre's column,
// so the search ends as soon as no nearer column is left: on a field with
// scents near the centre after a few columns, on an empty field after one
// quick look at each column.
int32_t NearestScent(const std::array<uint8_t, kCellCount> &scents, const TCell &centre) {
    int32_t nearest = -1;
    for (int32_t dx = 0; dx <= kHalfField; ++dx) {
        if (nearest >= 0 && dx >= nearest) {
            break;
        }
        const int32_t sides = (dx == 0 || dx == kHalfField) ? 1 : 2;
        for (int32_t side = 0; side < sides; ++side) {
            const int32_t x = WrapCoord(side == 0 ? centre.X + dx : centre.X - dx);
            const uint64_t rows = ScentedRows(scents, x);
            if (rows == 0) {
                continue;
            }
            const int32_t distance = dx + NearestRow(rows, WrapCoord(centre.Y));
            if (nearest < 0 || distance < nearest) {
                nearest = distance;
            }
        }
    }
    return nearest;
}

} // namespace formicor
