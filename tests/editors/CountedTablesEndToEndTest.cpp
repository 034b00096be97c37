// A table editor end to end on the real main window, offscreen: its menu item, the form run
// through Dialogs::exec with a script, the send engine on the front-end channel and a
// simulated terminal on loopback that keeps the table it was set and answers its query.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <memory>
#include <vector>

#include "console/UnitMain.h"
#include "editors/A4F11Set.h"
#include "editors/EditorBase.h"
#include "editors/WireEditors.h"
#include "fakes/LoopbackConsole.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/TerminalSim.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"

namespace {

class CountedTablesEndToEnd : public LoopbackConsoleTest {};

const TControlValues::TRows kRows = {
    {{"PORT", "1"}, {"OWNER", "1"}, {"ATTR", "0:正向有功"}, {"MeterConst", "3200"}},
    {{"PORT", "2"}, {"OWNER", "2"}, {"ATTR", "3:反向无功"}, {"MeterConst", "800"}}};

}  // namespace

TEST_F(CountedTablesEndToEnd, F11IsSetFromTheMenuAndReadBackIntoTheOpenEditor) {
    script.Then("TA4F11SetForm", [](QDialog& d) {
        TControlValues v;
        v.Table("MaiChongConfigClientDataSet") = kRows;
        WriteControls(d, v);
        Press(d, "CommitButton");
    });
    window->MenuItem(QStringLiteral("AFN4FN011"))->trigger();
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return !sim.ReceivedOf(0x04, 11).empty(); }));
    const TerminalSim::Frame set = sim.ReceivedOf(0x04, 11)[0];
    EXPECT_EQ(set.Pn, 0);
    const std::vector<uint8_t> table = {0x02, 0x01, 0x01, 0x00, 0x80, 0x0C, 0x02, 0x02, 0x03, 0x20, 0x03};
    ASSERT_GE(set.Data.size(), table.size());
    EXPECT_EQ(std::vector<uint8_t>(set.Data.begin(), set.Data.begin() + table.size()), table);
    EXPECT_TRUE(A4F11SetForm.isNull());

    // The terminal keeps the table; "查询" for 1..2 on the open editor brings it back.
    sim.Canned[{0x0A, 11}] = table;
    bool filled = false;
    script.Then("TA4F11SetForm", [&](QDialog& d) {
        Press(d, "QueryButton");
        filled = TerminalSim::WaitFor([&] { return ReadControls(d).Rows("MaiChongConfigClientDataSet") == kRows; });
        Press(d, "CloseButton");
    });
    script.Then("TGetFrm", {{"Cnt", "2"}, {"txtStart", "1"}}, "Button1");
    window->MenuItem(QStringLiteral("AFN4FN011"))->trigger();
    EXPECT_TRUE(filled);
    const auto queries = sim.ReceivedOf(0x0A, 11);
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(std::vector<uint8_t>(queries[0].Data.begin(), queries[0].Data.begin() + 3),
              (std::vector<uint8_t>{0x02, 0x01, 0x02}));
    EXPECT_TRUE(script.AllRun());
    EXPECT_TRUE(prompt.calls.empty());
}

TEST_F(CountedTablesEndToEnd, TheQueryItemAsksThroughTheDialogWithoutAnEditor) {
    script.Then("TGetFrm", {{"Cnt", "5"}, {"txtStart", "5"}}, "Button1");
    window->MenuItem(QStringLiteral("AFNAFN014"))->trigger();
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return !sim.ReceivedOf(0x0A, 14).empty(); }));
    const auto q = sim.ReceivedOf(0x0A, 14)[0];
    EXPECT_EQ(std::vector<uint8_t>(q.Data.begin(), q.Data.begin() + 2), (std::vector<uint8_t>{0x01, 0x05}));
    EXPECT_TRUE(script.AllRun());
}
