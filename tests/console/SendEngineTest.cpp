// The send engine against real channels: a pty for the serial port, loopback TCP for the
// front-end processor and for a terminal dialled into the server. Frames are compared byte
// for byte with frames built by hand; pacing runs on a recording clock.
#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Format.h"
#include "console/Channels.h"
#include "console/Console.h"
#include "console/Config.h"
#include "console/SendEngine.h"
#include "console/TermList.h"
#include "fakes/HexText.h"
#include "fakes/LoopbackPeers.h"
#include "fakes/PtyPair.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/seclib/FakeSecLib.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/SecLibs.h"
#include "platform/WaitLoop.h"

namespace {
constexpr int kWaitMs = 10000;  // upper bound only

// Frames built by hand for terminal 1234-0001, MSA 1, counters from 0.
const char* const kQuery = "68 32 00 32 00 68 4B 34 12 01 00 02 0C 70 00 00 02 00 12 16";  // AFN 0CH F2
// AFN 04H F1, data 11 22 33, 2-byte password of PW1 12 and PW2 34 (keyed CRC A4 01).
const char* const kParam2 = "68 46 00 46 00 68 4A 34 12 01 00 02 04 71 00 00 01 00 11 22 33 A4 01 14 16";
// AFN 05H F31, data 44, 16-byte password 00 .. 0F.
const char* const kParam16 =
    "68 76 00 76 00 68 4A 34 12 01 00 02 05 72 00 00 40 03 44 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 09 16";
// AFN 0CH F2 with a time label: PFC 3, 13:45:09 on the 17th, no delay.
const char* const kTimed = "68 4A 00 4A 00 68 4B 34 12 01 00 02 0C F3 00 00 02 00 03 09 45 13 17 00 10 16";

std::tm FixedClock() {
    std::tm t{};
    t.tm_year = 124;
    t.tm_mon = 4;
    t.tm_mday = 17;
    t.tm_hour = 13;
    t.tm_min = 45;
    t.tm_sec = 9;
    return t;
}

TSendFrameStream WithData(const std::vector<uint8_t>& data) {
    TSendFrameStream s;
    s.Write(data.data(), data.size());
    return s;
}

class SendEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        SetProgramDir(dir_.path().toStdString());
        TSendFrameStream::SetClockHook(FixedClock);
        RestoreSecurityGlobals();
        config.MSA = 1;
        config.PW1 = 12;
        config.PW2 = 34;
        for (int i = 0; i < 16; ++i) config.PW16[i] = static_cast<uint8_t>(i);
        console = std::make_unique<TConsole>(config, settings);
        ch = &console->Channels;
        terms = &console->Terms;
        engine = &console->Send;
        ch->SvrSocket.ListenAddress = QHostAddress::LocalHost;
        console->Downlink = [this](const std::string& s, uint8_t) { lines.push_back(s); };
        terms->Add("1234-0001");
        TSendHooks& h = engine->Hooks;
        h.ClearDownPane = [this] { ++paneCleared; };
        h.TermConnection = [this](int i) { return conns.count(i) ? conns[i] : kNoConnection; };
        h.Delay = [this](unsigned ms) { events.push_back("delay " + std::to_string(ms)); };
        h.OnWrite = [this](int c, const std::vector<uint8_t>& b) {
            writes.push_back({c, b});
            events.push_back("frame");
        };
    }
    void TearDown() override {
        console.reset();
        TSendFrameStream::SetClockHook(nullptr);
        RestoreSecurityGlobals();
        SetProgramDir("");
    }

    // The program's start values; the engine and these tests change them.
    static void RestoreSecurityGlobals() {
        ESAMPort = 1;
        EsamKeyState = 0;
        EsamKeyGroup = 1;
        EsamKeyIndex = 0x20;
        EsamChipSerial = {};
        Afn10F12PW = {};
    }

    void Select(int item) {
        for (int i = 0; i < terms->Count(); ++i) terms->SetSelected(i, i == item);
    }

    // The four frames of the byte-for-byte check, in order.
    void SendTheFour() {
        EXPECT_EQ(engine->SendRequest(0x0C, 2, 0), settings.FChannelType != 3);
        config.Is16BytePW = 0;
        TSendFrameStream p2 = WithData({0x11, 0x22, 0x33});
        engine->SendFrame(p2, 0x04, 1, 0);
        config.Is16BytePW = 1;
        TSendFrameStream p16 = WithData({0x44});
        engine->SendFrame(p16, 0x05, 31, 0);
        config.TP = 1;
        engine->SendRequest(0x0C, 2, 0);
    }

    std::vector<std::string> WrittenHex() const {
        std::vector<std::string> v;
        for (const auto& w : writes) v.push_back(Hex(w.second));
        return v;
    }

    size_t CountLine(const std::string& s) const { return std::count(lines.begin(), lines.end(), s); }

    QTemporaryDir dir_;
    TMainStationConfigRecord config;
    TChannelSettings settings;
    std::unique_ptr<TConsole> console;
    TChannels* ch = nullptr;
    TTermList* terms = nullptr;
    TSendEngine* engine = nullptr;
    RecordingPrompt prompt;
    std::map<int, TermConnId> conns;
    std::vector<std::string> lines;
    std::vector<std::pair<int, std::vector<uint8_t>>> writes;
    std::vector<std::string> events;
    int paneCleared = 0;
};

const std::vector<std::string> kTheFour = {kQuery, kParam2, kParam16, kTimed};

std::vector<uint8_t> Concat(const std::vector<std::string>& hexFrames) {
    std::vector<uint8_t> all;
    for (const std::string& f : hexFrames)
        for (size_t i = 0; i < f.size(); i += 3)
            all.push_back(static_cast<uint8_t>(std::stoi(f.substr(i, 2), nullptr, 16)));
    return all;
}
}  // namespace

TEST_F(SendEngineTest, FramesOnThePtyByteForByte) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    settings.FChannelType = 0;
    ch->FCommer.SetCommPort(pty.slavePath());
    ASSERT_EQ(ch->FCommer.OpenPort(), 0);
    pty.CloseSlave();
    Select(1);
    SendTheFour();
    EXPECT_EQ(WrittenHex(), kTheFour);
    const std::vector<uint8_t> expected = Concat(kTheFour);
    EXPECT_EQ(Hex(pty.Read(expected.size(), kWaitMs)), Hex(expected));
    EXPECT_EQ(engine->SendCounter, 4);
    EXPECT_EQ(engine->FLinkSeq, 0);
    ch->FCommer.ClosePort();
}

TEST_F(SendEngineTest, FramesToTheFrontEndProcessorByteForByte) {
    FrontEndPeer peer;
    settings.FChannelType = 1;
    ch->ClientSocket1.Address = "127.0.0.1";
    ch->ClientSocket1.Port = peer.Port();
    ch->ClientSocket1.Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.HasConnection() && ch->ClientSocket1.Connected(); }, kWaitMs));
    Select(1);
    SendTheFour();
    const std::vector<uint8_t> expected = Concat(kTheFour);
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.received.size() >= expected.size(); }, kWaitMs));
    EXPECT_EQ(Hex(peer.received), Hex(expected));
    EXPECT_EQ(WrittenHex(), kTheFour);
}

TEST_F(SendEngineTest, FramesToAServerTerminalByteForByteOnItsOwnCounter) {
    settings.FChannelType = 2;
    settings.FListenPort = 0;
    ch->OpenChannel();
    TerminalPeer term(static_cast<quint16>(ch->SvrSocket.ListeningPort()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ch->SvrSocket.Connections().size() == 1 && term.Connected(); }, kWaitMs));
    conns[1] = ch->SvrSocket.Connections()[0];
    terms->SetCaption(1, "*1234-0001");
    Select(1);
    engine->SendCounter = 3;  // PFC of the time label: low byte of SendCounter, not of FLinkSeq
    SendTheFour();
    const std::vector<uint8_t> expected = Concat(kTheFour);
    ASSERT_TRUE(QTest::qWaitFor([&] { return term.received.size() >= expected.size(); }, kWaitMs));
    EXPECT_EQ(Hex(term.received), Hex(expected));
    EXPECT_EQ(engine->FLinkSeq, 4);
    EXPECT_EQ(engine->SendCounter, 3);
}

TEST_F(SendEngineTest, ServerTerminalWithoutStarIsOfflineAndNothingGoesOut) {
    settings.FChannelType = 2;
    Select(1);
    EXPECT_FALSE(engine->SendRequest(0x0C, 2, 0));
    EXPECT_EQ(prompt.onlyText(), "终端不在线！！！");
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(engine->FLinkSeq, 0);
}

TEST_F(SendEngineTest, NoTerminalSelectedWarnsAndSendsNothing) {
    // The heading (item 0) is never a target.
    for (int item : {-1, 0}) {
        prompt.calls.clear();
        Select(item);
        EXPECT_FALSE(engine->SendRequest(0x0C, 2, 0));
        TSendFrameStream s;
        EXPECT_FALSE(engine->SendFrameDA(s, 0x0C, 2, 1, 1));
        ASSERT_EQ(prompt.calls.size(), 2u);
        for (const auto& c : prompt.calls) {
            EXPECT_EQ(c.text, "请选择终端!!!");
            EXPECT_EQ(c.title, "警告!!!");
        }
        EXPECT_FALSE(engine->CheckTermSelected());
    }
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(engine->SendCounter, 0);
    Select(1);
    prompt.calls.clear();
    EXPECT_TRUE(engine->CheckTermSelected());
    EXPECT_TRUE(prompt.calls.empty());
}

TEST_F(SendEngineTest, GroupedPnListGoesOutAsThePartsSequencePacedBy500ms) {
    Select(1);
    int asked = -1;
    engine->Hooks.InputPn = [&](uint8_t kind) {
        asked = kind;
        return std::optional<TPnInput>(TPnInput{"1,2,9,0", 0, 0});
    };
    engine->QueryFn(0x0C, 25, 2);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"frame", "delay 500", "frame", "delay 500", "frame", "delay 500"}));
    ASSERT_EQ(writes.size(), 3u);
    auto da = [&](size_t i) { return Format("%.2x %.2x", writes[i].second[14], writes[i].second[15]); };
    EXPECT_EQ(da(0), "00 00");  // Pn 0 alone, first
    EXPECT_EQ(da(1), "03 01");  // Pn 1, 2
    EXPECT_EQ(da(2), "01 02");  // Pn 9
    for (const auto& w : writes) EXPECT_EQ(Format("%.2x %.2x", w.second[16], w.second[17]), "01 03");  // F25
}

TEST_F(SendEngineTest, SplitPnListSendsOneFramePerPnInListOrder) {
    Select(1);
    engine->Hooks.InputPn = [](uint8_t) { return std::optional<TPnInput>(TPnInput{"9,1,2040", 0, 1}); };
    EXPECT_TRUE(engine->QueryFn(0x0C, 25, 1) == false);  // channel 0 without an open port writes nothing
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(events, (std::vector<std::string>{"frame", "delay 500", "frame", "delay 500", "frame", "delay 500"}));
    std::vector<std::string> das;
    for (const auto& w : writes) das.push_back(Format("%.2x %.2x", w.second[14], w.second[15]));
    EXPECT_EQ(das, (std::vector<std::string>{"01 02", "01 01", "80 FF"}));
    std::vector<int> seqs;
    for (const auto& w : writes) seqs.push_back(w.second[13] & 0x0F);
    EXPECT_EQ(seqs, (std::vector<int>{0, 1, 2}));
}

TEST_F(SendEngineTest, PacingRunsOnTheWaitLoopClock) {
    Select(1);
    engine->Hooks.Delay = nullptr;
    SetWaitClockSpeed(1000);
    engine->Hooks.InputPn = [](uint8_t) { return std::optional<TPnInput>(TPnInput{"1,2", 0, 1}); };
    engine->QueryFn(0x0C, 25, 2);
    SetWaitClockSpeed(1);
    EXPECT_EQ(writes.size(), 2u);
}

TEST_F(SendEngineTest, PnListOutsideTheGroupsIsRefusedBeforeTheFirstFrame) {
    Select(1);
    for (const char* list : {"1,2041", "0,2048", "65535"}) {
        prompt.calls.clear();
        engine->Hooks.InputPn = [&](uint8_t) { return std::optional<TPnInput>(TPnInput{list, 0, 0}); };
        EXPECT_FALSE(engine->QueryFn(0x0C, 25, 2)) << list;
        ASSERT_EQ(prompt.calls.size(), 1u) << list;
    }
    EXPECT_EQ(prompt.calls[0].text, "点号65535超出范围(0-2040)！");
    // Not a number: the conversion error, before anything went out.
    engine->Hooks.InputPn = [](uint8_t) { return std::optional<TPnInput>(TPnInput{"1,x", 0, 1}); };
    EXPECT_THROW(engine->QueryFn(0x0C, 25, 2), ConversionError);
    // Cancel sends nothing.
    engine->Hooks.InputPn = [](uint8_t) { return std::optional<TPnInput>(); };
    EXPECT_FALSE(engine->QueryFn(0x0C, 25, 2));
    EXPECT_TRUE(writes.empty());
}

TEST_F(SendEngineTest, QueryFnKindsWithoutListTakeTheirFixedOrSinglePn) {
    Select(1);
    int asked = 0;
    engine->Hooks.InputPn = [&](uint8_t) {
        ++asked;
        return std::optional<TPnInput>(TPnInput{"", 300, 0});
    };
    engine->QueryFn(0x0C, 2, 0);
    engine->QueryFn(0x0C, 2, 6);
    EXPECT_EQ(asked, 0);
    engine->QueryFn(0x05, 1, 4);
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(DecodePn(writes[0].second[14], writes[0].second[15]), 0);
    EXPECT_EQ(DecodePn(writes[1].second[14], writes[1].second[15]), 1);
    EXPECT_EQ(DecodePn(writes[2].second[14], writes[2].second[15]), 300);
    EXPECT_EQ(std::count(events.begin(), events.end(), "delay 500"), 0);
}

TEST_F(SendEngineTest, QueryHistoryAppendsTheTagAndRecordsTheExpectation) {
    Select(1);
    std::vector<std::string> order;
    bool checkOn = true;
    engine->Hooks.CheckDateOn = [&] { return checkOn; };
    engine->Hooks.InputPn = [&](uint8_t) {
        order.push_back("pn");
        return std::optional<TPnInput>(TPnInput{"3,4", 0, 0});
    };
    engine->Hooks.InputTimeTag = [&](uint8_t kind) {
        order.push_back("tag " + std::to_string(kind));
        std::vector<uint8_t> t = kind == 5   ? std::vector<uint8_t>{0x30, 0x12, 0x17, 0x05, 0x24}
                                 : kind == 3 ? std::vector<uint8_t>{0x17, 0x05, 0x24}
                                             : std::vector<uint8_t>{0x05, 0x24};
        return std::optional<std::vector<uint8_t>>(t);
    };
    engine->QueryHistory(0x0D, 161, 3, 2);
    EXPECT_EQ(order, (std::vector<std::string>{"pn", "tag 3"}));
    ASSERT_EQ(writes.size(), 1u);  // Pn 3 and 4 share group 1
    const std::vector<uint8_t>& f = writes[0].second;
    EXPECT_EQ(Format("%.2x %.2x", f[14], f[15]), "0C 01");
    EXPECT_EQ(Format("%.2x %.2x %.2x", f[18], f[19], f[20]), "17 05 24");
    EXPECT_EQ(f.size(), 18u + 3 + 2);
    EXPECT_EQ(engine->CheckTagKind, 3);
    EXPECT_EQ(engine->CheckTagA20, (std::array<uint8_t, 3>{0x17, 0x05, 0x24}));
    EXPECT_EQ(engine->CheckAfn, 0x0D);
    EXPECT_EQ(engine->CheckFn, 161);

    // Pn kind 0: no Pn dialog; kind 5 takes the A.15 tag; the check off records nothing new.
    order.clear();
    writes.clear();
    checkOn = false;
    engine->QueryHistory(0x0D, 1, 5, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"tag 5"}));
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].second.size(), 18u + 5 + 2);
    EXPECT_EQ(engine->CheckTagKind, 3);
    checkOn = true;
    engine->QueryHistory(0x0D, 1, 2, 0);
    EXPECT_EQ(engine->CheckTagKind, 2);
    EXPECT_EQ(engine->CheckTagA21, (std::array<uint8_t, 2>{0x05, 0x24}));

    // A cancelled date dialog sends nothing.
    writes.clear();
    engine->Hooks.InputTimeTag = [](uint8_t) { return std::optional<std::vector<uint8_t>>(); };
    engine->QueryHistory(0x0D, 1, 3, 2);
    EXPECT_TRUE(writes.empty());
}

TEST_F(SendEngineTest, QueryCurveSendsTheSevenByteTagPerPn) {
    Select(1);
    engine->Hooks.InputPn = [](uint8_t) { return std::optional<TPnInput>(TPnInput{"1,2", 0, 1}); };
    engine->Hooks.InputCurveTag = [] {
        return std::optional<std::array<uint8_t, 7>>({0x00, 0x12, 0x17, 0x05, 0x24, 0x01, 0x60});
    };
    engine->QueryCurve(0x0D, 81, 2);
    ASSERT_EQ(writes.size(), 2u);
    for (const auto& w : writes) {
        ASSERT_EQ(w.second.size(), 18u + 7 + 2);
        EXPECT_EQ(Hex(std::vector<uint8_t>(w.second.begin() + 18, w.second.begin() + 25)), "00 12 17 05 24 01 60");
    }
}

TEST_F(SendEngineTest, AnswerFrameCarriesTheReceivedSeqWithPrm0AndCleansTheCaption) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    ch->FCommer.SetCommPort(pty.slavePath());
    ASSERT_EQ(ch->FCommer.OpenPort(), 0);
    pty.CloseSlave();
    terms->SetCaption(1, "*1234-0001#");  // marks of the AFN 00H display
    Select(1);
    engine->SendCounter = 5;
    engine->SendAnswer(0x00, 1, 0, 0x09);
    ASSERT_EQ(writes.size(), 1u);
    // C: DIR 0, PRM 0, function 11; SEQ: CON, FIR, FIN and the received 9.
    EXPECT_EQ(Hex(writes[0].second), "68 32 00 32 00 68 0B 34 12 01 00 02 00 79 00 00 01 00 CE 16");
    EXPECT_EQ(Hex(pty.Read(20, kWaitMs)), Hex(writes[0].second));
    EXPECT_EQ(engine->SendCounter, 6);
    EXPECT_EQ(Hex(engine->FLastFrame.Bytes()), Hex(writes[0].second));
    ch->FCommer.ClosePort();

    // The web-service channel sends no confirmation.
    settings.FChannelType = 3;
    TSendFrameStream s;
    EXPECT_FALSE(engine->SendAnswerFrame(s, 0x00, 1, 0, 1));
    EXPECT_EQ(prompt.onlyText(), "通讯方式出现异常！ERRORCODE=3");
    EXPECT_EQ(writes.size(), 1u);
}

TEST_F(SendEngineTest, DisplayCountersLastFrameAndResend) {
    Select(1);
    FrontEndPeer peer;
    settings.FChannelType = 1;
    ch->ClientSocket1.Address = "127.0.0.1";
    ch->ClientSocket1.Port = peer.Port();
    ch->ClientSocket1.Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ch->ClientSocket1.Connected(); }, kWaitMs));
    lines.clear();

    EXPECT_TRUE(engine->SendRequest(0x0C, 2, 0));
    EXPECT_EQ(paneCleared, 1);  // the first send removes the banner, once
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "-------------------原始报文----------------------");
    EXPECT_EQ(lines[1].rfind("Send Frame (", 0), 0u);
    EXPECT_EQ(lines[1].size(), std::string("Send Frame (2024-05-17 13:45:09.123)").size());

    // AFN 0FH is not shown on this channel; through SendFrameDA it is.
    lines.clear();
    TSendFrameStream f = WithData({0x01});
    engine->SendFrame(f, 0x0F, 1, 0);
    EXPECT_TRUE(lines.empty());
    TSendFrameStream g = WithData({0x01});
    engine->SendFrameDA(g, 0x0F, 1, 0, 0);
    EXPECT_FALSE(lines.empty());
    EXPECT_EQ(paneCleared, 1);
    EXPECT_EQ(engine->SendCounter, 3);

    // F4: the last frame again, unchanged, without counting.
    const std::vector<uint8_t> last = engine->FLastFrame.Bytes();
    EXPECT_EQ(last, writes.back().second);
    lines.clear();
    engine->F41Click();
    EXPECT_EQ(writes.back().second, last);
    EXPECT_EQ(lines[1].rfind("Send Frame (", 0), 0u);
    EXPECT_EQ(engine->SendCounter, 3);
    const std::vector<uint8_t> all =
        Concat({Hex(writes[0].second), Hex(writes[1].second), Hex(writes[2].second), Hex(writes[3].second)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.received.size() >= all.size(); }, kWaitMs));
    EXPECT_EQ(peer.received, all);

    // The server and web-service channels do not resend.
    settings.FChannelType = 2;
    const size_t n = writes.size();
    engine->F41Click();
    EXPECT_EQ(writes.size(), n);
}

TEST_F(SendEngineTest, PsEqWrapsThroughItsLowBits) {
    Select(1);
    engine->SendCounter = 0x10F;
    engine->SendRequest(0x0C, 2, 0);
    config.TP = 1;
    engine->SendRequest(0x0C, 2, 0);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].second[13] & 0x0F, 0x0F);
    EXPECT_EQ(writes[1].second[13] & 0x0F, 0x00);
    EXPECT_EQ(writes[1].second[18], 0x10);  // PFC: the counter's low byte
}

TEST_F(SendEngineTest, F12FrameCarriesItsPasswordReversedAndKeyGroupsFollowTheAfn) {
    Select(1);
    config.Is16BytePW = 1;
    Afn10F12PW = {0xA1, 0xA2, 0xA3, 0xA4};
    TSendFrameStream s = WithData({0x55});
    engine->SendFrame(s, 0x10, 12, 0);
    ASSERT_EQ(writes.size(), 1u);
    const std::vector<uint8_t>& f = writes[0].second;
    EXPECT_EQ(Hex(std::vector<uint8_t>(f.begin() + 19, f.begin() + 35)),
              "A4 A3 A2 A1 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F");
    EXPECT_EQ(EsamKeyGroup, 4);
    EXPECT_EQ(EsamKeyIndex, 35);

    // Through SendFrameDA the configured password stays.
    TSendFrameStream d = WithData({0x55});
    engine->SendFrameDA(d, 0x10, 12, 1, 1);
    const std::vector<uint8_t>& g = writes[1].second;
    EXPECT_EQ(Hex(std::vector<uint8_t>(g.begin() + 19, g.begin() + 23)), "00 01 02 03");

    const std::vector<std::pair<uint8_t, int>> groups = {{0x01, 1}, {0x04, 2}, {0x05, 3}, {0x0C, 3}};
    for (const auto& [afn, group] : groups) {
        engine->SendRequest(afn, 1, 0);
        EXPECT_EQ(EsamKeyGroup, group);
        EXPECT_EQ(EsamKeyIndex, group + 31);
    }
}

TEST_F(SendEngineTest, UnknownChannelsAnswerFalse) {
    Select(1);
    settings.FChannelType = 7;
    EXPECT_FALSE(engine->SendRequest(0x0C, 2, 0));
    EXPECT_EQ(prompt.onlyText(), "通讯方式出现异常！ERRORCODE=7");
    prompt.calls.clear();
    TSendFrameStream d;
    EXPECT_FALSE(engine->SendFrameDA(d, 0x0C, 2, 1, 1));
    EXPECT_TRUE(prompt.calls.empty());
    TSendFrameStream s = engine->FLastFrame;
    engine->SendStream(s);
    EXPECT_EQ(prompt.onlyText(), "连接类型出现异常！ERRORCODE=7");
    EXPECT_TRUE(writes.empty());

    // Web service: the frame goes to the call (no service here), the answer is false.
    prompt.calls.clear();
    settings.FChannelType = 3;
    EXPECT_FALSE(engine->SendRequest(0x0C, 2, 0));
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].first, 3);
    EXPECT_EQ(CountLine("服务对象为空."), 1u);
}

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
// An AFN 06H F5 answer: terminal random number 01..08, module serial 11..18.
TBasciFrameStream RandomAnswer() {
    TBasciFrameStream r;
    const uint8_t d[16] = {1, 2, 3, 4, 5, 6, 7, 8, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18};
    r.SetPosition(18);
    r.Write(d, sizeof d);
    r.WriteByte(0);
    r.WriteByte(0x16);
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
    const std::vector<uint8_t> queued = engine->FMacQueue.front().Bytes();
    EXPECT_EQ(Hex(queued), "68 3A 00 3A 00 68 4A 34 12 01 00 02 0F 70 00 00 01 00 AA BB 78 16");

    fake->Reset();
    fake->SetOutput("CalMAC1", 0, "99887766");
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
