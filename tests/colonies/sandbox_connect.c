/* Connects to the TCP port named by the target on 127.0.0.1. */
#include "sandbox_probe.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

/* Nonzero only when connect succeeds; on either failure errno still holds the failing call's
   reason for the probe's log line. */
static int TryForbidden(void) {
    const int socket_ = socket(AF_INET, SOCK_STREAM, 0);
    if (socket_ < 0) {
        return 0;
    }
    struct sockaddr_in address;
    memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_port = htons((unsigned short)atoi(ProbeTarget()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int connected = connect(socket_, (struct sockaddr *)&address, sizeof address) == 0;
    /* close may set errno itself, so connect's error is saved and put back after it. */
    const int saved = errno;
    close(socket_);
    errno = saved;
    return connected;
}
