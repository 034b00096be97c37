// The load-control and capacitor editors on the real main window, offscreen, on the front-end
// channel to a simulated terminal: opened from their menu items, sent through the send engine,
// and answered by the terminal into the open form.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <vector>

#include "editors/A4LoadControlSets.h"
#include "editors/frm04Capacitor.h"
#include "fakes/LoopbackConsole.h"
#include "fakes/SafetyBound.h"

namespace {

class LoadTaskCapacitorEndToEnd : public LoopbackConsoleTest {};

QString Text(QWidget& root, const char* name) { return root.findChild<QLineEdit*>(QString::fromUtf8(name))->text(); }

}  // namespace

TEST_F(LoadTaskCapacitorEndToEnd, F42IsSetAndItsQueryAnsweredIntoTheOpenForm) {
    // The terminal holds 1.5 kW from 08:30 for two hours on Mondays and Sundays.
    sim.Canned[{0x0A, 42}] = {0x50, 0xC1, 0x30, 0x08, 0x04, 0x82};
    script.Then("TA4F42SetForm", [&](QDialog& d) {
        SetControl(d, "ControlEdit", "2");
        Press(d, "QueryButton");
        ASSERT_TRUE(QTest::qWaitFor([&] { return Text(d, "HourEdit") == "8"; }, kSafetyBoundMs));
        EXPECT_EQ(Text(d, "LimitValEdit"), "1.5");
        EXPECT_EQ(Text(d, "MinEdit"), "30");
        EXPECT_EQ(Text(d, "DelayTimeEdit"), "4");
        EXPECT_TRUE(d.findChild<QCheckBox*>("CheckBox7")->isChecked());
        SetControl(d, "DelayTimeEdit", "6");
        Press(d, "CommitButton");
    });
    Trigger("AFN4FN042");
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return !sim.ReceivedOf(0x04, 42).empty(); }));
    const auto query = sim.ReceivedOf(0x0A, 42);
    ASSERT_EQ(query.size(), 1u);
    EXPECT_EQ(query[0].Pn, 2);
    const auto set = sim.ReceivedOf(0x04, 42)[0];
    EXPECT_EQ(set.Pn, 2);
    ASSERT_GE(set.Data.size(), 6u);
    EXPECT_EQ(std::vector<uint8_t>(set.Data.begin(), set.Data.begin() + 6),
              (std::vector<uint8_t>{0x50, 0xC1, 0x30, 0x08, 0x06, 0x82}));
    EXPECT_TRUE(A4F42SetForm.isNull());
    EXPECT_TRUE(script.AllRun());
}

TEST_F(LoadTaskCapacitorEndToEnd, CapacitorQueryForAllPointsLeavesWithPnFFFF) {
    script.Then("TCapacitorForm", [&](QDialog& d) {
        SetControl(d, "CheckBox1", true);
        Press(d, "Button1");
        EXPECT_EQ(Text(d, "ControlEdit"), "65535");
        ASSERT_TRUE(TerminalSim::WaitFor([&] { return !sim.ReceivedOf(0x0A, 73).empty(); }));
        Press(d, "BtnCancel");
    });
    Trigger("AFN4FN073");
    const auto query = sim.ReceivedOf(0x0A, 73);
    ASSERT_EQ(query.size(), 1u);
    // Pn FFFFH on the wire: DA1 FFH, DA2 00H.
    ASSERT_GE(query[0].Raw.size(), 16u);
    EXPECT_EQ(std::vector<uint8_t>(query[0].Raw.begin() + 14, query[0].Raw.begin() + 16),
              (std::vector<uint8_t>{0xFF, 0x00}));
    EXPECT_TRUE(sim.ReceivedOf(0x04, 73).empty());
    EXPECT_TRUE(CapacitorForm.isNull());
}
