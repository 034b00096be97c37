/*
 * Checks the data units F10 to F16, which are mostly tables of rows behind a count, with F12 and
 * F16 as single records. A table is loaded from one or more answers, its rows pile up in Items,
 * and the test then compares the displayed lines or the bytes written back. Whether rows with the
 * same key are merged differs from table to table. The width of the count can depend on the shared
 * Globals().CurArgQueryFn: the value 10 asks for two bytes and is set back to 0 by the operation
 * that uses it, so the order of loads and writes matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PubDef/AFN04/PubA4FrmG2.h"
#include "PubDef/AFN04/PubA4Texts.h"
#include "PubDef/AFN0A/TClassManager0A.h"
#include "PubDef/Catalog/PubArgConst.h"
#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Globals.h"
#include "Afn4TestSupport.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

using namespace afn4test;

// The table heading: title with the count, and the column titles when the table has them.
Lines TableHead(const std::string& title, int count, const char* columns) {
    // The heading has four lines without column titles and five with them, so the first row
    // follows at index 4 or 5. The title with the count is at index 1. The titles passed in end
    // with a space, which gives two spaces before the bracket.
    Lines l = {D49, title + " (共" + std::to_string(count) + "项)", D49};
    if (columns) l.push_back(columns);
    l.push_back(D49);
    return l;
}

// The first list is taken by value and extended, so the shared row constants stay unchanged and
// calls can be nested to join several rows.
Lines Concat(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class Afn4G2 : public Afn4Fixture {};

// ---- F10 ----------------------------------------------------------------------------------

// No 1, Pn 1, C5H (9600, port 5), protocol 30, address 01, password 123456, 4 tariffs,
// digits 0FH, collector 000000000012, class 3 / subclass 4.
const Bytes F10Row1 = {0x01, 0x00, 0x01, 0x00, 0xC5, 30,   0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0xE2,
                       0x01, 0x00, 0x00, 0x00, 0x04, 0x0F, 0x12, 0x00, 0x00, 0x00, 0x00, 0x00, 0x34};
// Number 0x0102 is 258, and 0x1F means rate code 0 with port 31. The address is stored low byte
// first and reads 567890123456. The digits byte 0 stands for the smallest sizes, 4 integer and 1
// decimal digits, and 0xF0 splits into class 15 and subclass 0.
const Bytes F10Row2 = {0x02, 0x01, 0x03, 0x00, 0x1F, 3,    0x56, 0x34, 0x12, 0x90, 0x78, 0x56, 0x00, 0x00,
                       0x00, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0};

// The address and the collector address are shown as the hexadecimal digits they hold, without
// leading zeros, while the password is a binary number: 40 E2 01 is 0x01E240, or 123456. In the
// digits byte 0x0F, bits 2 to 3 are 3, shown as 3 + 4 = 7, and bits 0 to 1 are 3, shown as 3 + 1 =
// 4.
const Lines F10Row1Lines = {"序号:1",
                            "测量点号:1",
                            "端口号:5",
                            "通讯数率:   9600     ",
                            "规约类型:DL/T645-2007",
                            "通信地址:1",
                            "通信密码:123456",
                            "电能费率个数:4",
                            "有功电能示值整数位个数:7",
                            "小数位个数:4",
                            "所属采集器通信地址:12",
                            "大类号:3",
                            "小类号:4"};
const Lines F10Row2Lines = {"序号:258",
                            "测量点号:3",
                            "端口号:31",
                            "通讯数率:   300      ",
                            "规约类型:备用       ",
                            "通信地址:567890123456",
                            "通信密码:0",
                            "电能费率个数:63",
                            "有功电能示值整数位个数:4",
                            "小数位个数:1",
                            "所属采集器通信地址:0",
                            "大类号:15",
                            "小类号:0"};

TEST_F(Afn4G2, F10ConcentratorTableShowsThirteenLinesPerRecord) {
    Unit f10(10);
    // Stops here if key 10 leads to another class, since the casts to TAFN4_F10_HXJZQ_Class in
    // these tests depend on it.
    ASSERT_STREQ(f10.Obj->ClassName(), "TAFN4_F10_HXJZQ_Class");
    // The count takes two bytes, low byte first, and the 27-byte records follow without a gap.
    const Bytes data = Join({0x02, 0x00}, {F10Row1, F10Row2});
    f10.Load(data);
    EXPECT_THAT(f10.Display(), ElementsAreArray(Concat(
                                   Concat(TableHead("F10 终端电能表/交流采样装置配置参数 ", 2, nullptr), F10Row1Lines),
                                   F10Row2Lines)));
    EXPECT_EQ(Write(*f10.Obj), data);
}

TEST_F(Afn4G2, F10ConcentratorAnswersAccumulateWithoutMerging) {
    Unit f10(10);
    // A count of zero is a complete answer: the table stays empty and still displays its heading.
    f10.Load({0x00, 0x00});
    EXPECT_TRUE(f10.As<TAFN4_F10_HXJZQ_Class>().Items.empty());
    EXPECT_THAT(f10.Display(), ElementsAreArray(TableHead("F10 终端电能表/交流采样装置配置参数 ", 0, nullptr)));

    // Two answers, the second repeating record 1: three records. The Pn is not checked; the
    // answer ends the F10 query, so the next table counts with one byte again.
    Globals().CurArgQueryFn = 10;
    f10.Load(Join({0x01, 0x00}, {F10Row1}));
    EXPECT_EQ(Globals().CurArgQueryFn, 0);
    f10.Load(Join({0x02, 0x00}, {F10Row2, F10Row1}), 3);
    const auto& items = f10.As<TAFN4_F10_HXJZQ_Class>().Items;
    ASSERT_EQ(items.size(), 3u);
    // The repeated record is kept as a row of its own at the end, behind number 258, so rows stand
    // in order of arrival.
    EXPECT_EQ(static_cast<TAFN4_F10Item_HXJZQ_Class&>(*items[2]).GetNo(), 1);
    EXPECT_EQ(f10.Display()[1], "F10 终端电能表/交流采样装置配置参数  (共3项)");
    // Always a two-byte count.
    EXPECT_EQ(Write(*f10.Obj), Join({0x03, 0x00}, {F10Row1, F10Row2, F10Row1}));
}

TEST_F(Afn4G2, F10ConcentratorReadsEveryRecordItIsGivenAndNoMore) {
    Bytes data = {0x2C, 0x01};  // 300 records
    for (int i = 1; i <= 300; ++i) {
        Bytes row = F10Row1;
        // The number is spread over both bytes, so 300 becomes 2C 01. Numbers such as 1 and 257
        // share their low byte, which is what GetKey returns, and yet all 300 rows have to stay.
        row[0] = static_cast<uint8_t>(i & 0xFF);
        row[1] = static_cast<uint8_t>(i >> 8);
        data.insert(data.end(), row.begin(), row.end());
    }
    Unit f10(10);
    f10.Load(data);
    EXPECT_EQ(f10.As<TAFN4_F10_HXJZQ_Class>().Items.size(), 300u);
    EXPECT_FALSE(f10.Obj->IsShortData());

    // A count beyond the records present: the whole records are kept, the unit is short.
    Unit cut(10);
    // Five records are announced, but after two whole ones only 26 of the 27 bytes of a third are
    // there. The incomplete one is dropped.
    cut.Load(Join({0x05, 0x00}, {F10Row1, F10Row2, Bytes(26, 0)}));
    EXPECT_EQ(cut.As<TAFN4_F10_HXJZQ_Class>().Items.size(), 2u);
    EXPECT_THAT(cut.Display(), ElementsAre(E50, "有效报文长度小于数据域长度,以下不解析,FN=10 PN=0", E50));
    Unit none(10);
    // A single byte cannot hold the two-byte count, so the unit is short before any record is
    // looked at.
    none.Load({0x01});
    EXPECT_TRUE(none.Obj->IsShortData());
}

TEST_F(Afn4G2, F10ConcentratorRecordAccessors) {
    TAFN4_F10Item_HXJZQ_Class row;
    row.SetNo(258);
    row.SetPn(3);
    // Rate code and port share one byte: code 6 in bits 5 to 7 gives 0xC0, and ports 1 and 4
    // combine to 5, which makes 0xC5.
    row.SetBaudCode(6);
    row.SetPort(1);
    row.SetPort(4);  // ORed in: port 5
    row.SetProtocol(30);
    // The digits are passed as a hexadecimal literal and written low byte first, as 12 90 78 56 34
    // 12.
    row.SetAddress(0x123456789012);
    // This value is 2 to the power of 48, the first one that no longer fits. The refusal comes as
    // an exception, not as a cut-off number.
    EXPECT_THROW(row.SetPassword(0x1000000000000), EAssertionFailed);  // past the 6 bytes
    row.SetPassword(0x554433221100);
    // Written as 0xC4, but GetRateCount returns only the low six bits, which are 4.
    row.SetRateCount(0xC4);               // the whole byte
    // Stored as 6 - 4 = 2 in bits 2 to 3, and the 3 decimal digits as 3 - 1 = 2 in bits 0 to 1,
    // giving 0x0A.
    row.SetIntegerDigits(6);
    row.SetDecimalDigits(3);
    // Setter and getter use different forms: the decimal number 123456789012 goes in and
    // 0x123456789012, with the same digits, comes out. Passing the getter's result back to the
    // setter would therefore store other digits.
    row.SetCollectorAddress(123456789012);  // decimal digits
    // Only the low four bits fit: 0x1A becomes 10, the high half of the last byte, and with
    // subclass 7 the byte is 0xA7.
    row.SetUserClass(0x1A);
    row.SetUserSubclass(7);
    TMemoryStream out;
    row.WriteToStream(out);
    EXPECT_EQ(out.Bytes(), (Bytes{0x02, 0x01, 0x03, 0x00, 0xC5, 30,   0x12, 0x90, 0x78, 0x56, 0x34, 0x12, 0x00, 0x11,
                                  0x22, 0x33, 0x44, 0x55, 0xC4, 0x0A, 0x12, 0x90, 0x78, 0x56, 0x34, 0x12, 0xA7}));
    EXPECT_EQ(row.GetPort(), 5);
    EXPECT_EQ(row.GetBaudCode(), 6);
    EXPECT_EQ(row.GetAddress(), 0x123456789012);
    EXPECT_EQ(row.GetPassword(), 0x554433221100);
    EXPECT_EQ(row.GetRateCount(), 4);
    EXPECT_EQ(row.GetIntegerDigits(), 6);
    EXPECT_EQ(row.GetDecimalDigits(), 3);
    EXPECT_EQ(row.GetCollectorAddress(), 0x123456789012);  // read back as hexadecimal digits
    EXPECT_EQ(row.GetUserClass(), 10);
    EXPECT_EQ(row.GetUserSubclass(), 7);
    EXPECT_EQ(row.GetKey(), 2);  // the low byte of the number

    // Changing the rate code must not touch the port bits in the same byte.
    row.SetBaudCode(0);
    EXPECT_EQ(row.GetPort(), 5);

    // Copies only from its own class.
    TAFN4_F10Item_HXJZQ_Class copy;
    copy.Assign(row);
    EXPECT_EQ(copy.GetAddress(), 0x123456789012);
    TAFN4_F10Item_Class other;
    // Refused in both directions: neither F10 row class accepts the other as a source.
    EXPECT_THROW(copy.Assign(other), EAssertionFailed);
    EXPECT_THROW(other.Assign(row), EAssertionFailed);

    // The record in a file stream.
    TMemoryStream file;
    row.SaveToStream(file);
    file.SetPosition(0);
    TAFN4_F10Item_HXJZQ_Class back;
    // An assertion, because the check after it means nothing if the record could not be read.
    ASSERT_TRUE(back.LoadFromStream(file));
    EXPECT_EQ(back.GetAddress(), 0x123456789012);
}

TEST_F(Afn4G2, F10BaudAndProtocolTexts) {
    const char* const bauds[] = {"   300      ", "   600      ", "   1200     ", "   2400     ",
                                 "   4800     ", "   7200     ", "   9600     ", "   19200    "};
    // The code has three bits, so these eight values are the whole range. The padding blanks
    // belong to the expected text, because row lines are compared as whole strings.
    for (uint8_t code = 0; code < 8; ++code) EXPECT_EQ(MeterBaudText(code), bauds[code]);
    EXPECT_EQ(MeterProtocolText(0), "无效        ");
    EXPECT_EQ(MeterProtocolText(1), "DL/T645规约 ");
    EXPECT_EQ(MeterProtocolText(2), "交流采样装置");
    // The fallback text: code 3 and code 255 both give it, while 30 and 31 have their own.
    EXPECT_EQ(MeterProtocolText(3), "备用       ");
    EXPECT_EQ(MeterProtocolText(30), "DL/T645-2007");
    EXPECT_EQ(MeterProtocolText(31), "串行接口连接窄带低压载波通信模块\"接口协议");
    EXPECT_EQ(MeterProtocolText(255), "备用       ");
}

TEST_F(Afn4G2, F10WrittenTableCountsByCurArgQueryFn) {
    auto f10 = TAFN4_ItemBasic_Class::Create<TAFN4_F10_Class>();
    auto row = TAFN4_ArgGrpItem_Class::Create<TAFN4_F10Item_Class>();
    row->Rec.SetUint("No", 1);
    // Puts ones into bits 5 to 7 directly, so that the next call can show that they are cleared.
    // 0x24 then keeps only its low five bits and leaves 0x04.
    row->Rec.SetUint("RateCount", 0xE0);
    row->SetRateCount(0x24);  // bits 7-5 cleared, 5 bits of the count
    // These setters take the stored two-bit codes, not digit counts: 7 is cut to 3 and lands in
    // bits 2 to 3 as 0x0C, and with 2 in the low bits the byte is 0x0E.
    row->SetIntegerDigitsCode(7);
    row->SetDecimalDigitsCode(2);
    EXPECT_EQ(row->Rec.Uint("RateCount"), 0x04u);
    EXPECT_EQ(row->Rec.Uint("Digits"), 0x0Eu);
    // Ownership passes to the table and row is null afterwards, so the checks on its fields had to
    // come first.
    f10->Items.push_back(std::move(row));

    // 10 gives a two-byte count once, then one byte.
    Globals().CurArgQueryFn = 10;
    // The write itself uses up the 10. The size is 2 + 27 = 29 bytes here and 1 + 27 = 28 in the
    // second write.
    Bytes first = Write(*f10);
    EXPECT_EQ(Globals().CurArgQueryFn, 0);
    ASSERT_EQ(first.size(), 29u);
    EXPECT_EQ(Bytes(first.begin(), first.begin() + 3), (Bytes{0x01, 0x00, 0x01}));
    Bytes second = Write(*f10);
    ASSERT_EQ(second.size(), 28u);
    EXPECT_EQ(Bytes(second.begin(), second.begin() + 2), (Bytes{0x01, 0x01}));

    // Read back with the counted-table reader: merged by the low byte of the number.
    Lines shown;
    auto back = TAFN4_ItemBasic_Class::Create<TAFN4_F10_Class>();
    back->OnOutput = [&](const std::string& t, uint8_t) { shown.push_back(t); };
    // The same row twice behind a one-byte count of 2. This class merges rows, so one is left,
    // whereas the concentrator class above kept its repeated record.
    const Bytes twice =
        Join({0x02}, {Bytes(second.begin() + 1, second.end()), Bytes(second.begin() + 1, second.end())});
    back->LoadFromFrame(Frame(10, twice), twice.size());
    EXPECT_EQ(back->Items.size(), 1u);
    back->Display(0);
    // Four heading lines, as there are no column titles, and thirteen lines for the one row.
    EXPECT_EQ(shown.size(), 4u + 13u);
    EXPECT_EQ(shown[4], "序号:1");
}

// ---- F11 ----------------------------------------------------------------------------------

TEST_F(Afn4G2, F11RowsAppendWithoutMerging) {
    // A row is five bytes: port, measuring point, attribute and a two-byte constant, low byte
    // first, so 40 19 is 0x1940, or 6464. Both rows carry port 1 and both have to stay.
    const Bytes rows = {0x02, 1, 3, 0, 0x40, 0x19, 1, 3, 1, 0x10, 0x00};
    Unit f11(11);
    f11.Load(rows);
    // Port 65 is shown as 超出范围 and port 0, in the next load, as 无效. The rows are kept with their
    // other fields in either case.
    f11.Load({0x01, 65, 0, 2, 0, 0});
    f11.Load({0x01, 0, 12, 3, 7, 0});
    const Lines rowLines = {"1              " + std::string(" 3            0       6464"),
                            "1               3            1       16", "超出范围          0            2        0",
                            "无效             "
                            "12            3        7"};
    EXPECT_THAT(
        f11.Display(),
        ElementsAreArray(Concat(
            TableHead("F11 终端脉冲配置参数 ", 4, "脉冲输入端口号  所属测量点号 脉冲属性 电表常数k"), rowLines)));
    // The key is 0 although the row's port is 1, so it cannot be used to tell F11 rows apart.
    EXPECT_EQ(f11.As<TAFN4_F11_Class>().Items[0]->GetKey(), 0);
}

TEST_F(Afn4G2, F11IgnoresCurArgQueryFnWhenReadingButNotWhenWriting) {
    Unit f11(11);
    Globals().CurArgQueryFn = 10;
    // The count here is one byte even though the variable says 10. The load leaves the variable
    // alone, so the first write below finds the 10, writes a two-byte count and resets it.
    f11.Load({0x01, 5, 1, 0, 0x10, 0x00});
    EXPECT_EQ(Globals().CurArgQueryFn, 10);
    ASSERT_EQ(f11.As<TAFN4_F11_Class>().Items.size(), 1u);
    EXPECT_EQ(Write(*f11.Obj), (Bytes{0x01, 0x00, 5, 1, 0, 0x10, 0x00}));
    EXPECT_EQ(Globals().CurArgQueryFn, 0);
    EXPECT_EQ(Write(*f11.Obj), (Bytes{0x01, 5, 1, 0, 0x10, 0x00}));

    // The third column of an answer's address matters here: F11 refuses a Pn other than 0, which
    // the concentrator's F10 accepts.
    EXPECT_THROW(f11.Load({0x00}, 1), EAssertionFailed);
    Unit cut(11);
    // Three rows are announced, one is complete and the second stops after two of its five bytes.
    cut.Load({0x03, 5, 1, 0, 0x10, 0x00, 6, 1});
    EXPECT_EQ(cut.As<TAFN4_F11_Class>().Items.size(), 1u);
    EXPECT_TRUE(cut.Obj->IsShortData());
}

// ---- F12 ----------------------------------------------------------------------------------

TEST_F(Afn4G2, F12InputStatesAndContacts) {
    Unit f12(12);
    // One bit for each input, the lowest for input 1. 0x81 connects inputs 1 and 8, and 0x01 marks
    // input 1 alone as 常开触点.
    f12.Load({0x81, 0x01});
    Lines fields;
    for (int n = 1; n <= 8; ++n)
        fields.push_back("第" + std::to_string(n) + "路接入状态:" + (n == 1 || n == 8 ? "接入" : "未接入"));
    // The eight attribute lines follow after all eight state lines, not in pairs by input.
    for (int n = 1; n <= 8; ++n)
        fields.push_back("第" + std::to_string(n) + "路属性标志位:" + (n == 1 ? "常开触点" : "常闭触点"));
    fields.insert(fields.begin(), {Head, "F12 终端状态量输入参数 ", D49});
    EXPECT_THAT(f12.Display(), ElementsAreArray(fields));
}

// ---- F13 ----------------------------------------------------------------------------------

TEST_F(Afn4G2, F13RowsMergeByPortAndShowTheirPortTexts) {
    Unit f13(13);
    // The third row has port 1 again and replaces the first one in its place, so the table starts
    // with 1, 9, 9. The second load then adds a row for port 70, which brings the count to 3.
    f13.Load({0x03, 1, 2, 1, 0, 3, 0, 1, 9, 9});
    f13.Load({0x01, 70, 4, 2});
    EXPECT_THAT(f13.Display(),
                ElementsAreArray(
                    Concat(TableHead("F13 终端电压/电流模拟量配置参数 ", 3,
                                     "电压/电流模拟量输入端口号 所属测量点号 电压/电流模拟量属性"),
                           {"1             9                        9 ", "无效             3                        0 ",
                            "超出范围             4                        2 "})));
}

TEST_F(Afn4G2, F13TwoByteCountWhileCurArgQueryFnIs10) {
    Unit f13(13);
    Globals().CurArgQueryFn = 10;
    // Unlike F11, this table reads a two-byte count while the variable is 10 and resets it, so the
    // write that follows uses one byte again.
    f13.Load({0x02, 0x00, 1, 2, 1, 2, 3, 0});
    EXPECT_EQ(Globals().CurArgQueryFn, 0);
    EXPECT_EQ(f13.As<TAFN4_F13_Class>().Items.size(), 2u);
    EXPECT_EQ(Write(*f13.Obj), (Bytes{0x02, 1, 2, 1, 2, 3, 0}));
    EXPECT_THROW(f13.Load({0x00}, 2), EAssertionFailed);
}

// ---- F14 ----------------------------------------------------------------------------------

TEST_F(Afn4G2, F14GroupsWithTheirMembers) {
    Unit f14(14);
    // Each group gives its number, its member count and one byte for each member. The low six bits
    // are the measuring point less 1, so 0xC2 is point 3, and its two top bits give the minus and
    // 反向. 0x00 is +1正向, and group 2 has no members.
    const Bytes data = {0x02, 1, 2, 0xC2, 0x00, 2, 0};
    f14.Load(data);
    EXPECT_THAT(f14.Display(),
                ElementsAreArray(Concat(TableHead("F14 终端总加组配置参数 ", 2, "序号 测量点数量  测量点号及总加标志"),
                                        {" 1     2         -3反向  +1正向", " 2     0       "})));
    EXPECT_EQ(Write(*f14.Obj), data);

    // Members beyond the bytes present: the record is not read.
    Unit cut(14);
    // The group announces five members and brings two, so the whole group is left out, not kept
    // with fewer members.
    cut.Load({0x01, 1, 5, 0x01, 0x02});
    EXPECT_TRUE(cut.As<TAFN4_F14_Class>().Items.empty());
    EXPECT_TRUE(cut.Obj->IsShortData());
}

TEST_F(Afn4G2, F14MemberAccessors) {
    TAFN4_F14Item_Class group;
    const Bytes rec = {4, 2, 0xC0, 0x00};
    // Returns the number of bytes used: two for number and count plus one for each of the two
    // members.
    ASSERT_EQ(group.LoadFromBuffer(rec.data(), rec.size()), 4);
    // Point 64 is stored as 63, and the two flag bits already in 0xC0 stay, which gives 0xFF.
    group.SetMemberPn(0, 64);
    group.SetMemberPn(1, 2);
    EXPECT_EQ(group.Rec.Uint("Member", 0), 0xFFu);
    EXPECT_EQ(group.Rec.Uint("Member", 1), 0x01u);
    EXPECT_EQ(group.GetMemberPn(0), 64);
    // The group has two members, so index 2 is out of range. Setting a member cannot make the
    // group longer.
    EXPECT_THROW(group.SetMemberPn(2, 1), std::out_of_range);
    TAFN4_F14Item_Class copy;
    copy.Assign(group);
    TMemoryStream a, b;
    copy.WriteToStream(a);
    group.WriteToStream(b);
    // Comparing the written bytes covers the whole record, including the members, whose number
    // varies.
    EXPECT_EQ(a.Bytes(), b.Bytes());
    EXPECT_EQ(copy.GetKey(), 4);
    TAFN4_F13Item_Class other;
    EXPECT_THROW(copy.Assign(other), EAssertionFailed);
}

// ---- F15 ----------------------------------------------------------------------------------

TEST_F(Afn4G2, F15RowsWithIntervalComparisonAndDeviations) {
    Unit f15(15);
    // Absolute deviation 1234 kWh, and -56 with the MWh flag.
    f15.Load({0x03, 1,    2,    3,    0x01, 10, 0x34, 0x12, 0x00, 0x00, 2, 1, 1, 0x82,
              5,    0x56, 0x00, 0x00, 0x50, 3,  4,    5,    0x03, 0,    0, 0, 0, 0});
    EXPECT_THAT(f15.Display(),
                ElementsAreArray(Concat(
                    TableHead("F15 有功总电能量差动越限事件参数设置 ", 3,
                              "差动组号 对比总加组号 参照总加组号 时间区间      对比方法  相对偏差值 绝对偏差值"),
                    {"    1    2             3       1 30分钟电量   0 相对      10      1234",
                     "    2    1             1       2 15分钟电量   1 绝对       5      -56",
                     "    3    4             5         其他         0 相对       0      0"})));

    TAFN4_F15Item_Class row;
    row.SetIntervalCode(2);
    row.SetCompareMode(1);
    // Interval code 2 and bit 7 for the comparison mode share this byte. Clearing the mode below
    // has to leave the interval at 2.
    EXPECT_EQ(row.Rec.Uint("Flags"), 0x82u);
    EXPECT_EQ(row.GetIntervalCode(), 2);
    EXPECT_EQ(row.GetCompareMode(), 1);
    row.SetCompareMode(0);
    EXPECT_EQ(row.Rec.Uint("Flags"), 0x02u);
}

// ---- F16 ----------------------------------------------------------------------------------

TEST_F(Afn4G2, F16ShowsTheNonZeroBytesAsGbkText) {
    // Two fields of 32 bytes each, the user name first and the password from offset 32.
    Bytes data(64, 0);
    const std::string user = Utf8ToGbk("用户");
    std::copy(user.begin(), user.end(), data.begin());
    // The four GBK bytes end at offset 3, so zeros lie between them and this letter, and the name
    // still reads 用户x.
    data[10] = 'x';  // zero bytes are skipped wherever they stand
    data[32] = 'p';
    // The last byte of the record, so the password has to be read right up to the end of its
    // field.
    data[63] = 'w';
    Unit f16(16);
    f16.Load(data);
    EXPECT_THAT(f16.Display(),
                ElementsAre(Head, "F16 虚拟专网用户名、密码 ", D49, "虚拟专网用户名 = 用户x", "虚拟专网密码   = pw"));
    // Skipping zeros concerns the display alone; the record keeps them where they were.
    EXPECT_EQ(Write(*f16.Obj), data);
}

}  // namespace
