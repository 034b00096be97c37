// The metering editors end to end on the real main window, offscreen: the menu item, the form
// run through Dialogs::exec with a script, the send engine on the front-end channel and a
// simulated terminal on loopback that keeps what it was set and answers its query.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <vector>

#include "editors/A4Metering.h"
#include "fakes/LoopbackConsole.h"

namespace {

class CentralReadingMeteringEndToEnd : public LoopbackConsoleTest {};

}  // namespace

TEST_F(CentralReadingMeteringEndToEnd, F241IsSetFromTheMenuAndItsQueryIsAnsweredIntoTheOpenForm) {
    script.Then("TA4F241SetForm",
                {{"CbFrequency", "1-每周对时一次"}, {"EdtBegin", "7"}, {"EdtBegHour", "4"}, {"EdtBegMinute", "5"},
                 {"EdtIntervalMinute", "10"}},
                "BtnSet");
    Trigger("AFN4FN241");
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return !sim.ReceivedOf(0x04, 241).empty(); }));
    const TerminalSim::Frame set = sim.ReceivedOf(0x04, 241)[0];
    const std::vector<uint8_t> unit = {0x01, 0x07, 0x04, 0x05, 0x10};
    ASSERT_GE(set.Data.size(), unit.size());
    EXPECT_EQ(std::vector<uint8_t>(set.Data.begin(), set.Data.begin() + unit.size()), unit);
    EXPECT_TRUE(A4F241SetForm.isNull());

    // The terminal keeps the setting; "查询(&Q)" on a fresh editor brings it back as it was typed.
    sim.Canned[{0x0A, 241}] = unit;
    bool filled = false;
    script.Then("TA4F241SetForm", [&](QDialog& d) {
        Press(d, "BtnSearch");
        filled = TerminalSim::WaitFor([&] {
            const TControlValues v = ReadControls(d);
            return v.Index("CbFrequency") == 1 && v.Text("EdtBegin") == "7" && v.Text("EdtIntervalMinute") == "10";
        });
        Press(d, "BtnCancel");
    });
    Trigger("AFN4FN241");
    EXPECT_TRUE(filled);
    EXPECT_EQ(sim.ReceivedOf(0x0A, 241).size(), 1u);
    EXPECT_EQ(sim.ReceivedOf(0x04, 241).size(), 1u);
}

// Forms made at start-up take answers while hidden; their command replaces and frees them.
TEST_F(CentralReadingMeteringEndToEnd, StartUpInstancesTakeAnswersUntilTheirCommandReplacesThem) {
    for (QWidget* w : std::vector<QWidget*>{A4F32SetForm, A4F62YKSetForm, A4F104SetForm, A4F105SetForm, A4F106SetForm,
                                             A4F107SetForm, A4F111SetForm, A4F112SetForm, A4F229CORSetForm}) {
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    }
    QPointer<TFlatForm<TAFN4_F62YK_Class>> hidden = A4F62YKSetForm;
    sim.Send({.Afn = 0x0A, .Fn = 62, .Data = {0x00, 0x25, 0x81}});
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return hidden->Values().Text("edt1") == "-12.5"; }));

    script.Then("TA4F62YKSetForm", [&](QDialog& d) {
        EXPECT_TRUE(hidden.isNull());
        EXPECT_EQ(A4F62YKSetForm.data(), &d);
        d.reject();
    });
    Trigger("AFN4FN062YK");
    EXPECT_TRUE(script.AllRun());
    EXPECT_TRUE(A4F62YKSetForm.isNull());
    EXPECT_TRUE(sim.ReceivedOf(0x04, 62).empty());
}
