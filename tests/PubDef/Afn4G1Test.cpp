/*
 * Checks how the data units with keys 1 to 9, and a long list of further plain records, are loaded
 * from an answer, explained as text lines and written back as bytes. Receive takes a unit along
 * the whole path: registry lookup, creation, load, display, write; most tests compare the
 * resulting Answer with literal lines and bytes. Units that are built by hand go through their
 * setters and are then written, which pins the bit layout from the other side. The parameterised
 * test runs one round trip, one Clear check and one short-data check over many keys. The last test
 * fixes which class the registry gives for keys 1 to 24.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PubDef/AFN04/PubA4FrmG1.h"
#include "PubDef/AFN04/PubA4FrmG2.h"
#include "PubDef/AFN04/PubA4FrmG3.h"
#include "PubDef/AFN0A/TClassManager0A.h"
#include "PubDef/Catalog/PubArgConst.h"
#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Globals.h"
#include "Afn4TestSupport.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

using namespace afn4test;

// An AFN 0AH answer as the receive path handles it: the class from the registry, loaded
// from the frame, explained; Written is what the loaded object writes back.
struct Answer {
    // Owned by the Answer, so a test can go on to clear, save or query the loaded object after
    // Receive has returned.
    std::unique_ptr<TAFN4_ItemBasic_Class> Unit;
    Lines Shown;
    Bytes Written;
};

// A key missing from the registry is recorded as a test failure and gives an Answer whose Unit is
// null. Otherwise the same byte vector supplies both the frame and the length handed to the
// loader, so a vector that is too small for its record becomes a short-data case.
Answer Receive(uint16_t fn, const Bytes& data) {
    Answer a;
    TClassManager0A registry;
    const auto* cls = registry.FindClass(fn);
    EXPECT_NE(cls, nullptr) << fn;
    if (!cls) return a;
    a.Unit = cls->Create();
    // Has to be set before Display, because the text lines reach the test only through this
    // callback. Its second argument plays no part in the comparison.
    a.Unit->OnOutput = [&a](const std::string& t, uint8_t) { a.Shown.push_back(t); };
    a.Unit->LoadFromFrame(Frame(fn, data), data.size());
    a.Unit->Display(0);
    // Written last, so it shows what the object holds after both the load and the display.
    a.Written = Write(*a.Unit);
    return a;
}

// The record header and the field lines.
Lines Shown(const std::string& title, Lines fields) {
    // Three lines go in front, so field i of a unit is found at index i + 3 of the received lines.
    // The F7 tests index by this: their fourth field is Shown[6].
    fields.insert(fields.begin(), {Head, title, D49});
    return fields;
}

// Adds nothing to Afn4Fixture; it names the suite and serves as the base of Afn4PlainRecord below.
class Afn4G1 : public Afn4Fixture {};

// ---- F1 -----------------------------------------------------------------------------------

TEST_F(Afn4G1, F1DefaultsBitFieldsAndLines) {
    auto f1 = TAFN4_ItemBasic_Class::Create<TAFN4_F1_Class>();
    // A new object is not all zeros: its last byte, shown as 心跳周期 when explained, starts at 0x1E,
    // which is 30.
    EXPECT_EQ(Write(*f1), (Bytes{0, 0, 0, 0, 0, 0x1E}));

    // Timeout and retries share one 16-bit word, low byte first: 300 is 0x12C, the 3 retries go
    // into bits 12 to 13, and 0x312C is written as 2C 31. Class 2 is bit 1 of the next byte, hence
    // 0x02.
    f1->SetTimeout(300);
    f1->SetRetryCount(3);
    f1->SetConfirmClass2(true);
    EXPECT_EQ(Write(*f1), (Bytes{0, 0, 0x2C, 0x31, 0x02, 0x1E}));
    f1->SetTimeout(0x1FFF);  // cut to 12 bits, the retries stay
    f1->SetConfirmClass2(false);
    EXPECT_EQ(Write(*f1), (Bytes{0, 0, 0xFF, 0x3F, 0x00, 0x1E}));

    // The fifth byte, 0x05, has bits 0 and 2 set, so classes 1 and 3 are on and class 2 is off.
    // The text shows both the whole byte as 5 and the single bits D0 to D2.
    const Answer a = Receive(1, {0x05, 0x0A, 0x2C, 0x31, 0x05, 0x3C});
    const auto* got = static_cast<const TAFN4_F1_Class*>(a.Unit.get());
    EXPECT_EQ(got->GetTimeout(), 300);
    EXPECT_EQ(got->GetRetryCount(), 3);
    EXPECT_TRUE(got->GetConfirmClass1());
    EXPECT_FALSE(got->GetConfirmClass2());
    EXPECT_TRUE(got->GetConfirmClass3());
    EXPECT_THAT(a.Shown,
                ElementsAreArray(Shown(
                    "F1 终端通信参数设置 ",
                    {"终端数传机延时时间RTS                  = 5(20ms)", "终端作为启动站允许发送传输延时时间     = 10",
                     "终端等待从动站响应的超时时间           = 300", "                              重发次数 = 3",
                     "需要主站确认的通信服务（CON=1）的标志  = 5", "    1类数据自动上报        D0 = 1",
                     "    2类数据自动上报            D1 = 0", "    3类数据自动上报        D2 = 1",
                     "                              心跳周期 = 60"})));
    EXPECT_EQ(a.Written, (Bytes{0x05, 0x0A, 0x2C, 0x31, 0x05, 0x3C}));

    // The raw record in a file stream.
    TMemoryStream file;
    a.Unit->SaveToStream(file);
    // Saving leaves the position behind the record, so the stream has to be rewound before the
    // second object can read it.
    file.SetPosition(0);
    auto back = TAFN4_ItemBasic_Class::Create<TAFN4_F1_Class>();
    back->LoadFromStream(file);
    EXPECT_EQ(Write(*back), a.Written);
}

// ---- F2 -----------------------------------------------------------------------------------

TEST_F(Afn4G1, F2AddressesGoOutHighByteFirstAndAreShownInWireOrder) {
    auto f2 = TAFN4_ItemBasic_Class::Create<TAFN4_F2_Class>();
    // The first byte holds the relay flag in bit 7 and the address count in the low seven bits:
    // enabled with 2 addresses gives 0x82.
    f2->SetRelayEnabled(true);
    // The count has to be set before the addresses, because SetAddress ignores an index that is
    // not below it.
    f2->SetAddressCount(2);
    f2->SetAddress(0, 0x1234);
    f2->SetAddress(1, 0xABCD);
    f2->SetAddress(2, 0x5555);  // past the count: nothing
    EXPECT_EQ(f2->GetAddressCount(), 2);
    // One byte for flag and count plus two bytes for each of the 2 addresses.
    EXPECT_EQ(f2->GetDataLength(), 5);
    EXPECT_EQ(Write(*f2), (Bytes{0x82, 0x12, 0x34, 0xAB, 0xCD}));

    const Answer a = Receive(2, {0x82, 0x12, 0x34, 0xAB, 0xCD});
    EXPECT_THAT(a.Shown,
                ElementsAreArray(Shown("F2 终端中继转发设置 ", {"允许  被转发的终端地址数=2", "1234", "ABCD"})));
    // The loaded words hold the first byte low; the writer sends them high byte first.
    const auto& got = static_cast<const TAFN4_F2_Class&>(*a.Unit);
    EXPECT_EQ(got.GetAddress(0), 0x3412);
    EXPECT_EQ(got.GetAddress(1), 0xCDAB);
    // Loading and writing F2 therefore swaps the bytes of an address: 12 34 comes back as 34 12.
    // Unlike the plain records further down, this unit does not reproduce its input.
    EXPECT_EQ(a.Written, (Bytes{0x82, 0x34, 0x12, 0xCD, 0xAB}));

    EXPECT_THAT(Receive(2, {0x00}).Shown,
                ElementsAreArray(Shown("F2 终端中继转发设置 ", {"禁止  被转发的终端地址数=0"})));
}

TEST_F(Afn4G1, F2CountBeyondTheAddressesPresentIsShort) {
    // 127 addresses announced, two present: nothing is read past them.
    const Answer a = Receive(2, {0x7F, 0x12, 0x34, 0xAB, 0xCD});
    EXPECT_TRUE(a.Unit->IsShortData());
    // The short-data report takes the place of the title and the field lines; nothing of the
    // record itself is displayed.
    EXPECT_THAT(a.Shown, ElementsAre(E50, "有效报文长度小于数据域长度,以下不解析,FN=2 PN=0", E50));
    const auto& f2 = static_cast<const TAFN4_F2_Class&>(*a.Unit);
    // The count keeps the announced value even though the data ended early. Addresses that did
    // arrive are readable, and one that did not, such as index 2, reads as 0.
    ASSERT_EQ(f2.GetAddressCount(), 127);
    EXPECT_EQ(f2.GetAddress(1), 0xCDAB);
    EXPECT_EQ(f2.GetAddress(2), 0);
}

// ---- F3 to F6 -----------------------------------------------------------------------------

TEST_F(Afn4G1, F3AddressesPortsAndApn) {
    // Four address bytes and a two-byte port, low byte first, for the main and then the backup
    // station: 90 1F is 0x1F90, or 8080. These take 12 bytes.
    Bytes data = {192, 168, 1, 10, 0x90, 0x1F, 10, 0, 0, 1, 0x50, 0x00};
    const std::string apn = "CMNET";
    data.insert(data.end(), apn.begin(), apn.end());
    // Zeros fill the APN up to its 16 bytes, which makes 12 + 16 = 28 in all.
    data.resize(28, 0);
    const Answer a = Receive(3, data);
    EXPECT_THAT(a.Shown,
                ElementsAreArray(Shown("F3 主站IP地址和端口 ", {"主用IP地址     = 192.168.1.10",
                                                                "主用端口地址   = 8080", "备用IP地址     = 10.0.0.1",
                                                                "备用端口地址   = 80", "APN            = CMNET"})));
    EXPECT_EQ(a.Written, data);

    // An APN of all 16 characters without a zero, and one that travels as GBK.
    std::fill(data.begin() + 12, data.end(), 'A');
    // With no zero to end it, the text has to stop at the end of the field. The APN is the last
    // line of the unit, so back() finds it.
    EXPECT_EQ(Receive(3, data).Shown.back(), "APN            = AAAAAAAAAAAAAAAA");
    const std::string gbk = Utf8ToGbk("移动网");
    // The field still holds the letters of the previous case. Without zeros after the six GBK
    // bytes, they would show up behind the new text.
    std::fill(data.begin() + 12, data.end(), 0);
    std::copy(gbk.begin(), gbk.end(), data.begin() + 12);
    EXPECT_EQ(Receive(3, data).Shown.back(), "APN            = 移动网");
}

TEST_F(Afn4G1, F4DigitsAndFillers) {
    auto f4 = TAFN4_ItemBasic_Class::Create<TAFN4_F4_Class>();
    EXPECT_EQ(Write(*f4), Bytes(16, 0xFF));
    const std::string phone = "13800138000";
    // Digits are packed two to a byte with the first in the high half: 1 and 3 become 0x13. Eleven
    // digits leave the low half of the sixth byte at its filler, hence 0x0F.
    for (size_t i = 0; i < phone.size(); ++i) f4->SetPhoneDigit(static_cast<int>(i), phone[i] - '0');
    // Values 10 and 11 are shown as decimal numbers, not as single characters. The digits 10, 11,
    // 12, 5 are stored as AB C5 and displayed as "10", "11", nothing, "5", which reads 10115.
    f4->SetSmsCenterDigit(0, 10);
    f4->SetSmsCenterDigit(1, 11);
    f4->SetSmsCenterDigit(2, 12);  // fillers 12-15 are left out
    f4->SetSmsCenterDigit(3, 5);
    EXPECT_EQ(f4->GetPhoneDigit(1), 3);
    EXPECT_EQ(f4->GetSmsCenterDigit(2), 12);
    const Bytes written = Write(*f4);
    EXPECT_EQ(written,
              (Bytes{0x13, 0x80, 0x01, 0x38, 0x00, 0x0F, 0xFF, 0xFF, 0xAB, 0xC5, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));

    EXPECT_THAT(Receive(4, written).Shown,
                ElementsAreArray(
                    Shown("F4 主站电话号码和短信中心号码 ", {"  主站电话号码=13800138000", "  短信中心号码=10115"})));
    // A number made of fillers alone still gets its line, which then ends after the equals sign.
    EXPECT_THAT(Receive(4, Bytes(16, 0xFF)).Shown,
                ElementsAreArray(Shown("F4 主站电话号码和短信中心号码 ", {"  主站电话号码=", "  短信中心号码="})));
}

TEST_F(Afn4G1, F5SchemeLines) {
    struct Case {
        uint8_t scheme;
        std::string line;
    };
    // Schemes 0 and 255 have a text of their own, and 7 stands for a value without one, which is
    // shown as a number. The parameter 34 12 is read low byte first as 0x1234, or 4660.
    for (const Case& c : {Case{0, "消息认证方案为不认证"}, Case{255, "消息认证方案为专用硬件认证"},
                          Case{7, "消息认证方案号     = 7"}}) {
        const Answer a = Receive(5, {c.scheme, 0x34, 0x12});
        EXPECT_THAT(a.Shown,
                    ElementsAreArray(Shown("F5 终端消息认证参数设置 ", {c.line, "消息认证方案参数     = 4660"})));
        EXPECT_EQ(a.Written, (Bytes{c.scheme, 0x34, 0x12}));
    }
}

TEST_F(Afn4G1, F6GroupAddresses) {
    // Eight two-byte addresses, low byte first. The first is 01 00, shown as 1, and the last is FF
    // FF, shown as 65535; groups left at 0 are listed too.
    Bytes data(16, 0);
    data[0] = 0x01;
    data[14] = 0xFF;
    data[15] = 0xFF;
    EXPECT_THAT(Receive(6, data).Shown,
                ElementsAreArray(Shown("F6 终端组地址设置 ",
                                       {"组1  组地址=1", "组2  组地址=0", "组3  组地址=0", "组4  组地址=0",
                                        "组5  组地址=0", "组6  组地址=0", "组7  组地址=0", "组8  组地址=65535"})));
}

// ---- F7 -----------------------------------------------------------------------------------

Bytes F7Unit(const std::string& user, const std::string& password, uint8_t proxyType = 3, uint8_t proxyMode = 1) {
    // The fixed head is 20 bytes: three addresses, the proxy type at offset 12, the proxy address,
    // its port 38 04 (0x0438, or 1080) and the connection mode at offset 19. The tests below rely
    // on the user name's length byte standing at offset 20.
    Bytes d = {10, 1, 2, 3, 255, 255, 255, 0, 10, 1, 2, 254, proxyType, 10, 9, 8, 7, 0x38, 0x04, proxyMode};
    d.push_back(static_cast<uint8_t>(user.size()));
    d.insert(d.end(), user.begin(), user.end());
    d.push_back(static_cast<uint8_t>(password.size()));
    d.insert(d.end(), password.begin(), password.end());
    // The listening port, 0x2710 or 10000, follows both texts, so where it stands depends on both
    // length bytes. The total is 20 + 1 + 1 + 2 = 24 bytes plus the two texts.
    d.push_back(0x10);
    d.push_back(0x27);
    return d;
}

TEST_F(Afn4G1, F7FieldsByTheirLengths) {
    const Bytes data = F7Unit("admin", "secret");
    const Answer a = Receive(7, data);
    EXPECT_EQ(a.Unit->GetDataLength(), 24 + 5 + 6);
    EXPECT_EQ(a.Written, data);
    EXPECT_THAT(a.Shown, ElementsAreArray(Shown("F7 终端IP地址和端口 ",
                                                {"终端IP地址         = 10.1.2.3", "子网掩码           = 255.255.255.0",
                                                 "网关地址           = 10.1.2.254", "代理类型           = socks5代理",
                                                 "代理服务器地址     = 10.9.8.7", "代理服务器端口     = 1080",
                                                 "代理服务器连接方式 = 需要用户名/密码", "用户名长度m        = 5",
                                                 "用户名             = admin", "密码长度m          = 6",
                                                 "密码               = secret", "终端侦听端口       = 10000"})));

    // No name and no password: 24 bytes, the two lines end with their labels; a proxy type and
    // a connection mode without text have no line.
    const Answer empty = Receive(7, F7Unit("", "", 4, 2));
    EXPECT_EQ(empty.Unit->GetDataLength(), 24);
    EXPECT_EQ(empty.Written.size(), 24u);
    EXPECT_THAT(empty.Shown, ElementsAreArray(Shown(
                                 "F7 终端IP地址和端口 ",
                                 {"终端IP地址         = 10.1.2.3", "子网掩码           = 255.255.255.0",
                                  "网关地址           = 10.1.2.254", "代理服务器地址     = 10.9.8.7",
                                  "代理服务器端口     = 1080", "用户名长度m        = 0", "用户名             = ",
                                  "密码长度m          = 0", "密码               = ", "终端侦听端口       = 10000"})));
    // Types 0 to 2 each have their own text; type 3 was shown above and type 4 gave no line. The
    // type also serves as the index into the expected texts.
    for (uint8_t type = 0; type < 3; ++type)
        EXPECT_EQ(Receive(7, F7Unit("", "", type, 0)).Shown[6],
                  std::vector<std::string>({"代理类型           = 不使用代理", "代理类型           = http connect代理",
                                            "代理类型           = socks4代理"})[type]);
    // The proxy type line is present here, so the connection mode is the seventh field, at index
    // 9.
    EXPECT_EQ(Receive(7, F7Unit("", "", 0, 0)).Shown[9], "代理服务器连接方式 = 无需验证");
}

TEST_F(Afn4G1, F7TakesTheLengthsItCarriesAndNeverReadsPastTheData) {
    // A 30-byte user name is read whole: the unit's length, which places the next unit of the
    // answer, is the length on the wire, and it is written back as it came.
    const std::string longName(30, 'n');
    const Answer a = Receive(7, F7Unit(longName, "pw"));
    const auto& f7 = static_cast<const TAFN4_F7_Class&>(*a.Unit);
    EXPECT_FALSE(f7.IsShortData());
    EXPECT_EQ(f7.GetDataLength(), 24 + 30 + 2);
    // The password and the port stand behind the long name, so they come out right only if the
    // whole name was stepped over.
    EXPECT_EQ(f7.TextOf("Password"), "pw");
    EXPECT_EQ(f7.Rec.Uint("ListenPort"), 10000u);
    EXPECT_EQ(a.Shown[11], "用户名             = " + longName);
    EXPECT_EQ(a.Written, F7Unit(longName, "pw"));

    // The editor's texts: padded with zeros to their length bytes, never cut (a text longer
    // than its length is refused and leaves the unit as it was).
    auto edited = TAFN4_ItemBasic_Class::Create<TAFN4_F7_Class>();
    // Declared length and text are given together. For the password, "x" with a length of 3 is
    // written as 3, 'x', 0, 0, so the length byte counts the padding.
    edited->SetText("UserLen", "UserName", 4, TypedGbk("abcd", 4));
    edited->SetText("PasswordLen", "Password", 3, TypedGbk("x", 3));
    const Bytes wire = Write(*edited);
    // The comparison starts after the 20-byte head. The last two zeros are the listening port,
    // which was never set.
    EXPECT_EQ(Bytes(wire.begin() + 20, wire.end()), (Bytes{4, 'a', 'b', 'c', 'd', 3, 'x', 0, 0, 0, 0}));
    EXPECT_EQ(edited->GetDataLength(), 31);
    EXPECT_THROW(edited->SetText("PasswordLen", "Password", 3, TypedGbk("abcdef", 6)), EAssertionFailed);

    // A name length beyond the data: short, nothing read past it.
    Bytes cut = F7Unit("abc", "");
    // The unit had 27 bytes. Cut to 23 it ends two bytes into the name, while the length byte at
    // offset 20 now announces 200.
    cut.resize(23);
    cut[20] = 200;
    EXPECT_THAT(Receive(7, cut).Shown, ElementsAre(E50, "有效报文长度小于数据域长度,以下不解析,FN=7 PN=0", E50));
}

TEST_F(Afn4G1, F7ClearZeroesTheHeadAndKeepsTheTexts) {
    const Answer a = Receive(7, F7Unit("admin", "secret"));
    a.Unit->Clear();
    Bytes expected = F7Unit("admin", "secret");
    // Only the first 20 bytes are expected to change. The length bytes, both texts and the
    // listening port behind them stay as loaded, so the unit keeps its size.
    std::fill_n(expected.begin(), 20, uint8_t{0});
    EXPECT_EQ(Write(*a.Unit), expected);
}

// ---- F8 and F9 ----------------------------------------------------------------------------

// The lines of F8 and F9 are golden cases (0A/f8-*, 0A/f9-*).
TEST_F(Afn4G1, F8ClearKeepsTheOnlineHours) {
    const Answer a = Receive(8, {0x91, 0x3C, 0x00, 0x03, 0x1E, 0x01, 0x00, 0x80});
    EXPECT_EQ(a.Written, (Bytes{0x91, 0x3C, 0x00, 0x03, 0x1E, 0x01, 0x00, 0x80}));
    // The first five bytes go to zero, while the last three, 01 00 80, must survive.
    a.Unit->Clear();
    EXPECT_EQ(Write(*a.Unit), (Bytes{0, 0, 0, 0, 0, 0x01, 0x00, 0x80}));
}

// ---- every plain record, and the registry -------------------------------------------------

// Single records: any bytes of a fixed length, or a sample of a record whose length follows its
// counts, load and are written back as they came.
class Afn4PlainRecord : public Afn4G1, public ::testing::WithParamInterface<int> {};

// Samples of the records whose length follows their counts.
const std::map<int, Bytes> CountedSamples = {
    {100, {2, 0, 0, 0, 1, 0, 0, 0x50, 2}},
    {106, {2, 0, 1, 1, 4, 5, 0x10, 0, 0, 0, 0}},
    {92, {2, 0xD5, 0xC5, 3, '1', '2', '3'}},
    {93, {0, 1, 'A'}},
    {95, {0x35, 3, 'A', 0, 'B'}},
    {96, {2, 5, 0, 7, 0}},
    {801, {0x01, 0x01, 0x00, 0x40, 2, 0x30, 0x08, 0x00, 0x17, 0x00, 0x18, 0x59, 0x23}},
};

// Each key is looked up twice: once for a new object that gives the size and the default bytes,
// and again inside Receive for the object under test. The new object is never loaded, so it stays
// a fair reference for Clear.
TEST_P(Afn4PlainRecord, LoadsAndWritesBackTheSameBytes) {
    const int fn = GetParam();
    TClassManager0A registry;
    std::unique_ptr<TAFN4_ItemBasic_Class> unit = registry.FindClass(fn)->Create();
    const int len = unit->GetDataLength();
    Bytes data(len);
    // A pattern with no meaning for the record, so that a field which is dropped, masked or moved
    // shows up as a difference. For key 1 it starts 0x5B, 0x80, since 37 is added at each step and
    // the sum is cut to a byte.
    for (int i = 0; i < len; ++i) data[i] = static_cast<uint8_t>(0x5A + 37 * i + fn);
    // The size of a new counted record says nothing about a filled one, so its sample replaces the
    // pattern. The map is const, which is why at() is used and not the index operator.
    if (CountedSamples.count(fn)) data = CountedSamples.at(fn);
    const Answer a = Receive(static_cast<uint16_t>(fn), data);
    EXPECT_FALSE(a.Unit->IsShortData());
    EXPECT_EQ(a.Unit->GetDataLength(), static_cast<int>(data.size()));
    EXPECT_EQ(a.Written, data);
    // F241-F244 write no record header.
    if (fn >= 241 && fn <= 244)
        EXPECT_NE(a.Shown.at(0), Head);
    else
        EXPECT_EQ(a.Shown.at(1), a.Unit->GetFnTitle());

    // Clear brings back the defaults of a new object (F8 keeps its online hours, F85 its
    // manufacturer code, F63G, F63FK and F88 their whole record): zeros, except F1's
    // heartbeat, F4's fillers, F73's capacities and F85's division code and address.
    TMemoryStream fresh;
    unit->WriteToStream(fresh, 0);
    if (fn != 1 && fn != 4 && fn != 73 && fn != 85) {
        // Here len is the size of the unloaded object, so for a counted record this checks the
        // empty form, not the sample.
        EXPECT_EQ(fresh.Bytes(), Bytes(len, 0));
    }
    // Clear of these keeps the record as loaded.
    static const std::set<int> keepers = {90,  91,  92,  93,  94,  95,  96,  98,  105, 106, 107,
                                          150, 151, 152, 162, 198, 199, 241, 242, 243, 244, 801};
    if (keepers.count(fn)) {
        a.Unit->Clear();
        EXPECT_EQ(Write(*a.Unit), data);
    } else if (fn != 8 && fn != 85 && fn != 250 && fn != 36 && fn != 88) {
        // Compares with the new object, not with zeros, so keys with non-zero defaults are covered
        // too. For the counted record 100, this also means that Clear drops the loaded entries.
        // Keys 8, 85, 250, 36 and 88 take neither branch.
        a.Unit->Clear();
        TMemoryStream cleared;
        a.Unit->WriteToStream(cleared, 0);
        EXPECT_EQ(cleared.Bytes(), fresh.Bytes());
    }

    // One byte less is short and reported.
    data.pop_back();
    EXPECT_EQ(Receive(static_cast<uint16_t>(fn), data).Shown.at(1),
              "有效报文长度小于数据域长度,以下不解析,FN=" + std::to_string(unit->GetFn()) + " PN=0");
}

// A number added here must be a key of the registry, because the test creates its object straight
// from the lookup. If the record's length depends on a count, it also needs an entry in
// CountedSamples.
INSTANTIATE_TEST_SUITE_P(Fn, Afn4PlainRecord,
                         ::testing::Values(1, 3, 4, 5, 6, 8, 9, 12, 16, 17, 18, 19, 20, 21, 23, 24, 49, 57, 58, 59, 60,
                                           61, 62, 64, 250, 36, 73, 74, 75, 76, 77, 78, 79, 81, 82, 83, 85, 88, 90, 91,
                                           92, 93, 94, 95, 96, 98, 100, 105, 106, 107, 150, 151, 152, 162, 198, 199, 241,
                                           242, 243, 244, 801),
                         [](const auto& info) { return "F" + std::to_string(info.param); });

TEST_F(Afn4G1, RegistryGivesTheClassesOfKeys1To24) {
    for (int termType : {0, 1}) {
        // Set before the registry is built, so that a dependence on the terminal type would show.
        // Both values have to give the same 24 classes.
        Globals().CurTermType = termType;
        TClassManager0A registry;
        // Position is key minus 1. The names do not always follow the key: key 8 gives
        // TAFN4_F_8_Class, key 9 gives TAFN4_F8_Class and key 10 gives TAFN4_F10_HXJZQ_Class.
        const char* const names[] = {"TAFN4_F1_Class",  "TAFN4_F2_Class",        "TAFN4_F3_Class",  "TAFN4_F4_Class",
                                     "TAFN4_F5_Class",  "TAFN4_F6_Class",        "TAFN4_F7_Class",  "TAFN4_F_8_Class",
                                     "TAFN4_F8_Class",  "TAFN4_F10_HXJZQ_Class", "TAFN4_F11_Class", "TAFN4_F12_Class",
                                     "TAFN4_F13_Class", "TAFN4_F14_Class",       "TAFN4_F15_Class", "TAFN4_F16_Class",
                                     "TAFN4_F17_Class", "TAFN4_F18_Class",       "TAFN4_F19_Class", "TAFN4_F20_Class",
                                     "TAFN4_F21_Class", "TAFN4_F22_Class",       "TAFN4_F23_Class", "TAFN4_F24_Class"};
        for (int key = 1; key <= 24; ++key) {
            const auto* cls = registry.FindClass(key);
            ASSERT_NE(cls, nullptr) << key;
            EXPECT_STREQ(cls->ClassName, names[key - 1]);
            std::unique_ptr<TAFN4_ItemBasic_Class> unit = cls->Create();
            // The name in the registry entry and the one reported by the created object are kept
            // separately and have to agree.
            EXPECT_STREQ(unit->ClassName(), names[key - 1]);
            EXPECT_EQ(unit->GetFn(), key);
            EXPECT_EQ(unit->GetPnKind(), 0);
        }
        // The entries are in key order with the key held as text, so the tenth one, at index 9, is
        // "10".
        EXPECT_EQ(registry.Items()[9].Key, "10");
    }
}

}  // namespace
