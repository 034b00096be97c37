// AFN 04H F89, F111, F112 and F201-F229 beyond their golden cases: the Fn F201 answers for,
// defaults, the registry's choice by terminal type, the data-identifier states, the key-item
// bits, the long units (F111, F220) and the write-back of every plain record.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "PubDef/AFN04/TAFN4_F219_Class.h"
#include "PubDef/AFN0A/TClassManager0A.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Globals.h"
#include "Afn4TestSupport.h"

using ::testing::ElementsAre;

namespace {

using namespace afn4test;

class Afn4OwnParams : public Afn4Fixture {};

// Neighbouring bytes differ by 7, and as 7 is odd no value repeats within 256 bytes, so a byte
// written back in the wrong place changes the result.
Bytes Pattern(size_t n, uint8_t seed = 0x11) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(seed + 7 * i);
    return b;
}

// Captures the lines of a unit created directly, without the registry. They come without the
// record header, so tests compare them from the first field on.
Lines Shown(TAFN4_ItemBasic_Class& unit) {
    Lines lines;
    unit.OnOutput = [&](const std::string& t, uint8_t) { lines.push_back(t); };
    unit.Display(0);
    return lines;
}

TEST_F(Afn4OwnParams, F201AnswersForTheFnInHandAndShowsItsDefaults) {
    auto unit = TAFN4_ItemBasic_Class::Create<TAFN4_F201_Class>();
    const struct {
        int CurFn, Fn;
        const char* Title;
    } cases[] = {{89, 89, "F89 终端逻辑地址 "}, {201, 201, "F201 终端地址设置 "}, {0, 201, "F201 终端地址设置 "},
                 {240, 201, "F201 终端地址设置 "}};
    for (const auto& c : cases) {
        // The class serves both F89 and F201 and decides by the global Fn at the moment of the
        // call. Of the values tried only 89 gives F89; 0 and 240 fall back to F201.
        Globals().CurFn = c.CurFn;
        EXPECT_EQ(unit->GetFn(), c.Fn) << c.CurFn;
        EXPECT_EQ(unit->GetFnTitle(), c.Title) << c.CurFn;
    }
    EXPECT_THAT(Shown(*unit), ElementsAre("终端行政区划码:9101", "终端地址:02"));
    // The same address as shown above: region code 9101 as 01 91 and terminal address 2 as 02 00,
    // low bytes first.
    EXPECT_EQ(Write(*unit), (Bytes{0x01, 0x91, 0x02, 0x00}));
}

// What a new unit holds, as written.
TEST_F(Afn4OwnParams, DefaultsOfNewUnits) {
    const struct {
        int Key, TermType;
        Bytes Written;
    } cases[] = {
        {202, 0, {2, 2, 2, 2, 2, 2, 5, 5}},
        {203, 0, {0}},
        {204, 0, {0, 0}},
        {205, 0, Bytes(60, 0)},
        {208, 0, {100, 100, 54, 1, 0, 1, 0, 0, 75, 75, 163, 163, 163, 5, 0}},
        {209, 0, Bytes(6, 0)},
        {210, 0, {0}},
        {211, 0, Bytes(4, 0)},
        {212, 0, {1, 2, 0}},
        {213, 0, {1}},
        {214, 0, {5, 5}},
        {215, 0, {5, 112, 133, 16}},
        {215, 1, {0x00, 0x05, 0x70, 0x85, 0x10}},
        {216, 0, Join({0, 1, 6}, {Bytes(32, 0xFF)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Key);
        // The terminal type selects the class, so it has to be set before the unit is made.
        Globals().CurTermType = c.TermType;
        Unit unit(c.Key);
        EXPECT_EQ(Write(*unit.Obj), c.Written);
    }
    // The loop ends with a type 0 case, but the display below relies on the four-byte form, so the
    // type is set here explicitly. The rated current is kept in tenths: 5 is shown as 0.5.
    Globals().CurTermType = 0;
    EXPECT_THAT(Unit(215).Display(), ElementsAre("额定电流（二次侧）  =0.5", "启动电压:112%", "恢复电压:133%", "启动电流:16%"));
}

// Units whose Clear keeps what they hold.
TEST_F(Afn4OwnParams, UnitsWithoutDefaultsKeepTheirRecordWhenCleared) {
    for (int termType : {0, 1}) {
        Globals().CurTermType = termType;
        for (int key : {111, 112, 218, 219, 220, 221, 222, 223, 224, 225, 226, 227, 229}) {
            SCOPED_TRACE(key);
            Unit unit(key);
            // A new unit's own length says how much pattern to load. F112 is the exception: it is
            // empty when new, and its first two bytes are a count, so it gets a count of 1 and one
            // record of 15 bytes.
            const Bytes data = key == 112 ? Join({0x01, 0x00}, {Pattern(15)}) : Pattern(unit.Obj->GetDataLength());
            unit.Load(data);
            unit.Obj->Clear();
            EXPECT_EQ(Write(*unit.Obj), data);
        }
    }
}

TEST_F(Afn4OwnParams, RegistryChoosesTheFormOfTheTerminalType) {
    const struct {
        int Key;
        // Class names expected under terminal type 0 and type 1. Rows with the same name twice pin
        // that the type makes no difference there.
        const char *Other, *Vavodo;
    } cases[] = {
        {89, "TAFN4_F201_Class", "TAFN4_F201_Class"},       {201, "TAFN4_F201_Class", "TAFN4_F201_Class"},
        {111, "TAFN4_F111_Class", "TAFN4_F111_Class"},      {112, "TAFN4_F112_Class", "TAFN4_F112_Class"},
        {203, "TAFN4_F203G_Class", "TAFN4_F203_Class"},     {204, "TAFN4_F204G_Class", "TAFN4_F204_Class"},
        {208, "TAFN4_F208G_Class", "TAFN4_F208_Class"},     {215, "TAFN4_F215G_Class", "TAFN4_F215_Class"},
        {218, "TAFN4_F218_Class", "TAFN4_F218_Class"},      {219, "TAFN4_F219_Class", "TAFN4_F219COR_Class"},
        {220, "TAFN4_F220_Class", "TAFN4_F220WJ_Class"},    {222, "TAFN4_F222new_Class", "TAFN4_F222new_Class"},
        {223, "TAFN4_F223_Class", "TAFN4_F223COR_Class"},   {224, "TAFN4_F224_Class", "TAFN4_F224COR_Class"},
        {229, "TAFN4_F229COR_Class", "TAFN4_F229COR_Class"},
    };
    for (int termType : {0, 1}) {
        Globals().CurTermType = termType;
        // Built again in each round, after the terminal type is set, so that its choice is made
        // under that type.
        TClassManager0A registry;
        for (const auto& c : cases) {
            const auto* cls = registry.FindClass(c.Key);
            ASSERT_NE(cls, nullptr) << c.Key;
            EXPECT_STREQ(cls->Create()->ClassName(), termType == 1 ? c.Vavodo : c.Other) << c.Key;
        }
        // Both numbers lead to the same class entry, and the unit itself tells them apart by the
        // global Fn.
        EXPECT_EQ(registry.FindClass(89), registry.FindClass(201));
    }
}

TEST_F(Afn4OwnParams, F111ShowsThirtyOneTasksAndTheRequestOne) {
    Bytes data(186, 0);
    // One task is six bytes: port, flag, then minute, hour and day in BCD, then the hours allowed.
    // 30 08 15 is shown as day 15, 08:30.
    const Bytes first = {0x02, 0x01, 0x30, 0x08, 0x15, 0x04};
    std::copy(first.begin(), first.end(), data.begin());
    data[6 + 1] = 0x02;  // no flag line
    Unit unit(111);
    EXPECT_EQ(unit.Obj->GetDataLength(), 186);
    const Lines lines = unit.Load(data).Display();
    EXPECT_EQ(lines.size(), 31u * 4 - 1);
    EXPECT_THAT(Lines(lines.begin(), lines.begin() + 8),
                ElementsAre("终端通信端口号:2", "集中器自维护定时任务标志：启动", "集中器自维护起始时间：15日 08:30",
                            "集中器自维护允许执行时间;4时", "终端通信端口号:0", "集中器自维护起始时间：00日 00:00",
                            "集中器自维护允许执行时间;0时", "终端通信端口号:0"));
    EXPECT_EQ(lines[8], "集中器自维护定时任务标志：禁止");
    EXPECT_EQ(Write(*unit.Obj), data);

    // The request form has the same Fn but holds a single task of six bytes, where the answer
    // always has 31.
    auto request = TAFN4_ItemBasic_Class::Create<TAFN4_F111Set_Class>();
    EXPECT_EQ(request->GetFn(), 111);
    request->LoadFromFrame(Frame(111, first), first.size());
    EXPECT_EQ(Shown(*request).size(), 4u);
    EXPECT_EQ(Write(*request), first);
}

TEST_F(Afn4OwnParams, F112WritesAsManyRecordsAsItsCountSays) {
    auto unit = TAFN4_ItemBasic_Class::Create<TAFN4_F112_Class>();
    EXPECT_EQ(Write(*unit), (Bytes{0x00, 0x00}));
    // Raising the count is enough to lengthen the unit: 2 count bytes and 2 × 15 for the records.
    // Record 1 begins at byte 2 + 15 = 17, where its number is expected.
    unit->Rec.SetUint("Count", 2);
    unit->Rec.SetUint("No", 7, 1);
    Bytes expected(2 + 30, 0);
    expected[0] = 2;
    expected[2 + 15] = 7;
    EXPECT_EQ(unit->GetDataLength(), 32);
    EXPECT_EQ(Write(*unit), expected);
}

TEST_F(Afn4OwnParams, DataIdentifierStatesDecodeAndEncode) {
    using S = T_DataIdState;
    const struct {
        uint32_t Word;
        T_DataIdMStateRec State;
    } words[] = {
        {0x0B000000, {S{1, 5}, S{}, S{}, S{}, S{}, S{}, S{}, S{}}},
        {0x000000F1, {S{}, S{}, S{}, S{}, S{}, S{}, S{1, 0}, S{1, 7}}},
        {0x30A05000, {S{}, S{1, 1}, S{}, S{0, 5}, S{}, S{1, 2}, S{}, S{}}},
    };
    for (const auto& w : words) {
        EXPECT_EQ(T_DataIdMStateClass::DecodeState(w.Word), w.State) << std::hex << w.Word;
        EXPECT_EQ(T_DataIdMStateClass::EncodeState(w.State), w.Word) << std::hex << w.Word;
    }
    // A single sub byte follows the same rule, bit 0 for valid and the count above it: 07H is
    // valid with 3, 0CH not valid with 6.
    EXPECT_EQ(T_DataIdSStateClass::DecodeState(0x07), (S{1, 3}));
    EXPECT_EQ(T_DataIdSStateClass::DecodeState(0x0C), (S{0, 6}));
    EXPECT_EQ(T_DataIdSStateClass::EncodeState(S{1, 3}), 0x07);
}

TEST_F(Afn4OwnParams, F220ShowsEveryMainWordThenEverySubByte) {
    // 31 main words of four bytes, low byte first, take bytes 0 to 123, and 59 sub bytes follow
    // from 124. That is why the top byte of the first word is byte 3.
    Bytes data(183, 0);
    data[3] = 0x0B;    // first word 0B000000H
    data[4] = 0xF1;    // second word 000000F1H
    data[124] = 0x07;  // first sub byte
    Unit unit(220);
    EXPECT_EQ(unit.Obj->GetDataLength(), 183);
    const Lines lines = unit.Load(data).Display();
    // A main word shows its name and two lines for each of eight states, 17 in all; a sub byte
    // shows its name and two lines. All main words come before the first sub byte.
    ASSERT_EQ(lines.size(), 31u * 17 + 59u * 3);
    EXPECT_THAT(Lines(lines.begin(), lines.begin() + 5),
                ElementsAre("有功功率数据块", "父项是否有效:1", "父项抄读失败次数:5", "子项1是否有效:0", "子项1抄读失败次数:0"));
    EXPECT_EQ(lines[16], "子项7抄读失败次数:0");
    EXPECT_THAT(Lines(lines.begin() + 17 + 13, lines.begin() + 17 + 17),
                ElementsAre("子项6是否有效:1", "子项6抄读失败次数:0", "子项7是否有效:1", "子项7抄读失败次数:7"));
    EXPECT_EQ(lines[30 * 17], "A相反向有功电能示值");
    EXPECT_THAT(Lines(lines.begin() + 31 * 17, lines.begin() + 31 * 17 + 3),
                ElementsAre("A相正向有功电能示值", "父项是否有效:1", "父项抄读失败次数:3"));
    EXPECT_EQ(lines.end()[-3], "无效");
}

TEST_F(Afn4OwnParams, F222KeyItemBits) {
    auto unit = TAFN4_ItemBasic_Class::Create<TAFN4_F222new_Class>();
    // Fn n is bit n % 8 of byte n / 8: 2 gives 04H in byte 0, 25 gives 02H in byte 3 and 255 gives
    // 80H in byte 31. Fn 0 is cleared again, so that clearing is seen to leave bit 2 alone.
    for (int fn : {0, 2, 25, 255}) unit->SetFnFlag(fn, true);
    unit->SetFnFlag(0, false);
    Bytes expected(32, 0);
    expected[0] = 0x04;
    expected[3] = 0x02;
    expected[31] = 0x80;
    EXPECT_EQ(Write(*unit), expected);
    EXPECT_TRUE(unit->GetFnFlag(25));
    EXPECT_FALSE(unit->GetFnFlag(24));
    // Outside 0 to 255 both accessors throw, unlike the hour flags of F57, where such an index is
    // ignored.
    EXPECT_THROW(unit->GetFnFlag(256), EAssertionFailed);
    EXPECT_THROW(unit->SetFnFlag(-1, true), EAssertionFailed);

    // The one-byte version unit that its own commands use, outside the registry.
    auto version = TAFN4_ItemBasic_Class::Create<TAFN4_F222_Class>();
    version->LoadFromFrame(Frame(222, {0x07}), 1);
    EXPECT_THAT(Shown(*version), ElementsAre("参数版本号:7"));
    EXPECT_EQ(version->GetDataLength(), 1);
}

// Every plain record written back as it came: loaded through the registry's class of the
// terminal type, lengths as the layout says.
TEST_F(Afn4OwnParams, PlainRecordsWriteBackTheBytesTheyLoaded) {
    const struct {
        int Fn, TermType;
        Bytes Data;
    } cases[] = {
        {89, 0, Pattern(4)},      {201, 0, Pattern(4)},     {202, 0, Pattern(8)},
        {203, 0, Pattern(1)},     {203, 1, Pattern(7)},     {204, 1, Pattern(38)},
        {204, 0, Join({0x02, 0x00}, {Pattern(80)})},        {205, 0, Pattern(60)},
        {206, 0, Pattern(2)},     {208, 0, Pattern(15)},    {208, 1, Pattern(6)},
        {209, 0, Pattern(6)},     {210, 0, Pattern(1)},     {211, 0, Pattern(4)},
        {212, 0, Pattern(3)},     {213, 0, Pattern(1)},     {214, 0, Pattern(2)},
        {215, 0, Pattern(4)},     {215, 1, Pattern(5)},     {216, 0, Pattern(35)},
        {111, 0, Pattern(186)},   {112, 0, Join({0x03, 0x00}, {Pattern(45)})},
        {218, 0, Pattern(304)},   {219, 0, Pattern(32)},    {219, 1, Pattern(17)},
        {220, 0, Pattern(183)},   {220, 1, Pattern(1)},     {221, 0, Pattern(5)},
        {222, 0, Pattern(32)},    {223, 0, Pattern(1)},     {223, 1, Pattern(2)},
        {224, 0, Pattern(5)},     {224, 1, Pattern(4)},     {225, 0, Pattern(2)},
        {226, 0, Pattern(14)},    {227, 0, Pattern(86)},    {229, 0, Pattern(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Fn << " type " << c.TermType);
        // Both globals must be set before the unit is made and used: the terminal type chooses
        // between forms of one Fn, such as the 1 and 7 bytes of F203, and the class shared by F89
        // and F201 takes its Fn from CurFn.
        Globals().CurTermType = c.TermType;
        Globals().CurFn = c.Fn;
        Unit unit(c.Fn);
        unit.Load(c.Data);
        EXPECT_FALSE(unit.Obj->IsShortData());
        EXPECT_EQ(unit.Obj->GetDataLength(), static_cast<int>(c.Data.size()));
        EXPECT_EQ(Write(*unit.Obj), c.Data);
    }
}

}  // namespace
