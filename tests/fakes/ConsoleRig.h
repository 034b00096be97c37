#pragma once
// The console without its window, for tests and benchmarks: the one console wiring TMainForm
// uses (TConsole), with panes of its own and every registry the dispatch reads.
#include <QPlainTextEdit>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PubDef/AFN09/TClassManager09.h"
#include "PubDef/AFN0A/TClassManager0A.h"
#include "PubDef/Common/Globals.h"
#include "TerminalSim.h"
#include "console/Console.h"
#include "console/Panes.h"
#include "console/SCommer.h"

class ConsoleRig {
public:
    explicit ConsoleRig(int channelType) {
        settings.FChannelType = channelType;
        config.MSA = 1;
        Globals().Reset();
        ch->SvrSocket.ListenAddress = QHostAddress::LocalHost;
        terms->LoadTermList(0);
        dispatch.PlugRegistries(m09.get(), m0A.get(), m0AA.get(), m0C.get(), m0D.get());
        console.Downlink = [this](const std::string& t, uint8_t l) { logs.OutputMessage(t, l); };
        console.Uplink = [this](const std::string& t, uint8_t l) { logs.OutputMessage2(t, l); };
        engine->Hooks.Delay = [](unsigned) {};
        engine->Hooks.OnWrite = [this](int, const std::vector<uint8_t>& b) { written.push_back(b); };
        path->AppendUplink = [this](const std::string& t) { logs.Up().Add(t); };
    }
    ~ConsoleRig() { TCOMMER::SetPortLister(nullptr); }

    // Opens the rig's channel so that the terminal reaches it: the serial port on the
    // terminal's pty, the front-end link to the terminal listening as a front-end processor,
    // the terminal server with the terminal dialled in; the web-service channel just opens.
    // Failures are the test's (check HasFatalFailure).
    void OpenChannelFor(TerminalSim& sim) {
        switch (settings.FChannelType) {
            case 0: {
                const std::string slave = sim.OpenPty();
                ASSERT_FALSE(slave.empty());
                TCOMMER::SetPortLister([slave] { return std::vector<std::string>{slave}; });
                settings.FComId = 1;
                ch->OpenChannel();
                ASSERT_TRUE(ch->FCommer.IsOpen());
                break;
            }
            case 1:
                settings.FServerAddress = "127.0.0.1";
                settings.FServerPort = sim.ListenAsFrontEnd();
                ch->OpenChannel();
                ASSERT_TRUE(TerminalSim::WaitFor([&] { return sim.Connected(); }));
                break;
            case 2: {
                settings.FListenPort = 0;
                ch->OpenChannel();
                const size_t before = ch->SvrSocket.Connections().size();
                sim.DialServer(static_cast<quint16>(ch->SvrSocket.ListeningPort()));
                ASSERT_TRUE(TerminalSim::WaitFor([&] { return ch->SvrSocket.Connections().size() == before + 1; }));
                break;
            }
            default:
                ch->OpenChannel();
                break;
        }
    }

    std::vector<std::string> Up() { return Lines(logs.Up()); }
    std::vector<std::string> Down() { return Lines(logs.Down()); }
    bool UpHas(const std::string& line) {
        const auto l = Up();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
    static std::vector<std::string> Lines(TPane& pane) {
        std::vector<std::string> out;
        for (int i = 0; i < pane.LineCount(); ++i) out.push_back(pane.Line(i));
        return out;
    }

    TMainStationConfigRecord config;
    TChannelSettings settings;
    QPlainTextEdit downEdit, upEdit;
    TPaneLogs logs{&downEdit, &upEdit};
    std::unique_ptr<TClassManager09> m09 = std::make_unique<TClassManager09>();
    std::unique_ptr<TClassManager0A> m0A = std::make_unique<TClassManager0A>();
    std::unique_ptr<TClassManager0AA> m0AA = std::make_unique<TClassManager0AA>();
    std::unique_ptr<TClassManager0C> m0C = std::make_unique<TClassManager0C>(nullptr);
    std::unique_ptr<TClassManager0D> m0D = std::make_unique<TClassManager0D>(nullptr);
    // Freed first: its channels may still write to the panes while they close.
    TConsole console{config, settings};
    TChannels* ch = &console.Channels;
    TTermList* terms = &console.Terms;
    TSendEngine* engine = &console.Send;
    TFrontProc* front = &console.Front;
    TReplyDispatch& dispatch = console.Dispatch;
    TReceivePath* path = &console.Receive;
    std::vector<std::vector<uint8_t>> written;
};

// Whether every terminal has an AFN 00H F1 confirmation addressed to it.
inline bool AllConfirmed(const std::vector<std::unique_ptr<TerminalSim>>& sims) {
    return std::all_of(sims.begin(), sims.end(), [](const auto& s) {
        const auto got = s->ReceivedOf(0x00, 1);
        return std::any_of(got.begin(), got.end(), [&s](const TerminalSim::Frame& f) { return f.A2 == s->A2; });
    });
}

// n terminals (A2 1 to n) dial into the rig's terminal server and log in at once; gives them
// once each has its confirmation, or once timeoutMs passed (see AllConfirmed).
inline std::vector<std::unique_ptr<TerminalSim>> LoginTerminals(ConsoleRig& rig, int n, int timeoutMs = 60000) {
    rig.settings.FListenPort = 0;
    rig.ch->OpenChannel();
    const auto port = static_cast<quint16>(rig.ch->SvrSocket.ListeningPort());
    std::vector<std::unique_ptr<TerminalSim>> sims;
    for (int i = 1; i <= n; ++i) {
        sims.push_back(std::make_unique<TerminalSim>());
        sims.back()->A2 = static_cast<uint16_t>(i);
        sims.back()->DialServer(port);
    }
    TerminalSim::WaitFor([&] { return rig.ch->SvrSocket.Connections().size() == static_cast<size_t>(n); }, timeoutMs);
    for (auto& s : sims) s->Login();
    TerminalSim::WaitFor([&] { return AllConfirmed(sims); }, timeoutMs);
    return sims;
}
