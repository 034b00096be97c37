// AFN 05H control units: the requests they write and their registry. Their explanations are
// golden cases (tests/PubDef/golden/05).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CommandTestSupport.h"
#include "PubDef/AFN05/TClassManager05.h"
#include "PubDef/Catalog/TA5ConstList.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Globals() is state shared by all tests of the process, so the fixture resets it before and after
// each test and no test depends on the one that ran before it.
class Afn05 : public ::testing::Test {
protected:
    void SetUp() override { Globals().Reset(); }
    void TearDown() override { Globals().Reset(); }
};

// F1 packs both values into one byte: the limit time sits in the low nibble and the alarm delay in
// the high one, so 3 and 5 give 0x53.
TEST_F(Afn05, NibbleAccessorsKeepTheOtherNibble) {
    auto f1 = TAFN5_Basic_Class::Create<TAFN5_F1_Class>();
    f1->SetLimitTime(3);
    f1->SetAlarmDelay(5);
    EXPECT_EQ(Written(*f1), Bytes{0x53});
    // Of 0x1F the setter keeps 0xF. Were the leftover 1 let into the high nibble, the alarm delay
    // of 5 checked below would change.
    f1->SetLimitTime(0x1F);  // the low four bits only
    EXPECT_EQ(Written(*f1), Bytes{0x5F});
    EXPECT_EQ(f1->GetAlarmDelay(), 5);

    auto f32 = TAFN5_Basic_Class::Create<TAFN5_F32_Class>();
    f32->SetMessageKind(2);
    f32->SetMessageNo(3);
    f32->SetText(TypedGbk("中文", TAFN5_F32_Class::MaxText));
    // 0x23 is kind 2 in the high nibble and number 3 in the low one. 0x04 counts the bytes of the
    // GBK text, not its two characters, and the data length is those 4 plus the two leading bytes.
    EXPECT_EQ(Written(*f32), (Bytes{0x23, 0x04, 0xD6, 0xD0, 0xCE, 0xC4}));
    EXPECT_EQ(f32->GetDataLength(), 6);
}

TEST_F(Afn05, RecordsAreWrittenInWireOrder) {
    auto f9 = TAFN5_Basic_Class::Create<TAFN5_F9_Class>();
    f9->Rec.SetBit("Periods", 0, true);
    f9->Rec.SetBit("Periods", 2, true);
    f9->Rec.SetUint("Scheme", 2 - 1);
    // Bits 0 and 2 of Periods make 0x05; Scheme holds the scheme's number less one, so scheme 2
    // goes out as 0x01.
    EXPECT_EQ(Written(*f9), (Bytes{0x05, 0x01}));

    auto f12 = TAFN5_Basic_Class::Create<TAFN5_F12_Class>();
    TDataFormat04Class::Encode(f12->Rec.MutablePtr("Coefficient"), TDataFormat04Rec{15, 1});
    // 15 becomes BCD 0x15, and the record's second member, 1, sets the top bit: 0x95. Coefficient
    // is the second of the eight bytes; the fields left unset are written as zeros.
    EXPECT_EQ(Written(*f12), (Bytes{0, 0x95, 0, 0, 0, 0, 0, 0}));

    auto f41 = TAFN5_Basic_Class::Create<TAFN5_F41_Class>();
    f41->Rec.SetBit("Groups", 0, true);
    f41->Rec.SetBit("Groups", 9, true);
    // Bit 9 falls in the second byte as its bit 1, hence 0x02 there.
    EXPECT_EQ(Written(*f41), (Bytes{0x01, 0x02}));

    auto f5x = TAFN5_Basic_Class::Create<TAFN5_F5X_Class>();
    f5x->SetError(-1.25);
    // BCD thousandths, low byte first: 1.250 gives the digits 00 12 50, sent as 50 12 00, and the
    // minus sign sets the top bit of the last byte, 0x80.
    EXPECT_EQ(Written(*f5x), (Bytes{0x50, 0x12, 0x80}));
    EXPECT_EQ(f5x->GetFn(), 201);

    auto f220 = TAFN5_Basic_Class::Create<TAFN5_F220_Class>();
    f220->SetValue(1.0f);
    // 1.0f is 0x3F800000 in IEEE 754, written low byte first.
    EXPECT_EQ(Written(*f220), (Bytes{0x00, 0x00, 0x80, 0x3F}));
    EXPECT_FLOAT_EQ(f220->GetValue(), 1.0f);

    auto f222 = TAFN5_Basic_Class::Create<TAFN5_F222_Class>();
    f222->Set("QC", -2);
    EXPECT_EQ(f222->Get("QC"), -2);
    EXPECT_EQ(Written(*f222).size(), 24u);
}

TEST_F(Afn05, TextLengthsAreBounded) {
    // A text of more bytes than the message holds is refused, never cut: typed, by the one
    // conversion given the room; handed over longer, by the unit, which stays as it was.
    auto f32 = TAFN5_Basic_Class::Create<TAFN5_F32_Class>();
    f32->SetText(TypedGbk(std::string(200, 'A'), TAFN5_F32_Class::MaxText));
    EXPECT_EQ(f32->GetDataLength(), 202);
    EXPECT_THROW(TypedGbk("B" + std::string(200, 'A'), TAFN5_F32_Class::MaxText), ConversionError);
    // The conversion is given room for 201 bytes so that it lets the text through and the unit's
    // own limit is what throws.
    EXPECT_THROW(f32->SetText(TypedGbk("B" + std::string(200, 'A'), 201)), EAssertionFailed);
    // The expected bytes are those of the first, accepted text: kind and number never set (0x00),
    // the count 200, then 200 letters. The refused SetText must not have touched any of them.
    Bytes kept{0x00, 200};
    kept.resize(202, 'A');
    EXPECT_EQ(Written(*f32), kept);

    // A received message longer than 200 bytes shows 200 of them.
    Bytes data{0x11, 250};
    // Two leading bytes plus the stated 250 make 252. The data length follows the received count,
    // while the displayed text stops at 200.
    data.resize(252, 'B');
    auto rx = TAFN5_Basic_Class::Create<TAFN5_F32_Class>();
    std::vector<std::string> lines;
    rx->OnOutput = [&](const std::string& t, uint8_t) { lines.push_back(t); };
    rx->LoadFromBuffer(data.data(), data.size());
    rx->Display();
    EXPECT_EQ(rx->GetDataLength(), 252);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "汉字信息     = " + std::string(200, 'B'));
}

TEST_F(Afn05, AtCommandGoesThroughEncodeDataUnit) {
    auto f88 = TAFN5_Basic_Class::Create<TAFN5_F88_Class>();
    f88->SetText(TypedGbk("AT+CSQ", TAFN5_F88_Class::MaxText));
    // F88's text does not come out here, but from EncodeDataUnit, which puts a one-byte count
    // before it. The data length is 1025 although the text has six bytes.
    EXPECT_TRUE(Written(*f88).empty());
    EXPECT_EQ(f88->GetDataLength(), 1025);
    TMemoryStream s;
    f88->EncodeDataUnit(s);
    EXPECT_EQ(s.Bytes(), (Bytes{6, 'A', 'T', '+', 'C', 'S', 'Q'}));

    // 255 is the largest count one byte can hold, so the unit takes 1 + 255 = 256 bytes.
    f88->SetText(TypedGbk(std::string(255, 'x'), TAFN5_F88_Class::MaxText));
    TMemoryStream s2;
    f88->EncodeDataUnit(s2);
    EXPECT_EQ(s2.Size(), 256u);
    // One byte more could not be counted. The conversion is given room for 256, so the refusal
    // comes from SetText, and s3 equal to s2 shows that the earlier text stayed.
    EXPECT_THROW(f88->SetText(TypedGbk(std::string(256, 'x'), 256)), EAssertionFailed);
    TMemoryStream s3;
    f88->EncodeDataUnit(s3);
    EXPECT_EQ(s3.Bytes(), s2.Bytes());
}

TEST_F(Afn05, TheCalibrationUnitTitleNeedsNoCatalogueEntry) {
    auto f5x = TAFN5_Basic_Class::Create<TAFN5_F5X_Class>();
    // The title has a blank where the name would stand. The catalogue throws for 201, so building
    // this title must not depend on a lookup there.
    EXPECT_EQ(f5x->GetFnTitle(), "F201  (=0)");
    EXPECT_THROW(A5ConstList->GetName(201), EAssertionFailed);
    auto f1 = TAFN5_Basic_Class::Create<TAFN5_F1_Class>();
    f1->Pn = 3;
    EXPECT_EQ(f1->GetFnTitle(), "F1 遥控跳闸 (控制轮次=3)");
}

TEST_F(Afn05, RegistryKeysAndClasses) {
    const TClassManager05 m;
    std::vector<std::string> keys;
    for (const auto& item : m.Items()) {
        EXPECT_TRUE(item.Built()) << item.Key;
        keys.push_back(item.Key);
    }
    // The order is part of the check: 88 stands between 49 and 53, and 57 comes after 63. Sorting
    // the registry would fail here.
    EXPECT_THAT(
        keys, ElementsAreArray({"1",  "2",  "9",  "10", "11", "12", "15", "16", "17", "18", "19", "20", "23", "24",
                                "25", "26", "27", "28", "29", "31", "32", "33", "34", "35", "36", "37", "38", "39",
                                "40", "41", "42", "49", "88", "53", "54", "55", "56", "58", "63", "57", "90", "149"}));
    // Fn 201 has a unit class, created directly in the tests above, yet the registry does not
    // offer it.
    EXPECT_EQ(m.FindClass(30), nullptr);
    EXPECT_EQ(m.FindClass(201), nullptr);
    EXPECT_EQ(m.FindClass(220), nullptr);
    ASSERT_NE(m.FindClass(57), nullptr);
    EXPECT_STREQ(m.FindClass(57)->Create()->ClassName(), "TAFN5_F57_Class");
    EXPECT_STREQ(m.FindClass(56)->Create()->ClassName(), "TAFN5_F56_Class");
    // Every class answers the Fn it is registered under.
    for (const auto& item : m.Items()) EXPECT_EQ(IntToStr(item.Class->Create()->GetFn()), item.Key);
}

}  // namespace
