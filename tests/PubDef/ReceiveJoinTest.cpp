// The receive loop without a window: a connection's unfinished frame joined across reads,
// given up after the quiet time, and bytes that cannot begin a frame reported at once.
#include "ReceiveCoreFixture.h"

using namespace ReceiveCore;

namespace {

class ReceiveJoinTest : public ReceiveCoreTest {
protected:
    void Read(const std::vector<uint8_t>& bytes, int64_t ms = 0) {
        loop.ParseInBuf(bytes.data(), static_cast<int>(bytes.size()), 7, &tail, TFrameTail::TTime(ms));
    }
    static std::vector<uint8_t> Part(const std::vector<uint8_t>& b, size_t from, size_t to) {
        return std::vector<uint8_t>(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(to));
    }
    // The lines without the colour changes (a read starts in red).
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const std::string& l : up)
            if (l.empty() || l[0] != '<') out.push_back(l);
        return out;
    }
    size_t IllegalLines() const {
        return static_cast<size_t>(std::count_if(up.begin(), up.end(), [](const std::string& l) {
            return l.rfind("收到非法报文", 0) == 0;
        }));
    }
    TFrameTail tail;
    const std::vector<uint8_t> clock = Uplink(0x0C, {{0, 2, {0, 0, 0, 1, 1, 0x25}}}, {.Con = 1});
};

TEST_F(ReceiveJoinTest, AFrameInPiecesIsHandledOnceWholeAndShowsWhatOneReadWouldShow) {
    // The reference: both frames in one read.
    Read(clock + clock);
    const std::vector<std::string> whole = Lines();
    const std::vector<std::string> wholeSent = sent;
    ASSERT_EQ(Count("F2 终端日历时钟 "), 2u);

    // The second frame split after 1, 5 and 15 bytes: the same lines, the same confirmations,
    // nothing reported as illegal.
    for (size_t cut : {1u, 5u, 15u}) {
        up.clear();
        sent.clear();
        Read(clock + Part(clock, 0, cut));
        EXPECT_EQ(Count("F2 终端日历时钟 "), 1u) << cut;
        EXPECT_EQ(tail.Size(), cut);
        Read(Part(clock, cut, clock.size()));
        EXPECT_EQ(Lines(), whole) << cut;
        EXPECT_EQ(sent, wholeSent) << cut;
        EXPECT_TRUE(tail.Empty());
    }

    // A login in three pieces is confirmed once.
    up.clear();
    sent.clear();
    const auto login = Uplink(0x02, {{0, 1, {}}}, {.Con = 1});
    Read(Part(login, 0, 4));
    Read(Part(login, 4, 11));
    EXPECT_THAT(sent, IsEmpty());
    Read(Part(login, 11, login.size()));
    EXPECT_THAT(sent, ElementsAre("request 00 F1 P0"));
    EXPECT_EQ(Count("终端1登录."), 1u);
    EXPECT_EQ(IllegalLines(), 0u);
}

TEST_F(ReceiveJoinTest, BytesThatCannotBeginAFrameAreReportedAtOnce) {
    // A stray head with a plausible length before a frame in the same read does not stop it.
    const std::vector<uint8_t> stray = {0x68, 0xFE, 0xFF, 0xFE, 0xFF, 0x68};
    Read(stray + clock);
    EXPECT_EQ(Count("F2 终端日历时钟 "), 1u);
    EXPECT_THAT(sent, ElementsAre("answer 00 F1 kind 0 seq 5"));
    EXPECT_TRUE(tail.Empty());
    EXPECT_EQ(IllegalLines(), 0u);

    // Heads whose length fields differ, whose protocol bits are wrong or whose length is too
    // small hold nothing back: the bytes before the unfinished frame are reported, it waits.
    const std::vector<std::vector<uint8_t>> noise = {
        {0x68, 0x32, 0x00, 0x36, 0x00, 0x68, 0x01},  // L copies differ
        {0x68, 0x33, 0x00, 0x33, 0x00, 0x68, 0x01},  // protocol bits 11
        {0x68, 0x2E, 0x00, 0x2E, 0x00, 0x68, 0x01},  // L 11
        {0x16, 0x55},
    };
    for (const auto& n : noise) {
        up.clear();
        Read(n + Part(clock, 0, 10));
        EXPECT_EQ(up.back(), "收到非法报文: \n" + BytesToHexDump(n)) << BytesToHex(n);
        EXPECT_EQ(tail.Bytes(), Part(clock, 0, 10));
        tail.Drop();
    }

    // A frame that turns out not to be one is reported whole with the read that ended it.
    up.clear();
    auto broken = clock;
    broken.back() = 0x17;
    Read(Part(broken, 0, 12));
    Read(Part(broken, 12, broken.size()));
    EXPECT_EQ(up.back(), "收到非法报文: \n" + BytesToHexDump(broken));
    EXPECT_TRUE(tail.Empty());
}

TEST_F(ReceiveJoinTest, AnUnfinishedFrameIsGivenUpAfterTheQuietTime) {
    tail.QuietMs = 3000;
    Read(Part(clock, 0, 12), 1000);
    Read(Part(clock, 12, 14), 4000);  // 3000 ms after the last read: still waiting
    EXPECT_EQ(tail.Size(), 14u);
    up.clear();
    Read(Part(clock, 14, clock.size()), 7001);
    EXPECT_EQ(up[1], "收到非法报文: \n" + BytesToHexDump(Part(clock, 0, 14)));
    EXPECT_EQ(Count("F2 终端日历时钟 "), 0u);
    EXPECT_THAT(sent, IsEmpty());

    // Dropped when its connection closes: reported, and the next read starts afresh.
    up.clear();
    Read(Part(clock, 0, 12));
    loop.DropTail(tail);
    EXPECT_EQ(up.back(), "收到非法报文: \n" + BytesToHexDump(Part(clock, 0, 12)));
    Read(clock);
    EXPECT_EQ(Count("F2 终端日历时钟 "), 1u);
}
}  // namespace
