#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace formicor::match {

// A stream of bytes in memory shared by two processes: one writes, the other
// reads. Each side only moves its own count forward, with a plain store, so
// writing costs no system call, and whatever was written is still there for
// the reader after the writer has died.
struct SharedRing {
    static constexpr size_t kSize = size_t{4} << 20U;
    std::atomic<uint64_t> Written{0};
    std::atomic<uint64_t> Read{0};
    uint8_t Bytes[kSize];
};
static_assert(std::atomic<uint64_t>::is_always_lock_free, "the ring is shared between processes");

// The writing side: bytes become visible to the reader on Commit. A ring
// that is full is waited on until the reader makes room.
class RingWriter {
  public:
    explicit RingWriter(SharedRing &ring) : ring_(ring) {}

    void Write(std::span<const uint8_t> bytes);
    void Commit() { ring_.Written.store(written_, std::memory_order_release); }

  private:
    SharedRing &ring_;
    uint64_t written_ = 0;
};

// The reading side.
class RingReader {
  public:
    explicit RingReader(SharedRing &ring) : ring_(ring) {}

    // Appends every committed byte not read yet to into; false when the
    // counts make no sense (the ring was written over).
    bool Drain(std::vector<uint8_t> &into);

  private:
    SharedRing &ring_;
    uint64_t read_ = 0;
};

} // namespace formicor::match
