/*
 * Loads AAH answers for F1 to F3 into the data units that the registry supplies and compares the
 * lines they explain and, for F1 and F3, the bytes they write back. Explain finds the class,
 * creates the unit, attaches a sink, loads the frame that Frame built and displays the record,
 * with the sink in place before lines are produced. The record test creates its units directly and
 * fills one by field name instead.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PubDef/AFN0A/TClassManager0A.h"
#include "PubDef/AFNA4/TAFNA4_F1_Class.h"
#include "PubDef/Common/Globals.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

TBasciFrameStream Frame(uint16_t fn, const std::vector<uint8_t>& data) {
    TBasciFrameStream s;
    s.SetAFN(0xAA);
    s.SetPn(0);
    s.SetFn(fn);
    // The data unit belongs behind the 18 header bytes, so the position is set before the write.
    s.SetPosition(18);
    s.Write(data.data(), data.size());
    return s;
}

// Loads an AAH answer through the registry as the receive path does and returns the lines.
std::vector<std::string> Explain(uint16_t fn, const std::vector<uint8_t>& data,
                                 std::vector<uint8_t>* written = nullptr) {
    std::vector<std::string> lines;
    TClassManager0AA registry;
    const auto* cls = registry.FindClass(fn);
    EXPECT_NE(cls, nullptr);
    // EXPECT_NE reports and carries on, so a missing class has to leave here before the pointer is
    // used.
    if (!cls) return lines;
    std::unique_ptr<TAFN4_ItemBasic_Class> obj = cls->Create();
    obj->OnOutput = [&](const std::string& t, uint8_t) { lines.push_back(t); };
    // The length passed is that of the data alone, without the header, which is what a short
    // answer is judged by.
    obj->LoadFromFrame(Frame(fn, data), data.size());
    obj->Display(0);
    if (written) {
        TMemoryStream out;
        obj->WriteToStream(out, 0);
        *written = out.Bytes();
    }
    return lines;
}

TEST(AfnA4, F1LineByDay) {
    struct Case {
        uint8_t day;
        std::vector<std::string> lines;
    };
    // Days 1 to 31 appear as two hex digits, so 31 reads 1F; 0 and FFH have texts of their own,
    // while 32 and 80H give no line at all. The byte is written back unchanged in every case,
    // shown or not.
    const Case cases[] = {
        {0x00, {"月数据指定日：未指定"}},
        {0x01, {"月数据指定日：01"}},
        {15, {"月数据指定日：0F"}},  // a plain number shown in hex
        {31, {"月数据指定日：1F"}},
        {32, {}},
        {0x80, {}},
        {0xFF, {"月数据指定日：电表结算日"}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> written;
        EXPECT_THAT(Explain(1, {c.day}, &written), ElementsAreArray(c.lines)) << int(c.day);
        EXPECT_EQ(written, std::vector<uint8_t>{c.day});
    }
}

TEST(AfnA4, F2DepthLines) {
    // A depth of 0 changes the title as well as the value: the hint in brackets is dropped.
    EXPECT_THAT(Explain(2, {0x00, 0x01, 0x02}),
                ElementsAre("日数据补抄深度：不补抄", "月数据补抄深度（为1时只抄当月数据）：01",
                            "小时数据补抄深度（为1时只抄当前小时数据）：02"));
    EXPECT_THAT(Explain(2, {0x1A, 0x00, 0x00}), ElementsAre("日数据补抄深度（为1时只抄当日数据）：1A",
                                                            "月数据补抄深度：不补抄", "小时数据补抄深度：不补抄"));
}

TEST(AfnA4, F3ThresholdLines) {
    std::vector<uint8_t> written;
    EXPECT_THAT(Explain(3, {0x5A, 0x50, 0x03}, &written),
                ElementsAre("平日进入补抄状态的抄表成功率阀值:5A", "新装表时进入补抄状态的抄表成功率阀值:50",
                            "进入补抄状态前,不成功表的连续失败次数:03"));
    EXPECT_EQ(written, (std::vector<uint8_t>{0x5A, 0x50, 0x03}));
}

TEST(AfnA4, RecordsStartZeroedAndAreWrittenAsFilled) {
    auto f2 = TAFN4_ItemBasic_Class::Create<TAFNA4_F2_Class>();
    EXPECT_EQ(f2->GetFn(), 2);
    EXPECT_EQ(f2->GetDataLength(), 3);
    EXPECT_TRUE(f2->HasItem(0));
    // The three depths are one byte each, so their sum cannot wrap and is 0 just when all are 0.
    EXPECT_EQ(f2->Rec.Uint("DayDepth") + f2->Rec.Uint("MonthDepth") + f2->Rec.Uint("HourDepth"), 0u);
    f2->Rec.SetUint("DayDepth", 3);
    f2->Rec.SetUint("MonthDepth", 2);
    f2->Rec.SetUint("HourDepth", 1);
    TSendFrameStream frame;
    f2->WriteToStream(frame, 0);
    // 18 header bytes plus the 3 of the record.
    EXPECT_EQ(frame.Size(), 21u);
    EXPECT_EQ(std::vector<uint8_t>(frame.Bytes().begin() + 18, frame.Bytes().end()), (std::vector<uint8_t>{3, 2, 1}));

    EXPECT_EQ(TAFN4_ItemBasic_Class::Create<TAFNA4_F1_Class>()->GetDataLength(), 1);
    EXPECT_EQ(TAFN4_ItemBasic_Class::Create<TAFNA4_F3_Class>()->GetDataLength(), 3);
}

TEST(AfnA4, ShortAnswerIsReported) {
    const std::string e50(50, '=');
    EXPECT_THAT(Explain(3, {0x5A}), ElementsAre(e50, "有效报文长度小于数据域长度,以下不解析,FN=3 PN=0", e50));
    EXPECT_THAT(Explain(1, {}), ElementsAre(e50, "有效报文长度小于数据域长度,以下不解析,FN=1 PN=0", e50));
}

}  // namespace
