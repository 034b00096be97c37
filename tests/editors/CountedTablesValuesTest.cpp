// The table and communication editors of F10, F11, F13-F15, F162, F203 (G), F204 (G) and
// F208 (G) without widgets: rows and control values to the bytes of the data unit, answers to
// the rows and values shown, and the data unit of the counted queries.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Globals.h"
#include "editors/A4F10Set.h"
#include "editors/A4F11Set.h"
#include "editors/A4F13Set.h"
#include "editors/A4F14Set.h"
#include "editors/A4F15Set.h"
#include "editors/A4F162Set.h"
#include "editors/A4F203GSet.h"
#include "editors/A4F204GSet.h"
#include "editors/A4F208GSet.h"
#include "editors/GetParam.h"
#include "fakes/HexText.h"
#include "fakes/RecordingPrompt.h"

namespace {

using TRows = TControlValues::TRows;

// The unit type is deduced from the builder passed in, so a call names only the builder and the
// control values. An exception thrown by the builder passes straight through, and the checks for
// ConversionError and SilentAbort rely on that.
template <class TUnit>
std::string Wire(void (*build)(const TControlValues&, TUnit&), const TControlValues& v) {
    auto unit = TAFN4_ItemBasic_Class::Create<TUnit>();
    build(v, *unit);
    TMemoryStream s;
    unit->WriteToStream(s, 0);
    return Hex(s.Bytes());
}

// The unit of an answer of Fn whose data unit is hex, loaded as the dispatch loads it.
template <class TUnit>
std::unique_ptr<TUnit> Load(uint16_t fn, const std::string& hex) {
    const std::vector<uint8_t> data = HexBytes(hex);
    TBasciFrameStream f;
    f.SetFn(fn);
    // The position is moved before the write so that the data unit starts at byte 18, where
    // LoadFromFrame is expected to find it. Its length is handed over separately because the frame
    // holds nothing after the data.
    f.SetPosition(18);
    f.Write(data.data(), data.size());
    auto unit = TAFN4_ItemBasic_Class::Create<TUnit>();
    unit->LoadFromFrame(f, data.size());
    return unit;
}

// Control values with a single data set filled and nothing else set. A test that needs a second
// data set adds it to the result, as the F14 one does.
TControlValues Table(const char* dataSet, TRows rows) {
    TControlValues v;
    v.Table(dataSet) = std::move(rows);
    return v;
}

// The globals are process-wide and a test here writes to them, so they are reset before and after
// the body: no test starts from, or leaves behind, a changed current function.
class CountedTablesValues : public ::testing::Test {
protected:
    void SetUp() override { Globals().Reset(); }
    void TearDown() override { Globals().Reset(); }
    // gtest builds a new fixture for each test, so the recorded calls start empty and an empty
    // list at the end means that nothing was shown to the operator.
    RecordingPrompt prompt;
};

}  // namespace

// A query unit is the count followed by the numbers, with the count and the numbers in the same
// width, low byte first. The function number picks the width: here one byte for 11, 14 and 33, two
// for 10 and 204. In two bytes 300 is 012CH and goes out as 2C 01. An empty list still sends its
// zero count.
TEST_F(CountedTablesValues, CountedQueryUnitsByWidthAndTheRefusalOfWhatWouldWrap) {
    EXPECT_EQ(Hex(CountedQueryUnit({1, 2, 3}, CountedQueryWidth(11))), "03 01 02 03");
    EXPECT_EQ(Hex(CountedQueryUnit({1, 2}, CountedQueryWidth(10))), "02 00 01 00 02 00");
    EXPECT_EQ(Hex(CountedQueryUnit({1, 300}, CountedQueryWidth(10))), "02 00 01 00 2C 01");
    EXPECT_EQ(Hex(CountedQueryUnit({1, 2, 5}, CountedQueryWidth(14))), "03 01 02 05");
    EXPECT_EQ(Hex(CountedQueryUnit({}, CountedQueryWidth(204))), "00 00");
    EXPECT_EQ(Hex(CountedQueryUnit({}, CountedQueryWidth(33))), "00");
    EXPECT_EQ(Hex(CountedQueryUnit({255}, 1)), "01 FF");
    EXPECT_TRUE(prompt.calls.empty());

    std::vector<int64_t> rows256(256);
    for (int i = 0; i < 256; ++i) rows256[i] = i + 1;
    // Three ways to leave the one-byte range: a list of 256 rows, whose count would wrap to 00,
    // the number 256, which would wrap to 00 as well, and -1, which would turn into FF. The limit
    // itself, 255, is accepted above.
    const std::vector<std::vector<int64_t>> refused = {rows256, {256}, {-1}};
    // Refused for the caller to name (the query dialog names its end).
    const auto refusal = [](const std::vector<int64_t>& numbers, int width) -> std::string {
        try {
            CountedQueryUnit(numbers, width);
        } catch (const ConversionError& e) {
            return e.what();
        }
        // Reached only when nothing was thrown, so a number let through shows up as a text that
        // differs from the expected refusal.
        return "sent";
    };
    for (const auto& numbers : refused) EXPECT_EQ(refusal(numbers, 1), "序号个数和序号不能超过255!");
    EXPECT_EQ(refusal({65536}, 2), "序号个数和序号不能超过65535!");
    EXPECT_TRUE(prompt.calls.empty());
    // The same 256 rows fit in two bytes. Eleven characters are the first four bytes: the count
    // 0100H as 00 01, then the first number as 01 00.
    EXPECT_EQ(Hex(CountedQueryUnit(rows256, 2)).substr(0, 11), "00 01 01 00");
}

TEST_F(CountedTablesValues, F10RowsGoOutWithTheProtocolNumberBeforeTheColon) {
    // Coded columns hold a number, a colon and a caption, and the colon may be full-width or
    // ASCII. Port 3 with baud code 6 gives 6 << 5 | 3 = C3H. D0D1 = 1 and D2D3 = 2 share one byte,
    // 2 << 2 | 1 = 09H, which follows the 04 of D4D7. The address goes out as digit pairs, last
    // pair first.
    const TControlValues v = Table("MeterCfgClientDataSet", {{{"IDX", "1"},
                                                              {"OWNER", "2"},
                                                              {"COMMPORT", "3"},
                                                              {"Commbuta", "6：9600"},
                                                              {"PROTTYPE", "30：DL/T645-2007"},
                                                              {"COMMADDR", "123456789012"},
                                                              {"COMMPSWD", "123456"},
                                                              {"D0D1", "1:2位小数"},
                                                              {"D2D3", "2:6位整数"},
                                                              {"D4D7", "4"},
                                                              {"SecNo", "99"},
                                                              {"MetetNo", "7"},
                                                              {"TypeNo", "8"}}});
    // No, Pn, port | baud << 5, protocol 30, A.12 address, 6 password bytes, rates, digits,
    // collector and user class 0 (the columns without a field are not sent).
    EXPECT_EQ(Wire(BuildA4F10, v),
              "01 01 00 02 00 C3 1E 12 90 78 56 34 12 31 32 33 34 35 36 04 09 00 00 00 00 00 00 00");
    Globals().CurArgQueryFn = 10;  // as the opener writes the table
    EXPECT_EQ(Wire(BuildA4F10, v).substr(0, 5), "01 00");
    struct {
        // The code is read as a decimal number, leading zero or not, and sent as one byte: 31
        // becomes 1FH.
        const char* code;
        const char* protocol;
    } const codes[] = {{"00：无效", "00"}, {"01：DL/T645", "01"}, {"31：串行接口连接窄带低压载波通信模块", "1F"}};
    for (const auto& c : codes) {
        TControlValues w = v;
        w.Table("MeterCfgClientDataSet")[0]["PROTTYPE"] = c.code;
        EXPECT_EQ(Wire(BuildA4F10, w).substr(18, 2), c.protocol) << c.code;
    }
    // An empty coded column is an error, not a zero: the builder throws instead of sending a digit
    // setting nobody chose.
    TControlValues bad = v;
    bad.Table("MeterCfgClientDataSet")[0]["D0D1"] = "";
    EXPECT_THROW(Wire(BuildA4F10, bad), ConversionError);
}

TEST_F(CountedTablesValues, F11AndF13RowsAndTheirAnswersBothWays) {
    // An entry is port, owner, attribute code and a two-byte constant, low byte first: 3200 is
    // 0C80H and goes out as 80 0C, 6400 is 1900H and goes out as 00 19.
    const TControlValues f11 = Table("MaiChongConfigClientDataSet",
                                     {{{"PORT", "1"}, {"OWNER", "2"}, {"ATTR", "0:正向有功"}, {"MeterConst", "3200"}},
                                      {{"PORT", "2"}, {"OWNER", "3"}, {"ATTR", "3:反向无功"}, {"MeterConst", "6400"}}});
    EXPECT_EQ(Wire(BuildA4F11, f11), "02 01 02 00 80 0C 02 03 03 00 19");
    TControlValues shown = A4F11Values(*Load<TAFN4_F11_Class>(11, "02 01 02 00 80 0C 02 03 03 00 19"));
    EXPECT_EQ(shown.Rows("MaiChongConfigClientDataSet"), f11.Rows("MaiChongConfigClientDataSet"));
    EXPECT_EQ(shown.Text("Label1"), "共2条");

    // An attribute outside the list leaves ATTR empty.
    shown = A4F11Values(*Load<TAFN4_F11_Class>(11, "01 05 06 04 10 00"));
    EXPECT_EQ(shown.Rows("MaiChongConfigClientDataSet"),
              (TRows{{{"PORT", "5"}, {"OWNER", "6"}, {"ATTR", ""}, {"MeterConst", "16"}}}));

    const TControlValues f13 = Table("VolCurEmuClientDataSet", {{{"PORT", "1"}, {"OWNER", "1"}, {"ATTR", "5:C相电流"}},
                                                                {{"PORT", "2"}, {"OWNER", "1"}, {"ATTR", "0:A相电压"}}});
    EXPECT_EQ(Wire(BuildA4F13, f13), "02 01 01 05 02 01 00");
    // The answer is the unit just built with a third entry added, whose attribute 06 has no
    // caption. That row is kept with an empty ATTR, and the rows before it are unaffected.
    shown = A4F13Values(*Load<TAFN4_F13_Class>(13, "03 01 01 05 02 01 00 03 01 06"));
    TRows expected = f13.Rows("VolCurEmuClientDataSet");
    expected.push_back({{"PORT", "3"}, {"OWNER", "1"}, {"ATTR", ""}});
    EXPECT_EQ(shown.Rows("VolCurEmuClientDataSet"), expected);
    // Unlike the F11 values, those of F13 carry no row count text.
    EXPECT_FALSE(shown.Has("Label1"));
}

TEST_F(CountedTablesValues, F14GroupsTakeTheirOwnMembersWithDirectionAndOperation) {
    // IDX ties a member to its group, and the member rows are deliberately interleaved (1, 2, 1)
    // to show that they are gathered by group. A member byte is the owner less one, with 40H for
    // reverse direction and 80H for subtraction: owner 3 with both is 02 + 40 + 80 = C2H, owner 64
    // with subtraction alone is 3F + 80 = BFH.
    TControlValues v = Table("MastDataSet", {{{"IDX", "1"}}, {{"IDX", "2"}}});
    v.Table("ItemDataSet") = {{{"IDX", "1"}, {"OWNER", "3"}, {"ZFDIR", "1:反向"}, {"OP", "1:减运算"}},
                              {{"IDX", "2"}, {"OWNER", "1"}, {"ZFDIR", "0:正向"}, {"OP", "0:加运算"}},
                              {{"IDX", "1"}, {"OWNER", "64"}, {"ZFDIR", "0:正向"}, {"OP", "1:减运算"}}};
    EXPECT_EQ(Wire(BuildA4F14, v), "02 01 02 C2 BF 02 01 00");

    const TControlValues shown = A4F14Values(*Load<TAFN4_F14_Class>(14, "02 01 02 C2 BF 02 01 00"));
    EXPECT_EQ(shown.Rows("MastDataSet"), v.Rows("MastDataSet"));
    // The members come back in group order, not in the order typed, so the expected rows are
    // spelled out instead of being compared with those of v.
    EXPECT_EQ(shown.Rows("ItemDataSet"),
              (TRows{{{"IDX", "1"}, {"OWNER", "3"}, {"ZFDIR", "1:反向"}, {"OP", "1:减运算"}},
                     {{"IDX", "1"}, {"OWNER", "64"}, {"ZFDIR", "0:正向"}, {"OP", "1:减运算"}},
                     {{"IDX", "2"}, {"OWNER", "1"}, {"ZFDIR", "0:正向"}, {"OP", "0:加运算"}}}));
    EXPECT_EQ(shown.Text("Label1"), "共2条");
    EXPECT_EQ(shown.Text("Label2"), "共3条");
}

TEST_F(CountedTablesValues, F15IntervalCompareModeAndAbsoluteDeviation) {
    const TControlValues v = Table("YGENLimiteOutParaClientDataSet", {{{"cdzh", "1"},
                                                                       {"IDX", "2"},
                                                                       {"OWNER", "3"},
                                                                       {"TIMERG", "2"},
                                                                       {"CMPKIND", "1"},
                                                                       {"DIFF1", "10"},
                                                                       {"DIFF2", "1234"}}});
    // TIMERG and CMPKIND share a byte, with the compare mode in the top bit: 80H + 2 = 82H. DIFF1
    // is plain binary, 10 as 0A, while DIFF2 is four bytes of decimal digit pairs, lowest first,
    // so 1234 reads 34 12 00 00.
    EXPECT_EQ(Wire(BuildA4F15, v), "01 01 02 03 82 0A 34 12 00 00");
    const TControlValues shown = A4F15Values(*Load<TAFN4_F15_Class>(15, "01 01 02 03 82 0A 34 12 00 00"));
    EXPECT_EQ(shown.Rows("YGENLimiteOutParaClientDataSet"), v.Rows("YGENLimiteOutParaClientDataSet"));
    EXPECT_EQ(shown.Text("Label1"), "共1条");
}

TEST_F(CountedTablesValues, F204KeepsUserNameAndPasswordReversed) {
    const TControlValues v = Table("MeterCfgClientDataSet204", {{{"IDX", "1"},
                                                                 {"OWNER", "258"},
                                                                 {"COMMDataBits", "8"},
                                                                 {"COMMParity", "2-偶校验"},
                                                                 {"COMMStopBits", "0-1位"},
                                                                 {"COMMUser", "ab"},
                                                                 {"UerPwd", "123"},
                                                                 {"Closingday", "28"}}});
    const std::vector<uint8_t> unit = A4F204GUnit(v);
    // A two-byte count and one record of 40 bytes. This must be an ASSERT: the iterators and
    // indexes below would run past the end of a shorter unit.
    ASSERT_EQ(unit.size(), 2u + 40u);
    const std::vector<uint8_t> record(unit.begin() + 2, unit.end());
    EXPECT_EQ(Hex(std::vector<uint8_t>(unit.begin(), unit.begin() + 9)), "01 00 01 00 02 01 08 02 00");
    // The user name fills bytes 7 to 22 of the record, last character first and with the padding
    // in front: fourteen zeros, then b and a. The password takes the next sixteen bytes in the
    // same way, ending in 33 32 31, and the closing day 28 (1CH) is the last byte.
    EXPECT_EQ(std::vector<uint8_t>(record.begin() + 7, record.begin() + 21), std::vector<uint8_t>(14, 0));
    EXPECT_EQ(record[21], 0x62);
    EXPECT_EQ(record[22], 0x61);
    EXPECT_EQ(Hex(std::vector<uint8_t>(record.begin() + 36, record.end())), "33 32 31 1C");

    const TControlValues shown = A4F204GValues(*Load<TAFN4_F204G_Class>(204, Hex(unit)));
    EXPECT_EQ(shown.Rows("MeterCfgClientDataSet204"), v.Rows("MeterCfgClientDataSet204"));
    // With no rows the unit is the two-byte count alone.
    EXPECT_EQ(Hex(A4F204GUnit(Table("MeterCfgClientDataSet204", {}))), "00 00");
}

TEST_F(CountedTablesValues, F162ReadsA1AndA2AsHexAndSumsTheLowBytes) {
    TControlValues v;
    // CheckBox n stands for bit n - 1 of the flags: boxes 1, 3 and 10 give 1 + 4 + 200H = 0205H,
    // sent low byte first.
    v.SetChecked("CheckBox1", true).SetChecked("CheckBox3", true).SetChecked("CheckBox10", true);
    v.Set("xzqhEdit", "1234").Set("AddrEdit", "00AB").Set("edt2", "2").Set("edt3", "3").SetIndex("cbb1", 2);
    // The 9s in edt6 and edt7 do not reach the unit, where zeros stand before the last byte, and
    // the 0 in edt8 is not used either: the builder works out the checksum itself.
    v.Set("edt5", "5").Set("edt6", "9").Set("edt7", "9").Set("edt8", "0");
    const TGbkText device = TypedGbk("TB1", 8);
    auto unit = TAFN4_ItemBasic_Class::Create<TAFN4_F162_Class>();
    BuildA4F162(v, device, *unit);
    TMemoryStream s;
    unit->WriteToStream(s, 0);
    // Flags 0205H, A1 1234H, A2 00ABH, device number, 2, 3, 2, 5, vendor and reserved 0, then
    // 05+34+AB+54+42+31+02+03+02+05 = 1B7H.
    EXPECT_EQ(Hex(s.Bytes()),
              "05 02 34 12 AB 00 54 42 31 00 00 00 00 00 02 03 02 05 00 00 00 00 00 00 00 00 00 B7");

    const TControlValues shown = A4F162Values(*Load<TAFN4_F162_Class>(162, Hex(s.Bytes())));
    EXPECT_EQ(shown.Text("xzqhEdit"), "1234");
    EXPECT_EQ(shown.Text("AddrEdit"), "00AB");
    EXPECT_EQ(shown.Text("edt1"), "TB1");
    EXPECT_EQ(shown.Index("cbb1"), 2);
    // The checksum byte B7H is shown in decimal.
    EXPECT_EQ(shown.Text("edt8"), "183");
    EXPECT_TRUE(shown.Checked("CheckBox3"));
    EXPECT_FALSE(shown.Checked("CheckBox2"));

    // G is no hex digit, so the code is refused as a whole instead of being read up to the bad
    // character.
    v.Set("xzqhEdit", "12G4");
    EXPECT_THROW(BuildA4F162(v, device, *unit), ConversionError);
}

TEST_F(CountedTablesValues, F208PortBytesAndTheParityReadBack) {
    // 8 data bits, 1200 baud, one stop bit: odd, even, none.
    EXPECT_EQ(PortControlByte(3, 2, 2, 0), 0x4F);
    EXPECT_EQ(PortControlByte(3, 2, 1, 0), 0x4B);
    EXPECT_EQ(PortControlByte(3, 2, 0, 0), 0x43);
    // The arguments are data bits, baud rate, parity and stop bits, as item indexes. Baud index 7
    // gives 7 << 5 = E0H and stop index 1 adds 10H, hence F0H. In the cases above, parity index 2
    // adds 0CH and index 1 adds 08H to 43H.
    EXPECT_EQ(PortControlByte(0, 7, 0, 1), 0xF0);

    TControlValues v;
    v.Set("JoinAddr1Edit", "192.168.1.2").SetIndex("CBTcpUdp", 1).SetIndex("CBMastFastChannel", 10);
    v.SetIndex("CBUpMessageAddKey", 1).SetIndex("CBParamLock", 0).Set("DelayEdit", "5").SetIndex("CBFlag", 1);
    // The control names are a port prefix plus a setting, so one loop fills the five ports alike,
    // and each of them yields the byte 4F worked out above.
    for (const char* p : {"CBRInf", "CBLInf", "CBSer", "CBWlm", "CBJoin485"}) {
        const std::string port = p;
        v.SetIndex(port + "Databits", 3).SetIndex(port + "Baudrate", 2).SetIndex(port + "Parity", 2);
        v.SetIndex(port + "Stopbits", 0);
    }
    EXPECT_EQ(Wire(BuildA4F208G, v), "C0 A8 01 02 01 0A 01 00 4F 4F 4F 4F 4F 05 01");
    // The whole set of control values is compared, so the reader has to give back exactly the
    // controls set here, with the same texts and indexes.
    EXPECT_EQ(A4F208GValues(*Load<TAFN4_F208G_Class>(208, "C0 A8 01 02 01 0A 01 00 4F 4F 4F 4F 4F 05 01")), v);

    // Bit 3 says whether there is parity and bit 2 which kind, so 04, with the kind but without
    // bit 3, reads as none just like 00. The byte under test is the ninth of the unit, the one
    // CBRInf is read from.
    struct {
        const char* port;
        int parity;
    } const answers[] = {{"0C", 2}, {"08", 1}, {"04", 0}, {"00", 0}};
    for (const auto& a : answers) {
        const std::string hex = std::string("00 00 00 00 00 00 00 00 ") + a.port + " 00 00 00 00 00 00";
        EXPECT_EQ(A4F208GValues(*Load<TAFN4_F208G_Class>(208, hex)).Index("CBRInfParity"), a.parity) << a.port;
    }

    v.Set("JoinAddr1Edit", "1.2.3.256");
    // 256 is past the range of an address part. This builder tells the operator itself and then
    // throws SilentAbort, so the message is looked for in the prompt and not in the exception.
    EXPECT_THROW(Wire(BuildA4F208G, v), SilentAbort);
    EXPECT_EQ(prompt.calls.back().text, "IP地址设置不正确");
}

TEST_F(CountedTablesValues, F203PortUseIsTheItemIndex) {
    // The byte is the item index unchanged in both directions, with no offset or code table: index
    // 2 goes out as 02, and an answer of 01 selects index 1.
    TControlValues v;
    v.SetIndex("CBPort", 2);
    EXPECT_EQ(Wire(BuildA4F203G, v), "02");
    EXPECT_EQ(A4F203GValues(*Load<TAFN4_F203G_Class>(203, "01")).Index("CBPort"), 1);
}
