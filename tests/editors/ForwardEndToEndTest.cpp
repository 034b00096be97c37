// The forwarding forms end to end, offscreen: the real main window and its menu items, the
// forms answered through Dialogs::exec's test runner, the send engine on the front-end
// channel and a simulated terminal on loopback; the batch task with the fake security library.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "PubDef/Common/Format.h"
#include "console/SendEngine.h"
#include "console/TermList.h"
#include "console/TermType.h"
#include "console/UnitMain.h"
#include "editors/A10F12Set.h"
#include "editors/EditorBase.h"
#include "editors/Tsend.h"
#include "editors/WireEditors.h"
#include "fakes/LoopbackConsole.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/TerminalSim.h"
#include "fakes/seclib/FakeSecLib.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/TreeList.h"

namespace {

std::string Hex(const std::vector<uint8_t>& b, size_t from, size_t n) {
    std::string s;
    for (size_t i = from; i < from + n && i < b.size(); ++i) s += (i > from ? " " : "") + Format("%.2x", b[i]);
    return s;
}

class ForwardEndToEnd : public LoopbackConsoleTest {
protected:
    void Configure(IniFile& ini) override {
        fake.UseFor(env.dir.path().toStdString());
        ini.WriteInteger("Config", "Is16BytePW", 1);
    }
    FakeSecLib fake;
};

TEST_F(ForwardEndToEnd, TransparentForwardingSendsTwoFramesFromOneOpenForm) {
    script.Then("TTSendForm", [](QDialog& d) {
        SetControl(d, "Memo1", "68\n AA ");
        Press(d, "CommitButton");
        Press(d, "CommitButton");
        Press(d, "CloseButton");
    });
    window->MenuItem(QStringLiteral("AFN10F001"))->trigger();
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return sim.ReceivedOf(0x10, 1).size() == 2; }));
    for (const TerminalSim::Frame& f : sim.ReceivedOf(0x10, 1)) {
        EXPECT_EQ(f.Pn, 0);
        EXPECT_EQ(f.A2, 1);
        EXPECT_EQ(Hex(f.Data, 0, 8), "02 6B 7F C8 02 00 68 AA");
    }
    EXPECT_NE(sim.ReceivedOf(0x10, 1)[0].Seq, sim.ReceivedOf(0x10, 1)[1].Seq);
    EXPECT_TRUE(TSendForm.isNull());
    EXPECT_TRUE(prompt.calls.empty());
}

TEST_F(ForwardEndToEnd, BatchTimeTaskReachesTheTerminalWithTheMacInThePassword) {
    const std::string key = "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F";
    fake.SetOutput("GetCipherMeterKey", 0, key);
    fake.SetOutput("GenerateTimeTask", 0, "0A0B0C");
    fake.SetOutput("MACVerify", 0, "A1B2C3D4");
    script.Then("TA10F12SetForm", [](QDialog& d) {
        Press(d, "btnAdd");
        d.findChild<TTreeList*>("tlTrunkAddr")->topLevelItem(0)->setText(0, "0012-3456");
        Press(d, "CommitButton");
        Press(d, "CloseButton");
    });
    window->MenuItem(QStringLiteral("AFN10F012"))->trigger();
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return sim.ReceivedOf(0x10, 12).size() == 1; }));
    const TerminalSim::Frame f = sim.ReceivedOf(0x10, 12)[0];
    EXPECT_EQ(f.Pn, 0);
    // Task format, type, L = 3, the task data reversed, one meter: its number and its key
    // cipher reversed; then the password, the MAC's bytes first in the engine's order.
    EXPECT_EQ(Hex(f.Data, 0, 18), "04 04 01 03 00 0C 0B 0A 01 00 56 34 12 00 00 00 00 00");
    EXPECT_EQ(Hex(f.Data, 18, 2), "1F 1E");
    EXPECT_EQ(Hex(f.Data, 48, 2), "01 00");
    EXPECT_EQ(Hex(f.Data, 50, 4), "D4 C3 B2 A1");
    const auto calls = fake.CallTexts();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[1], "GetCipherMeterKey(0, 0000000000123456, 1)");
    EXPECT_EQ(calls.back(), "MS_ClosePort()");
    EXPECT_TRUE(A10F12SetForm.isNull());
    EXPECT_TRUE(prompt.calls.empty());
}

}  // namespace
