// The send engine's MAC: the security library's result in the password, its failures, and
// download frames waiting for the terminal's random number (or going out without one).
#include "SendEngineFixture.h"


#include "fakes/seclib/FakeSecLib.h"
#include "platform/IniFile.h"
#include "platform/SecLibs.h"

using namespace send_engine_test;

// ---------------------------------------------------------------- MAC

class SendEngineMacTest : public SendEngineTest {
protected:
    void SetUp() override {
        SendEngineTest::SetUp();
        fake = std::make_unique<FakeSecLib>();
        fake->UseFor(dir_.path().toStdString());
        config.ESAMEncrypt = 1;
        config.Is16BytePW = 1;
        EsamKeyState = 1;
        EsamChipSerial = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
        Select(1);
    }
    void TearDown() override {
        fake.reset();
        SendEngineTest::TearDown();
    }
    std::vector<std::string> Calls() const { return fake->CallTexts(); }
    std::unique_ptr<FakeSecLib> fake;
};

TEST_F(SendEngineMacTest, MacVerifyResultGoesIntoThePasswordReversed) {
    fake->SetOutput("MACVerify", 0, "A1B2C3D4E5F6");
    TSendFrameStream s = WithData({0x11, 0x22});
    EXPECT_FALSE(engine->SendFrame(s, 0x04, 1, 0));  // channel 0 without a port writes nothing
    // The frame text: from the AFN for (size - 30) bytes, the data unit.
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"MS_OpenPort()", "MACVerify(01, 33, 1122334455667788, 0470000001001122)",
                                        "MS_ClosePort()"}));
    EXPECT_EQ(CountLine("----------MACVerify mac_strA1B2C3D4E5F6"), 1u);
    EXPECT_EQ(Afn10F12PW, (std::array<uint8_t, 4>{0xA1, 0xB2, 0xC3, 0xD4}));
    ASSERT_EQ(writes.size(), 1u);
    const std::vector<uint8_t>& f = writes[0].second;
    EXPECT_EQ(Hex(std::vector<uint8_t>(f.begin() + 20, f.begin() + 36)),
              "D4 C3 B2 A1 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F");
    uint8_t cs = 0;
    for (size_t i = 6; i + 2 < f.size(); ++i) cs = static_cast<uint8_t>(cs + f[i]);
    EXPECT_EQ(f[f.size() - 2], cs);

    // With a time label the first six password bytes follow the data unit in the text.
    fake->Reset();
    fake->SetOutput("MACVerify", 0, "A1B2C3D4E5F6");
    config.TP = 1;
    TSendFrameStream t = WithData({0x11, 0x22});
    engine->SendFrame(t, 0x04, 1, 0);
    ASSERT_EQ(Calls().size(), 3u);
    EXPECT_EQ(Calls()[1], "MACVerify(01, 33, 1122334455667788, 04F1000001001122000102030405)");
}

TEST_F(SendEngineMacTest, GroupAddressTakesTheLastEightCharactersOfGroupBroadcast) {
    config.A3 = 1;
    fake->SetOutput("GroupBroadcast", 0, "FFFFFFFF01020304");
    TSendFrameStream s = WithData({0x11});
    engine->SendFrame(s, 0x05, 1, 0);
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{
                  "MS_OpenPort()", "GroupBroadcast(01, 03, 1122334455667788, 0, 0001, 200101000000, 05700000010011)",
                  "MS_ClosePort()"}));
    EXPECT_EQ(CountLine("----------GroupBroadcast mac_str01020304"), 1u);
    ASSERT_EQ(writes.size(), 1u);
    const std::vector<uint8_t>& f = writes[0].second;
    EXPECT_EQ(f[11] & 1, 1);  // group address
    EXPECT_EQ(Hex(std::vector<uint8_t>(f.begin() + 19, f.begin() + 23)), "04 03 02 01");
}

TEST_F(SendEngineMacTest, FailingCodeWritesItsLineAndSendsNothing) {
    fake->SetResult("MACVerify", 7);
    fake->SetResult("GroupBroadcast", 7);
    for (uint8_t a3 : {0, 1}) {
        config.A3 = a3;
        TSendFrameStream s = WithData({0x11});
        EXPECT_FALSE(engine->SendFrame(s, 0x04, 1, 0));
    }
    EXPECT_EQ(CountLine("----------MACVerify error7"), 1u);
    EXPECT_EQ(CountLine("----------GroupBroadcast error7"), 1u);
    const std::vector<std::string> calls = Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "MS_ClosePort()"), 2);
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(engine->SendCounter, 0);
    // AFN 0CH needs no MAC.
    engine->SendRequest(0x0C, 2, 0);
    EXPECT_EQ(writes.size(), 1u);
}

TEST_F(SendEngineMacTest, MissingLibraryShowsItsMessageAndSendsNothing) {
    IniFile(ConfigFileName()).WriteString(SecLibs::kSection, "StationSec", dir_.filePath("missing.so").toStdString());
    SecLibs::Unload();
    TSendFrameStream s = WithData({0x11});
    EXPECT_FALSE(engine->SendFrame(s, 0x04, 1, 0));
    EXPECT_EQ(prompt.onlyText(), "连接加密机失败");
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(engine->SendCounter, 0);
}

TEST_F(SendEngineMacTest, AfnFFrameRunsTheMacButHasNoPasswordField) {
    fake->SetOutput("MACVerify", 0, "0A0B0C0D");
    TSendFrameStream s = WithData({0x01, 0x02});
    engine->SendFrame(s, 0x0F, 1, 0);
    EXPECT_EQ(CountLine("----------MACVerify mac_str0A0B0C0D"), 1u);
    EXPECT_EQ(Afn10F12PW, (std::array<uint8_t, 4>{0x0A, 0x0B, 0x0C, 0x0D}));
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].second.size(), 18u + 2 + 2);
}

// ---------------------------------------------------------------- MAC queue

namespace {
// An AFN 06H F5 answer of terminal 1234-a2: terminal random number 01..08, module serial 11..18.
TBasciFrameStream RandomAnswer(uint16_t a2 = 1) {
    TBasciFrameStream r;
    const uint8_t d[16] = {1, 2, 3, 4, 5, 6, 7, 8, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18};
    r.SetPosition(18);
    r.Write(d, sizeof d);
    r.WriteByte(0);
    r.WriteByte(0x16);
    r.SetA1Low(0x34);
    r.SetA1High(0x12);
    r.GetHeadArea()[9] = static_cast<uint8_t>(a2);
    r.GetHeadArea()[10] = static_cast<uint8_t>(a2 >> 8);
    return r;
}
}  // namespace

TEST_F(SendEngineMacTest, DownloadFrameWaitsForTheRandomNumberThenGoesOutWithoutCounting) {
    ESAMPort = 2;
    fake->SetOutput("CalMAC1", 0, "99887766");
    TSendFrameStream s = WithData({0xAA, 0xBB});
    EXPECT_FALSE(engine->SendDownloadFrame(s, 0x0F, 1, 0));
    // The frame took counter 0, the random-number request (AFN 06H F5) counter 1.
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].second[12], 0x06);
    EXPECT_EQ(writes[0].second[13] & 0x0F, 1);
    EXPECT_EQ(engine->SendCounter, 2);
    ASSERT_EQ(engine->FMacQueue.size(), 1u);
    const std::vector<uint8_t> queued = engine->FMacQueue.front().Frame.Bytes();
    EXPECT_EQ(Hex(queued), "68 3A 00 3A 00 68 4A 34 12 01 00 02 0F 70 00 00 01 00 AA BB 78 16");

    fake->Reset();
    fake->SetOutput("CalMAC1", 0, "99887766");
    // Another terminal's random number is not this frame's: it stays queued.
    engine->MacAfterRandom(RandomAnswer(2));
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(engine->FMacQueue.size(), 1u);
    engine->MacAfterRandom(RandomAnswer());
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"CalMAC1(2, 1112131415161718, 0102030405060708, 06, 0F7000000100AABB)"}));
    EXPECT_TRUE(engine->FMacQueue.empty());
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[1].second, queued);  // no password field to carry the MAC
    EXPECT_EQ(engine->FLastFrame.Bytes(), queued);
    EXPECT_EQ(engine->SendCounter, 2);
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Send Frame (", 0) == 0; }),
        2);
}

TEST_F(SendEngineMacTest, GridSecFailuresShowTheirMessageAndDropTheFrame) {
    const std::vector<std::pair<int, std::string>> cases = {
        {100, "打开端口失败"}, {101, "主站取随机数失败"}, {102, "签名失败"}};
    for (const auto& [code, text] : cases) {
        prompt.calls.clear();
        fake->SetResult("CalMAC1", code);
        TSendFrameStream s = WithData({0xAA});
        engine->SendDownloadFrame(s, 0x0F, 1, 0);
        engine->MacAfterRandom(RandomAnswer());
        EXPECT_EQ(prompt.onlyText(), text);
        EXPECT_TRUE(engine->FMacQueue.empty());
    }
    EXPECT_EQ(writes.size(), 3u);  // only the three random-number requests

    // A code the engine does not know keeps the frame queued, silently.
    prompt.calls.clear();
    fake->SetResult("CalMAC1", 5);
    TSendFrameStream k = WithData({0xAA});
    engine->SendDownloadFrame(k, 0x0F, 1, 0);
    engine->MacAfterRandom(RandomAnswer());
    EXPECT_TRUE(prompt.calls.empty());
    EXPECT_EQ(engine->FMacQueue.size(), 1u);
    engine->FMacQueue.clear();

    // 2-byte password mode: the frame stays queued; an empty queue does nothing.
    config.Is16BytePW = 0;
    TSendFrameStream s = WithData({0xAA});
    engine->SendDownloadFrame(s, 0x0F, 1, 0);
    engine->MacAfterRandom(RandomAnswer());
    EXPECT_EQ(prompt.onlyText(), "ESAM加密不支持2字节密码");
    EXPECT_EQ(engine->FMacQueue.size(), 1u);
    engine->FMacQueue.clear();
    prompt.calls.clear();
    engine->MacAfterRandom(RandomAnswer());
    EXPECT_TRUE(prompt.calls.empty());

    // A missing GridSec: the port message, and the frame leaves the queue.
    config.Is16BytePW = 1;
    IniFile(ConfigFileName()).WriteString(SecLibs::kSection, "GridSec", dir_.filePath("missing.so").toStdString());
    SecLibs::Unload();
    TSendFrameStream m = WithData({0xAA});
    engine->SendDownloadFrame(m, 0x0F, 1, 0);
    engine->MacAfterRandom(RandomAnswer());
    EXPECT_EQ(prompt.onlyText(), "打开端口失败");
    EXPECT_TRUE(engine->FMacQueue.empty());
}

TEST_F(SendEngineTest, DownloadFrameWithoutEsamGoesOutWithoutPassword) {
    Select(1);
    config.Is16BytePW = 1;
    TSendFrameStream s = WithData({0x11});
    engine->SendDownloadFrame(s, 0x04, 1, 0);  // AFN 04H would carry a password through SendFrame
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].second.size(), 18u + 1 + 2);
    EXPECT_EQ(writes[0].second[6], 0x4A);  // PRM 1
    EXPECT_EQ(engine->SendCounter, 1);
}
