// Meter-reading and cascade parameters F33-F39 beyond their golden cases: the F33 table's own
// reader and count, the room of its periods, the cascade length, and the F38/F39 layout.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PubDef/AFN04/PubA4FrmG5.h"
#include "Afn4TestSupport.h"

using ::testing::ElementsAre;

namespace {

using namespace afn4test;

class Afn4G5 : public Afn4Fixture {};

// An F33 record of port Port with n periods.
Bytes F33Record(uint8_t Port, uint8_t n) {
    // Fourteen fixed bytes, the port first and the period count last. LoadFromBuffer derives the
    // record's length on the wire from that last byte.
    Bytes r = {Port, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x30, 0x08, 0x0F, 0x00, 0x12, 0x05, n};
    // A period is start minute, start hour, end minute, end hour. The index goes in as a plain
    // byte but is displayed as BCD, so index 24 (18H) reads as hour 18.
    for (uint8_t i = 0; i < n; ++i) r.insert(r.end(), {0x00, static_cast<uint8_t>(i), 0x30, static_cast<uint8_t>(i)});
    return r;
}

// The group holds its items by their base type. The cast to a reference throws if an item is not
// an F33 record, which fails the test instead of reading a wrong field.
int Port(const TAFN4_ArgGrpItem_Class& Item) {
    return static_cast<int>(dynamic_cast<const TAFN4_F33Item_Class&>(Item).Rec.Uint("Port"));
}

TEST_F(Afn4G5, F33AnswerReplacesTheRecordsHeld) {
    Unit unit(33);
    unit.Load(Join({0x01}, {F33Record(9, 0)}));
    // Port 9 is in both answers. Appending would leave three items, and merging by port would keep
    // 9 in front, so two items in the order 1, 9 prove a replacement.
    unit.Load(Join({0x02}, {F33Record(1, 1), F33Record(9, 2)}));
    const auto& items = unit.As<TAFN4_F33Group_Class>().Items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(Port(*items[0]), 1);
    EXPECT_EQ(Port(*items[1]), 9);
    EXPECT_EQ(unit.Display()[1], "F33 终端抄表运行参数  (共2项)");
}

TEST_F(Afn4G5, F33CountsWithTwoBytesOnceAfterAnF10Query) {
    Unit unit(33);
    const Bytes record = F33Record(2, 1);
    unit.Load(Join({0x01}, {record}));
    // A pending F10 query widens the count to two bytes for the next write. That write resets the
    // global to 0, so the second write is back to one byte.
    Globals().CurArgQueryFn = 10;
    EXPECT_EQ(Write(*unit.Obj), Join({0x01, 0x00}, {record}));
    EXPECT_EQ(Globals().CurArgQueryFn, 0);
    EXPECT_EQ(Write(*unit.Obj), Join({0x01}, {record}));
}

TEST_F(Afn4G5, F33PeriodsAboveTheRoomAreSteppedOverAndNotKept) {
    const Bytes record = F33Record(3, 30);
    auto item = TAFN4_ArgGrpItem_Class::Create<TAFN4_F33Item_Class>();
    // The return value is the length on the wire, 14 + 4 × 30 = 134, although only 25 periods are
    // kept. One byte less gives -1, even though the 25 that fit are all present.
    EXPECT_EQ(item->LoadFromBuffer(record.data(), record.size()), 14 + 4 * 30);
    EXPECT_EQ(item->LoadFromBuffer(record.data(), record.size() - 1), -1);
    EXPECT_EQ(item->Rec.Count("Period"), 25u);

    // The next record is read where the first one ends on the wire.
    Unit unit(33);
    unit.Load(Join({0x02}, {record, F33Record(4, 0)}));
    const auto& items = unit.As<TAFN4_F33Group_Class>().Items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(Port(*items[1]), 4);
    const Lines shown = unit.Display();
    const auto at = std::find(shown.begin(), shown.end(), "允许抄表时段数         = 30");
    // The count line is followed by 25 periods of two lines each, so the next record's port line
    // stands 51 after it. The count line shows the 30 received, while the record written back
    // below carries 25.
    ASSERT_LT(at + 51, shown.end());
    EXPECT_EQ(at[1], "第1个允许抄表时段开始时间 = 0 : 0");
    EXPECT_EQ(at[50], "第25个允许抄表时段结束时间 = 18 : 30");  // period bytes 30 18: BCD
    EXPECT_EQ(at[51], "终端通信端口号         = 4");
    Bytes held(record.begin(), record.begin() + 14 + 4 * 25);
    held[13] = 25;
    EXPECT_EQ(Write(*unit.Obj), Join({0x02}, {held, F33Record(4, 0)}));
}

TEST_F(Afn4G5, F37LengthFollowsTheTerminalCount) {
    Unit unit(37);
    // Byte 6 is 0x82, of which the low bits give two terminals. The 80H bit stays out of the
    // count, so the length is 7 + 4 × 2 = 15.
    unit.Load({0x02, 0xCB, 0x05, 0x06, 0x03, 0x0A, 0x82, 1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(unit.Obj->GetDataLength(), 15);
    const auto& f37 = unit.As<TAFN4_F37_Class>();
    EXPECT_EQ(f37.GetTerminalCount(), 2);
    EXPECT_TRUE(f37.IsCascaded());
}

TEST_F(Afn4G5, F38AndF39LengthIsTheirLayoutAndTheyWriteNothing) {
    for (int fn : {38, 39}) {
        SCOPED_TRACE(fn);
        Unit unit(fn);
        EXPECT_EQ(unit.Obj->GetFn(), fn);
        // The second byte announces two groups. The first is 02 01 05: class 2, one flag byte, 05.
        // The second is 03 00: class 3 without flag bytes. Their sizes make the 3 + 2 in the
        // length below.
        unit.Load({0x01, 0x02, 0x02, 0x01, 0x05, 0x03, 0x00});
        const auto& f38 = unit.As<TAFN4_F38_Grp_Class>();
        ASSERT_EQ(f38.Groups.size(), 2u);
        EXPECT_EQ(f38.Groups[1].MeterClass, 3);
        EXPECT_TRUE(f38.Groups[1].Flags.empty());
        EXPECT_EQ(unit.Obj->GetDataLength(), 2 + 3 + 2);
        EXPECT_TRUE(Write(*unit.Obj).empty());
    }
    auto base = TAFN4_ItemBasic_Class::Create<TAFN4_F38_Grp_Class>();
    // Created directly, the class answers Fn 33, so the 38 and 39 checked above belong to the
    // units made for those two numbers.
    EXPECT_EQ(base->GetFn(), 33);
}

TEST_F(Afn4G5, DayGridTicksDaysOneToThirtyOne) {
    Lines lines;
    TDebugOuputObject out;
    out.OnOutput = [&lines](const std::string& t, uint8_t) { lines.push_back(t); };
    // Bit n stands for day n + 1, so 80H ticks day 8 and bit 30 ticks day 31. A day is three
    // columns wide: day 8 starts at 3 × 7 = 21, day 31, seventh in its row, at 18, and a row
    // without ticks is 24 blanks.
    OutputDayGrid(out, 0xC0000080u);  // day 8, day 31 and the unseen bit 31
    // A tick under the day it marks.
    const auto tick = [](size_t column) {
        std::string line(column, ' ');
        line += "√ ";
        return line;
    };
    EXPECT_THAT(lines, ElementsAre("1  2  3  4  5  6  7  8  ", tick(21), "9  10 11 12 13 14 15 16 ", std::string(24, ' '),
                                   "17  18 19 20 21 22 23 24 ", std::string(24, ' '), "25 26 27 28 29 30 31 ", tick(18)));
}

}  // namespace
