/*
 * Feeds hand-built ERC1 to ERC8 event records through the record classes and compares each
 * displayed line with the expected text. A record travels one path: its first byte picks a class
 * from the standard registry, the created object loads the bytes and reports how many it takes,
 * and Display sends its lines to a sink that collects them. The tests share global state, which
 * the fixture resets around each one, because the names in ERC3's lines come from a catalogue
 * built beforehand. Later cases fill whole records with EEH or the time with FFH, to pin down
 * which fields have a no-data text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PubDef/AFN0E/Erc1To8.h"
#include "PubDef/AFN0E/PubClsMgr0E.h"
#include "PubDef/Catalog/PubArgConst.h"
#include "PubDef/Common/Globals.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Expected first line of each record in these tests, ahead of the title line, so it is index 0
// wherever a test picks a line by number.
const std::string Head = "------------------报文结构解析-------------------";

// What one pass over a record yields. The byte count is kept beside the text because a caller
// steps to the next record by it.
struct Explained {
    std::string className;
    int consumed = 0;
    std::vector<std::string> lines;
};

// As the answer loop: the class of the first byte, the load from exactly the record's bytes,
// the explanation.
Explained Explain(const std::vector<uint8_t>& record) {
    Explained r;
    // at() throws on an empty record, so a test has to pass at least the code byte.
    const auto* cls = EventRegistry<TClassManager0E>().FindClass(record.at(0));
    EXPECT_NE(cls, nullptr) << int(record.at(0));
    // EXPECT_NE only records the failure and carries on, so this return keeps the null class from
    // being used. The caller then sees an empty result with no lines.
    if (!cls) return r;
    std::unique_ptr<TERCBasicObject> obj = cls->Create();
    // The sink writes into r by reference. That holds because obj is destroyed when this function
    // ends and so cannot call the sink later.
    obj->OnOutput = [&](const std::string& t, uint8_t) { r.lines.push_back(t); };
    // Loading comes before Display, which prints from the loaded copy. The size is the record's
    // own, so the returned count can be compared with what was handed in.
    r.consumed = obj->LoadFromBuffer(record.data(), record.size());
    obj->Display();
    r.className = obj->ClassName();
    return r;
}

// Builds a record of two header bytes and a body. Only the code is overwritten, so Le is EEH (238)
// whatever bodyLength is; for ERC3, which counts its items from Le, the caller must therefore pass
// a body that matches 238.
std::vector<uint8_t> AllEE(uint8_t erc, size_t bodyLength) {
    std::vector<uint8_t> rec(2 + bodyLength, 0xEE);
    rec[0] = erc;
    return rec;
}

class Erc1To8Test : public ::testing::Test {
protected:
    // The order matters: the catalogue is rebuilt after the reset, so it starts from default
    // globals. ERC3 looks up its parameter names there.
    void SetUp() override {
        Globals().Reset();
        RebuildArgConstList();
    }
    // Resets again so that nothing set here reaches tests of other fixtures in the same process.
    void TearDown() override { Globals().Reset(); }
};

// Time 2024-06-10 15:30 in A.15: mm hh DD MM YY.
#define T_0610_1530 0x30, 0x15, 0x10, 0x06, 0x24

TEST_F(Erc1To8Test, Erc1ShowsInitialisationAndVersionBlocksByFlag) {
    // Flag 03H sets bit 0 (initialisation) and bit 1 (version change), so both blocks appear, each
    // with its own time layout although both print the same five bytes. The count is 2 + 14 = 16.
    const Explained both = Explain({1, 14, T_0610_1530, 0x03, 'V', '1', '0', '1', 'V', '1', '0', '2'});
    EXPECT_EQ(both.className, "TERC1Object");
    EXPECT_EQ(both.consumed, 16);
    EXPECT_THAT(both.lines, ElementsAre(Head, "【ERC1:数据初始化和版本变更记录】", "数据初始化和版本变更记录",
                                        "发生时间   =2024年06月10 15:30", "终端版本变更",
                                        "    版本变更时间        = 2024.06.10 15:30", "    变更前软件版本号    = V101",
                                        "    变更后软件版本号    = V102"));

    // Version only; the old version stops before its first zero byte.
    const Explained version = Explain({1, 14, T_0610_1530, 0x02, 0x31, 0x32, 0x00, 0x00, 'A', 0x00, 'B', 'C'});
    // The old version 31H 32H 00H 00H gives "12". The new one, 'A' 00H 'B' 'C', gives only "A":
    // bytes after the first zero are dropped even when they are printable.
    EXPECT_THAT(version.lines, ElementsAre(Head, "【ERC1:数据初始化和版本变更记录】", "终端版本变更",
                                           "    版本变更时间        = 2024.06.10 15:30", "    变更前软件版本号    = 12",
                                           "    变更后软件版本号    = A"));

    // Initialisation only: the version block is not shown.
    const Explained init = Explain({1, 14, T_0610_1530, 0x01, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_THAT(init.lines, ElementsAre(Head, "【ERC1:数据初始化和版本变更记录】", "数据初始化和版本变更记录",
                                        "发生时间   =2024年06月10 15:30"));

    // With no flag set only the heading and title remain; even the time is left out, since it is
    // printed inside the blocks.
    const Explained none = Explain({1, 14, T_0610_1530, 0x00, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_THAT(none.lines, ElementsAre(Head, "【ERC1:数据初始化和版本变更记录】"));
}

// Bit 0 stands for lost terminal parameters and bit 1 for lost measuring point parameters. Each
// block prints the record's single time in its own layout, so 03H shows it twice and 00H not at
// all.
TEST_F(Erc1To8Test, Erc2ShowsEachLoss) {
    const Explained r = Explain({2, 6, T_0610_1530, 0x03});
    EXPECT_EQ(r.consumed, 8);
    EXPECT_THAT(r.lines, ElementsAre(Head, "【ERC2:参数丢失记录】", "终端参数丢失", "发生时间   =2024年06月10 15:30",
                                     "测量点参数丢失", "    发生时间        = 2024.06.10 15:30"));
    EXPECT_THAT(Explain({2, 6, T_0610_1530, 0x02}).lines,
                ElementsAre(Head, "【ERC2:参数丢失记录】", "测量点参数丢失", "    发生时间        = 2024.06.10 15:30"));
    EXPECT_THAT(Explain({2, 6, T_0610_1530, 0x00}).lines, ElementsAre(Head, "【ERC2:参数丢失记录】"));
}

TEST_F(Erc1To8Test, Erc3ListsEachChangedParameter) {
    // F1 P0, F26 P1, F801 (shown as F33), and F40, which the parameter catalogue lacks.
    const Explained r = Explain({3,    22,   T_0610_1530, 0x01,  //
                                 0x00, 0x00, 0x01,        0x00,  //
                                 0x01, 0x01, 0x02,        0x03,  //
                                 0x00, 0x00, 0x01,        0x64,  //
                                 0x00, 0x00, 0x80,        0x04});
    // Le 22 less 6 bytes of time and meter number leaves 16, which is four items of 4 bytes, so 8
    // + 16 = 24 bytes are taken.
    EXPECT_EQ(r.consumed, 24);
    // An item's last two bytes give Fn as 8 times the second plus the number of the bit set in the
    // first: 02H 03H is 3 * 8 + 2 = 26, and 01H 64H is 100 * 8 + 1 = 801. Only the low byte of Fn
    // is shown and looked up, 801 - 3 * 256 = 33. A number without an entry still prints, with an
    // empty name.
    EXPECT_THAT(r.lines, ElementsAre(Head, "【ERC3:参数变更记录】", "发生时间   =2024年06月10 15:30",
                                     "01   FN= 1  PN= 0  终端通信参数设置", "02   FN=26  PN= 1  测量点限值参数",
                                     "03   FN=33  PN= 0  终端抄表运行参数", "04   FN=40  PN= 0  "));

    // Le 10: one item.
    EXPECT_THAT(Explain({3, 10, T_0610_1530, 0x01, 0x00, 0x00, 0x01, 0x00}).lines,
                ElementsAre(Head, "【ERC3:参数变更记录】", "发生时间   =2024年06月10 15:30",
                            "01   FN= 1  PN= 0  终端通信参数设置"));
}

TEST_F(Erc1To8Test, Erc4ShowsTwoBitRows) {
    // Rows print bit 0 first. 05H sets bits 0 and 2, giving 1 0 1 0 0 0 0 0; 84H sets bits 2 and
    // 7, giving 0 0 1 0 0 0 0 1.
    const Explained r = Explain({4, 7, T_0610_1530, 0x05, 0x84});
    EXPECT_EQ(r.consumed, 9);
    EXPECT_THAT(r.lines, ElementsAre(Head, "【ERC4：状态量变位记录:】", "发生时间   =2024年06月10 15:30",
                                     "状态变位    0  1  2  3  4  5  6  7  ", "            1  0  1  0  0  0  0  0  ",
                                     "变位后状态  0  1  2  3  4  5  6  7  ", "            0  0  1  0  0  0  0  1  "));
}

TEST_F(Erc1To8Test, Erc5ShowsTurnsAndPowers) {
    // 125 x 1 kW; 50 x 0.1 kW.
    const Explained r = Explain({5, 10, T_0610_1530, 0x03, 0x25, 0x81, 0x50, 0xA0});
    EXPECT_EQ(r.consumed, 12);
    // A power is a low-byte-first word with three BCD digits below a scale in bits 13-15. 25H 81H
    // is 8125H: digits 125, scale 4, factor 1. 50H A0H is A050H: digits 050, scale 5, factor 0.1,
    // hence 5.00.
    EXPECT_THAT(r.lines, ElementsAre(Head, "【 ERC5：遥控跳闸记录:】", "发生时间   =2024年06月10 15:30",
                                     "跳闸轮次    0  1  2  3  4  5  6  7  ", "            1  1  0  0  0  0  0  0  ",
                                     "跳闸时功率（总加功率）       = 125.00(KW) (数值=125 系数=1.00)",
                                     "跳闸后2分钟的功率（总加功率）= 5.00(KW) (数值=50 系数=0.10)"));
}

TEST_F(Erc1To8Test, Erc6ShowsGroupKindsAndPowers) {
    // Group byte C3H: bits 0-5 give 3. Setting -200 x 1 kW (sign bit 12).
    const Explained r = Explain({6, 14, T_0610_1530, 0xC3, 0x02, 0x05, 0x25, 0x81, 0x50, 0xA0, 0x00, 0x92});
    EXPECT_EQ(r.consumed, 16);
    // 05H sets kind bits 0 and 2, hence the first and third kind names. The setting 00H 92H is
    // 9200H: digits 200, scale 4 for factor 1, and bit 12 set, so it prints as -200.
    EXPECT_THAT(r.lines, ElementsAre(Head, "【ERC6：功控跳闸记录】", "发生时间   =2024年06月10 15:30", "总加组号   = 3",
                                     "跳闸轮次    0  1  2  3  4  5  6  7  ", "            0  1  0  0  0  0  0  0  ",
                                     "功控类别   =   时段控  营业报停控",
                                     "跳闸时功率（总加功率）       = 125.00(KW) (数值=125 系数=1.00)",
                                     "跳闸后2分钟的功率（总加功率）= 5.00(KW) (数值=50 系数=0.10)",
                                     "跳闸时功率定值               = -200.00(KW) (数值=-200 系数=1.00)"));

    EXPECT_EQ(Explain({6, 14, T_0610_1530, 1, 1, 0x0F, 0, 0, 0, 0, 0, 0}).lines.at(6),
              "功控类别   =   时段控  厂休控  营业报停控  当前功率下浮控");
    // The high four bits name no kind, so F0H leaves the caption with nothing after it.
    EXPECT_EQ(Explain({6, 14, T_0610_1530, 1, 1, 0xF0, 0, 0, 0, 0, 0, 0}).lines.at(6), "功控类别   = ");
}

TEST_F(Erc1To8Test, Erc7ShowsKindsAndEnergies) {
    // 0 MWh at the trip; setting -1500 kWh (sign bit 28).
    const Explained r = Explain({7, 16, T_0610_1530, 0x02, 0x81, 0x03, 0x00, 0x00, 0x00, 0x40, 0x00, 0x15, 0x00, 0x10});
    EXPECT_EQ(r.consumed, 18);
    // An energy is four bytes, low byte first, with seven BCD digits. In 00H 00H 00H 40H bit 30
    // selects MWh and the digits are 0. In 00H 15H 00H 10H bit 28 makes the digits 1500 negative
    // and bit 30 is clear, so the unit is kWh.
    EXPECT_THAT(r.lines, ElementsAre(Head, "【ERC7：电控跳闸记录】", "发生时间   =2024年06月10 15:30", "总加组号   = 2",
                                     "跳闸轮次    0  1  2  3  4  5  6  7  ", "            1  0  0  0  0  0  0  1  ",
                                     "电控类别   =   月电控  购电控", "跳闸时电能量（总加电能量） = 0 (Unit=1 MWh)",
                                     "跳闸时电能量定值           = -1500 (Unit=0 kWh)"));
    EXPECT_EQ(Explain({7, 16, T_0610_1530, 0, 0, 0x02, 0, 0, 0, 0, 0, 0, 0, 0}).lines.at(6), "电控类别   =   购电控");
}

TEST_F(Erc1To8Test, Erc8ShowsEachChangeFlag) {
    // Pn word 8005H: bit 15 is not part of the point number.
    const Explained r = Explain({8, 8, T_0610_1530, 0x05, 0x80, 0x25});
    EXPECT_EQ(r.consumed, 10);
    EXPECT_THAT(r.lines,
                ElementsAre(Head, "【ERC8：电能表参数变更】", "发生时间   =2024年06月10 15:30", "测量点号   = 5",
                            "D0 电能表费率时段变化", "D2 电能表抄表日更改", "D5 电能表最大需量清零"));
    // Bits 6 and 7 share one line: C0H sets both and still prints it once.
    EXPECT_THAT(Explain({8, 8, T_0610_1530, 0x01, 0x00, 0xC0}).lines,
                ElementsAre(Head, "【ERC8：电能表参数变更】", "发生时间   =2024年06月10 15:30", "测量点号   = 1",
                            "D6~D7 备用"));
    // 5AH sets bits 1, 3, 4 and 6, so bit 6 alone is enough for the shared D6~D7 line. Together
    // with 25H above, each of the flags D0 to D5 is seen set and clear.
    EXPECT_THAT(
        Explain({8, 8, T_0610_1530, 0x01, 0x00, 0x5A}).lines,
        ElementsAre(Head, "【ERC8：电能表参数变更】", "发生时间   =2024年06月10 15:30", "测量点号   = 1",
                    "D1 电能表编程时间更改", "D3 电能表脉冲常数更改", "D4 电能表的互感器倍率更改", "D6~D7 备用"));
    EXPECT_THAT(Explain({8, 8, T_0610_1530, 0x01, 0x00, 0x00}).lines,
                ElementsAre(Head, "【ERC8：电能表参数变更】", "发生时间   =2024年06月10 15:30", "测量点号   = 1"));
}

// A record of EEH: the time's formatter prints "无该项数据"; every other field prints the digits
// its EEH bytes decode to (EEH is 154 as BCD).
TEST_F(Erc1To8Test, AllEERecordsPrintNoDataOnlyWhereAFormatterPrintsTheField) {
    const std::string noTime = "发生时间   =无该项数据";
    // EEH is 1110 1110 in binary; printed from bit 0 it reads 0 1 1 1 0 1 1 1.
    const std::string eeRow = "            0  1  1  1  0  1  1  1  ";

    // Flags EEH: bit 0 clear, bit 1 set. The version bytes are read as GBK.
    EXPECT_THAT(Explain(AllEE(1, 14)).lines,
                ElementsAre(Head, "【ERC1:数据初始化和版本变更记录】", "终端版本变更",
                            "    版本变更时间        = 20154.154.154 154:154", "    变更前软件版本号    = 铑铑",
                            "    变更后软件版本号    = 铑铑"));

    // The measuring point block formats the time without a no-data check: each EEH is 14 * 10 + 14
    // = 154, and the year gets "20" put in front.
    EXPECT_THAT(Explain(AllEE(2, 6)).lines, ElementsAre(Head, "【ERC2:参数丢失记录】", "测量点参数丢失",
                                                        "    发生时间        = 20154.154.154 154:154"));

    // Le EEH gives 58 items.
    const Explained e3 = Explain(AllEE(3, 6 + 4 * 58));
    // (238 - 6) / 4 = 58 items follow the 8 fixed bytes. The line count adds heading, title and
    // time to one line per item.
    EXPECT_EQ(e3.consumed, 8 + 4 * 58);
    ASSERT_EQ(e3.lines.size(), 3u + 58u);
    EXPECT_EQ(e3.lines[2], noTime);
    // DA EE EE is Pn 1896; DT EE EE is F1904, shown as F112.
    EXPECT_EQ(e3.lines[3], "01   FN=112  PN=1896  采集器与电能表参数对应关系");

    // Both status bytes are EEH, so the same row appears under each caption.
    EXPECT_THAT(Explain(AllEE(4, 7)).lines,
                ElementsAre(Head, "【ERC4：状态量变位记录:】", noTime, "状态变位    0  1  2  3  4  5  6  7  ", eeRow,
                            "变位后状态  0  1  2  3  4  5  6  7  ", eeRow));

    // The word EEEEH has digits 14 * 100 + 14 * 10 + 14 = 1554 and scale 7, factor 0.001. That is
    // 1.554, printed as 1.55, while the factor itself rounds to 0.00.
    EXPECT_THAT(Explain(AllEE(5, 10)).lines,
                ElementsAre(Head, "【 ERC5：遥控跳闸记录:】", noTime, "跳闸轮次    0  1  2  3  4  5  6  7  ", eeRow,
                            "跳闸时功率（总加功率）       = 1.55(KW) (数值=1554 系数=0.00)",
                            "跳闸后2分钟的功率（总加功率）= 1.55(KW) (数值=1554 系数=0.00)"));

    // The group keeps bits 0-5 of EEH, 2EH or 46. Bit 0 is clear, so the first kind is absent
    // while the other three appear.
    EXPECT_THAT(
        Explain(AllEE(6, 14)).lines,
        ElementsAre(Head, "【ERC6：功控跳闸记录】", noTime, "总加组号   = 46", "跳闸轮次    0  1  2  3  4  5  6  7  ",
                    eeRow, "功控类别   =   厂休控  营业报停控  当前功率下浮控",
                    "跳闸时功率（总加功率）       = 1.55(KW) (数值=1554 系数=0.00)",
                    "跳闸后2分钟的功率（总加功率）= 1.55(KW) (数值=1554 系数=0.00)",
                    "跳闸时功率定值               = 1.55(KW) (数值=1554 系数=0.00)"));

    // Seven digits of 14 add up to 14 * 1111111 = 15555554. Bit 30 is set and bit 28 clear, so the
    // value is positive and in MWh.
    EXPECT_THAT(
        Explain(AllEE(7, 16)).lines,
        ElementsAre(Head, "【ERC7：电控跳闸记录】", noTime, "总加组号   = 46", "跳闸轮次    0  1  2  3  4  5  6  7  ",
                    eeRow, "电控类别   =   购电控", "跳闸时电能量（总加电能量） = 15555554 (Unit=1 MWh)",
                    "跳闸时电能量定值           = 15555554 (Unit=1 MWh)"));

    // The point number keeps the low 12 bits of EEEEH: EEEH is 3822. Flags D0 and D4 are the clear
    // bits of EEH, so their lines are missing.
    EXPECT_THAT(Explain(AllEE(8, 8)).lines,
                ElementsAre(Head, "【ERC8：电能表参数变更】", noTime, "测量点号   = 3822", "D1 电能表编程时间更改",
                            "D2 电能表抄表日更改", "D3 电能表脉冲常数更改", "D5 电能表最大需量清零", "D6~D7 备用"));
}

// FFH time bytes are turned into EEH in the record by the time's formatter, so ERC1's version
// time, printed after it, shows the digits of EEH.
TEST_F(Erc1To8Test, Erc1VersionTimeAfterAnFFTime) {
    // Flag 03H is needed here: the initialisation block must print first, as its formatter is what
    // changes the stored time before the version block reads it.
    const Explained r = Explain({1, 14, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x03, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'});
    EXPECT_THAT(r.lines,
                ElementsAre(Head, "【ERC1:数据初始化和版本变更记录】", "数据初始化和版本变更记录",
                            "发生时间   =无该项数据", "终端版本变更", "    版本变更时间        = 20154.154.154 154:154",
                            "    变更前软件版本号    = ABCD", "    变更后软件版本号    = EFGH"));
}

}  // namespace
