// The front-end processor's private messages: requests byte for byte to a loopback
// front-end processor, the FrontSeq counters, and the incoming kinds marking the list.
#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Format.h"
#include "console/Channels.h"
#include "ConsoleFixture.h"
#include "console/Console.h"
#include "console/FrontProc.h"
#include "console/Panes.h"
#include "console/SendEngine.h"
#include "console/TermList.h"
#include "console/frmServer.h"
#include "fakes/HexText.h"
#include "fakes/LoopbackPeers.h"
#include "fakes/RecordingPrompt.h"
#include "platform/IniFile.h"
#include "fakes/SafetyBound.h"

namespace {
constexpr int kWaitMs = kSafetyBoundMs;

// The request is 56 bytes: two header bytes 68H with four zero bytes and the counter 40 00 between
// them, kind 08, then the data length 2B 00. That is 43 data bytes, so 11 + 43 + CS + 16H = 56.
// The terminal 1234-00AB stands in it as 12 34 AB 00, low byte of the last part first, and the
// front-end address set in SetUp as C0 A8 01 14. CS is the sum of every byte before it modulo 256:
// 1267 gives F3.
const char* const kArchive =
    "68 00 00 00 00 40 00 68 08 2B 00 00 11 22 22 22 01 71 30 12 34 AB 00 07 C0 A8 01 14 11 11 "
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 F3 16";
// Same frame with ten data bytes (0A 00), 23 bytes in all; the sum 665 modulo 256 gives the 99
// before 16H. The 40 at offset 5 is the counter after its first step.
const char* const kRefresh = "68 00 00 00 00 40 00 68 01 0A 00 FF 00 00 00 00 00 00 00 00 7F 99 16";

// An incoming message of kind c with the address bytes and data, CS and 16H.
std::vector<uint8_t> Incoming(uint8_t c, std::vector<uint8_t> addr, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> m = {0x68};
    // Always four address bytes: an empty address becomes four zeros, which keeps the kind at
    // offset 8 and the data at offset 11.
    addr.resize(4);
    m.insert(m.end(), addr.begin(), addr.end());
    // Only the low length byte is filled and the high one stays 0, so data must not exceed 255
    // bytes.
    m.insert(m.end(), {0x00, 0x00, 0x68, c, static_cast<uint8_t>(data.size()), 0x00});
    m.insert(m.end(), data.begin(), data.end());
    uint8_t cs = 0;
    // The sum runs from the first 68H through the last data byte, so it has to be taken before CS
    // and 16H are appended.
    for (uint8_t b : m) cs = static_cast<uint8_t>(cs + b);
    m.push_back(cs);
    m.push_back(0x16);
    return m;
}

// An online list: ten bytes before the entries, then 8 bytes per terminal.
std::vector<uint8_t> OnlineList(const std::vector<std::vector<uint8_t>>& addrs) {
    // With the data starting at offset 11, these ten bytes put the first entry at offset 21; the
    // offsets in the online list test rest on that.
    std::vector<uint8_t> data(10, 0x00);
    for (const auto& a : addrs) {
        // One entry is 1 + 4 + 3 = 8 bytes. Unlike in Incoming the address is not resized here, so
        // callers must pass exactly four bytes.
        data.push_back(0x01);
        data.insert(data.end(), a.begin(), a.end());
        data.insert(data.end(), {0x00, 0x00, 0x00});
    }
    return Incoming(0x81, {}, data);
}

// Runs the front-end processor inside a started console and records its effects: lines for both
// panes, channel writes and prompts. Tests drive it from two sides, by sending to the loopback
// peer after ConnectFrontEnd, or by handing HandleFrontReply a message built by Incoming, which
// needs no connection. Three terminals stand at indexes 1 to 3; a leading "*" in a caption marks a
// terminal as online.
class FrontProcTest : public ConsoleFixture {
protected:
    void SetUp() override {
        ConsoleFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // code below would go on with a console that may not be set up.
        if (HasFatalFailure()) return;
        StartConsole();
        front = &console->Front;
        terms->Add("*1234-00AB");
        terms->Add("1234-0001");
        terms->Add("*1234-0002#");
        console->Downlink = [this](const std::string& s, uint8_t) {
            down.push_back(s);
            // RedText is sampled as each line arrives, because the sender sets it back afterwards;
            // downRed therefore runs parallel to down.
            downRed.push_back(RedText);
        };
        engine->Hooks.OnWrite = [this](int c, const std::vector<uint8_t>& b) { writes.push_back({c, b}); };
        // The colour in force at that moment is put before the text, so one comparison checks
        // both.
        console->Uplink = [this](const std::string& s, uint8_t) { up.push_back(PaneColor + "|" + s); };
        // These four numbers appear in kArchive as C0 A8 01 14; changing the address changes the
        // expected bytes and their CS.
        IniFile(ComConfigFileName()).WriteString("TCP/IP(客户端)", "IP地址", "192.168.1.20");
        // A starting colour that no reply uses, so a green or orange line shows that the handler
        // set the colour itself.
        PaneColor = "黑色";
    }

    void ConnectFrontEnd() {
        // Type 1 is the front-end channel; the tests use 0 and 2 as channels that get no front-end
        // message.
        settings.FChannelType = 1;
        ch->ClientSocket1.Address = "127.0.0.1";
        ch->ClientSocket1.Port = peer.Port();
        ch->ClientSocket1.Open();
        // Both ends must see the connection before a test sends. The assertion leaves only this
        // helper, so a test that calls it still runs on after a failure here.
        ASSERT_TRUE(QTest::qWaitFor([&] { return peer.HasConnection() && ch->ClientSocket1.Connected(); }, kWaitMs));
        down.clear();  // the channel's own lines
        downRed.clear();
    }

    std::vector<std::string> Captions() const {
        std::vector<std::string> v;
        // Starts at 1 because the added terminals do; index 0 is not one of them.
        for (int i = 1; i < terms->Count(); ++i) v.push_back(terms->Caption(i));
        return v;
    }

    TFrontProc* front = nullptr;
    FrontEndPeer peer;
    RecordingPrompt prompt;
    std::vector<std::string> down;
    std::vector<int> downRed;
    std::vector<std::string> up;
    std::vector<std::pair<int, std::vector<uint8_t>>> writes;
};
}  // namespace

TEST_F(FrontProcTest, ArchiveRequestByteForByteWithItsDump) {
    ConnectFrontEnd();
    terms->SetSelected(1, true);
    front->SendTermArchive(64, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.received.size() >= 56; }, kWaitMs));
    EXPECT_EQ(Hex(peer.received), kArchive);
    ASSERT_EQ(down.size(), 8u);
    EXPECT_EQ(down[0], "------------下发终端档案-------------------------");
    EXPECT_EQ(down[1].rfind("Send Time : ", 0), 0u);
    // The time comes from the clock, so only the prefix and the length of the line are checked.
    EXPECT_EQ(down[1].size(), std::string("Send Time : 2024-05-17 13:45:09.123").size());
    EXPECT_EQ(down[2], std::string(49, '-'));
    // The dump puts a blank after every byte, the last one included: 56 bytes make 168 characters,
    // cut into three lines of 48 (16 bytes each) and one of 24.
    const std::string hex = std::string(kArchive) + " ";
    EXPECT_EQ(down[3], hex.substr(0, 48));
    EXPECT_EQ(down[4], hex.substr(48, 48));
    EXPECT_EQ(down[5], hex.substr(96, 48));
    EXPECT_EQ(down[6], hex.substr(144));
    EXPECT_EQ(down[6].size(), 24u);
    EXPECT_EQ(down[7], std::string(49, '-'));
    // All eight lines were shown while RedText was 1, and it must be 0 again afterwards or later
    // downlink lines would be shown the same way.
    EXPECT_EQ(downRed, std::vector<int>(8, 1));
    EXPECT_EQ(RedText, 0);
}

TEST_F(FrontProcTest, ArchiveCounterStepsThroughTheListCommand) {
    ConnectFrontEnd();
    terms->SetSelected(2, true);
    // The list command steps the counter before it sends, so the first message carries 64 and not
    // 0.
    for (int i = 0; i < 4; ++i) terms->SendInfoClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.received.size() >= 4 * 56; }, kWaitMs));
    std::vector<std::string> seqs;
    for (size_t m = 0; m < 4; ++m)
        seqs.push_back(Format("%d %d", peer.received[m * 56 + 5], peer.received[m * 56 + 6]));
    EXPECT_EQ(seqs, (std::vector<std::string>{"64 0", "128 0", "192 0", "0 1"}));
}

TEST_F(FrontProcTest, FrontSeqWrapsAfterHighByteThirty) {
    TFrontSeq seq;
    std::vector<std::string> steps;
    for (int i = 0; i < 4; ++i) {
        seq.Step();
        steps.push_back(Format("%d/%d", seq.Low, seq.High));
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"64/0", "128/0", "192/0", "0/1"}));
    // 30 is the last high byte: the step from 192/30 carries into 0/0 and not into 0/31.
    seq.Low = 192;
    seq.High = 30;
    seq.Step();
    EXPECT_EQ(Format("%d/%d", seq.Low, seq.High), "0/0");
}

TEST_F(FrontProcTest, RefreshClearsTheMarksAndSendsOnlyToTheFrontEnd) {
    // On another channel the marks go, nothing is sent and the counter stays.
    settings.FChannelType = 0;
    front->RefMenuClick();
    // Both the leading "*" and the trailing "#" of the third terminal are gone.
    EXPECT_EQ(Captions(), (std::vector<std::string>{"1234-00AB", "1234-0001", "1234-0002"}));
    EXPECT_TRUE(writes.empty());
    // Had the call without a front end stepped the counter, the first message below would carry
    // 128 and not match kRefresh.
    EXPECT_EQ(front->RefreshSeq.Low, 0);

    ConnectFrontEnd();
    // The first call already cleared this mark, so it is set again to show that a refresh that
    // sends clears it too.
    terms->SetCaption(1, "*1234-00AB");
    front->RefMenuClick();
    front->RefMenuClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.received.size() >= 46; }, kWaitMs));
    EXPECT_EQ(Hex(std::vector<uint8_t>(peer.received.begin(), peer.received.begin() + 23)), kRefresh);
    EXPECT_EQ(peer.received[23 + 5], 128);
    EXPECT_EQ(terms->Caption(1), "1234-00AB");
    // Unlike the archive request, a refresh leaves no dump in the downlink pane.
    EXPECT_TRUE(down.empty());
}

// The front-end address travels as four bytes: one past a byte is refused naming the file and
// key, and nothing is written (300 would go out as 44).
TEST_F(FrontProcTest, ArchiveRefusesAnAddressPastItsBytes) {
    ConnectFrontEnd();
    terms->SetSelected(1, true);
    IniFile(ComConfigFileName()).WriteString("TCP/IP(客户端)", "IP地址", "192.168.1.300");
    try {
        front->SendTermArchive(64, 0);
        ADD_FAILURE() << "sent";
    } catch (const ConversionError& e) {
        EXPECT_EQ(std::string(e.what()), "文件 " + ComConfigFileName() +
                                             " 中 [TCP/IP(客户端)] IP地址=192.168.1.300：IP地址192.168.1.300的每一段应为0~255");
    }
    // The address is parsed before the first dump line is shown or a byte is written, so a refusal
    // leaves no half-finished output.
    EXPECT_TRUE(writes.empty());
    EXPECT_TRUE(down.empty());
}

TEST_F(FrontProcTest, ArchiveRefusalsAndAFailedWrite) {
    front->SendTermArchive(64, 0);
    ASSERT_EQ(prompt.calls.size(), 1u);
    EXPECT_EQ(prompt.calls[0].text, "请选择终端!!!");
    EXPECT_EQ(prompt.calls[0].title, "警告!!!");

    prompt.calls.clear();
    terms->SetSelected(1, true);
    settings.FChannelType = 2;
    front->SendTermArchive(64, 0);
    ASSERT_EQ(prompt.calls.size(), 1u);
    EXPECT_EQ(prompt.calls[0].text, "该通讯方式不需要下发终端档案！！！");
    EXPECT_EQ(prompt.calls[0].title, "提示");
    EXPECT_TRUE(writes.empty());

    // Front-end channel without a connection: nothing written.
    settings.FChannelType = 1;
    front->SendTermArchive(64, 0);
    // Only the failure line appears, without a dump and with RedText at 0.
    EXPECT_EQ(down, (std::vector<std::string>{"下发终端资料失败！！！"}));
    EXPECT_EQ(downRed, (std::vector<int>{0}));
}

TEST_F(FrontProcTest, LoginAndLogoutNoticesMarkTheTerminalAndShowTheMessage) {
    // The address bytes 12 34 01 00 read as 1234-0001, the caption of terminal 2.
    const std::vector<uint8_t> login = Incoming(0xA1, {0x12, 0x34, 0x01, 0x00}, {0x00});
    front->HandleFrontReply(login.data(), login.size());
    EXPECT_EQ(terms->Caption(2), "*1234-0001");
    const std::string hex = Hex(login);
    ASSERT_EQ(up.size(), 6u);
    EXPECT_EQ(up[0], "绿色|-------------------终端登陆报文-----------------");
    EXPECT_EQ(up[1].rfind("绿色|Receive Time : ", 0), 0u);
    EXPECT_EQ(up[2], "绿色|" + std::string(56, '-'));
    EXPECT_EQ(up[3], "绿色|" + hex);
    EXPECT_EQ(up[4], "绿色|结果：终端1234-0001登陆成功！！！");
    EXPECT_EQ(up[5], "绿色|" + std::string(56, '-'));

    // Already online: the caption no longer equals the address, nothing is shown.
    up.clear();
    front->HandleFrontReply(login.data(), login.size());
    EXPECT_TRUE(up.empty());
    EXPECT_EQ(terms->Caption(2), "*1234-0001");

    // Bits 7 and 6 of C do not count; the logout clears the mark.
    const std::vector<uint8_t> logout = Incoming(0xE2, {0x12, 0x34, 0x01, 0x00}, {});
    front->HandleFrontReply(logout.data(), logout.size());
    EXPECT_EQ(terms->Caption(2), "1234-0001");
    ASSERT_EQ(up.size(), 6u);
    EXPECT_EQ(up[0], "绿色|-------------------终端退出登陆报文-----------------");
    EXPECT_EQ(up[4], "绿色|结果：终端1234-0001退出登陆！！！");

    // A kind below 80H, or an unknown one, is ignored.
    up.clear();
    // 21H has the login's low six bits but lacks bit 7; 8FH has bit 7 but a kind that is not
    // handled. The caption equals the address here, so a login taken by mistake would show as a
    // mark.
    for (uint8_t c : {0x21, 0x8F}) {
        const std::vector<uint8_t> m = Incoming(c, {0x12, 0x34, 0x01, 0x00}, {});
        front->HandleFrontReply(m.data(), m.size());
    }
    EXPECT_TRUE(up.empty());
    EXPECT_EQ(terms->Caption(2), "1234-0001");
}

TEST_F(FrontProcTest, ArchiveAnswerNamesTheSelectedTerminal) {
    terms->SetSelected(1, true);
    // The low six bits of C8H are 08H, the kind of the archive request. The message's address is
    // all zeros, so the name in the result can only come from the selection in the list.
    const std::vector<uint8_t> m = Incoming(0xC8, {}, {0x00, 0x16, 0x01});  // a 16H inside cuts the hex text
    front->HandleFrontReply(m.data(), m.size());
    ASSERT_EQ(up.size(), 6u);
    EXPECT_EQ(up[0], "橙色|-------------------下发终端档案返回报文-----------------");
    EXPECT_EQ(up[3], "橙色|68 00 00 00 00 00 00 68 C8 03 00 00 16");
    EXPECT_EQ(up[4], "橙色|结果：下发终端1234-00AB的档案成功！！！");
}

TEST_F(FrontProcTest, OnlineListMarksExactlyTheListedTerminals) {
    // Terminal 3 starts offline so that its mark must come from the list, while terminal 1 starts
    // marked and, not being listed, must lose its mark.
    terms->SetCaption(3, "1234-0002");
    const std::vector<uint8_t> list = OnlineList({{0x12, 0x34, 0x01, 0x00}, {0x12, 0x34, 0x02, 0x00}});
    front->HandleFrontReply(list.data(), list.size());
    EXPECT_EQ(Captions(), (std::vector<std::string>{"1234-00AB", "*1234-0001", "*1234-0002"}));
    EXPECT_TRUE(up.empty());

    // No entry (16H at offset 22): every terminal offline.
    const std::vector<uint8_t> none = OnlineList({});
    ASSERT_EQ(none[22], 0x16);
    front->HandleFrontReply(none.data(), none.size());
    EXPECT_EQ(Captions(), (std::vector<std::string>{"1234-00AB", "1234-0001", "1234-0002"}));

    // A 16H inside the second entry ends the list after the first.
    std::vector<uint8_t> cut = OnlineList({{0x12, 0x34, 0x01, 0x00}, {0x12, 0x34, 0x02, 0x00}});
    // The second entry covers offsets 29 to 36; offset 35 is among its three trailing bytes,
    // behind a complete address, and the entry still does not count.
    cut[21 + 8 + 6] = 0x16;
    front->HandleFrontReply(cut.data(), cut.size());
    EXPECT_EQ(Captions(), (std::vector<std::string>{"1234-00AB", "*1234-0001", "1234-0002"}));

    // A message cut off before its end byte is read only as far as it goes.
    std::vector<uint8_t> shortList = OnlineList({{0x12, 0x34, 0x02, 0x00}});
    // 26 bytes keep the flag and the whole address of the entry at 21 but not its last three
    // bytes: an incomplete entry marks nothing, while the old marks are cleared all the same.
    shortList.resize(26);
    front->HandleFrontReply(shortList.data(), shortList.size());
    EXPECT_EQ(Captions(), (std::vector<std::string>{"1234-00AB", "1234-0001", "1234-0002"}));
}

TEST(FrontTexts, AddressBinaryAndPaddingHelpers) {
    std::string t;
    // Byte 0 is skipped. The next two are written in hex, the last two as a decimal number, low
    // byte first: 0A 00 gives 0010, and 39 30 below is 3039H = 12345.
    const uint8_t a[] = {0x68, 0x12, 0xAB, 0x0A, 0x00};
    FrontAddrText(a, t);
    EXPECT_EQ(t, "12AB-0010");
    const uint8_t b[] = {0x68, 0x00, 0x01, 0x39, 0x30};
    FrontAddrText(b, t);
    EXPECT_EQ(t, "0001-12345");  // padding never cuts
    IntToBinText(0xA1, t);
    EXPECT_EQ(t, "10100001 ");
    // No leading zeros are added, and one blank always follows the digits.
    IntToBinText(5, t);
    EXPECT_EQ(t, "101 ");
    // The fourth argument chooses the side: 1 fills on the left, 0 on the right.
    PadText("7", 3, '0', 1, t);
    EXPECT_EQ(t, "007");
    PadText("7", 3, ' ', 0, t);
    EXPECT_EQ(t, "7  ");
    PadText("12345", 3, '0', 1, t);
    EXPECT_EQ(t, "12345");
    EXPECT_EQ(ParseIpText("10.0.255.7"), (std::vector<uint8_t>{10, 0, 255, 7}));
    EXPECT_THROW(ParseIpText("10.0.256.7"), ConversionError);
}
