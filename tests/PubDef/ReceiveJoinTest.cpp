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
    // A stray head whose length runs past the read does not stop a frame after it.
    const std::vector<uint8_t> stray = {0x68, 0xFE, 0xFF, 0xFE, 0xFF, 0x68};
    Read(stray + clock);
    EXPECT_EQ(Count("F2 终端日历时钟 "), 1u);
    EXPECT_THAT(sent, ElementsAre("answer 00 F1 kind 0 seq 5"));
    EXPECT_TRUE(tail.Empty());
    EXPECT_EQ(IllegalLines(), 0u);

    // A byte that begins no head is reported with the bytes before the unfinished frame;
    // the frame waits.
    up.clear();
    Read(std::vector<uint8_t>{0x16, 0x55} + Part(clock, 0, 10));
    EXPECT_EQ(up.back(), "收到非法报文: \n" + BytesToHexDump(std::vector<uint8_t>{0x16, 0x55}));
    EXPECT_EQ(tail.Bytes(), Part(clock, 0, 10));
    tail.Drop();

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

// Bytes written as a terminal sends them: hex pairs separated by blanks.
std::vector<uint8_t> Bytes(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return HexToBytes(text, text.size() / 2);
}

TEST_F(ReceiveJoinTest, FramesAlreadyHandledAreNeverReportedAgainAsIllegal) {
    const auto login = Bytes("68 3A 00 3A 00 68 E9 49 24 45 58 00 02 70 00 00 01 00 1C 04 86 16");
    const auto beat = Bytes("68 4A 00 4A 00 68 C9 49 24 45 58 00 02 70 00 00 04 00 17 41 17 03 67 19 3B 16");
    const auto logout = Bytes("68 32 00 32 00 68 C9 49 24 45 58 00 02 71 00 00 02 00 48 16");
    const std::string shown = "Rece Frame (2025-01-02 03:04:05.006)";
    Read(login + Part(beat, 0, 10));
    Read(Part(beat, 10, beat.size()) + std::vector<uint8_t>{0x00} + Part(logout, 0, 5));
    Read(Part(logout, 5, logout.size()));
    EXPECT_EQ(Count(shown), 3u);
    EXPECT_EQ(IllegalLines(), 1u);
    EXPECT_THAT(up, Contains("收到非法报文: \n" + BytesToHexDump(std::vector<uint8_t>{0x00})));
    EXPECT_TRUE(tail.Empty());

    // Without a tail (one read each) the bytes after the last frame cut are reported alone.
    up.clear();
    Parse(login + std::vector<uint8_t>{0x55, 0x55});
    EXPECT_EQ(Count(shown), 1u);
    EXPECT_EQ(up.back(), "收到非法报文: \n" + BytesToHexDump(std::vector<uint8_t>{0x55, 0x55}));
}

TEST_F(ReceiveJoinTest, AFrameTheSearchTakesWholeIsJoinedFromPieces) {
    // Heads the search takes although their length copies differ, their protocol bits are
    // not 10 or their length is short of a data unit: in one read and in two, the same lines.
    const auto heads = {std::vector<uint8_t>{0x36, 0x00},   // copy of L differs (L 13)
                        std::vector<uint8_t>{0x31, 0x01}};  // protocol bits 01, copy differs
    for (const auto& copy : heads) {
        auto frame = clock;
        frame[3] = copy[0];
        frame[4] = copy[1];
        up.clear();
        sent.clear();
        Read(frame);
        const std::vector<std::string> whole = Lines();
        const std::vector<std::string> wholeSent = sent;
        ASSERT_EQ(Count("F2 终端日历时钟 "), 1u);
        for (size_t cut : {size_t{2}, size_t{6}, size_t{11}, frame.size() - 1}) {
            up.clear();
            sent.clear();
            Read(Part(frame, 0, cut));
            EXPECT_TRUE(sent.empty()) << cut;
            Read(Part(frame, cut, frame.size()));
            EXPECT_EQ(Lines(), whole) << cut;
            EXPECT_EQ(sent, wholeSent) << cut;
            EXPECT_EQ(IllegalLines(), 0u) << cut;
            EXPECT_TRUE(tail.Empty()) << cut;
        }
    }

    // A frame of protocol bits 01 and L 11 split in two: found once, as in one read.
    const std::vector<uint8_t> shortFrame = {0x68, 0x2D, 0x00, 0x2D, 0x00, 0x68, 0x88, 0x34, 0x12,
                                             0x01, 0x00, 0x02, 0x0C, 0x60, 0x00, 0x00, 0x01, 0x00, 0x16};
    up.clear();
    Read(Part(shortFrame, 0, 8));
    EXPECT_EQ(IllegalLines(), 0u);
    EXPECT_EQ(tail.Size(), 8u);
    Read(Part(shortFrame, 8, shortFrame.size()));
    EXPECT_EQ(Count("Rece Frame (2025-01-02 03:04:05.006)"), 1u);
    EXPECT_TRUE(tail.Empty());

    // A stray head before a complete frame holds nothing back, and nothing is handled twice.
    up.clear();
    sent.clear();
    const std::vector<uint8_t> stray = {0x68, 0x31, 0x40, 0x35, 0x40, 0x68};
    Read(stray + clock);
    Read(clock);
    EXPECT_EQ(Count("F2 终端日历时钟 "), 2u);
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_TRUE(tail.Empty());
}
}  // namespace
