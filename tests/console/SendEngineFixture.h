// The fixture shared by the send engine tests: a console with one terminal, its writes and
// pacing recorded, frames built by hand to compare with, and the clock fixed.
#pragma once

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTest>
#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console/Channels.h"
#include "ConsoleFixture.h"
#include "console/Console.h"
#include "console/Config.h"
#include "console/SendEngine.h"
#include "console/TermList.h"
#include "fakes/HexText.h"
#include "fakes/LoopbackPeers.h"
#include "fakes/PtyPair.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/SafetyBound.h"

namespace send_engine_test {
inline constexpr int kWaitMs = kSafetyBoundMs;  // upper bound only

// Frames built by hand for terminal 1234-0001, MSA 1, counters from 0.
const char* const kQuery = "68 32 00 32 00 68 4B 34 12 01 00 02 0C 70 00 00 02 00 12 16";  // AFN 0CH F2
// AFN 04H F1, data 11 22 33, 2-byte password of PW1 12 and PW2 34 (keyed CRC A4 01).
const char* const kParam2 = "68 46 00 46 00 68 4A 34 12 01 00 02 04 71 00 00 01 00 11 22 33 A4 01 14 16";
// AFN 05H F31, data 44, 16-byte password 00 .. 0F.
const char* const kParam16 =
    "68 76 00 76 00 68 4A 34 12 01 00 02 05 72 00 00 40 03 44 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 09 16";
// AFN 0CH F2 with a time label: PFC 3, 13:45:09 on the 17th, no delay.
const char* const kTimed = "68 4A 00 4A 00 68 4B 34 12 01 00 02 0C F3 00 00 02 00 03 09 45 13 17 00 10 16";

inline std::tm FixedClock() {
    std::tm t{};
    t.tm_year = 124;
    t.tm_mon = 4;
    t.tm_mday = 17;
    t.tm_hour = 13;
    t.tm_min = 45;
    t.tm_sec = 9;
    return t;
}

inline TSendFrameStream WithData(const std::vector<uint8_t>& data) {
    TSendFrameStream s;
    s.Write(data.data(), data.size());
    return s;
}

class SendEngineTest : public ConsoleFixture {
protected:
    void SetUp() override {
        ConsoleFixture::SetUp();
        if (HasFatalFailure()) return;
        TSendFrameStream::SetClockHook(FixedClock);
        RestoreSecurityGlobals();
        config.MSA = 1;
        config.PW1 = 12;
        config.PW2 = 34;
        for (int i = 0; i < 16; ++i) config.PW16[i] = static_cast<uint8_t>(i);
        StartConsole();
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
        if (pty) ch->FCommer.ClosePort();
        ConsoleFixture::TearDown();
        TSendFrameStream::SetClockHook(nullptr);
        RestoreSecurityGlobals();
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

    // The serial channel on a pty, so that frames go out.
    void OpenSerial() {
        pty = std::make_unique<PtyPair>();
        ASSERT_TRUE(pty->ok());
        settings.FChannelType = 0;
        ch->FCommer.SetCommPort(pty->slavePath());
        ASSERT_EQ(ch->FCommer.OpenPort(), 0);
        pty->CloseSlave();
    }

    // The front-end channel on a loopback processor, its link up on both ends.
    bool ConnectFrontEnd(FrontEndPeer& peer) {
        settings.FChannelType = 1;
        ch->ClientSocket1.Address = "127.0.0.1";
        ch->ClientSocket1.Port = peer.Port();
        ch->ClientSocket1.Open();
        return QTest::qWaitFor([&] { return peer.HasConnection() && ch->ClientSocket1.Connected(); }, kWaitMs);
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

    RecordingPrompt prompt;
    std::unique_ptr<PtyPair> pty;
    std::map<int, TermConnId> conns;
    std::vector<std::string> lines;
    std::vector<std::pair<int, std::vector<uint8_t>>> writes;
    std::vector<std::string> events;
    int paneCleared = 0;
};

inline const std::vector<std::string> kTheFour = {kQuery, kParam2, kParam16, kTimed};

inline std::vector<uint8_t> Concat(const std::vector<std::string>& hexFrames) {
    std::vector<uint8_t> all;
    for (const std::string& f : hexFrames)
        for (size_t i = 0; i < f.size(); i += 3)
            all.push_back(static_cast<uint8_t>(std::stoi(f.substr(i, 2), nullptr, 16)));
    return all;
}
}  // namespace send_engine_test
