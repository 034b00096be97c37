/*
 * Feeds hand-made AFN 09H answers to the classes of the registry and compares the explained lines,
 * the class chosen and the data length with expected values. Most tests go through Explain, which
 * looks up the class, gives it a frame with Fn and Pn, loads the bytes and collects what Display
 * puts out; the expected text is put together by Header and Lines. The registry's choice and the
 * title also depend on Globals(), so a test sets such a value before it calls Explain, and the
 * fixture resets it around each test. Data shorter than its unit is tested without a frame, from
 * buffers of exactly the bytes present.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PubDef/AFN09/TClassManager09.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Globals.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// The rules around an explanation: Head opens it and D49 ends its four header lines, while E50
// stands before and after the message for data that is too short.
const std::string Head = "-------------------报文内容解析------------------";
const std::string D49(49, '-');
const std::string E50(50, '=');

// Pads with zero bytes up to the field's width, as "QLN" in a field of 4 becomes 51 4C 4E 00. A
// text longer than n would be cut to n.
std::vector<uint8_t> Ascii(const std::string& s, size_t n) {
    std::vector<uint8_t> b(s.begin(), s.end());
    b.resize(n, 0);
    return b;
}

std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// What one run of Explain yields. The lines are in order of output, and dataLength is the length
// the unit claims, which can be more than the bytes it was given.
struct Explained {
    std::string className;
    std::vector<std::string> lines;
    int dataLength = 0;
    bool isShort = false;
};

// As the receive path: the class from the registry, the frame, the load, the explanation.
Explained Explain(uint16_t fn, const std::vector<uint8_t>& data, uint16_t pn = 0) {
    // An unknown Fn records a failure and returns the empty result: the function returns a value,
    // so gtest's ASSERT macros, which return nothing, cannot be used in it.
    Explained r;
    TClassManager09 registry;
    const auto* cls = registry.FindClass(fn);
    EXPECT_NE(cls, nullptr) << fn;
    if (!cls) return r;
    TBasciFrameStream frame;
    frame.SetAFN(0x09);
    frame.SetPn(pn);
    frame.SetFn(fn);
    std::unique_ptr<TAFN09_Basic_Class> obj = cls->Create();
    // The unit keeps a pointer to the frame. The frame is declared before obj, so it is destroyed
    // after it and stays valid through Display.
    obj->FrameStream = &frame;
    // Set before Display so that no line is lost. The lambda writes into r, which outlives obj.
    obj->OnOutput = [&](const std::string& t, uint8_t) { r.lines.push_back(t); };
    obj->LoadFromBuffer(data.data(), data.size());
    obj->Display();
    r.className = obj->ClassName();
    r.dataLength = obj->GetDataLength();
    r.isShort = obj->IsShortData();
    return r;
}

// The name after the Fn is empty in these titles, which leaves the two blanks. The caller passes
// the Pn together with its label, as that differs between units: "0 (测量点号)" for F2 but "0 (P0)"
// for F9.
std::vector<std::string> Header(const std::string& fn, const std::string& pn) {
    return {Head, "F" + fn + "  ", "PN=" + pn + " ", D49};
}

// Takes the header by value and extends that copy, so the result of Header can be passed in
// directly.
std::vector<std::string> Lines(std::vector<std::string> head, const std::vector<std::string>& body) {
    head.insert(head.end(), body.begin(), body.end());
    return head;
}

class Afn09 : public ::testing::Test {
protected:
    // Tests below set CurTermType and Afn09F248Flag, which change what the same Fn yields; left
    // standing, they would alter the tests that follow.
    void SetUp() override { Globals().Reset(); }
    void TearDown() override { Globals().Reset(); }
};

// The 17 bytes before the ports: four one-byte counts, three 16-bit numbers low byte first (00 01
// is 256, 00 04 is 1024, 00 02 is 512), the six MAC bytes and the number of ports.
std::vector<uint8_t> F2Fixed(uint8_t ports) {
    return {1, 2, 3, 4, 0x00, 0x01, 0x00, 0x04, 0x00, 0x02, 10, 11, 12, 13, 14, 15, ports};
}

// 12 bytes a port, numbers low byte first. The first word, 0x6041, has the port number 1 in its
// low five bits; then 80 25 00 00 is 9600 bps, 20 00 is 32 devices, and 00 01 and 80 00 are
// buffers of 256 and 128 bytes.
const std::vector<uint8_t> Port1 = {0x41, 0x60, 0x80, 0x25, 0, 0, 0x20, 0, 0x00, 0x01, 0x80, 0x00};
// The low five bits are all set, which gives the largest port number, 31. The speed 00 C2 01 00 is
// 115200 and needs more than 16 bits, so a reader taking just two bytes of it would fail.
const std::vector<uint8_t> Port2 = {0xBF, 0xA0, 0x00, 0xC2, 0x01, 0x00, 0x01, 0x00, 0x00, 0x08, 0x00, 0x08};

TEST_F(Afn09, F2TerminalPorts) {
    const Explained r = Explain(2, Cat({F2Fixed(2), Port1, Port2}));
    // 17 fixed bytes plus 2 ports of 12. In the lines each port's block ends with an empty line
    // and the explanation adds one more, hence two at the end.
    EXPECT_EQ(r.dataLength, 41);
    EXPECT_THAT(r.lines,
                ElementsAreArray(Lines(Header("2", "0 (测量点号)"), {"脉冲量输入路数 = 1",
                                                                     "开关量输入路数 = 2",
                                                                     "直流模拟量输入路数     = 3",
                                                                     "开关量输出路数（轮次） = 4",
                                                                     "支持的抄电能表/交流采样装置最多个数    = 256",
                                                                     "支持的终端上行通信最大接收缓存区字节数 = 1024",
                                                                     "支持的终端上行通信最大发送缓存区字节数 = 512",
                                                                     "MAC1 = 10",
                                                                     "MAC2 = 11",
                                                                     "MAC3 = 12",
                                                                     "MAC4 = 13",
                                                                     "MAC5 = 14",
                                                                     "MAC6 = 15",
                                                                     "通信端口数量 = 2",
                                                                     "【第1个通信端口的端口号及信息字:】",
                                                                     "终端类型 = 台区低压集抄",
                                                                     "通信端口类型 = 标准异步串行口",
                                                                     "通讯口类型 = 串行接口连接窄带低压载波通信模块",
                                                                     "本通信口的端口号 = 1",
                                                                     "本端口支持的最高波特率（bps） = 9600",
                                                                     "第1个通信端口支持的设备个数= 32",
                                                                     "第1个通信端口支持的最大接收缓存区字节数 = 256",
                                                                     "第1个通信端口支持的最大发送缓存区字节数 = 128",
                                                                     "",
                                                                     "【第2个通信端口的端口号及信息字:】",
                                                                     "终端类型 = 备用",
                                                                     "通信端口类型 = 非标准异步串行口",
                                                                     "通讯口类型 = 直接RS232接口",
                                                                     "本通信口的端口号 = 31",
                                                                     "本端口支持的最高波特率（bps） = 115200",
                                                                     "第2个通信端口支持的设备个数= 1",
                                                                     "第2个通信端口支持的最大接收缓存区字节数 = 2048",
                                                                     "第2个通信端口支持的最大发送缓存区字节数 = 2048",
                                                                     "",
                                                                     ""})));

    // With no ports the unit is complete after its fixed part and must not count as short. The
    // lines are the 4 of the header, 14 fields and the closing empty one.
    const Explained none = Explain(2, F2Fixed(0));
    EXPECT_EQ(none.dataLength, 17);
    EXPECT_FALSE(none.isShort);
    EXPECT_EQ(none.lines.size(), 4u + 14u + 1u);
}

TEST_F(Afn09, F10PortsWithoutTerminalType) {
    const std::vector<uint8_t> mac = {1, 2, 3, 4, 5, 6};
    // 6 MAC bytes, the count and 3 ports of 12 make 43. F10 uses the same port bytes as F2 but
    // reads the first word differently: there is no terminal type line, and Port1's 通讯口类型 is 保留
    // here.
    const Explained r = Explain(10, Cat({mac, {3}, Port1, Port2, Port1}));
    EXPECT_EQ(r.className, "TAFN09_F10_Class");
    EXPECT_EQ(r.dataLength, 43);
    EXPECT_EQ(Explain(10, Cat({mac, {0}})).dataLength, 7);
    ASSERT_GE(r.lines.size(), 4u + 7u + 9u);
    // Skips the 4 header lines and the 6 of the MAC, so the slice starts at the port count and
    // ends with the empty line after the first port.
    EXPECT_THAT(std::vector<std::string>(r.lines.begin() + 10, r.lines.begin() + 20),
                ElementsAre("通信端口数量 = 3", "【第1个通信端口的端口号及信息字:】", "通信端口类型 = 标准异步串行口",
                            "通讯口类型 = 保留", "本通信口的端口号 = 1", "本端口支持的最高波特率（bps） = 9600",
                            "第1个通信端口支持的设备个数= 32", "第1个通信端口支持的最大接收缓存区字节数 = 256",
                            "第1个通信端口支持的最大发送缓存区字节数 = 128", ""));
}

TEST_F(Afn09, FnBitmapUnitsTakeTheirCountedBytes) {
    // The lines are in golden/09/f4-*.case and f6-*.case.
    EXPECT_EQ(Explain(4, {2, 0x01, 0x80}).dataLength, 3);
    EXPECT_EQ(Explain(5, {0}).lines, Lines(Header("5", "0 (测量点号)"), {"支持的信息类组数 = 0", ""}));
    // The first word, 0x0005, names classes 1 and 3, and each named class brings its own count:
    // class 1 has one bitmap byte (0x03), class 3 has none. That is 2 + 2 + 1 = 5 bytes.
    EXPECT_EQ(Explain(6, {0x05, 0x00, 1, 0x03, 0}).dataLength, 5);
    // Bit 15 of the word 0x8000 names class 16, the last one. Its count of 2 is followed by two
    // bytes: 2 + 1 + 2 = 5.
    EXPECT_EQ(Explain(7, {0x00, 0x80, 2, 0, 0}).dataLength, 5);
}

TEST_F(Afn09, F8SupportedEventsTakeEightBytes) {
    // The lines are in golden/09/f8-supported-events.case.
    EXPECT_EQ(Explain(8, {0x01, 0x80, 0, 0, 0, 0, 0, 0xFF}).dataLength, 8);
}

TEST_F(Afn09, F9ModuleVersion) {
    // The release date is BCD in the order day, month, year: 15 06 24 is 15 June 2024. A date of
    // EE bytes means that there is none and is explained as 无该项数据. The padding of "H2" does not
    // show in its line.
    const Explained r = Explain(9, Cat({Ascii("ABCD", 4),
                                        Ascii("GPRS-M01", 8),
                                        Ascii("V1.2", 4),
                                        {0x15, 0x06, 0x24},
                                        Ascii("H2", 4),
                                        {0xEE, 0xEE, 0xEE},
                                        Ascii("89860012345678901234", 20)}));
    EXPECT_EQ(r.dataLength, 46);
    EXPECT_THAT(r.lines,
                ElementsAreArray(Lines(
                    Header("9", "0 (P0)"),
                    {"厂商代号 : ABCD", "模块型号 : GPRS-M01", "终端软件版本号 : V1.2", "软件发布日期  =2024年06月15日",
                     "硬件版本号 : H2", "硬件发布日期  =无该项数据", "SIM卡ICCID : 89860012345678901234", ""})));
}

TEST_F(Afn09, F1TerminalVersionFields) {
    const std::vector<uint8_t> data = Cat({Ascii("QLN", 4),
                                           Ascii("00012345", 8),
                                           Ascii("V2.1", 4),
                                           {0x01, 0x12, 0x23},
                                           Ascii("CAP-1", 11),
                                           Ascii("376", 4),
                                           Ascii("H1.0", 4),
                                           {0x02, 0x03, 0x21}});
    const Explained r = Explain(1, data);
    EXPECT_EQ(r.dataLength, 41);
    EXPECT_THAT(r.lines, ElementsAreArray(Lines(Header("1", "0 (测量点号)"),
                                                {"厂商代号 : QLN", "设备编号 : 00012345", "终端软件版本号 : V2.1",
                                                 "终端软件发布日期  =2023年12月01日", "终端配置容量信息码 : CAP-1",
                                                 "终端通信规约版本号 : 376", "终端硬件版本号 : H1.0",
                                                 "终端硬件发布日期  =2021年03月02日", ""})));
    // The text getters work on a loaded unit without a frame or a Display, and they too leave the
    // zero padding out: "QLN" has three characters.
    auto f1 = TAFN09_Basic_Class::Create<TAFN09_F1_Class>();
    f1->LoadFromBuffer(data.data(), data.size());
    EXPECT_EQ(f1->VendorCodeText(), "QLN");
    EXPECT_EQ(f1->DeviceNoText(), "00012345");
    EXPECT_EQ(f1->SoftVersionText(), "V2.1");
}

TEST_F(Afn09, F10CORDecodesItsBcdFields) {
    // Has to be set before Explain, since the registry then answers Fn 10 with the F10COR class in
    // place of F10, whose layout is another.
    Globals().CurTermType = 1;
    const Explained r = Explain(
        10,
        Cat({{0x01, 0x02, 0x03, 0x04, 0x05, 0x12}, Ascii("TC", 2), Ascii("CH", 2), {0x31, 0x12, 0x24}, {0x01, 0x23}}));
    EXPECT_EQ(r.className, "TAFN09_F10COR_Class");
    EXPECT_EQ(r.dataLength, 15);
    // The address is each BCD byte as a number without leading zeros, put side by side: 1, 2, 3,
    // 4, 5 and 12 give 1234512. The version 01 23 becomes 123 in the same way.
    EXPECT_THAT(r.lines,
                ElementsAreArray(Lines(Header("10", "0 (P0)"), {"模块地址 : 1234512", "厂商代码 : TC", "芯片代码 : CH",
                                                                "版本日期 : 24年 12月 31日 ", "版本 : 123", ""})));
}

TEST_F(Afn09, F11ValidMeasuringPoints) {
    // After the two 16-bit numbers come pairs of a bitmap and the number of its group of eight,
    // counted from 1. 03 01 is bits 0 and 1 of group 1, points 1 and 2; 80 02 is bit 7 of group 2,
    // point 8 + 8 = 16. The length is 4 + 4 = 8.
    const Explained r = Explain(11, {3, 0, 4, 0, 0x03, 0x01, 0x80, 0x02});
    EXPECT_EQ(r.dataLength, 8);
    EXPECT_THAT(r.lines, ElementsAreArray(Lines(Header("11", "0 (P0)"),
                                                {"有效测量点数量: 3", "有效测量点列表长度: 4", "有效测量点号: 1 ",
                                                 "有效测量点号: 2 ", "有效测量点号: 16 ", ""})));
}

TEST_F(Afn09, F25AndF248ReadTheFlagOnce) {
    const std::vector<uint8_t> data = Cat({Ascii("TC", 2), Ascii("XY", 2), {0x01, 0x02, 0x23}, {0x1A, 0x00}});
    const std::vector<std::string> body = {"厂商代码 : TC", "芯片代码 : XY", "版本日期  =2023年02月01日", "版本:1A",
                                           ""};

    const Explained f25 = Explain(25, data, 1);
    EXPECT_EQ(f25.dataLength, 9);
    EXPECT_THAT(f25.lines, ElementsAreArray(Lines(Header("25", "1 (测量点号)"), body)));

    // F248 shares F25's class and layout, and this flag makes the title read F248. The explanation
    // sets it back to 0, so it has to be set anew for each F248 unit.
    Globals().Afn09F248Flag = 1;  // as the receive path does for an F248 unit
    const Explained f248 = Explain(248, data, 1);
    EXPECT_EQ(f248.className, "TAFN09_F25_Class");
    EXPECT_THAT(f248.lines, ElementsAreArray(Lines(Header("248", "1 (测量点号)"), body)));
    EXPECT_EQ(Globals().Afn09F248Flag, 0);
    // The same data once more as F25: a flag that stayed set would title this unit F248.
    EXPECT_EQ(Explain(25, data, 1).lines[1], "F25  ");
}

TEST_F(Afn09, F3Capacities) {
    // 1024 as a 16-bit number, 15 one-byte values and the class bitmap 0x8001 (classes 1 and 16)
    // make 19 bytes; the loop adds one count for each of the 16 classes, 35 in all.
    std::vector<uint8_t> data = {0x00, 0x04, 8, 16, 4, 4, 1, 1, 2, 3, 4, 31, 12, 8, 19, 16, 20, 0x01, 0x80};
    for (uint8_t n = 1; n <= 16; ++n) data.push_back(n);
    const Explained r = Explain(3, data);
    EXPECT_EQ(r.dataLength, 35);
    // Header, 16 values, the bitmap's heading, 16 class flags, 16 class counts and the closing
    // empty line. The indexes below pick the first and last lines of these blocks, where a shift
    // by one would show.
    ASSERT_EQ(r.lines.size(), 4u + 16u + 1u + 16u + 16u + 1u);
    EXPECT_EQ(r.lines[4], "支持的测量点最多点数 = 1024");
    EXPECT_EQ(r.lines[13], "支持的总加组无功电能量数据最大冻结密度 = 4");
    EXPECT_EQ(r.lines[19], "支持的集中抄表重点户最多户数 = 20");
    EXPECT_EQ(r.lines[20], "【支持的用户大类号标志:】");
    EXPECT_EQ(r.lines[21], "1号用户大类  =   支持");
    EXPECT_EQ(r.lines[22], "2号用户大类  = 不支持");
    EXPECT_EQ(r.lines[36], "16号用户大类  =   支持");
    EXPECT_EQ(r.lines[52], "支持用户大类号为16的用户小类号个数= 16");
}

// The length a unit claims is worked out from as many of its counts as arrived, and it must exceed
// the bytes present. Display then gives the notice alone and no field.
TEST_F(Afn09, UnitsThatDoNotFitAreReportedNeverReadPast) {
    struct Case {
        uint16_t fn;
        std::vector<uint8_t> data;
        int declaredLength;
    };
    // declaredLength follows the counts that can be read: five ports promise 17 + 5 * 12 = 77, and
    // F11's list length of 100 promises 4 + 100. Where the count itself is cut off, the part up to
    // and including it is claimed: 17 for F2 and 4 for F11.
    const Case cases[] = {
        {1, std::vector<uint8_t>(40, 0x30), 41},
        {2, Cat({F2Fixed(5), Port1}), 77},  // five ports promised, one present
        {2, {1, 2, 3}, 17},                 // no port count
        {3, std::vector<uint8_t>(34, 1), 35},
        {4, {10, 1, 2, 3}, 11},
        {6, {0x03, 0x00, 1, 0xFF}, 5},  // class 2's count missing
        {6, {0x01}, 2},
        {8, {}, 8},
        {9, std::vector<uint8_t>(45, 0x31), 46},
        {10, {1, 2, 3, 4, 5, 6, 2, 0x41}, 31},
        {11, {1, 0, 100, 0, 0x01, 0x01}, 104},
        {11, {1, 0, 2}, 4},
        {25, {0x54, 0x43}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fn);
        // A copy of exactly the bytes present, so the sanitizers see any read past them.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[c.data.size()]);
        std::copy(c.data.begin(), c.data.end(), exact.get());
        TClassManager09 registry;
        std::unique_ptr<TAFN09_Basic_Class> obj = registry.FindClass(c.fn)->Create();
        std::vector<std::string> lines;
        obj->OnOutput = [&](const std::string& t, uint8_t) { lines.push_back(t); };
        // Empty data is handed over as a null pointer with size 0, so the load must not read
        // before it looks at the size.
        obj->LoadFromBuffer(c.data.empty() ? nullptr : exact.get(), c.data.size());
        EXPECT_TRUE(obj->IsShortData());
        EXPECT_EQ(obj->GetDataLength(), c.declaredLength);
        // Checks the table as well: a row whose data were long enough would not test a short unit.
        EXPECT_GT(obj->GetDataLength(), static_cast<int>(c.data.size()));
        obj->Display();
        // Exactly three lines, with no header before them. No frame is set here, so the FN in the
        // notice has to come without one, and PN is 0.
        EXPECT_THAT(
            lines, ElementsAre(E50, "有效报文长度小于数据域长度,以下不解析,FN=" + std::to_string(c.fn) + " PN=0", E50));
    }
}

TEST_F(Afn09, NoRequestWritesAnAfn09Unit) {
    auto f1 = TAFN09_Basic_Class::Create<TAFN09_F1_Class>();
    TMemoryStream out;
    // AFN 09H units are loaded from answers; writing one as a request is a programming error and
    // throws.
    EXPECT_THROW(f1->WriteToStream(out), EAssertionFailed);
}

}  // namespace
