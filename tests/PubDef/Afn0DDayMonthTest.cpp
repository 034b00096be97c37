// Lengths of the class-2 day and month units and of the class-1 terminal state units by their
// counts, the bounded meter list of F55 and the time-tag check of class-2 F248. Their
// explanation lines are golden cases (tests/PubDef/golden/0D and 0C).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PubDef/AFN0C/PubClsMgr0C.h"
#include "PubDef/AFN0D/PubADFrmG101.h"
#include "PubDef/AFN0D/PubADFrmG7.h"
#include "PubDef/AFN0D/PubClsMgr0D.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Receive/ReplyDispatcher.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct TLengthCase {
    int Fn;
    Bytes Head;  // enough of the unit to hold its counts
    int Length;
};

template <class TManager>
int LengthOf(const TManager& Manager, const TLengthCase& C) {
    const auto* cls = Manager.FindClass(C.Fn);
    if (!cls) return -1;
    auto unit = cls->Create();
    unit->LoadFromBuffer(C.Head.data(), C.Head.size());
    return unit->GetDataLength();
}

const Bytes TdD = {0x15, 0x03, 0x24};
const Bytes TdM = {0x03, 0x24};
Bytes Cat(Bytes A, const Bytes& B) {
    A.insert(A.end(), B.begin(), B.end());
    return A;
}
// Tag, reading time and the rate count M.
Bytes Rated(const Bytes& Tag, uint8_t M) { return Cat(Tag, {0x30, 0x08, 0x14, 0x03, 0x24, M}); }

TEST(Afn0DDayMonthTest, UnitLengthsFollowTagBlockAndCounts) {
    Globals().Reset();
    const TClassManager0D manager(nullptr);
    const std::vector<TLengthCase> cases = {
        {1, Rated(TdD, 4), 94},  {17, Rated(TdM, 4), 93}, {2, Rated(TdD, 0), 26},   {9, Rated(TdD, 1), 43},
        {3, Rated(TdD, 2), 51},  {20, Rated(TdM, 1), 36}, {12, Rated(TdD, 0), 23},  {5, Cat(TdD, {3}), 20},
        {8, Cat(TdD, {0}), 8},   {21, Cat(TdM, {0}), 7},  {24, Cat(TdM, {255}), 1027},
        {25, TdD, 35},           {33, TdM, 34},           {26, TdD, 27},            {34, TdM, 26},
        {27, TdD, 96},           {35, TdM, 95},           {28, TdD, 17},            {36, TdM, 18},
        {29, TdD, 41},           {37, TdM, 40},           {30, TdD, 7},             {38, TdM, 6},
        {31, TdD, 13},           {39, TdM, 14},           {32, TdD, 64},            {41, TdD, 75},
        {42, TdD, 11},           {43, TdD, 9},            {44, TdM, 8},             {45, TdD, 13},
        {46, TdM, 12},           {49, TdD, 7},            {50, TdD, 7},             {51, TdM, 6},
        {52, TdM, 6},            {53, TdD, 7},            {54, TdM, 6},             {55, Cat(TdD, {0, 0, 0, 0, 0}), 8},
        {55, Cat(TdD, {0, 0, 0, 3, 0}), 14},              {57, TdD, 15},            {60, TdM, 14},
        {58, Cat(TdD, {1}), 12}, {59, Cat(TdD, {2}), 16}, {61, Cat(TdM, {0}), 7},   {62, Cat(TdM, {3}), 19},
        {249, TdD, 33},          {250, TdM, 46},
        // F248: tag, date, one meter of four rates; no meters; 801 is F248.
        {248, Cat(Rated(TdD, 1), {0x01, 0x01, 0x04}), 37}, {248, Rated(TdD, 0xEE), 9}, {801, Rated(TdD, 0), 9},
    };
    for (const auto& c : cases) EXPECT_EQ(LengthOf(manager, c), c.Length) << "F" << c.Fn;
}

TEST(Afn0DDayMonthTest, TerminalStateLengthsNeverOverflow) {
    Globals().Reset();
    const TClassManager0C manager(nullptr);
    const std::vector<TLengthCase> cases = {
        {241, {}, 6},
        {242, {2, 0, 0, 0}, 16},
        {242, {0, 0, 0, 0}, 4},
        // Counts no frame can hold give no length: the walk reports short data.
        {242, {0xFF, 0xFF, 0xFF, 0xFF}, 0},
        {242, {0x00, 0x00, 0x00, 0x80}, 0},
        {242, {0xFF, 0xFF, 0xFF, 0x7F}, 0},
        {242, {0x00, 0x00, 0x10, 0x00}, 0},
        {242, {0xA9, 0x0A, 0x00, 0x00}, 4 + 6 * 2729},
        {243, {}, 24},
        {244, {}, 33},
        {245, {0}, 1},
        {245, {3}, 7},
        {246, {}, 103},
        {247, {}, 1},
        {179, {}, 93},
        {180, {}, 93},
    };
    for (const auto& c : cases) EXPECT_EQ(LengthOf(manager, c), c.Length) << "F" << c.Fn;
}

TEST(Afn0DDayMonthTest, F55HoldsTheFirst2048FailedMetersAndStepsOverAll) {
    const size_t n = 3000;
    Bytes data = Cat(TdD, {0x10, 0x00, 0x02, static_cast<uint8_t>(n & 0xFF), static_cast<uint8_t>(n >> 8)});
    for (size_t i = 0; i < n; ++i) data.insert(data.end(), {static_cast<uint8_t>(i & 0xFF), static_cast<uint8_t>(i >> 8)});
    TAFND_F55_Class unit;
    unit.LoadFromBuffer(data.data(), data.size());
    EXPECT_EQ(unit.GetDataLength(), static_cast<int>(8 + 2 * n));
    EXPECT_EQ(unit.Rec.Count("FailedPn"), 2048u);

    std::vector<std::string> lines;
    unit.OnOutput = [&lines](const std::string& t, uint8_t) { lines.push_back(t); };
    unit.Display();
    ASSERT_EQ(lines.size(), 4u + 4u + 2048u);
    EXPECT_EQ(lines.back(), "抄读失败电表测量点号 = 2047");

    TMemoryStream out;
    unit.WriteToStream(out);
    EXPECT_EQ(out.Size(), 8 + 2 * n);
}

TEST(Afn0DDayMonthTest, F248TimeTagIsComparedAsReceived) {
    TTimeTagExpectation expect;
    expect.Afn = 0x0D;
    expect.Fn = 248;
    expect.A20 = {0x15, 0x03, 0x24};
    auto check = [&expect](const Bytes& Data) {
        TAFND_F248_Class unit;
        unit.LoadFromBuffer(Data.data(), Data.size());
        return TReplyDispatcher::CHECKTD(0x0D, 248, unit, expect);
    };
    EXPECT_TRUE(check(Rated(TdD, 0)));
    EXPECT_FALSE(check(Rated({0x16, 0x03, 0x24}, 0)));
    // A tag without data is kept as it came, so it matches only an expectation of EEH bytes.
    EXPECT_FALSE(check(Rated({0xEE, 0xEE, 0xEE}, 0xEE)));
    expect.A20 = {0xEE, 0xEE, 0xEE};
    EXPECT_TRUE(check(Rated({0xEE, 0xEE, 0xEE}, 0xEE)));
}

}  // namespace
