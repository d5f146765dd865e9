/*
 * POSIX reading and writing of the command socket: WriteAll sends until every byte is out, and
 * ReadSome waits with poll and then reads once.
 */
#include "message_pipe.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace formicor::match {

bool MessageSender::WriteAll(std::span<const uint8_t> bytes) {
    const int socket = static_cast<int>(stream_);
    size_t written = 0;
    while (written < bytes.size()) {
        // A socket, so that a reader that is gone fails the write instead of
        // raising SIGPIPE.
        const ssize_t count =
            send(socket, bytes.data() + written, bytes.size() - written, MSG_NOSIGNAL);
        // An interrupted send is retried; any other error, or a send of nothing, means the reader
        // is gone.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        written += static_cast<size_t>(count);
    }
    return true;
}

int64_t MessageReceiver::ReadSome(std::span<uint8_t> bytes, int timeoutMs) {
    const int socket = static_cast<int>(stream_);
    pollfd ready{socket, POLLIN, 0};
    // A timeout of -1 makes poll wait without limit.
    const int polled = poll(&ready, 1, timeoutMs);
    if (polled < 0) {
        // An interrupted wait counts as nothing new, not as the end.
        return errno == EINTR ? 0 : -1;
    }
    if (polled == 0) {
        return 0;
    }
    const ssize_t count = read(socket, bytes.data(), bytes.size());
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
        return 0;
    }
    // A read of 0 bytes is the end of the stream.
    return count > 0 ? count : -1;
}

} // namespace formicor::match
