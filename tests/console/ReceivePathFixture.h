#pragma once
// The console's receive path with its channels, terminal list and panes, settings in a
// temporary folder: the fixture of ReceivePathTest.cpp and ReceiveJoinTest.cpp. Lines of the
// panes are kept in `up` and `down`; lines the path writes to the upper pane plainly (read
// lengths) are kept in `up` with the mark "plain:".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QThread>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ConsoleFixture.h"
#include "PubDef/Common/Globals.h"
#include "console/Console.h"
#include "fakes/TerminalSim.h"

namespace ReceivePath {

using Bytes = std::vector<uint8_t>;

class ReceivePathFixture : public ConsoleFixture {
protected:
    void SetUp() override {
        ConsoleFixture::SetUp();
        if (HasFatalFailure()) return;
        Globals().Reset();
        config.MSA = 1;
        StartConsole();
        path = &console->Receive;
        terms->LoadTermList(0);
        console->Downlink = [this](const std::string& t, uint8_t) { down.push_back(t); };
        console->Uplink = [this](const std::string& t, uint8_t) {
            up.push_back(t);
            deepest = std::max(deepest, QThread::currentThread()->loopLevel());
        };
        path->AppendUplink = [this](const std::string& t) { up.push_back("plain:" + t); };
        path->FocusTerminal = [this](int i) { focused = i; };
        m0C = std::make_unique<TClassManager0C>(nullptr);
        console->Dispatch.PlugRegistries(nullptr, nullptr, nullptr, m0C.get(), nullptr);
    }

    // The terminal server on a loopback port.
    quint16 OpenServer() {
        settings.FChannelType = 2;
        settings.FListenPort = 0;
        ch->SvrSocket.ListenAddress = QHostAddress::LocalHost;
        ch->OpenChannel();
        return static_cast<quint16>(ch->SvrSocket.ListeningPort());
    }
    TermConnId OnlyConnection() const {
        const auto ids = ch->SvrSocket.Connections();
        return ids.size() == 1 ? ids[0] : kNoConnection;
    }
    void Parse(const Bytes& b, TermConnId conn = kNoConnection) {
        path->ParseInBuf(b.data(), static_cast<int>(b.size()), conn);
    }

    bool UpHas(const std::string& s) const { return std::find(up.begin(), up.end(), s) != up.end(); }
    size_t Illegal() const {
        return static_cast<size_t>(
            std::count_if(up.begin(), up.end(), [](const std::string& l) { return l.rfind("收到非法报文", 0) == 0; }));
    }
    // The AFN 00H F1 confirmations the terminal received for its frame of sequence seq.
    static size_t Confirmations(const TerminalSim& t, uint8_t seq) {
        size_t n = 0;
        for (const auto& f : t.ReceivedOf(0x00, 1)) n += (f.Seq & 0x0F) == seq;
        return n;
    }

    // The terminal's clock answer, built as it sends it, not sent; con asks for a confirmation.
    static Bytes Clock(const TerminalSim& from, bool con = false, uint8_t seq = 0) {
        TerminalSim::Uplink u;
        u.Afn = 0x0C;
        u.Fn = 2;
        u.Con = con;
        u.Seq = seq;
        u.Data.assign(from.Clock.begin(), from.Clock.end());
        return from.Build(u);
    }
    Bytes Clock(bool con = false, uint8_t seq = 0) const { return Clock(sim, con, seq); }

    TReceivePath* path = nullptr;
    std::unique_ptr<TClassManager0C> m0C;
    TerminalSim sim;
    std::vector<std::string> up, down;
    int focused = -1;
    int deepest = 0;  // the deepest event loop an upper-pane line was written in
};

}  // namespace ReceivePath
