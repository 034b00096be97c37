/*
 * Starts a non-blocking connect and polls it in slices, checking the stop flag before each one.
 * The host overload resolves the name and passes its addresses to the single-address one. The
 * caller owns the returned descriptor and closes it.
 */
#include "platform/TcpConnect.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

int ConnectInSteps(const sockaddr& Address, socklen_t Size, int WaitMs, const std::atomic<bool>& Stop) {
    if (Stop.load()) return -1;
    const int fd = ::socket(Address.sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    bool ok = ::connect(fd, &Address, Size) == 0;
    if (!ok && errno == EINPROGRESS) {
        // Time is counted in steps, not by a clock: WaitMs 250 allows three polls, up to 300 ms.
        for (int waited = 0; !ok && waited < WaitMs && !Stop.load(); waited += kConnectStepMs) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, kConnectStepMs) <= 0) continue;
            int err = 0;
            socklen_t len = sizeof err;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
            // A failed connection also wakes the poll; only SO_ERROR tells it from a made one.
            if (err != 0) break;
            ok = true;
        }
    }
    if (!ok) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int ConnectInSteps(const std::string& Host, int Port, int WaitMs, const std::atomic<bool>& Stop) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(Host.c_str(), std::to_string(Port).c_str(), &hints, &found) != 0 || !found) return -1;
    int fd = -1;
    // Each address gets the full WaitMs.
    for (const addrinfo* a = found; a && fd < 0 && !Stop.load(); a = a->ai_next)
        fd = ConnectInSteps(*a->ai_addr, a->ai_addrlen, WaitMs, Stop);
    ::freeaddrinfo(found);
    return fd;
}
