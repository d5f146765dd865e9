#include "message_pipe.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace formicor::match {

void MessageSender::Queue(std::span<const uint8_t> message) {
    const auto size = static_cast<uint32_t>(message.size());
    for (int shift = 0; shift < 32; shift += 8) {
        queued_.push_back(static_cast<uint8_t>(size >> shift));
    }
    queued_.insert(queued_.end(), message.begin(), message.end());
}

bool MessageSender::Flush() {
    size_t written = 0;
    while (written < queued_.size()) {
        // A socket, so that a reader that is gone fails the write instead of
        // raising SIGPIPE.
        const ssize_t count =
            send(descriptor_, queued_.data() + written, queued_.size() - written, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            queued_.clear();
            return false;
        }
        written += static_cast<size_t>(count);
    }
    queued_.clear();
    return true;
}

bool MessageReceiver::Wait(int timeoutMs) {
    if (closed_) {
        return true;
    }
    pollfd ready{descriptor_, POLLIN, 0};
    const int polled = poll(&ready, 1, timeoutMs);
    if (polled < 0) {
        closed_ = errno != EINTR;
        return closed_;
    }
    if (polled == 0) {
        return false;
    }
    uint8_t bytes[65536];
    const ssize_t count = read(descriptor_, bytes, sizeof bytes);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
        return false;
    }
    if (count <= 0) {
        closed_ = true;
        return true;
    }
    if (start_ > 0 && start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), bytes, bytes + count);
    return true;
}

std::optional<std::vector<uint8_t>> MessageReceiver::Next() {
    if (buffer_.size() - start_ < 4) {
        return std::nullopt;
    }
    uint32_t size = 0;
    for (int k = 0; k < 4; ++k) {
        size |= static_cast<uint32_t>(buffer_[start_ + static_cast<size_t>(k)]) << (8 * k);
    }
    if (size > kLongestMessage) {
        closed_ = true;
        buffer_.clear();
        start_ = 0;
        return std::nullopt;
    }
    if (buffer_.size() - start_ - 4 < size) {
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

} // namespace formicor::match
