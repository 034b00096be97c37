/*
 * Checks class-1 energy readings in two ways: the length that follows from the rate count, and the
 * row some units add to a statistics table when displayed. The length tests use the shared
 * fixture's loader, while the row tests use a loader that also attaches the fake table. Both feed
 * on one generator of time, rate count and readings.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Afn0CTestSupport.h"
#include "PubDef/AFN0C/PubACFrmG18.h"
#include "PubDef/AFN0C/PubACFrmG20.h"
#include "fakes/StatisticsTable.h"

using ::testing::ElementsAre;

namespace {

class ReadingsTest : public Afn0CUnitTest {
protected:
    // Reading time 2024-03-15 12:45, M rates; rate i (0 = total) reads 1234.5 + 100 i.
    static std::vector<uint8_t> Readings(uint8_t M, size_t Width) {
        // M = EEH gives 239 readings; their leading byte then wraps and is no longer BCD, which is
        // harmless where only the length is checked.
        std::vector<uint8_t> b = {0x45, 0x12, 0x15, 0x03, 0x24, M};
        for (int i = 0; i <= M; ++i) {
            const std::vector<uint8_t> v = {0x00, 0x50, 0x34, static_cast<uint8_t>(0x12 + i), 0x00};
            // Values come low byte first, so a width of 4 drops the lowest byte, the last two
            // decimals, and keeps 1234.50.
            b.insert(b.end(), v.end() - static_cast<long>(Width), v.end());
        }
        return b;
    }
    template <class T>
    std::unique_ptr<T> WithTable(const std::vector<uint8_t>& Bytes) {
        auto unit = TAFNC_Basic_Class::Create<T>();
        unit->FrameStream = &frame;
        // The table must be attached before Display, which is the step that fills the row.
        unit->Statistics = &table;
        unit->OnOutput = [this](const std::string& t, uint8_t) { lines.push_back(t); };
        unit->LoadFromBuffer(Bytes.data(), Bytes.size());
        unit->Display();
        return unit;
    }
    TStatisticsTable table;
};

TEST_F(ReadingsTest, LengthFollowsTheLoadedRateCount) {
    EXPECT_EQ(Shown<TAFNC_F129_Class>(Readings(4, 5))->GetDataLength(), 31);
    EXPECT_EQ(Shown<TAFNC_F130_Class>(Readings(4, 4))->GetDataLength(), 26);
    EXPECT_EQ(Shown<TAFNC_F153_Class>(Readings(0, 5))->GetDataLength(), 11);
    // EEH counts here as 238 rates: 6 head bytes and 239 values of 5 bytes.
    EXPECT_EQ(Shown<TAFNC_F177COR_Class>(Readings(0xEE, 5))->GetDataLength(), 11 + 5 * 0xEE);
}

// The row holds the point, the time as the bytes came, the total and the first four rates.
TEST_F(ReadingsTest, A14ReadingFillsOneStatisticsRowWithinOneUpdate) {
    frame.SetPn(7);
    // Five rates are sent, so the fifth (1734.5) must stay out of the row.
    WithTable<TAFNC_F129_Class>(Readings(5, 5));
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_THAT(table.rows[0], ElementsAre("7", "24-03-15 12:45", "1234.5000", "1334.5000", "1434.5000", "1534.5000",
                                           "1634.5000", ""));
    EXPECT_EQ(table.begins, 1);
    EXPECT_EQ(table.ends, 1);
}

TEST_F(ReadingsTest, NoDataTotalFillsItsCellWithTheFormattersText) {
    auto b = Readings(0, 5);
    // Byte 6 is the first after the five time bytes and M, so only the total loses its data.
    std::fill(b.begin() + 6, b.end(), 0xEE);
    WithTable<TAFNC_F139_Class>(b);
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0][2], "无效数据");
}

TEST_F(ReadingsTest, OtherReadingsAddNoRow) {
    WithTable<TAFNC_F130_Class>(Readings(4, 4));
    WithTable<TAFNC_F153_Class>(Readings(4, 5));
    EXPECT_TRUE(table.rows.empty());
}

}  // namespace
