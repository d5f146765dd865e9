/*
 * Frames messages with a four-byte little-endian length. The sender queues each prefix and its
 * bytes and writes them all on Flush; the assembler cuts whole messages out of the bytes appended
 * to its buffer; the receiver reads the stream into its assembler.
 */
#include "message_pipe.h"

namespace formicor::match {

// For example, 300 (0x12C) gives {0x2C, 0x01, 0x00, 0x00}.
std::array<uint8_t, 4> LengthPrefix(size_t size) {
    const auto length = static_cast<uint32_t>(size);
    return {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8U),
            static_cast<uint8_t>(length >> 16U), static_cast<uint8_t>(length >> 24U)};
}

// start_ marks the first byte not yet taken; consumed bytes are dropped only when a message is
// incomplete or the buffer is used up, so a run of whole messages costs no shifting. Once broken,
// it yields nothing more.
std::optional<std::vector<uint8_t>> MessageAssembler::Next() {
    if (broken_ || buffer_.size() - start_ < 4) {
        return std::nullopt;
    }
    uint32_t size = 0;
    for (size_t k = 0; k < 4; ++k) {
        size |= static_cast<uint32_t>(buffer_[start_ + k]) << (8 * k);
    }
    if (size > kLongestMessage) {
        broken_ = true;
        return std::nullopt;
    }
    if (buffer_.size() - start_ - 4 < size) {
        if (start_ > 0) {
            buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
            start_ = 0;
        }
        return std::nullopt;
    }
    const auto first = buffer_.begin() + static_cast<std::ptrdiff_t>(start_ + 4);
    std::vector<uint8_t> message(first, first + size);
    start_ += 4 + size;
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    return message;
}

void MessageSender::Queue(std::span<const uint8_t> message) {
    const std::array<uint8_t, 4> prefix = LengthPrefix(message.size());
    queued_.insert(queued_.end(), prefix.begin(), prefix.end());
    queued_.insert(queued_.end(), message.begin(), message.end());
}

bool MessageSender::Flush() {
    const bool written = WriteAll(queued_);
    queued_.clear();
    return written;
}

bool MessageReceiver::Wait(int timeoutMs) {
    // A closed stream counts as news, so that callers stop waiting.
    if (Closed()) {
        return true;
    }
    // Each call reads at most 64 KiB.
    uint8_t bytes[65536];
    const int64_t count = ReadSome(bytes, timeoutMs);
    if (count < 0) {
        closed_ = true;
        return true;
    }
    messages_.Input().insert(messages_.Input().end(), bytes, bytes + count);
    return count > 0;
}

} // namespace formicor::match
