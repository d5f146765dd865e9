#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace formicor {

// A file or a block of bytes that does not hold what its format says.
class FormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Appends fixed-size little-endian numbers and length-prefixed byte strings.
class ByteWriter {
  public:
    void U8(uint8_t value) { bytes_.push_back(value); }
    void U16(uint16_t value) { Unsigned(value, 2); }
    void U32(uint32_t value) { Unsigned(value, 4); }
    void U64(uint64_t value) { Unsigned(value, 8); }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void Raw(std::span<const uint8_t> data) {
        bytes_.insert(bytes_.end(), data.begin(), data.end());
    }
    // A byte string with a 32-bit length before it.
    void Text(std::string_view text);
    // An unsigned number in 7-bit groups, lowest first, the top bit set
    // when another group follows: small numbers take one byte.
    void Varint(uint32_t value) {
        if (value < 0x80U) [[likely]] {
            bytes_.push_back(static_cast<uint8_t>(value));
            return;
        }
        LongVarint(value);
    }

    // Makes room for count bytes in all, so that appending up to them
    // copies nothing already written.
    void Reserve(size_t count) { bytes_.reserve(count); }
    // Forgets the bytes and keeps the room they took, for the next ones.
    void Clear() { bytes_.clear(); }

    const std::vector<uint8_t> &Bytes() const { return bytes_; }
    std::vector<uint8_t> Take() { return std::move(bytes_); }
    size_t Size() const { return bytes_.size(); }

  private:
    void Unsigned(uint64_t value, int count);
    void LongVarint(uint32_t value);

    std::vector<uint8_t> bytes_;
};

// Reads what ByteWriter wrote. Reading past the end throws FormatError with
// the name of what was being read.
class ByteReader {
  public:
    ByteReader(std::span<const uint8_t> bytes, std::string what)
        : bytes_(bytes), what_(std::move(what)) {}

    uint8_t U8() { return static_cast<uint8_t>(Unsigned(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Unsigned(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Unsigned(4)); }
    uint64_t U64() { return Unsigned(8); }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    std::span<const uint8_t> Raw(size_t count);
    // A number written by ByteWriter::Varint, at most five bytes.
    uint32_t Varint();
    // A byte string written by ByteWriter::Text, at most limit bytes long.
    std::string Text(size_t limit);

    size_t Remaining() const { return bytes_.size() - next_; }
    bool AtEnd() const { return next_ == bytes_.size(); }
    // Throws FormatError naming the block being read.
    [[noreturn]] void Fail(const std::string &problem) const;

  private:
    uint64_t Unsigned(int count);

    std::span<const uint8_t> bytes_;
    size_t next_ = 0;
    std::string what_;
};

} // namespace formicor
