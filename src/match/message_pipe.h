#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace formicor::match {

// Messages in a byte stream, each a 32-bit little-endian length and its
// bytes.

// One end of the stream between the runner and its match: a socket's
// descriptor on POSIX, an anonymous pipe's HANDLE on Windows. Reading and
// writing it are the platform's (message_pipe_posix.cpp,
// message_pipe_win32.cpp).
using StreamHandle = std::intptr_t;

// The length that goes before a message of size bytes.
std::array<uint8_t, 4> LengthPrefix(size_t size);

// Cuts whole messages out of the bytes of a stream as they come.
class MessageAssembler {
  public:
    // A message longer than this marks a broken stream.
    static constexpr uint32_t kLongestMessage = 64U << 20U;

    // Where the stream's next bytes go.
    std::vector<uint8_t> &Input() { return buffer_; }
    // The next whole message among the bytes so far.
    std::optional<std::vector<uint8_t>> Next();
    // A length past kLongestMessage came: nothing more comes out.
    bool Broken() const { return broken_; }

  private:
    std::vector<uint8_t> buffer_;
    size_t start_ = 0;
    bool broken_ = false;
};

// Writes whole messages to a stream; queued ones go out together on Flush.
class MessageSender {
  public:
    explicit MessageSender(StreamHandle stream) : stream_(stream) {}

    void Queue(std::span<const uint8_t> message);
    // Writes everything queued, waiting while the stream is full; false when
    // it is gone (closed, or the reader ended).
    bool Flush();

  private:
    // Writes bytes, waiting while the stream is full; false when it is gone.
    bool WriteAll(std::span<const uint8_t> bytes);

    StreamHandle stream_;
    std::vector<uint8_t> queued_;
};

// Reads whole messages from a stream as they arrive.
class MessageReceiver {
  public:
    explicit MessageReceiver(StreamHandle stream) : stream_(stream) {}

    // Waits up to timeoutMs (-1: without limit) for bytes or the end of the
    // stream; false when the time ran out with nothing new.
    bool Wait(int timeoutMs);
    std::optional<std::vector<uint8_t>> Next() { return messages_.Next(); }
    // The writer closed its end, or the stream broke; what was read before
    // still comes out of Next.
    bool Closed() const { return closed_ || messages_.Broken(); }

  private:
    // Reads into bytes what arrives within timeoutMs (-1: without limit):
    // the count read, 0 when nothing came in time, -1 at the end of the
    // stream.
    int64_t ReadSome(std::span<uint8_t> bytes, int timeoutMs);

    StreamHandle stream_;
    MessageAssembler messages_;
    bool closed_ = false;
};

} // namespace formicor::match
