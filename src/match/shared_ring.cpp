/*
 * Moves bytes through a SharedRing whose two counts only grow, turning each count into a position
 * with a modulo of the ring's size. The writer copies into the free stretch and publishes its
 * count only on Commit, with a release store. The reader takes that count with an acquire load,
 * copies out everything up to it and publishes its own count. The writer reads that count to learn
 * how much room has been freed.
 */
#include "shared_ring.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace formicor::match {

void RingWriter::Write(std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const uint64_t read = ring_.Read.load(std::memory_order_acquire);
        // The counts differ by the bytes still unread: with the writer at 5 MiB and the reader at
        // 2 MiB, 1 MiB of the 4 MiB ring is left.
        const size_t room = SharedRing::kSize - static_cast<size_t>(written_ - read);
        if (room == 0) {
            // Full: let the reader see what there is, and wait for room.
            Commit();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        const size_t at = static_cast<size_t>(written_ % SharedRing::kSize);
        // Also stops at the end of the buffer, so a write that wraps takes two passes: 10 bytes
        // left before the end and 30 to write copy 10, then 20 from the start.
        const size_t count = std::min({bytes.size(), room, SharedRing::kSize - at});
        std::memcpy(ring_.Bytes + at, bytes.data(), count);
        written_ += count;
        bytes = bytes.subspan(count);
    }
}

bool RingReader::Drain(std::vector<uint8_t> &into) {
    const uint64_t written = ring_.Written.load(std::memory_order_acquire);
    // Checked before any byte is taken, so a ring whose counts make no sense leaves read_ where it
    // was.
    if (written < read_ || written - read_ > SharedRing::kSize) {
        return false;
    }
    while (read_ < written) {
        const size_t at = static_cast<size_t>(read_ % SharedRing::kSize);
        const size_t count = std::min(static_cast<size_t>(written - read_), SharedRing::kSize - at);
        into.insert(into.end(), ring_.Bytes + at, ring_.Bytes + at + count);
        read_ += count;
    }
    // Published only after the copy, so the writer never reuses bytes that are still being read.
    ring_.Read.store(read_, std::memory_order_release);
    return true;
}

} // namespace formicor::match
