/*
 * Encodes and decodes the replay's byte layout. ByteWriter appends little-endian fixed-size
 * numbers, 7-bit-group varints and 32-bit-length-prefixed text to a growing vector, and ByteReader
 * takes them back in the same order from a span, moving one position forward. Every read goes
 * through Raw, which checks the remaining length first, so a short block ends in Fail's
 * FormatError rather than a read past the span.
 */
#include "byte_stream.h"

namespace formicor {

// Lowest byte first: 0x0102 with count 2 appends 0x02, then 0x01.
void ByteWriter::Unsigned(uint64_t value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

void ByteWriter::Text(std::string_view text) {
    U32(static_cast<uint32_t>(text.size()));
    const auto *data = reinterpret_cast<const uint8_t *>(text.data());
    bytes_.insert(bytes_.end(), data, data + text.size());
}

uint64_t ByteReader::Unsigned(int count) {
    const std::span<const uint8_t> data = Raw(static_cast<size_t>(count));
    uint64_t value = 0;
    for (int i = 0; i < count; ++i) {
        value |= static_cast<uint64_t>(data[static_cast<size_t>(i)]) << (8 * i);
    }
    return value;
}

std::span<const uint8_t> ByteReader::Raw(size_t count) {
    // Checked before subspan, which past the end of the span would be undefined.
    if (count > Remaining()) {
        Fail("it ends too early");
    }
    const std::span<const uint8_t> data = bytes_.subspan(next_, count);
    next_ += count;
    return data;
}

void ByteWriter::LongVarint(uint32_t value) {
    // 300 goes out as 0xAC (its low seven bits 0x2C with the top bit set), then 0x02.
    while (value >= 0x80U) {
        bytes_.push_back(static_cast<uint8_t>(value | 0x80U));
        value >>= 7U;
    }
    bytes_.push_back(static_cast<uint8_t>(value));
}

uint32_t ByteReader::Varint() {
    uint32_t value = 0;
    for (unsigned shift = 0; shift < 35; shift += 7) {
        const uint8_t byte = U8();
        value |= static_cast<uint32_t>(byte & 0x7FU) << shift;
        if ((byte & 0x80U) == 0) {
            return value;
        }
    }
    Fail("a number runs past five bytes");
}

std::string ByteReader::Text(size_t limit) {
    const uint32_t length = U32();
    if (length > limit) {
        Fail("a text of " + std::to_string(length) + " bytes is longer than " +
             std::to_string(limit));
    }
    const std::span<const uint8_t> data = Raw(length);
    return std::string(reinterpret_cast<const char *>(data.data()), data.size());
}

void ByteReader::Fail(const std::string &problem) const {
    throw FormatError(what_ + " is damaged: " + problem + " (at byte " + std::to_string(next_) +
                      ")");
}

} // namespace formicor
