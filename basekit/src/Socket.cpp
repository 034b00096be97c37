/*
 * Opens IPv4 TCP connections and listening sockets, moves bytes over them and carries framed
 * messages on top. The work is layered: WaitFor, RecvOnce and SendOnce deal with interrupted
 * calls, RecvTm and SendTm add a wait before one transfer, and RecvN and SendN repeat transfers
 * until a count is complete. The framed readers and writers use RecvN and SendN for an 8-byte head
 * and then the body. Timeouts are in seconds here and become milliseconds for WaitFor. Success
 * values differ between functions, so check the one you call before testing its result.
 */
#include "basekit/BKSocket.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <climits>

#include "basekit/BKLog.h"
#include "basekit/BKUtil.h"

namespace {

const unsigned char kMagic[4] = {'L', 'Q', 'W', 'P'};

// Reads the current flags first and changes only O_NONBLOCK, so the socket's other status flags
// survive the switch.
bool SetBlocking(int s, bool blocking) {
    int flags = fcntl(s, F_GETFL, 0);
    if (flags < 0) return false;
    flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return fcntl(s, F_SETFL, flags) == 0;
}

// Converts seconds to poll()'s unit: 30 gives 30000, and a negative value gives -1, an unlimited
// wait. Above 2147483 seconds the product would overflow int, so it is capped at INT_MAX.
int MillisOf(int seconds) {
    if (seconds < 0) return -1;
    if (seconds > INT_MAX / 1000) return INT_MAX;
    return seconds * 1000;
}

// Uses the monotonic clock, so setting the system time during a wait does not shorten or lengthen
// it.
long long NowMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// poll() on one socket (never select(), which breaks above descriptor 1023);
// an interrupted wait goes on with the time that is left.
int WaitFor(int s, short events, int ms, short* revents) {
    // The deadline is fixed once, so repeated signals cannot extend the wait: with 5000 ms asked
    // and a signal after 2000 ms, the next poll() gets 3000.
    const long long end = ms < 0 ? 0 : NowMs() + ms;
    for (;;) {
        pollfd p{s, events, 0};
        int r = poll(&p, 1, ms);
        if (r >= 0) {
            if (revents) *revents = p.revents;
            return r;
        }
        if (errno != EINTR) return -1;
        if (ms >= 0) {
            long long left = end - NowMs();
            // Past the deadline the value must be 0, one last look without waiting; a negative one
            // would make poll() wait for ever.
            ms = left > 0 ? static_cast<int>(left) : 0;
        }
    }
}

// The address must already be in network byte order; only the port is converted here.
sockaddr_in AddressOf(uint32_t addr, int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = addr;
    return a;
}

// Port 0 lets the system pick the local port. A failed bind is ignored, and the connection attempt
// goes on without the requested local address.
void BindLocal(int s, const uint32_t* localAddr) {
    if (!localAddr) return;
    sockaddr_in la = AddressOf(*localAddr, 0);
    (void)bind(s, reinterpret_cast<sockaddr*>(&la), sizeof la);
}

// A socket that becomes writable may still have failed to connect; SO_ERROR holds the outcome.
// Reading it also clears it, so call this once and keep the result.
int SocketError(int s) {
    int err = 0;
    socklen_t len = sizeof err;
    if (getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len) != 0) return errno;
    return err;
}

// The format must take a %d and then a %s. Callers pass a saved error number, because errno may
// change during the calls made here. The text is released with BK_FreeMem.
void LogStep(const char* format, int err) {
    char* text = BK_GetErrStr(err);
    WriteLog(format, err, text ? text : "");
    BK_FreeMem(text);
}

ssize_t RecvOnce(int s, void* buffer, int size) {
    ssize_t n;
    do {
        n = recv(s, buffer, static_cast<size_t>(size), 0);
    } while (n < 0 && errno == EINTR);
    return n;
}

// MSG_NOSIGNAL makes a send to a closed connection fail with EPIPE instead of raising SIGPIPE,
// which would end the process by default.
ssize_t SendOnce(int s, const void* data, int size) {
    ssize_t n;
    do {
        n = send(s, data, static_cast<size_t>(size), MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n;
}

// Receives the 8-byte head of a framed message; false when it is missing or not "LQWP".
bool ReadHead(int sock, int timeout, int32_t* length) {
    unsigned char head[8];
    if (RecvN(sock, head, 8, timeout) != 1) return false;
    if (memcmp(head, kMagic, 4) != 0) return false;
    // Big-endian length: bytes 00 00 01 2C give 300. A top byte of 80H or more turns negative in
    // the int32_t, which is why the readers reject negative lengths.
    const uint32_t n = (static_cast<uint32_t>(head[4]) << 24) | (static_cast<uint32_t>(head[5]) << 16) |
                       (static_cast<uint32_t>(head[6]) << 8) | head[7];
    *length = static_cast<int32_t>(n);
    return true;
}

}  // namespace

extern "C" {

// Connects in non-blocking mode so that the wait can be limited, then returns the socket in
// blocking mode. Failures are negative: -1 no host or socket, -3 mode switch, -4 immediate
// refusal, -5 timeout, -6 error found after the wait, -7 failed wait or error event, -10 blocking
// mode not restored. A timeout of -1 means 30 seconds; other negative values wait without limit.
int SocketCreateTm(const char* host, int port, const uint32_t* localAddr, int timeout) {
    if (!host) return -1;
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return -1;

    int code;
    if (!SetBlocking(s, false)) {
        code = -3;
    } else {
        BindLocal(s, localAddr);
        sockaddr_in a = AddressOf(BK_GetRealAddr(host), port);
        if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
            code = SetBlocking(s, true) ? 0 : -10;
        } else if (errno != EINPROGRESS && errno != EAGAIN && errno != EWOULDBLOCK) {
            code = -4;
        } else {
            short revents = 0;
            int r = WaitFor(s, POLLOUT, MillisOf(timeout == -1 ? 30 : timeout), &revents);
            if (r < 0) {
                code = -7;
            } else if (r == 0) {
                code = -5;
            } else if (SocketError(s) != 0) {
                code = -6;
            } else if (revents & (POLLERR | POLLHUP | POLLNVAL)) {
                code = -7;
            } else {
                code = SetBlocking(s, true) ? 0 : -10;
            }
        }
    }
    if (code == 0) return s;
    // Linger on with zero seconds makes close() drop the connection at once instead of finishing
    // it in the background.
    SetLinger(s, 1, 0);
    close(s);
    return code;
}

int SocketCreate(const char* host, int port, const uint32_t* localAddr) {
    return SocketCreateTm(host, port, localAddr, 30);
}

// Returns 0 on success, otherwise an errno value, BK_ETIMEDOUT or -1. Unlike in SocketCreateTm, a
// timeout of -1 keeps the socket blocking and leaves the limit to the system. Once the arguments
// pass the check, *sock is either a connected blocking socket or -1, and the caller closes it only
// in the first case.
int BK_ConnectServer(int* sock, const char* host, int port, const uint32_t* localAddr, int timeout) {
    if (!host || !sock) return -1;
    int result = 0;
    *sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (*sock < 0) {
        result = errno;
        LogStep("ERROR, socket fail! The errno is %d, error is %s.", result);
    } else if (timeout != -1 && !SetBlocking(*sock, false)) {
        result = errno;
        LogStep("ERROR, ioctlsocket fail! The errno is %d, error is %s.", result);
    } else {
        BindLocal(*sock, localAddr);
        sockaddr_in a = AddressOf(BK_GetRealAddr(host), port);
        int rc;
        do {
            rc = connect(*sock, reinterpret_cast<sockaddr*>(&a), sizeof a);
        } while (rc != 0 && errno == EINTR && timeout == -1);
        if (rc == 0) {
            if (!SetBlocking(*sock, true)) {
                result = errno;
                LogStep("ERROR, ioctlsocket fail! The errno is %d, error is %s.", result);
            }
        } else if (timeout == -1 || (errno != EINPROGRESS && errno != EAGAIN)) {
            result = errno;
            LogStep("ERROR, connect fail! The errno is %d, error is %s.", result);
        } else {
            short revents = 0;
            int r = WaitFor(*sock, POLLOUT, MillisOf(timeout), &revents);
            int err;
            if (r < 0) {
                result = errno;
                LogStep("ERROR, connect fail! The errno is %d, error is %s.", result);
            } else if (r == 0) {
                result = BK_ETIMEDOUT;
            } else if ((err = SocketError(*sock)) != 0) {
                result = err;
                LogStep("ERROR, The errno is %d, error is %s.", result);
            } else if (revents & (POLLERR | POLLHUP | POLLNVAL)) {
                result = -1;
            } else if (!SetBlocking(*sock, true)) {
                result = errno;
                LogStep("ERROR, ioctlsocket fail! The errno is %d, error is %s.", result);
            }
        }
    }
    if (result != 0) {
        if (*sock >= 0) close(*sock);
        *sock = -1;
        WriteLog("ERROR : Basekit : BK_ConnectServer : Connect server %s : %d return %d.", host, port, result);
    }
    return result;
}

// Only the low 16 bits of the port count: 65616 connects to port 80, and 65536 is refused as 0.
// The host is resolved once, and every try uses the same socket and address. When all tries fail,
// *sock becomes -1.
int ConnectHost(int* sock, const char* host, int port, int tries) {
    if (tries <= 0 || !sock || !host || (port & 0xFFFF) == 0) return 0;
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return 0;
    sockaddr_in a = AddressOf(BK_GetRealAddr(host), port & 0xFFFF);
    for (int i = 0; i < tries; ++i) {
        if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
            *sock = s;
            return 1;
        }
        WriteLog("Connect server %s : %d error, the errno is %d.", host, port, errno);
    }
    close(s);
    *sock = -1;
    return 0;
}

// With tries at 0 or below, failed binds and listens are retried without end. Each round uses a
// new socket, and errno is saved before close() can overwrite it.
int ListenPort(int port, int backlog, const char* localAddr, int tries) {
    for (int i = 0; tries <= 0 || i < tries; ++i) {
        int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (s < 0) return -1;  // no socket at all: waiting would not help
        int on = 1;
        setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        uint32_t addr = htonl(INADDR_ANY);
        if (localAddr && inet_pton(AF_INET, localAddr, &addr) != 1) addr = INADDR_NONE;
        sockaddr_in a = AddressOf(addr, port);
        if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            const int err = errno;
            close(s);
            WriteLog("Server Address Can't Binding, IP is :%s, Port is: %d, errno is %d",
                     localAddr ? localAddr : "0.0.0.0", port, err);
            // No pause follows the last try: with 3 tries and an address that stays busy, the
            // function sleeps twice, 4 seconds in all.
            if (tries <= 0 || i + 1 < tries) sleep(2);
            continue;
        }
        if (listen(s, backlog) != 0) {
            const int err = errno;
            close(s);
            WriteLog("listen fail! the error is %d.", err);
            continue;
        }
        return s;
    }
    return -1;
}

// Returns 0 for a timeout and -1 for an error or a closed peer, so 0 does not mean end of
// connection as it does with recv(). A timeout below 1 waits without limit.
int RecvTm(int sock, void* buffer, int size, int timeout) {
    if (!buffer || size < 0) return -1;
    short revents = 0;
    int r = WaitFor(sock, POLLIN, timeout < 1 ? -1 : MillisOf(timeout), &revents);
    if (r == 0) return 0;
    if (r < 0 && errno != EINVAL) return -1;
    ssize_t n = RecvOnce(sock, buffer, size);
    return n <= 0 ? -1 : static_cast<int>(n);
}

// One send, which may take fewer bytes than asked; SendN handles the rest. Here a timeout gives
// -1, not 0 as in RecvTm.
int SendTm(int sock, const void* data, int length, int timeout) {
    if (!data || length < 0) return -1;
    short revents = 0;
    int r = WaitFor(sock, POLLOUT, timeout <= 0 ? -1 : MillisOf(timeout), &revents);
    if (r <= 0) return -1;
    ssize_t n = SendOnce(sock, data, length);
    return n < 0 ? -1 : static_cast<int>(n);
}

// Returns 1 only when all bytes have arrived. The timeout starts again for each piece, so a slow
// sender can stretch the total beyond it. On failure the buffer may be partly filled, and the
// bytes already taken are gone from the stream.
int RecvN(int sock, void* buffer, int count, int timeout) {
    if (count < 0 || (!buffer && count > 0)) return 0;
    auto* p = static_cast<char*>(buffer);
    int got = 0;
    while (got < count) {
        int n = timeout > 0 ? RecvTm(sock, p + got, count - got, timeout)
                            : static_cast<int>(RecvOnce(sock, p + got, count - got));
        if (n <= 0) return 0;
        got += n;
    }
    return 1;
}

int SendN(int sock, const void* data, int count, int timeout) {
    if (count < 0 || (!data && count > 0)) return 0;
    const auto* p = static_cast<const char*>(data);
    int sent = 0;
    while (sent < count) {
        int n = timeout > 0 ? SendTm(sock, p + sent, count - sent, timeout)
                            : static_cast<int>(SendOnce(sock, p + sent, count - sent));
        if (n <= 0) return 0;
        sent += n;
    }
    return 1;
}

int SocketRead(int sock, void* buffer, int size) {
    return static_cast<int>(recv(sock, buffer, static_cast<size_t>(size), 0));
}

int SocketSend(int sock, const void* data, int size) {
    return static_cast<int>(send(sock, data, static_cast<size_t>(size), MSG_NOSIGNAL));
}

int SocketClose(int sock) {
    shutdown(sock, SHUT_RDWR);
    return close(sock);
}

int SocketGetFd(int sock) { return sock; }

int SetLinger(int sock, int on, int seconds) {
    linger l{};
    l.l_onoff = on & 0xFFFF;
    l.l_linger = seconds & 0xFFFF;
    return setsockopt(sock, SOL_SOCKET, SO_LINGER, &l, sizeof l);
}

int CheckConn(int sock, int interval) {
    int on = 1;
    // The keep-alive time of 2 ms becomes the platform's shortest, one second.
    int idle = 1;
    int every = interval;
    if (setsockopt(sock, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) != 0 ||
        setsockopt(sock, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle) != 0 ||
        setsockopt(sock, IPPROTO_TCP, TCP_KEEPINTVL, &every, sizeof every) != 0) {
        ThWriteLog("The WSAIoctl is fail, the result is: %d", errno);
        return -1;
    }
    return 0;
}

// Tries a dotted address first, which needs no name lookup, then takes the first IPv4 result. The
// address is in network byte order, as AddressOf expects.
uint32_t BK_GetRealAddr(const char* host) {
    if (!host) return INADDR_NONE;
    in_addr a{};
    if (inet_pton(AF_INET, host, &a) == 1) return a.s_addr;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &res) != 0 || !res) return INADDR_NONE;
    uint32_t addr = reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(res);
    return addr;
}

int BK_CheckIp(const char* text, int allowBroadcast) {
    if (!text) return 0;
    // Needs its own test because inet_pton accepts this text like any other address, which would
    // ignore allowBroadcast.
    if (strcmp(text, "255.255.255.255") == 0) return allowBroadcast ? 1 : 0;
    int dots = 0;
    for (const char* p = text; *p; ++p)
        if (*p == '.') ++dots;
    in_addr a{};
    return dots == 3 && inet_pton(AF_INET, text, &a) == 1 ? 1 : 0;
}

// Sends the four magic bytes, then the length with its high byte first, as ReadHead expects. A
// zero length sends the head alone and is a valid message.
int BK_WriteDataTm(int sock, const void* data, int length, int timeout) {
    if (length < 0 || (!data && length > 0)) return 0;
    const uint32_t n = static_cast<uint32_t>(length);
    const unsigned char head[8] = {kMagic[0],
                                   kMagic[1],
                                   kMagic[2],
                                   kMagic[3],
                                   static_cast<unsigned char>(n >> 24),
                                   static_cast<unsigned char>(n >> 16),
                                   static_cast<unsigned char>(n >> 8),
                                   static_cast<unsigned char>(n)};
    if (SendN(sock, head, 8, timeout) != 1) return 0;
    if (length > 0 && SendN(sock, data, length, timeout) != 1) return 0;
    return 1;
}

int BK_WriteData(int sock, const void* data, int length) { return BK_WriteDataTm(sock, data, length, -1); }

// Checks the announced length before touching the buffer, and sets *length only on success. After
// a refusal the head is already consumed, so the next read would start inside the body.
int BK_ReadLimitDataTm(int sock, void* buffer, int maximum, int* length, int timeout) {
    if (!length) return 0;
    int32_t n;
    if (!ReadHead(sock, timeout, &n)) return 0;
    if (n < 0 || n > maximum) return 0;
    if (n > 0 && RecvN(sock, buffer, n, timeout) != 1) return 0;
    *length = n;
    return 1;
}

int BK_ReadLimitData(int sock, void* buffer, int maximum, int* length) {
    return BK_ReadLimitDataTm(sock, buffer, maximum, length, -1);
}

int BK_ReadNDataTm(int sock, void* buffer, int expected, int timeout) {
    int32_t n;
    if (!ReadHead(sock, timeout, &n)) return 0;
    if (n != expected || n < 0) return 0;
    if (n > 0 && RecvN(sock, buffer, n, timeout) != 1) return 0;
    return 1;
}

int BK_ReadNData(int sock, void* buffer, int expected) { return BK_ReadNDataTm(sock, buffer, expected, -1); }

// On success the caller owns the block and releases it with BK_FreeMem. An empty message succeeds
// with a null buffer, so test the return value, not the pointer. Both outputs stay unchanged on
// failure.
int BK_ReadLargeDataTm(int sock, void** buffer, int* length, int timeout) {
    if (!buffer || !length) return 0;
    int32_t n;
    if (!ReadHead(sock, timeout, &n)) return 0;
    if (n < 0) return 0;
    if (n == 0) {
        *buffer = nullptr;
        *length = 0;
        return 1;
    }
    void* p = BK_Malloc(static_cast<size_t>(n));
    if (!p) return 0;
    if (RecvN(sock, p, n, timeout) != 1) {
        BK_FreeMem(p);
        return 0;
    }
    *buffer = p;
    *length = n;
    return 1;
}

int BK_ReadLargeData(int sock, void** buffer, int* length) { return BK_ReadLargeDataTm(sock, buffer, length, -1); }

}  // extern "C"
