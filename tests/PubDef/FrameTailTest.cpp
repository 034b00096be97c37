// The unfinished frame kept at the end of a connection's bytes: which bytes begin a head,
// what is kept, its bound, and its quiet time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "PubDef/Frame/FrameTail.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Bytes = std::vector<uint8_t>;
using TTime = TFrameTail::TTime;

// A frame of userLen user-data bytes, L with the protocol bits 10.
Bytes Frame(size_t userLen) {
    const uint16_t w = static_cast<uint16_t>((userLen << 2) | 2);
    Bytes f = {0x68, static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8),
               static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8), 0x68};
    f.resize(6 + userLen, 0x11);
    f.push_back(0x00);
    f.push_back(0x16);
    return f;
}

Bytes Cat(const Bytes& a, const Bytes& b) {
    Bytes r = a;
    r.insert(r.end(), b.begin(), b.end());
    return r;
}

Bytes Head(const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + static_cast<long>(n)); }

TEST(FrameTail, AHeadIsWhatTheFrameSearchTakesForOneCheckingOnlyTheBytesThere) {
    struct Case {
        Bytes bytes;
        bool head;
    };
    const Case cases[] = {
        {{0x68}, true},
        {{0x68, 0x32}, true},
        {{0x68, 0x33, 0x00, 0x33, 0x00, 0x68}, true},  // protocol bits 11
        {{0x68, 0x31, 0x00, 0x31, 0x00, 0x68}, true},  // protocol bits 01
        {{0x68, 0x2E, 0x00, 0x2E, 0x00, 0x68}, true},  // L 11
        {{0x68, 0x32, 0x00, 0x36, 0x01, 0x68}, true},  // the copy of L differs
        {{0x68, 0xFE, 0xFF, 0xFE, 0xFF, 0x68}, true},  // the longest frame
        {{0x68, 0x32, 0x00, 0x32, 0x00, 0x69}, false},
        {{0x16}, false},
        {{}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameHead::Begins(c.bytes.data(), c.bytes.size()), c.head) << ::testing::PrintToString(c.bytes);
}

TEST(FrameTail, KeepsTheUnfinishedFrameAfterThePositionGiven) {
    const Bytes f = Frame(12);  // 20 bytes
    struct Case {
        const char* name;
        Bytes bytes;
        size_t from;
        size_t kept;  // offset of the kept bytes; bytes.size() for none
    };
    const Case cases[] = {
        {"a frame and the start of the next", Cat(f, Head(f, 7)), 20, 20},
        {"a head cut after its first byte", Cat(f, {0x68}), 20, 20},
        {"noise before the start of a frame", Cat({0x55, 0x16, 0x68, 0x31}, Head(f, 9)), 0, 4},
        {"a head whose L copy differs waits as the search would take it", {0x68, 0x32, 0x00, 0x36, 0x00, 0x68, 0x55}, 0, 0},
        {"a start byte without its second 68H, then noise", {0x68, 0x32, 0x00, 0x32, 0x00, 0x55, 0x55}, 0, 7},
        {"a whole frame whose end byte is wrong is not waited for", Cat(Head(f, 19), {0x17}), 0, 20},
        {"a stray head is kept with what follows", Cat({0x68, 0xFE, 0xFF, 0xFE, 0xFF, 0x68}, Head(f, 9)), 0,
         0},
        {"bytes before the position are not looked at", Cat(Head(f, 9), {0x55, 0x55}), 1, 11},
        {"nothing left", f, 20, 20},
    };
    for (const Case& c : cases) {
        TFrameTail tail;
        tail.Keep(Bytes{0x68}.data(), 1, 0, TTime(0));  // replaced by what is kept now
        EXPECT_EQ(tail.Keep(c.bytes.data(), c.bytes.size(), c.from, TTime(0)), c.kept) << c.name;
        EXPECT_EQ(tail.Bytes(), Bytes(c.bytes.begin() + static_cast<long>(c.kept), c.bytes.end())) << c.name;
    }
}

TEST(FrameTail, TheKeptBytesNeverReachTheLongestFrame) {
    // A stray head that claims the longest frame, then bytes that never finish it, read by
    // read: what is kept stays below the longest frame and goes once it cannot be a frame.
    TFrameTail tail;
    Bytes read = {0x68, 0xFE, 0xFF, 0xFE, 0xFF, 0x68};
    size_t most = 0;
    for (int i = 0; i < 40; ++i) {
        Bytes bytes = tail.Join(read.data(), read.size());
        tail.Keep(bytes.data(), bytes.size(), 0, TTime(i));
        most = std::max(most, tail.Size());
        read.assign(1000, 0x00);
    }
    EXPECT_GT(most, 15000u);
    EXPECT_LT(most, TFrameTail::MaxFrame);
    EXPECT_TRUE(tail.Empty());
}

TEST(FrameTail, JoinPutsTheKeptBytesFirstAndTheQuietTimeEndsThem) {
    const Bytes f = Frame(12);
    TFrameTail tail;
    tail.QuietMs = 3000;
    EXPECT_FALSE(tail.Expired(TTime(1000000)));  // nothing kept, nothing to give up
    tail.Keep(f.data(), 9, 0, TTime(1000));
    EXPECT_FALSE(tail.Expired(TTime(4000)));
    EXPECT_TRUE(tail.Expired(TTime(4001)));

    const Bytes joined = tail.Join(f.data() + 9, f.size() - 9);
    EXPECT_EQ(joined, f);
    EXPECT_TRUE(tail.Empty());

    tail.Keep(f.data(), 9, 0, TTime(0));
    EXPECT_EQ(tail.Drop(), Head(f, 9));
    EXPECT_THAT(tail.Bytes(), IsEmpty());
}

}  // namespace
