// The cascade and terminal address editors end to end on the real main window, offscreen: the
// menu item, the form run through Dialogs::exec with a script, the send engine on the
// front-end channel and a simulated terminal on loopback that answers the address query.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <vector>

#include "editors/A4AddressForms.h"
#include "editors/A4F37Set.h"
#include "fakes/LoopbackConsole.h"

namespace {
class PortUplinkEndToEnd : public LoopbackConsoleTest {};
}  // namespace

TEST_F(PortUplinkEndToEnd, CascadeParametersAreSetFromTheMenu) {
    script.Then("TA4F37SetForm", [](QDialog& d) {
        SetControl(d, "CbMain", true);
        Press(d, "btnAdd");
        Press(d, "btnSet");
    });
    Trigger("AFN4FN037");
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return !sim.ReceivedOf(0x04, 37).empty(); }));
    const TerminalSim::Frame set = sim.ReceivedOf(0x04, 37)[0];
    EXPECT_EQ(set.Pn, 0);
    const std::vector<uint8_t> unit = {0x01, 0xC3, 0x0A, 0x0A, 0x03, 0x01, 0x01, 0x01, 0x91, 0x01, 0x00};
    ASSERT_GE(set.Data.size(), unit.size());
    EXPECT_EQ(std::vector<uint8_t>(set.Data.begin(), set.Data.begin() + unit.size()), unit);
    EXPECT_TRUE(A4F37SetForm.isNull());
    EXPECT_TRUE(script.AllRun());
}

TEST_F(PortUplinkEndToEnd, TheAddressQueryOfTheOpenEditorIsAnsweredIntoIt) {
    sim.Canned[{0x0A, 201}] = {0x01, 0x37, 0x23, 0x01};
    bool filled = false;
    script.Then("TA4F201SetForm", [&](QDialog& d) {
        Press(d, "QueryButton");
        filled = TerminalSim::WaitFor([&] {
            return d.findChild<QLineEdit*>("xzqhEdit")->text() == "3701" &&
                   d.findChild<QLineEdit*>("AddrEdit")->text() == "0123";
        });
        Press(d, "CloseButton");
    });
    Trigger("AFN4FN201");
    EXPECT_TRUE(filled);
    const auto queries = sim.ReceivedOf(0x0A, 201);
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].Pn, 0);
    EXPECT_TRUE(sim.ReceivedOf(0x04, 201).empty());
    EXPECT_TRUE(A4F201SetForm.isNull());
    EXPECT_TRUE(script.AllRun());
    EXPECT_TRUE(prompt.calls.empty());
}
