#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace formicor::match {

// Messages over a stream socket, each a 32-bit little-endian length and its
// bytes.

// Writes whole messages; queued ones go out together on Flush.
class MessageSender {
  public:
    explicit MessageSender(int descriptor) : descriptor_(descriptor) {}

    void Queue(std::span<const uint8_t> message);
    // Writes everything queued, waiting while the pipe is full; false when
    // the pipe is gone (closed, or the reader ended).
    bool Flush();

  private:
    int descriptor_;
    std::vector<uint8_t> queued_;
};

// Reads whole messages as they arrive, without blocking.
class MessageReceiver {
  public:
    // A message longer than this marks a broken stream.
    static constexpr uint32_t kLongestMessage = 64U << 20U;

    explicit MessageReceiver(int descriptor) : descriptor_(descriptor) {}

    // Waits up to timeoutMs (-1: without limit) for bytes or the end of the
    // stream; false when the time ran out with nothing new.
    bool Wait(int timeoutMs);
    // The next whole message among the bytes read so far.
    std::optional<std::vector<uint8_t>> Next();
    // The writer closed its end (or the stream broke); what was read before
    // still comes out of Next.
    bool Closed() const { return closed_; }

  private:
    int descriptor_;
    std::vector<uint8_t> buffer_;
    size_t start_ = 0;
    bool closed_ = false;
};

} // namespace formicor::match
