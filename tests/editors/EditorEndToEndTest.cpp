// The editors end to end: the menu items of the main window, the send engine on the
// front-end channel, a terminal simulator on loopback TCP that answers parameter queries,
// and the receive path that hands the answers to the answer fills.
//
// The main window does not own a send engine and a receive path yet; the test wires the
// plain classes itself and binds the editors' host to them.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <string>
#include <vector>

#include "PubDef/Common/Format.h"
#include "PubDef/Common/Globals.h"
#include "console/Config.h"
#include "console/Console.h"
#include "console/MenuTable.h"
#include "console/SCommer.h"
#include "console/UnitMain.h"
#include "editors/A4F1Set.h"
#include "editors/AA4F1Set.h"
#include "editors/EditorEntry.h"
#include "fakes/LoopbackPeers.h"
#include "fakes/RecordingPrompt.h"
#include "platform/Dialogs.h"
#include "platform/ProgramDir.h"
#include "fakes/SafetyBound.h"

namespace {

constexpr int kWaitMs = kSafetyBoundMs;  // upper bound only

using TBytes = std::vector<uint8_t>;

std::string Hex(const TBytes& b) {
    std::string s;
    for (size_t i = 0; i < b.size(); ++i) s += (i ? " " : "") + Format("%.2x", b[i]);
    return s;
}

TBytes operator+(TBytes a, const TBytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A frame of terminal 1234-0001, master station 1, built by hand: C, AFN, SEQ, DA/DT, the rest.
TBytes Frame(uint8_t c, uint8_t afn, uint8_t seq, const TBytes& dadt, const TBytes& rest) {
    const TBytes user = TBytes{c, 0x34, 0x12, 0x01, 0x00, 0x02, afn, seq} + dadt + rest;
    const uint16_t l = static_cast<uint16_t>(user.size() << 2 | 2);
    uint8_t cs = 0;
    for (uint8_t b : user) cs = static_cast<uint8_t>(cs + b);
    const TBytes head{0x68, uint8_t(l & 0xFF), uint8_t(l >> 8), uint8_t(l & 0xFF), uint8_t(l >> 8), 0x68};
    return head + user + TBytes{cs, 0x16};
}

TBytes Pw16() {
    TBytes pw;
    for (uint8_t i = 0; i < 16; ++i) pw.push_back(i);
    return pw;
}

// The terminal behind the front-end processor: takes the console's frames and answers the
// parameter queries (AFN 0AH and AAH, Pn 0) with the data units it holds.
class TTerminalSimulator {
public:
    FrontEndPeer Peer;
    std::vector<TBytes> Frames;                    // every frame received, in order
    std::map<std::pair<int, int>, TBytes> Params;  // (AFN of the query, Fn) -> data unit

    // Takes the complete frames received so far and answers the queries among them.
    void Serve() {
        std::vector<uint8_t>& in = Peer.received;
        while (in.size() >= 6 && in[0] == 0x68) {
            const size_t len = static_cast<size_t>((in[1] | in[2] << 8) >> 2) + 8;
            if (in.size() < len) return;
            const TBytes f(in.begin(), in.begin() + static_cast<long>(len));
            in.erase(in.begin(), in.begin() + static_cast<long>(len));
            Frames.push_back(f);
            const uint8_t afn = f[12];
            const uint16_t fn = FnOfDADT(&f[14]);
            if (auto it = Params.find({afn, fn}); it != Params.end()) Send(afn, fn, it->second);
        }
    }

    // An answer of the terminal, asked for or not.
    void Send(uint8_t afn, uint16_t fn, const TBytes& data) {
        uint8_t dadt[4] = {0, 0, 0, 0};
        EncodeFn(dadt, fn);
        Peer.Send(Frame(0x88, afn, static_cast<uint8_t>(0x60 | (seq_++ & 0x0F)), {dadt, dadt + 4}, data));
    }

private:
    int seq_ = 0;
};

class EditorEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SetProgramDir(dir.path().toStdString() + "/");
        TCOMMER::SetPortLister([] { return std::vector<std::string>{}; });
        Globals().Reset();

        // The main window gives the real menus.
        window = std::make_unique<TMainForm>();
        RegisterEditorCommands(MenuHandlers());
        window->RefreshMenuHandlers();

        config.MSA = 1;
        config.Is16BytePW = 1;
        for (int i = 0; i < 16; ++i) config.PW16[i] = static_cast<uint8_t>(i);
        settings.FChannelType = 1;
        console = std::make_unique<TConsole>(config, settings);
        TChannels* channels = &console->Channels;
        channels->ClientSocket1.Address = "127.0.0.1";
        channels->ClientSocket1.Port = sim.Peer.Port();
        channels->ClientSocket1.Open();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return sim.Peer.HasConnection() && channels->ClientSocket1.Connected(); }, kWaitMs));
        console->Terms.Add("1234-0001");
        console->Terms.SetSelected(1, true);
        console->Send.Hooks.ClearDownPane = [] {};
        console->Send.Hooks.Delay = [](unsigned) {};
        console->Uplink = [this](const std::string&, uint8_t) { ++uplinkLines; };
        BindEditorHost(*console, window.get());
    }
    void TearDown() override {
        EditorHost() = TEditorHost{};
        console.reset();
        window.reset();
        TCOMMER::SetPortLister({});
        SetProgramDir("");
        Globals().Reset();
    }

    void Click(const char* item) { window->MenuItem(QString::fromUtf8(item))->trigger(); }

    bool WaitFor(const std::function<bool()>& done) {
        return QTest::qWaitFor(
            [&] {
                sim.Serve();
                return done();
            },
            kWaitMs);
    }

    QTemporaryDir dir;
    RecordingPrompt prompt;
    std::unique_ptr<TMainForm> window;
    TTerminalSimulator sim;
    TMainStationConfigRecord config;
    TChannelSettings settings;
    std::unique_ptr<TConsole> console;
    int uplinkLines = 0;
};

}  // namespace

TEST_F(EditorEndToEnd, F1FromTheMenuReachesTheTerminalByteForByte) {
    DialogScript script;
    script.Then("TA4F1SetForm",
                {{"RTSEdit", "10"},
                 {"SendDelayEdit", "20"},
                 {"TimeOutEdit", "300"},
                 {"RetryNumEdit", "2"},
                 {"cb1type", true},
                 {"cb3type", true},
                 {"HeartCycleEdit", "15"}},
                "CommitButton");
    Click("AFN4FN001");
    ASSERT_TRUE(WaitFor([&] { return sim.Frames.size() == 1; }));
    EXPECT_EQ(Hex(sim.Frames[0]),
              Hex(Frame(0x4A, 0x04, 0x70, {0, 0, 1, 0}, TBytes{0x0A, 0x14, 0x2C, 0x21, 0x05, 0x0F} + Pw16())));
    EXPECT_TRUE(A4F1SetForm.isNull());

    // Cancel sends nothing.
    script.Then("TA4F1SetForm", {{"RTSEdit", "1"}}, "CloseButton");
    Click("AFN4FN001");
    QTest::qWait(100);
    sim.Serve();
    EXPECT_EQ(sim.Frames.size(), 1u);
    EXPECT_TRUE(A4F1SetForm.isNull());
    EXPECT_TRUE(script.AllRun());
    EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join("; ").toStdString();
}

TEST_F(EditorEndToEnd, QueryAnswerFillsTheOpenEditorAndALateAnswerChangesNothing) {
    sim.Params[{0x0A, 1}] = {0x0A, 0x14, 0x2C, 0x21, 0x05, 0x0F};
    DialogScript script;
    bool filled = false;
    script.Then("TA4F1SetForm", [&](QDialog& d) {
        Press(d, "QueryButton");
        auto* rts = d.findChild<QLineEdit*>("RTSEdit");
        filled = WaitFor([&] { return rts->text() == "10"; });
        EXPECT_EQ(d.findChild<QLineEdit*>("TimeOutEdit")->text(), "300");
        EXPECT_TRUE(d.findChild<QCheckBox*>("cb3type")->isChecked());
        Press(d, "CloseButton");
    });
    Click("AFN4FN001");
    EXPECT_TRUE(filled);
    ASSERT_EQ(sim.Frames.size(), 1u);
    EXPECT_EQ(Hex(sim.Frames[0]), Hex(Frame(0x4B, 0x0A, 0x70, {0, 0, 1, 0}, {})));

    // The same answer once the editor is closed: shown in the pane, written into no form.
    const int before = uplinkLines;
    Globals().CurFn = 0;
    sim.Send(0x0A, 1, {0x01, 0x01, 0x01, 0x01, 0x01, 0x01});
    ASSERT_TRUE(WaitFor([&] { return uplinkLines > before && Globals().CurFn == 1; }));
    EXPECT_TRUE(A4F1SetForm.isNull());
    EXPECT_TRUE(prompt.calls.empty());
}

TEST_F(EditorEndToEnd, A4HDayFFGoesOutAsFFAndItsAnswerComesBackAsFF) {
    sim.Params[{0xAA, 1}] = {0xFF};
    DialogScript script;
    script.Then("TAA4F1SetForm", [&](QDialog& d) {
        Press(d, "btnQuery");
        auto* day = d.findChild<QLineEdit*>("edtMonthDate");
        EXPECT_TRUE(WaitFor([&] { return day->text() == "FF"; }));
        Press(d, "btnSet");
    });
    Click("AFNA4FN001");
    ASSERT_TRUE(WaitFor([&] { return sim.Frames.size() == 2; }));
    // AAH has no function code of its own and carries no password.
    EXPECT_EQ(Hex(sim.Frames[0]), Hex(Frame(0x40, 0xAA, 0x70, {0, 0, 1, 0}, {})));
    EXPECT_EQ(Hex(sim.Frames[1]), Hex(Frame(0x40, 0xA4, 0x71, {0, 0, 1, 0}, TBytes{0xFF} + Pw16())));
}
