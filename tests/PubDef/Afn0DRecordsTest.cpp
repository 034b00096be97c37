// Class-2 readings, demands, meter and terminal records: lengths from their counts, and the
// statistics row of the daily forward active readings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "PubDef/AFN0D/PubADCurveRates.h"
#include "PubDef/AFN0D/PubClsMgr0D.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "fakes/StatisticsTable.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Creates units through the class-2 registry by Fn, so the tests also cover the way from number to
// class. The frame carries Pn 7, which reappears as the first cell of the statistics rows.
class Afn0DRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Globals().Reset();
        frame.SetPn(7);
    }
    // Loads without displaying, so that a test can check the length alone or attach a statistics
    // table before it calls Display.
    std::unique_ptr<TAFND_Basic_Class> Load(int Fn, const std::vector<uint8_t>& Bytes) {
        auto unit = manager.FindClass(Fn)->Create();
        unit->FrameStream = &frame;
        unit->OnOutput = [this](const std::string& t, uint8_t) { lines.push_back(t); };
        unit->LoadFromBuffer(Bytes.data(), Bytes.size());
        return unit;
    }
    TClassManager0D manager{nullptr};
    TBasciFrameStream frame;
    std::vector<std::string> lines;
};

// The length follows the counts read (M rates, N points), even when the bytes stop after them.
TEST_F(Afn0DRecordsTest, LengthsFollowTheirCounts) {
    // Zero-filled heads: only their sizes matter here. The curve head is 5 time bytes and the
    // density; the number of points follows it.
    const std::vector<uint8_t> day(3), month(2), time(5), curve(6);
    auto with = [](std::vector<uint8_t> head, const std::vector<uint8_t>& more) {
        head.insert(head.end(), more.begin(), more.end());
        return head;
    };
    const std::vector<uint8_t> dayTime = with(day, time), monthTime = with(month, time);
    struct TCase {
        int Fn;
        std::vector<uint8_t> Bytes;
        int Length;
    };
    // F161 with M = 4 is 3 + 5 + 1 head bytes and 5 values of 5 bytes, 34. F185 has 7 bytes per
    // value, 9 + 5 * 7 = 44. F177 starts with the shorter month tag, so M = 4 gives 8 + 25 = 33.
    // Units without counts have a fixed length and are loaded from no bytes at all.
    const std::vector<TCase> cases = {
        {161, with(dayTime, {4}), 34},       {162, with(dayTime, {0}), 13},       {177, with(monthTime, {4}), 33},
        {177, with(monthTime, {2}), 23},     {178, with(monthTime, {4}), 28},     {178, with(monthTime, {0}), 12},
        {185, with(dayTime, {4}), 44},       {185, with(dayTime, {0}), 16},       {193, with(monthTime, {4}), 43},
        {216, with(monthTime, {4}), 58},     {216, with(monthTime, {0}), 18},     {217, with(curve, {255}), 262},
        {217, with(curve, {0}), 7},          {218, with(curve, {2}), 21},         {219, with(curve, {1}), 40},
        {209, {}, 19},                       {213, {}, 25},                       {214, {}, 31},
        {215, {}, 43},                       {220, {}, 20},                       {221, {}, 15},
        {225, {}, 44},                       {241, {}, 7},                        {242, {}, 6},
        {243, {}, 4},                        {246, {}, 106},                      {247, {}, 13},
    };
    for (const TCase& c : cases) EXPECT_EQ(Load(c.Fn, c.Bytes)->GetDataLength(), c.Length) << "F" << c.Fn;
}

TEST_F(Afn0DRecordsTest, UnitsWriteBackTheirWireBytes) {
    // The tag's month byte is 99H, which is no month. Writing back through a decoded date could
    // not reproduce it, so the test shows that the raw bytes are kept. M = 0 leaves one value of 7
    // bytes: 2 + 5 + 1 + 7 = 15.
    const std::vector<uint8_t> f193 = {0x99, 0x98, 0x15, 0x10, 0x20, 0x03, 0x24, 0x00, 0x00, 0x12, 0x34,
                                       0x10, 0x08, 0x19, 0x03};
    TMemoryStream out;
    Load(193, f193)->WriteToStream(out);
    EXPECT_EQ(out.Bytes(), f193);
}

// Day tag, reading time and M at index 8; with M = 6 a total and six rates must follow.
const std::vector<uint8_t> DayTimeM6 = {0x15, 0x03, 0x24, 0x30, 0x14, 0x15, 0x03, 0x24, 0x06};

std::vector<uint8_t> WithValues(std::vector<uint8_t> Head, const std::vector<std::vector<uint8_t>>& Values) {
    for (const auto& v : Values) Head.insert(Head.end(), v.begin(), v.end());
    return Head;
}

TEST_F(Afn0DRecordsTest, DailyForwardReadingsFillOneStatisticsRow) {
    TStatisticsTable stats;
    // The total is 1234.5 and rate i reads 100 i. Rates 5 and 6 are there to show that the row
    // stops at the fourth.
    const auto bytes = WithValues(DayTimeM6, {{0x00, 0x50, 0x34, 0x12, 0x00},
                                              {0x00, 0x00, 0x00, 0x01, 0x00},
                                              {0x00, 0x00, 0x00, 0x02, 0x00},
                                              {0x00, 0x00, 0x00, 0x03, 0x00},
                                              {0x00, 0x00, 0x00, 0x04, 0x00},
                                              {0x00, 0x00, 0x00, 0x05, 0x00},
                                              {0x00, 0x00, 0x00, 0x06, 0x00}});
    // These four readings share one layout and must give identical rows, so the same bytes serve
    // them all.
    for (int fn : {161, 163, 169, 171}) {
        auto unit = Load(fn, bytes);
        unit->Statistics = &stats;
        unit->Display();
    }
    ASSERT_EQ(stats.rows.size(), 4u);
    // The last cell holds the day tag.
    for (const auto& r : stats.rows)
        EXPECT_THAT(r, ElementsAre("7", "24-03-15 14:30", "1234.5000", "100.0000", "200.0000", "300.0000", "400.0000",
                                   "24-03-15"));
    // One begin and one end per displayed unit, so the updates stay paired.
    EXPECT_EQ(stats.begins, 4);
    EXPECT_EQ(stats.ends, 4);

    // A total without data reads "无效数据"; the other readings add no row.
    stats.rows.clear();
    auto noTotal = WithValues(DayTimeM6, {{0xEE, 0xEE, 0xEE, 0xEE, 0xEE}});
    // M becomes 0 to match the single value that follows; with 6 the unit would be short.
    noTotal[8] = 0;
    auto unit = Load(161, noTotal);
    unit->Statistics = &stats;
    unit->Display();
    ASSERT_EQ(stats.rows.size(), 1u);
    EXPECT_EQ(stats.rows[0].at(2), "无效数据");

    stats.rows.clear();
    // Month tag, time, M = 0 and a 5-byte total.
    const std::vector<uint8_t> month = {0x03, 0x24, 0x00, 0x00, 0x01, 0x03, 0x24, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00};
    // Day tag, time, M = 0 and a 4-byte total; both arrays come to 13 bytes, so each unit is
    // complete and a missing row cannot be blamed on short data.
    const std::vector<uint8_t> day4 = {0x15, 0x03, 0x24, 0x00, 0x00, 0x01, 0x03, 0x24, 0x00, 0x00, 0x00, 0x10, 0x00};
    for (auto [fn, data] : std::vector<std::pair<int, std::vector<uint8_t>>>{{177, month}, {162, day4}, {201, month}}) {
        auto other = Load(fn, data);
        other->Statistics = &stats;
        other->Display();
    }
    EXPECT_THAT(stats.rows, IsEmpty());
}

}  // namespace

// Thirteen bytes stating 255 points of 255 rates (261,128 bytes): the unit is short, and its
// record and its lines stay within the bytes that came (the element they end in, zero-filled).
TEST_F(Afn0DRecordsTest, AShortRateCurveNeverGrowsPastTheBytesThatCame) {
    // Time, density, 255 points and 255 rates take 8 bytes. The other 5 hold the first total and
    // one byte of the first rate.
    const std::vector<uint8_t> bytes = {0x30, 0x15, 0x10, 0x06, 0x24, 0x01, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x12};
    auto unit = Load(149, bytes);
    // The registry hands out the base type; the cast is needed to reach the record, and it also
    // confirms the class behind 149.
    auto* f149 = dynamic_cast<TAFND_F149_QZ_Class*>(unit.get());
    ASSERT_NE(f149, nullptr);
    EXPECT_TRUE(f149->Rec.Short());
    // The stated length: 8 + 255 points * 256 values * 4 bytes = 261128.
    EXPECT_EQ(unit->GetDataLength(), 261128);
    unit->Display();
    // 8 head bytes and two values of 4 bytes; the second is the one cut short, filled up with
    // zeros.
    EXPECT_EQ(f149->Rec.Stored(), 16u);
    // The lone byte 12H is the lowest of its value and reads 0.12. Nothing is printed for the
    // values that never came.
    EXPECT_THAT(lines, ElementsAre("起始时间  =2024年06月10 15:30", "数据密度  = 1", "数据点数  = 255", "费率数  =255个",
                                   "测量点正向有功总电能量示值1=   0.00kwh", "测量点正向有功费率1电能量示值1=   0.12kwh", ""));
}
