/*
 * Tests the TCP helpers over loopback: connecting, listening, framed messages, time-outs and
 * closed peers. Each fixture test gets a new listener on a port the system picks, and Pair builds
 * both ends of a connection from it within one thread. Keep records descriptors for TearDown to
 * close, so a test that closes one itself must also take it out of m_fds. The address tests at the
 * end use no sockets.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Support.h"

using namespace bktest;

namespace {

// Asks the kernel for the bound port, which is the only way to learn it after binding to port 0.
int PortOf(int s) {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    return ntohs(a.sin_port);
}

class BasekitSocket : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        QuietLog();
        signal(SIGPIPE, SIG_DFL);  // a stray SIGPIPE would end the test program
    }

    void SetUp() override {
        m_listener = ListenPort(0, 5, "127.0.0.1", 1);
        ASSERT_GE(m_listener, 0);
        m_port = PortOf(m_listener);
    }

    void TearDown() override {
        for (int fd : m_fds) close(fd);
        close(m_listener);
    }

    int Keep(int fd) {
        // Negative results are passed through unrecorded, so callers can wrap a call first and
        // check it afterwards.
        if (fd >= 0) m_fds.push_back(fd);
        return fd;
    }

    // A connected pair over loopback: our end and the accepted end.
    void Pair(int& mine, int& peer) {
        // Connecting before accepting works in one thread because the kernel completes the
        // handshake for a listener with room in its queue.
        mine = Keep(SocketCreateTm("127.0.0.1", m_port, nullptr, 5));
        ASSERT_GE(mine, 0);
        peer = Keep(accept(m_listener, nullptr, nullptr));
        ASSERT_GE(peer, 0);
    }

    // A port on loopback where nobody listens (bound, so nobody else takes it).
    int ClosedPort() {
        int s = Keep(socket(AF_INET, SOCK_STREAM, 0));
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        return PortOf(s);
    }

    // A listener whose queue is full and that never accepts: connects hang.
    int FullPort() {
        // With a backlog of 0 Linux still queues one finished connection, and the connect below
        // takes that place.
        int l = Keep(ListenPort(0, 0, "127.0.0.1", 1));
        int port = PortOf(l);
        int first = -1;
        EXPECT_EQ(BK_ConnectServer(&first, "127.0.0.1", port, nullptr, 2), 0);
        Keep(first);
        return port;
    }

    int m_listener = -1;
    int m_port = 0;
    std::vector<int> m_fds;
};

}  // namespace

TEST_F(BasekitSocket, SocketCreateCodes) {
    int s = Keep(SocketCreateTm("127.0.0.1", m_port, nullptr, -1));
    ASSERT_GE(s, 0);
    EXPECT_EQ(fcntl(s, F_GETFL) & O_NONBLOCK, 0);  // handed back blocking

    // The failures stay distinct: -6 for a refused connect, -5 for one that ran out of time, -1
    // for a missing host.
    EXPECT_EQ(SocketCreateTm("127.0.0.1", ClosedPort(), nullptr, 2), -6);
    EXPECT_EQ(SocketCreateTm("127.0.0.1", FullPort(), nullptr, 1), -5);
    EXPECT_EQ(SocketCreateTm(nullptr, m_port, nullptr, 1), -1);

    const uint32_t local = htonl(INADDR_LOOPBACK);
    s = Keep(SocketCreate("localhost", m_port, &local));
    EXPECT_GE(s, 0);
}

TEST_F(BasekitSocket, ConnectServerCodes) {
    // Starts at neither a valid descriptor nor the -1 of a failure, so the checks show what the
    // call stored.
    int s = -5;
    EXPECT_EQ(BK_ConnectServer(&s, "127.0.0.1", m_port, nullptr, 2), 0);
    ASSERT_GE(Keep(s), 0);
    EXPECT_EQ(fcntl(s, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_EQ(BK_ConnectServer(&s, "127.0.0.1", m_port, nullptr, -1), 0);
    Keep(s);

    EXPECT_EQ(BK_ConnectServer(&s, "127.0.0.1", ClosedPort(), nullptr, 2), ECONNREFUSED);
    EXPECT_EQ(s, -1);
    EXPECT_EQ(BK_ConnectServer(&s, "127.0.0.1", ClosedPort(), nullptr, -1), ECONNREFUSED);
    EXPECT_EQ(s, -1);
    // A refusal gives the errno value, but a connect that runs out of time gives 10060.
    EXPECT_EQ(BK_ConnectServer(&s, "127.0.0.1", FullPort(), nullptr, 1), 10060);
    EXPECT_EQ(s, -1);
    EXPECT_EQ(BK_ConnectServer(&s, nullptr, m_port, nullptr, 1), -1);
}

TEST_F(BasekitSocket, ConnectHostAndListenPort) {
    int s = -5;
    EXPECT_EQ(ConnectHost(&s, "127.0.0.1", m_port, 1), 1);
    Keep(s);
    EXPECT_EQ(ConnectHost(&s, "127.0.0.1", m_port | 0x10000, 1), 1);  // low 16 bits
    Keep(s);
    EXPECT_EQ(ConnectHost(&s, "127.0.0.1", ClosedPort(), 2), 0);
    // A time limit of 0 fails even though the listener is there.
    EXPECT_EQ(ConnectHost(&s, "127.0.0.1", m_port, 0), 0);
    EXPECT_EQ(ConnectHost(&s, "127.0.0.1", 0, 1), 0);
    EXPECT_EQ(ConnectHost(&s, nullptr, m_port, 1), 0);

    // The fixture's listener still holds this port.
    EXPECT_EQ(ListenPort(m_port, 5, "127.0.0.1", 1), -1);  // in use
    int any = Keep(ListenPort(0, 5, nullptr, 1));
    EXPECT_GE(any, 0);
}

TEST_F(BasekitSocket, FramedMessageBytesAndLimits) {
    int a, b;
    Pair(a, b);
    const unsigned char five[5] = {1, 2, 3, 4, 5};
    ASSERT_EQ(BK_WriteData(a, five, 5), 1);
    unsigned char raw[13];
    ASSERT_EQ(RecvN(b, raw, 13, 2), 1);
    // Four fixed bytes, the length as a big-endian 32-bit number, then the payload: 4 + 4 + 5 = 13
    // bytes.
    const unsigned char expected[13] = {0x4C, 0x51, 0x57, 0x50, 0, 0, 0, 5, 1, 2, 3, 4, 5};
    EXPECT_EQ(memcmp(raw, expected, 13), 0);

    unsigned char buf[16] = {};
    int len = -1;
    ASSERT_EQ(BK_WriteDataTm(a, five, 5, 2), 1);
    // The header is consumed but the payload is not. The five bytes must be read off next, or the
    // following frame would be parsed from the middle of this one.
    EXPECT_EQ(BK_ReadLimitDataTm(b, buf, 4, &len, 2), 0);  // too long for the buffer
    ASSERT_EQ(RecvN(b, buf, 5, 2), 1);                     // the stream stays where it stopped

    ASSERT_EQ(BK_WriteData(a, five, 5), 1);
    EXPECT_EQ(BK_ReadLimitData(b, buf, 5, &len), 1);
    EXPECT_EQ(len, 5);
    EXPECT_EQ(memcmp(buf, five, 5), 0);

    ASSERT_EQ(BK_WriteData(a, five, 5), 1);
    EXPECT_EQ(BK_ReadNDataTm(b, buf, 5, 2), 1);
    ASSERT_EQ(BK_WriteData(a, five, 5), 1);
    // The count must match the frame exactly: 4 against 5 fails and again leaves the payload to be
    // drained.
    EXPECT_EQ(BK_ReadNData(b, buf, 4), 0);
    ASSERT_EQ(RecvN(b, buf, 5, 2), 1);
}

TEST_F(BasekitSocket, ZeroLengthAndBadFrames) {
    int a, b;
    Pair(a, b);
    // A non-null start value, never dereferenced, so that the null found later must have been
    // written by the call.
    void* p = reinterpret_cast<void*>(1);
    int len = -1;
    ASSERT_EQ(BK_WriteData(a, nullptr, 0), 1);
    EXPECT_EQ(BK_ReadLargeData(b, &p, &len), 1);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(len, 0);
    char buf[4];
    ASSERT_EQ(BK_WriteData(a, "", 0), 1);
    EXPECT_EQ(BK_ReadLimitDataTm(b, buf, 0, &len, 2), 1);
    EXPECT_EQ(len, 0);
    ASSERT_EQ(BK_WriteData(a, "", 0), 1);
    EXPECT_EQ(BK_ReadNDataTm(b, buf, 0, 2), 1);

    const unsigned char wrongMagic[8] = {'L', 'Q', 'W', 'Q', 0, 0, 0, 0};
    ASSERT_EQ(SendN(a, wrongMagic, 8, 2), 1);
    EXPECT_EQ(BK_ReadLargeDataTm(b, &p, &len, 2), 0);
    // As a signed 32-bit number this length is negative, so a check only for "longer than the
    // buffer" would let it pass.
    const unsigned char negative[8] = {'L', 'Q', 'W', 'P', 0x80, 0, 0, 0};
    ASSERT_EQ(SendN(a, negative, 8, 2), 1);
    EXPECT_EQ(BK_ReadLargeDataTm(b, &p, &len, 2), 0);
    ASSERT_EQ(SendN(a, negative, 8, 2), 1);
    EXPECT_EQ(BK_ReadLimitDataTm(b, buf, 4, &len, 2), 0);
}

TEST_F(BasekitSocket, LargeFrameRoundTrip) {
    int a, b;
    Pair(a, b);
    std::vector<unsigned char> data(3 * 1024 * 1024);
    // i * 7 alone repeats every 256 bytes; the second term shifts the pattern so that misplaced
    // blocks show up.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7 + i / 251);
    std::atomic<int> sent{-1};
    // Sent from its own thread, because 3 MB may exceed the socket buffers and the send would then
    // wait for a reader.
    std::thread writer([&] { sent = BK_WriteDataTm(a, data.data(), static_cast<int>(data.size()), 10); });
    void* p = nullptr;
    int len = 0;
    EXPECT_EQ(BK_ReadLargeDataTm(b, &p, &len, 10), 1);
    writer.join();
    EXPECT_EQ(sent.load(), 1);
    ASSERT_EQ(len, static_cast<int>(data.size()));
    EXPECT_EQ(memcmp(p, data.data(), data.size()), 0);
    // The read allocated this buffer and the caller has to free it.
    BK_FreeMem(p);
}

TEST_F(BasekitSocket, ReceiveTimeOutsAndPeerClose) {
    int a, b;
    Pair(a, b);
    char buf[8];
    EXPECT_EQ(RecvTm(b, buf, sizeof buf, 1), 0);  // nothing within a second
    ASSERT_EQ(SendN(a, "abc", 3, 1), 1);
    // The three bytes that arrived are consumed all the same, so the next receive sees just "xy".
    EXPECT_EQ(RecvN(b, buf, 5, 1), 0);  // only part of the count, then silence
    ASSERT_EQ(SendTm(a, "xy", 2, 1), 2);
    EXPECT_EQ(RecvTm(b, buf, sizeof buf, 0), 2);
    EXPECT_EQ(SocketSend(a, "z", 1), 1);
    EXPECT_EQ(SocketRead(b, buf, 1), 1);
    EXPECT_EQ(SocketGetFd(a), a);
    EXPECT_EQ(SocketClose(a), 0);
    // Keeps TearDown from closing the same number a second time, when it might belong to another
    // descriptor.
    m_fds.erase(std::find(m_fds.begin(), m_fds.end(), a));
    EXPECT_EQ(RecvTm(b, buf, sizeof buf, 1), -1);  // the peer closed
    EXPECT_EQ(RecvN(b, buf, 1, 0), 0);
}

TEST_F(BasekitSocket, PeerClosingMidSendDoesNotKillTheProcess) {
    int a, b;
    Pair(a, b);
    // Linger switched on with a time of 0 makes close send a reset instead of an orderly end.
    ASSERT_EQ(SetLinger(b, 1, 0), 0);
    close(b);  // reset: further sends fail
    m_fds.erase(std::find(m_fds.begin(), m_fds.end(), b));
    std::vector<char> chunk(256 * 1024, 'x');
    int rounds = 0;
    // A send may be accepted before the failure shows, so it is repeated; the bound of 100 ends
    // the loop if none fails. The suite left SIGPIPE at its default, so an unguarded send would
    // end the program.
    while (SendN(a, chunk.data(), static_cast<int>(chunk.size()), 2) == 1 && ++rounds < 100) {}
    EXPECT_LT(rounds, 100);
    EXPECT_EQ(SendTm(a, "x", 1, 1), -1);
    EXPECT_EQ(BK_WriteData(a, "x", 1), 0);
}

TEST_F(BasekitSocket, KeepAliveAndLinger) {
    int a, b;
    Pair(a, b);
    EXPECT_EQ(CheckConn(a, 5), 0);
    int on = 0;
    socklen_t len = sizeof on;
    getsockopt(a, SOL_SOCKET, SO_KEEPALIVE, &on, &len);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(CheckConn(-1, 5), -1);
    // 0x10001 is cut to 1 and 0x10003 to 3, as read back below.
    EXPECT_EQ(SetLinger(a, 0x10001, 0x10003), 0);  // low 16 bits
    linger l{};
    len = sizeof l;
    getsockopt(a, SOL_SOCKET, SO_LINGER, &l, &len);
    EXPECT_EQ(l.l_onoff, 1);
    EXPECT_EQ(l.l_linger, 3);
}

TEST(BasekitAddress, CheckIp) {
    struct Case {
        const char* text;
        int broadcast;
        int expected;
    } cases[] = {
        {"192.168.1.10", 0, 1},    {"0.0.0.0", 0, 1},      {"10.0.0", 0, 0}, {"10.0.0.1.5", 0, 0},
        {"256.1.1.1", 0, 0},       {"a.b.c.d", 0, 0},      {"", 0, 0},       {"255.255.255.255", 0, 0},
        {"255.255.255.255", 1, 1}, {"192.168.1.10", 1, 1}, {"1..2.3", 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(BK_CheckIp(c.text, c.broadcast), c.expected) << c.text;
    EXPECT_EQ(BK_CheckIp(nullptr, 1), 0);
}

TEST(BasekitAddress, RealAddr) {
    // Addresses come back in network byte order, hence htonl around each expected value.
    EXPECT_EQ(BK_GetRealAddr("127.0.0.1"), htonl(0x7F000001));
    EXPECT_EQ(BK_GetRealAddr("10.1.2.3"), htonl(0x0A010203));
    EXPECT_EQ(BK_GetRealAddr("localhost"), htonl(0x7F000001));
    // All bits set is the failure value, given for both empty and null input.
    EXPECT_EQ(BK_GetRealAddr(""), 0xFFFFFFFFu);
    EXPECT_EQ(BK_GetRealAddr(nullptr), 0xFFFFFFFFu);
}
