// The send engine's MAC: the security library's result in the password, its failures, and
// download frames waiting for the terminal's random number (or going out without one).
#include "SendEngineFixture.h"


#include <functional>
#include <optional>

#include "PubDef/AFN06/TClassManager06.h"
#include "PubDef/Receive/ReplyUnit.h"
#include "console/frmServer.h"
#include "fakes/HttpEndpoint.h"
#include "fakes/TerminalSim.h"
#include "fakes/seclib/FakeSecLib.h"
#include "platform/Guarded.h"
#include "platform/IniFile.h"
#include "platform/SecLibs.h"
#include "platform/WaitLoop.h"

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
        HoldWaitClock(false);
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

// The queue on the front-end channel, its link up, so that the random-number requests go out;
// terminals A (1234-0001, selected) and B (1234-0002).
class MacQueueTest : public SendEngineMacTest {
protected:
    void SetUp() override {
        SendEngineMacTest::SetUp();
        terms->Add("1234-0002");
        ASSERT_TRUE(ConnectFrontEnd(peer));
        fake->SetOutput("CalMAC1", 0, "99887766");
    }
    int ItemOf(const std::string& address) const {
        for (int i = 1; i < terms->Count(); ++i)
            if (TTermList::RemoveChars(terms->Caption(i), "*#") == address) return i;
        return -1;
    }
    TSendTarget Target(const std::string& address) {
        Select(ItemOf(address));
        return engine->TakeTarget();
    }
    // A segment of data for the terminal of target, queued for its MAC.
    void Queue(TSendTarget& target, uint8_t data) {
        TSendFrameStream s = WithData({data});
        EXPECT_FALSE(engine->SendDownloadFrameFor(s, 0x0F, 1, 0, target));
        EXPECT_TRUE(engine->Outcome().Left());  // its random-number request went out
    }
    // The A2 and the first data byte of every AFN 0FH frame written.
    std::vector<std::pair<int, int>> Segments() const {
        std::vector<std::pair<int, int>> out;
        for (const auto& w : writes)
            if (w.second[12] == 0x0F) out.emplace_back(w.second[9], w.second[18]);
        return out;
    }
    FrontEndPeer peer;
};

TEST_F(MacQueueTest, EachFrameLeavesOnItsOwnTerminalsRandomNumberWhateverStandsBeforeIt) {
    TSendTarget a = Target("1234-0001"), b = Target("1234-0002");
    Queue(a, 0xA1);
    Queue(b, 0xB1);
    Queue(b, 0xB2);
    ASSERT_EQ(engine->FMacQueue.size(), 3u);
    // A terminal with nothing queued releases nothing.
    engine->MacAfterRandom(RandomAnswer(3));
    EXPECT_TRUE(Segments().empty());
    // B's first frame leaves on B's random number, A's waits on before it.
    engine->MacAfterRandom(RandomAnswer(2));
    EXPECT_EQ(Segments(), (std::vector<std::pair<int, int>>{{2, 0xB1}}));
    engine->MacAfterRandom(RandomAnswer(1));
    engine->MacAfterRandom(RandomAnswer(2));
    EXPECT_EQ(Segments(), (std::vector<std::pair<int, int>>{{2, 0xB1}, {1, 0xA1}, {2, 0xB2}}));
    EXPECT_TRUE(engine->FMacQueue.empty());
    EXPECT_TRUE(prompt.calls.empty());
}

// A frame whose terminal never answers is dropped with a message at its time-out, when its
// terminal leaves the list and when the channel is switched; the others wait on, and a random
// number that comes late releases nothing.
TEST_F(MacQueueTest, AWaitingFrameIsDroppedWithAMessage) {
    HoldWaitClock(true);
    struct Case {
        const char* name;
        std::function<void()> drop;
        std::vector<std::string> told;
        size_t left;  // B's frame stays
    };
    const Case cases[] = {
        {"time-out", [&] { AdvanceWaitClock(TSendEngine::kMacWaitMs); },
         {"终端1234-0001在30秒内未回复随机数，等待随机数的1帧报文已丢弃。",
          "终端1234-0002在30秒内未回复随机数，等待随机数的1帧报文已丢弃。"},
         0},
        {"deleted",
         [&] {
             Select(ItemOf("1234-0001"));
             terms->DelMenu1();
         },
         {"终端1234-0001已不在列表中，等待随机数的1帧报文已丢弃。"},
         1},
        {"channel switch", [&] { ch->OpenChannel(); },
         {"通讯方式已切换，终端1234-0001等待随机数的1帧报文已丢弃。",
          "通讯方式已切换，终端1234-0002等待随机数的1帧报文已丢弃。"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (ItemOf("1234-0001") < 0) terms->Add("1234-0001");
        prompt.calls.clear();
        writes.clear();
        TSendTarget a = Target("1234-0001"), b = Target("1234-0002");
        Queue(a, 0xA1);
        Queue(b, 0xB1);
        c.drop();
        ASSERT_TRUE(QTest::qWaitFor([&] { return engine->FMacQueue.size() == c.left; }, kWaitMs));
        EXPECT_EQ(prompt.Notices(), c.told);
        engine->MacAfterRandom(RandomAnswer(1));
        EXPECT_TRUE(Segments().empty());
        engine->FMacQueue.clear();
    }
}

// A frame of a command over time that is dropped while it waits for its random number (its
// time-out, its terminal deleted, the channel switched, its MAC failed) is a frame of that
// command that did not go: the command stops at once, told once as its stop, and the engine
// tells nothing of it. A command with nothing under way any more leaves the drop to the engine's
// message; one stopped meanwhile drops it untold, and its frame does not go when the random
// number comes.
TEST_F(MacQueueTest, AFrameOfACommandDroppedFromTheQueueStopsTheCommandToldOnce) {
    HoldWaitClock(true);
    TSendTarget a = Target("1234-0001");
    // Nothing under way any more (a list that has returned): the engine's message.
    TCommandWatch returned;
    returned.Arm(*engine, {a}, "分帧下发", [](const TSendOutcome&) { return false; });
    TSendFrameStream r = WithData({0xA2});
    returned.Send([&] { engine->SendDownloadFrameFor(r, 0x0F, 1, 0, a); });
    AdvanceWaitClock(TSendEngine::kMacWaitMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->FMacQueue.empty(); }, kWaitMs));
    EXPECT_EQ(prompt.Notices(),
              std::vector<std::string>{"终端1234-0001在30秒内未回复随机数，等待随机数的1帧报文已丢弃。"});

    // Stopped while its frame waits: its random number sends nothing, and a drop is untold.
    prompt.calls.clear();
    writes.clear();
    TCommandWatch stopped;
    for (const bool answered : {true, false}) {
        stopped.Arm(*engine, {a}, "文件下装", [](const TSendOutcome&) { return true; });
        TSendFrameStream t = WithData({0xA3});
        stopped.Send([&] { engine->SendDownloadFrameFor(t, 0x0F, 1, 0, a); });
        stopped.Disarm();
        if (answered)
            engine->MacAfterRandom(RandomAnswer(1));
        else
            AdvanceWaitClock(TSendEngine::kMacWaitMs);
        ASSERT_TRUE(QTest::qWaitFor([&] { return engine->FMacQueue.empty(); }, kWaitMs));
    }
    EXPECT_TRUE(Segments().empty());
    EXPECT_TRUE(prompt.calls.empty()) << prompt.calls[0].text;

    struct Case {
        const char* name;
        std::function<void()> drop;
        const char* told;
    };
    const Case cases[] = {
        {"time-out", [&] { AdvanceWaitClock(TSendEngine::kMacWaitMs); },
         "终端1234-0001在30秒内未回复随机数，文件下装已停止。"},
        {"its MAC failed",
         [&] {
             fake->SetResult("CalMAC1", 102);
             const THandlerScope handler;
             engine->MacAfterRandom(RandomAnswer(1));
         },
         "签名失败，文件下装已停止。"},
        {"deleted",
         [&] {
             Select(ItemOf("1234-0001"));
             terms->DelMenu1();
         },
         "终端1234-0001已不在列表中，文件下装已停止。"},
        {"channel switch", [&] { ch->OpenChannel(); }, "通讯方式已切换，文件下装已停止。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (ItemOf("1234-0001") < 0) terms->Add("1234-0001");
        prompt.calls.clear();
        a = Target("1234-0001");
        int ends = 0;
        TCommandWatch watch;
        watch.Arm(*engine, {a}, "文件下装", [&](const TSendOutcome&) {
            ++ends;
            return true;
        });
        TSendFrameStream s = WithData({0xA1});
        EXPECT_TRUE(watch.Send([&] { engine->SendDownloadFrameFor(s, 0x0F, 1, 0, a); }).Left());
        ASSERT_EQ(engine->FMacQueue.size(), 1u);
        c.drop();
        ASSERT_TRUE(QTest::qWaitFor([&] { return engine->FMacQueue.empty(); }, kWaitMs));
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(watch.Running());
        EXPECT_EQ(prompt.Notices(), std::vector<std::string>{c.told});
    }
}

// A frame whose random-number request did not go out (or raised) is not queued.
TEST_F(SendEngineMacTest, AFrameWhoseRandomNumberRequestDidNotGoOutIsNotQueued) {
    const struct {
        const char* name;
        std::function<void()> channel;
    } cases[] = {
        {"serial port not open", [&] { settings.FChannelType = 0; }},
        {"front-end link down",
         [&] {
             settings.FChannelType = 1;
             ch->ClientSocket1.Address = "127.0.0.1";
             ch->ClientSocket1.Port = ClosedLoopbackPort();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.channel();
        TSendTarget a = engine->TakeTarget();
        TSendFrameStream s = WithData({0xAA});
        RunGuarded([&] { EXPECT_FALSE(engine->SendDownloadFrameFor(s, 0x0F, 1, 0, a)); });
        EXPECT_FALSE(engine->Outcome().Left());
        EXPECT_TRUE(engine->FMacQueue.empty());
    }
}

TEST_F(MacQueueTest, DownloadFrameWaitsForTheRandomNumberThenGoesOutWithoutCounting) {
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

TEST_F(MacQueueTest, GridSecFailuresShowTheirMessageAndDropTheFrame) {
    const std::vector<std::pair<int, std::string>> cases = {
        {100, "打开端口失败"}, {101, "主站取随机数失败"}, {102, "签名失败"}};
    for (const auto& [code, text] : cases) {
        prompt.calls.clear();
        fake->SetResult("CalMAC1", code);
        TSendFrameStream s = WithData({0xAA});
        engine->SendDownloadFrame(s, 0x0F, 1, 0);
        ASSERT_EQ(engine->FMacQueue.size(), 1u);
        const QString address = QString::fromStdString(engine->FMacQueue.front().Address);
        {
            // As the receive path reads the answer: the notice names the frame's terminal.
            const THandlerScope handler;
            engine->MacAfterRandom(RandomAnswer());
        }
        EXPECT_EQ(prompt.Notices(), std::vector<std::string>{text});
        if (!prompt.Of(RecordingPrompt::Kind::Notice).empty()) {
            EXPECT_FALSE(address.isEmpty());
            EXPECT_EQ(prompt.Of(RecordingPrompt::Kind::Notice)[0].about.Terminal, address);
        }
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

// On the web-service channel, against a small HTTP endpoint: the terminal's random number
// answers the first call; a frame's call gets no frame back.
class WebMacTest : public SendEngineMacTest {
protected:
    void SetUp() override {
        SendEngineMacTest::SetUp();
        const std::string url = http.Url("/axis2/services/PolderDelegator");
        {
            IniFile com(ComConfigFileName());
            com.WriteString("WebService", "WebService地址", url);
            com.WriteString("WebService", "WebService延时", "600");  // the held clock never reaches it
        }
        HoldWaitClock(true);
        settings.FChannelType = 3;
        ESAMPort = 2;
        WriteConfig(config, settings);  // what each call reads again
        ch->SetWebService(url);
        console->Dispatch.Core.Registries.Manager06 = ReplyUnitSource(m06);
        fake->SetOutput("CalMAC1", 0, "99887766");
        random.Afn = 0x06;
        random.Fn = 5;
        random.Data = {1, 2, 3, 4, 5, 6, 7, 8, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18};
        http.responder = [this](const HttpEndpoint::Request&) {
            const std::string frame = http.requests.size() == 1 ? Hex(terminal.Build(random)) : "";
            return std::optional<HttpEndpoint::Response>(
                {200, "text/xml", SoapReturn("<frameContent>" + frame + "</frameContent>")});
        };
    }
    HttpEndpoint http;
    const TClassManager06 m06;
    TerminalSim terminal;
    TerminalSim::Uplink random;
};

// The random number comes inside the call that asked for it: the frame, queued before, gets
// its MAC and leaves in a call of its own once that call has ended.
TEST_F(WebMacTest, AProtectedFrameLeaves) {
    TSendTarget a = engine->TakeTarget();
    TSendFrameStream s = WithData({0xAA, 0xBB});
    EXPECT_FALSE(engine->SendDownloadFrameFor(s, 0x0F, 1, 0, a));
    EXPECT_TRUE(engine->Outcome().Left());
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.requests.size() == 2 && engine->FMacQueue.empty(); }, kWaitMs));
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"CalMAC1(2, 1112131415161718, 0102030405060708, 06, 0F7000000100AABB)"}));
    EXPECT_NE(http.requests[1].body.find("68 3A 00 3A 00 68 4A 34 12 01 00 02 0F 70 00 00 01 00 AA BB 78 16"),
              std::string::npos);
    EXPECT_TRUE(prompt.calls.empty());
}

// A command stopped once its protected frame's own call has been posted, before that call's
// request left: the call is its command's though the command never counted it, so it is
// abandoned and nothing of it reaches the service; the operator's call queued behind it goes.
TEST_F(WebMacTest, AStoppedCommandsProtectedFrameDoesNotLeave) {
    TSendTarget a = engine->TakeTarget();
    TCommandWatch watch;
    watch.Arm(*engine, {a}, "文件下装", [](const TSendOutcome&) { return true; });
    // The frame's own call is posted right after its write: the command stops from the message
    // loop before anything else happens there.
    int written = 0;
    engine->Hooks.OnWrite = [&](int, const std::vector<uint8_t>&) {
        if (++written != 2) return;
        QMetaObject::invokeMethod(
            ch,
            [&] {
                engine->SendRequest(0x0C, 2, 0);
                watch.Disarm();
            },
            Qt::QueuedConnection);
    };
    TSendFrameStream s = WithData({0xAA, 0xBB});
    EXPECT_TRUE(watch.Send([&] { engine->SendDownloadFrameFor(s, 0x0F, 1, 0, a); }).Left());
    ASSERT_TRUE(QTest::qWaitFor([&] { return written == 3 && ch->WebCallsPending() == 0; }, kWaitMs));
    // The random number's call, then the operator's AFN 0CH.
    ASSERT_EQ(http.requests.size(), 2u);
    EXPECT_NE(http.requests[1].body.find("34 12 01 00 02 0C"), std::string::npos);
    EXPECT_TRUE(prompt.calls.empty()) << prompt.calls[0].text;
}
