#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace formicor::test {

// A TCP listener on 127.0.0.1 at a port the system picks, to see whether
// anything connected to it.
class LoopbackListener {
  public:
    LoopbackListener() {
        socket_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (socket_ >= 0 && bind(socket_, reinterpret_cast<sockaddr *>(&address), size) == 0 &&
            listen(socket_, 8) == 0 &&
            getsockname(socket_, reinterpret_cast<sockaddr *>(&address), &size) == 0) {
            port_ = ntohs(address.sin_port);
        }
    }
    ~LoopbackListener() { close(socket_); }
    LoopbackListener(const LoopbackListener &) = delete;
    LoopbackListener &operator=(const LoopbackListener &) = delete;

    int Port() const { return port_; }
    // Whether a connection is waiting (asked once whoever might connect has
    // ended).
    bool Connected() const {
        const int accepted = accept(socket_, nullptr, nullptr);
        if (accepted < 0) {
            return false;
        }
        close(accepted);
        return true;
    }

  private:
    int socket_ = -1;
    int port_ = 0;
};

} // namespace formicor::test
