/*
 * Tests the search for one telegram frame in a chunk of received bytes: LoadBytes fills a
 * TBareReadFrameStream, and ReadFrame looks for a head, an L that fits and the end byte 16H. A
 * found frame is given by ReadPtr and len, and the stream is cut right behind it; a failed search
 * leaves the stream empty. The flag last is true when nothing follows the frame, and also after a
 * failure. Callers reach further frames either by loading the rest from their own copy of the
 * chunk or through LoadRest. Small builders make the frames and spoil single bytes, and a table of
 * cases pins results and log lines together.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "PubDef/Frame/BareReadFrameStream.h"
#include "PubDef/Frame/PubFrmDef.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

using Bytes = std::vector<uint8_t>;

// One line given to OnOutput, with its level: in these cases the search's progress comes at level
// 0 and its failure at level 3.
struct Line {
    std::string text;
    int level;
    // The gmock matchers and EXPECT_EQ on whole vectors compare lines with this.
    bool operator==(const Line&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Line;
// without it a mismatch would be printed as raw bytes.
void PrintTo(const Line& l, std::ostream* os) { *os << "{\"" << l.text << "\", " << l.level << "}"; }

// A frame with userLen user-data bytes (C up to the byte before CS): L = userLen, both L
// copies equal, correct checksum, end byte 16H, unless the caller spoils a part of it.
Bytes MakeFrame(size_t userLen, uint8_t fill = 0x00) {
    // The length sits above two low bits set to binary 10: 12 gives 12 * 4 + 2 = 50, sent as 32H
    // 00H. The largest userLen that fits the word is 16383, which gives FFFEH.
    const uint16_t word = static_cast<uint16_t>((userLen << 2) + 2);
    Bytes f = {0x68,
               static_cast<uint8_t>(word),
               static_cast<uint8_t>(word >> 8),
               static_cast<uint8_t>(word),
               static_cast<uint8_t>(word >> 8),
               0x68};
    for (size_t k = 0; k < userLen; ++k)
        f.push_back(k == 0 ? 0x88 : fill);  // C: uplink, so the frame looks like a reply
    // Sum modulo 256 from C at index 6 to the last user byte, so it has to be taken before CS and
    // the end byte are appended. With a zero fill it is just C, 88H.
    uint8_t cs = 0;
    for (size_t k = 6; k < f.size(); ++k) cs = static_cast<uint8_t>(cs + f[k]);
    f.push_back(cs);
    f.push_back(0x16);
    return f;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Works on a copy, so the shared F stays intact; at must lie inside b. In F, index 18 is CS and 19
// the end byte.
Bytes WithByte(Bytes b, size_t at, uint8_t value) {
    b[at] = value;
    return b;
}

// Overwrites one L copy only: copy 0 is bytes 1 and 2, copy 1 is bytes 3 and 4. The frame keeps
// its size and CS, which does not cover L. WithLWord(F, 0, 13) thus claims 21 bytes where 20
// exist.
Bytes WithLWord(Bytes b, size_t copy, uint16_t userLen) {
    const uint16_t word = static_cast<uint16_t>((userLen << 2) + 2);
    b[1 + 2 * copy] = static_cast<uint8_t>(word);
    b[2 + 2 * copy] = static_cast<uint8_t>(word >> 8);
    return b;
}

// Must stay above Cases, whose entries are built from it: objects of one source file are
// initialised in the order they are defined.
const Bytes F = MakeFrame(12);  // 20 bytes, L = 12

// One search: the chunk loaded, then everything ReadFrame may change. On failure the expected
// readPtr tells two outcomes apart: it stays preset when the chunk is too short or some L ran past
// the data, and becomes the chunk's size when the candidates are used up without such an L.
struct Case {
    const char* name;
    Bytes chunk;
    bool found;
    bool last;
    int len;          // NotSet: left alone
    int32_t readPtr;  // PresetPtr: left alone
    Bytes stream;     // what the stream holds afterwards
    std::vector<Line> lines;
};

// Marker values that no search in the table produces, so an untouched len or ReadPtr can be told
// from one that was written.
constexpr int NotSet = -7;
constexpr int32_t PresetPtr = 5;

// clang-format off
const Case Cases[] = {
    {"fewer than 14 bytes", Bytes(F.begin(), F.begin() + 13),
     false, true, NotSet, PresetPtr, {},
     {{"Pack Length to small", 3}}},
    {"the smallest chunk searched is a 14-byte frame", MakeFrame(6),
     true, true, 14, 0, MakeFrame(6),
     {{"Read Pack Length=6", 0}}},
    {"one frame and nothing else", F,
     true, true, 20, 0, F,
     {{"Read Pack Length=12", 0}}},
    {"a frame followed by two stray bytes", Cat({F, {0x00, 0x68}}),
     true, false, 20, 0, F,
     {{"Read Pack Length=12", 0}}},
    {"three bytes of noise before a frame", Cat({{0x01, 0x68, 0x16}, F}),
     true, true, 20, 3, Cat({{0x01, 0x68, 0x16}, F}),
     {{"Read Pack Length=12", 0}}},
    {"noise, a frame and stray bytes", Cat({{0xFE, 0xFE}, F, {0x68, 0x68}}),
     true, false, 20, 2, Cat({{0xFE, 0xFE}, F}),
     {{"Read Pack Length=12", 0}}},
    {"an overlong L does not hide a complete frame after it", Cat({{0x68, 0x92, 0x01, 0x92, 0x01, 0x68}, F}),
     true, true, 20, 6, Cat({{0x68, 0x92, 0x01, 0x92, 0x01, 0x68}, F}),
     {{"Read Pack Length=100", 0}, {"Read Pack Length=12", 0}}},
    {"no frame after an overlong L: the failure names that L",
     Cat({{0x68, 0x92, 0x01, 0x92, 0x01, 0x68}, WithByte(F, 19, 0x17), {0x68, 0xFE, 0xFF, 0xFE, 0xFF, 0x68}}),
     false, true, NotSet, PresetPtr, {},
     {{"Read Pack Length=100", 0}, {"Read Pack Length=12", 0}, {"Try End Byte=17 ", 0},
      {"Read Pack Length=16383", 0}, {"Read Pack Length=100", 3}}},
    {"an L one byte longer than the data", WithLWord(F, 0, 13),
     false, true, NotSet, PresetPtr, {},
     {{"Read Pack Length=13", 0}, {"Read Pack Length=13", 3}}},
    {"a head in the last six bytes with no room for CS and end", Cat({Bytes(8, 0x00), {0x68, 0, 0, 0, 0, 0x68}}),
     false, true, NotSet, PresetPtr, {},
     {{"Read Pack Length=0", 0}, {"Read Pack Length=0", 3}}},
    {"a wrong end byte and no other candidate", WithByte(F, 19, 0x17),
     false, true, NotSet, 20, {},
     {{"Read Pack Length=12", 0}, {"Try End Byte=17 ", 0},
      {"Pack Size=20,ReadPtr=20 ,Analyze error!", 3}}},
    {"after a wrong end byte the search goes on", Cat({WithByte(F, 19, 0x0A), F}),
     true, true, 20, 20, Cat({WithByte(F, 19, 0x0A), F}),
     {{"Read Pack Length=12", 0}, {"Try End Byte=0A ", 0}, {"Read Pack Length=12", 0}}},
    {"no head at all", Bytes(20, 0x16),
     false, true, NotSet, 20, {},
     {{"Pack Size=20,ReadPtr=20 ,Analyze error!", 3}}},
    {"a head cut off by the end of the data is no candidate", Cat({Bytes(9, 0x00), {0x68, 0, 0, 0, 0}}),
     false, true, NotSet, 14, {},
     {{"Pack Size=14,ReadPtr=14 ,Analyze error!", 3}}},
    {"a wrong CS and differing L copies do not matter", WithLWord(WithByte(F, 18, 0x00), 1, 40),
     true, true, 20, 0, WithLWord(WithByte(F, 18, 0x00), 1, 40),
     {{"Read Pack Length=12", 0}}},
};
// clang-format on

class FrameSearchCases : public ::testing::TestWithParam<Case> {};

// Runs one table row on a fresh stream. ReadPtr can be preset before the load because LoadBytes
// keeps it.
TEST_P(FrameSearchCases, ReturnFieldsStreamAndLines) {
    const Case& c = GetParam();
    TBareReadFrameStream bare;
    std::vector<Line> lines;
    bare.OnOutput = [&lines](const std::string& t, uint8_t level) { lines.push_back({t, level}); };
    bare.ReadPtr = PresetPtr;
    bare.LoadBytes(c.chunk.data(), c.chunk.size());

    // Starts as the opposite of the expected value, so the check fails if ReadFrame does not write
    // it.
    bool last = !c.last;
    int len = NotSet;
    EXPECT_EQ(bare.ReadFrame(last, len), c.found);
    EXPECT_EQ(last, c.last);
    EXPECT_EQ(len, c.len);
    EXPECT_EQ(bare.ReadPtr, c.readPtr);
    EXPECT_THAT(bare.Bytes(), ElementsAreArray(c.stream));
    EXPECT_THAT(lines, ElementsAreArray(c.lines));
    if (c.found) {
        // The stream from ReadPtr to its end is exactly the frame.
        EXPECT_EQ(bare.Size(), static_cast<size_t>(bare.ReadPtr + len));
        // The cut behind the frame must not leave the read position past the new end.
        EXPECT_LE(bare.Position(), bare.Size());
    }
}

INSTANTIATE_TEST_SUITE_P(FrameSearch, FrameSearchCases, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // the results must be unique: two case names that differ only in
                             // punctuation would clash.
                             std::string n;
                             for (const char* p = info.param.name; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

// After the shorter load ReadPtr is still 7 while the stream holds 5 bytes, so it is an offset to
// rely on only after ReadFrame has returned true.
TEST(FrameSearch, LoadBytesReplacesTheBytesAndKeepsReadPtr) {
    TBareReadFrameStream bare;
    EXPECT_EQ(bare.ReadPtr, 0);
    const Bytes longer = Cat({Bytes(7, 0xAA), F});
    bare.LoadBytes(longer.data(), longer.size());
    bool last = false;
    int len = 0;
    ASSERT_TRUE(bare.ReadFrame(last, len));
    EXPECT_EQ(bare.ReadPtr, 7);

    bare.LoadBytes(F.data(), 5);
    EXPECT_THAT(bare.Bytes(), ElementsAre(0x68, 0x32, 0x00, 0x32, 0x00));
    EXPECT_EQ(bare.ReadPtr, 7);

    bare.LoadBytes(nullptr, 0);
    EXPECT_EQ(bare.Size(), 0u);
    EXPECT_FALSE(bare.ReadFrame(last, len));
    EXPECT_TRUE(last);
}

TEST(FrameSearch, WithoutSinkTheSearchIsSilentAndStillWorks) {
    TBareReadFrameStream bare;
    // The first frame has a wrong end byte, so the one at 20 is found; the single byte after it
    // makes last false.
    const Bytes chunk = Cat({WithByte(F, 19, 0x00), F, {0x01}});
    bare.LoadBytes(chunk.data(), chunk.size());
    bool last = true;
    int len = 0;
    EXPECT_TRUE(bare.ReadFrame(last, len));
    EXPECT_FALSE(last);
    EXPECT_EQ(bare.ReadPtr, 20);
}

// A receive path that walks a chunk holding several frames: it keeps its own position,
// builds each frame from the stream, and loads the rest after every frame.
TEST(FrameSearch, WalkingAChunkOfSeveralFrames) {
    // 24 bytes with a different fill, so a mix-up with F would show. The frames start at 2, 2 + 20
    // = 22 and, past the stray 33H, 22 + 24 + 1 = 47.
    const Bytes g = MakeFrame(16, 0x11);
    const Bytes chunk = Cat({{0x00, 0x68}, F, g, {0x33}, F, {0xFE, 0xFE}});
    TBareReadFrameStream bare;
    std::vector<Line> lines;
    bare.OnOutput = [&lines](const std::string& t, uint8_t level) { lines.push_back({t, level}); };

    std::vector<Bytes> frames;
    std::vector<size_t> offsets;
    size_t pos = 0;
    bool last = false;
    while (!last && pos < chunk.size()) {
        bare.LoadBytes(chunk.data() + pos, chunk.size() - pos);
        int len = 0;
        // This is how the walk ends here: after the third frame pos is 67 of 69, last is still
        // false, and the search of the two remaining bytes fails.
        if (!bare.ReadFrame(last, len)) break;
        // Built before the next LoadBytes replaces the bytes it is read from.
        const TReceiveFrameStream frame(bare, 0);
        EXPECT_THAT(frame.Bytes(), ElementsAreArray(chunk.data() + pos + bare.ReadPtr, len));
        frames.push_back(frame.Bytes());
        offsets.push_back(pos + static_cast<size_t>(bare.ReadPtr));
        // ReadPtr counts from the start of the bytes loaded this round, so it is added to pos, not
        // assigned.
        pos += static_cast<size_t>(bare.ReadPtr + len);
    }

    EXPECT_THAT(frames, ElementsAre(F, g, F));
    EXPECT_THAT(offsets, ElementsAre(2u, 22u, 47u));
    // The two stray bytes at the end are too few to search.
    EXPECT_EQ(lines.back(), (Line{"Pack Length to small", 3}));
    EXPECT_TRUE(last);
}

// One read of 10,000 frames, each after a false start, walked in place: every frame is
// found, and each sink gets the lines of the levels it shows and nothing else.
TEST(FrameSearch, TenThousandFramesInOneRead) {
    constexpr int N = 10000;
    // A head whose end byte is not 16H, then blanks so that no later head forms.
    const Bytes falseStart = {0x68, 0x08, 0x00, 0x08, 0x00, 0x68, 0x00, 0x00, 0x00, 0x00, 0x00};
    Bytes read;
    for (int k = 0; k < N; ++k) {
        read.insert(read.end(), falseStart.begin(), falseStart.end());
        read.insert(read.end(), F.begin(), F.end());
    }
    // 11 + 20 = 31 bytes. The eleventh byte of the false start matters: without it, its second 68H
    // at index 5 would stand five bytes before the 68H that opens F, and the two would pass for a
    // head.
    const size_t step = falseStart.size() + F.size();

    struct Case {
        const char* name;
        uint32_t levels;
        std::vector<Line> perFrame;
    };
    const Case cases[] = {
        {"every level",
         TDebugOuputEvent::AllLevels,
         {{"Read Pack Length=2", 0}, {"Try End Byte=00 ", 0}, {"Read Pack Length=12", 0}}},
        {"search errors only", TDebugOuputEvent::LevelBit(3), {}},
        {"nothing", 0, {}},
    };
    for (const Case& c : cases) {
        TBareReadFrameStream bare;
        std::vector<Line> lines;
        int calls = 0;
        // The second member of the braces selects the levels passed on; calls shows that the sink
        // is not even entered for the others.
        bare.OnOutput = {[&](const std::string& t, uint8_t level) {
                             ++calls;
                             lines.push_back({t, level});
                         },
                         c.levels};
        bare.LoadBytes(read.data(), read.size());
        int found = 0;
        size_t pos = 0;
        bool last = false;
        while (!last) {
            int len = 0;
            ASSERT_TRUE(bare.ReadFrame(last, len)) << c.name << " frame " << found;
            // pos is where the rest now loaded begins in read, so the sum is the frame's place in
            // the whole read: 11, 42, 73 and so on.
            ASSERT_EQ(pos + static_cast<size_t>(bare.ReadPtr), static_cast<size_t>(found) * step + falseStart.size());
            ASSERT_EQ(static_cast<size_t>(len), F.size());
            ASSERT_TRUE(std::equal(F.begin(), F.end(), bare.Memory() + bare.ReadPtr));
            ++found;
            pos += static_cast<size_t>(bare.ReadPtr + len);
            // LoadRest answers whether any bytes were left, which is the opposite of last after a
            // found frame; the final call empties the stream.
            EXPECT_EQ(bare.LoadRest(), !last);
        }
        EXPECT_EQ(found, N) << c.name;
        EXPECT_EQ(bare.Size(), 0u);
        // Every frame is found, so no level 3 line is due and the sink for search errors expects
        // an empty list.
        std::vector<Line> want;
        for (int k = 0; k < N; ++k) want.insert(want.end(), c.perFrame.begin(), c.perFrame.end());
        EXPECT_EQ(lines, want) << c.name;
        EXPECT_EQ(calls, static_cast<int>(want.size())) << c.name;
    }
}

// LoadRest leaves the stream as LoadBytes of the bytes after the frame would.
TEST(FrameSearch, LoadRestIsLoadBytesOfTheRest) {
    const Bytes chunk = Cat({{0x01}, F, {0x02, 0x03}, F, Bytes(5, 0x04)});
    TBareReadFrameStream bare;
    bare.LoadBytes(chunk.data(), chunk.size());
    // With no frame found there is no rest: the call returns false and drops the loaded bytes, so
    // the chunk has to be loaded again below.
    EXPECT_FALSE(bare.LoadRest()) << "nothing found yet";
    EXPECT_EQ(bare.Size(), 0u);

    bare.LoadBytes(chunk.data(), chunk.size());
    bool last = true;
    int len = 0;
    ASSERT_TRUE(bare.ReadFrame(last, len));
    ASSERT_TRUE(bare.LoadRest());
    // The first frame starts at 1 and is 20 bytes long, so the rest begins at 21.
    EXPECT_THAT(bare.Bytes(), ElementsAreArray(chunk.data() + 21, chunk.size() - 21));
    ASSERT_TRUE(bare.ReadFrame(last, len));
    // Counted from the start of the rest, past 02H 03H, not from the start of the chunk.
    EXPECT_EQ(bare.ReadPtr, 2);
    EXPECT_FALSE(last);
    ASSERT_TRUE(bare.LoadRest());
    EXPECT_THAT(bare.Bytes(), ElementsAre(0x04, 0x04, 0x04, 0x04, 0x04));
    // Five bytes are below the 14 a search needs, and the failed search clears them.
    EXPECT_FALSE(bare.ReadFrame(last, len));
    EXPECT_EQ(bare.Size(), 0u);
}

}  // namespace
