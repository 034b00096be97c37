// The tariff and measuring-point editors end to end on the real main window, offscreen: the
// menu item, the form run through Dialogs::exec with a script, the send engine on the
// front-end channel and a simulated terminal on loopback that answers the query.
#include <gtest/gtest.h>

#include <QAction>
#include <vector>

#include "editors/A4PointSets.h"
#include "editors/A4TariffSets.h"
#include "fakes/LoopbackConsole.h"

namespace {

class TariffPointEndToEnd : public LoopbackConsoleTest {};

}  // namespace

TEST_F(TariffPointEndToEnd, F25ForAllPointsGoesOutWithPnFFFF) {
    script.Then("TA4F25SetForm",
                {{"ControlEdit", "3"},
                 {"CheckBox1", true},
                 {"VolRatioEdit", "1"},
                 {"CurRatioEdit", "1"},
                 {"FixVolEdit", "220"},
                 {"MaxCurEdit", "1.5"},
                 {"DBEdit1", "0"},
                 {"PowerStyleComboBox", QStringLiteral("三相四线")}},
                "CommitButton");
    Trigger("AFN4FN025");
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return !sim.ReceivedOf(0x04, 25).empty(); }));
    const TerminalSim::Frame set = sim.ReceivedOf(0x04, 25)[0];
    // DA1 FFH, DA2 00H: every point.
    EXPECT_EQ(std::vector<uint8_t>(set.Raw.begin() + 14, set.Raw.begin() + 16), (std::vector<uint8_t>{0xFF, 0x00}));
    const std::vector<uint8_t> unit{0x01, 0x00, 0x01, 0x00, 0x00, 0x22, 0x15, 0x00, 0x00, 0x00, 0x02};
    ASSERT_GE(set.Data.size(), unit.size());
    EXPECT_EQ(std::vector<uint8_t>(set.Data.begin(), set.Data.begin() + unit.size()), unit);
    EXPECT_TRUE(A4F25SetForm.isNull());
    EXPECT_TRUE(script.AllRun());
    EXPECT_TRUE(prompt.calls.empty());
}

TEST_F(TariffPointEndToEnd, TheOpenF21FormTakesTheAnswerToItsQuery) {
    // Tariff 1 to 4 in turn over the day, four tariffs.
    std::vector<uint8_t> answer;
    for (uint8_t n = 0; n < 48; ++n) answer.push_back(n % 4);
    answer.push_back(4);
    sim.Canned[{0x0A, 21}] = answer;
    bool filled = false;
    script.Then("TA4F21SetForm", [&](QDialog& d) {
        Press(d, "QueryButton");
        filled = TerminalSim::WaitFor([&] {
            const TControlValues v = ReadControls(d);
            for (int n = 0; n < 48; ++n)
                if (v.Index("FLParaCheckBox" + std::to_string(n)) != n % 4) return false;
            return v.Text("edtFeiEdit") == "4";
        });
        Press(d, "CloseButton");
    });
    Trigger("AFN4FN021");
    EXPECT_TRUE(filled);
    ASSERT_EQ(sim.ReceivedOf(0x0A, 21).size(), 1u);
    EXPECT_EQ(sim.ReceivedOf(0x0A, 21)[0].Pn, 0);
    EXPECT_TRUE(sim.ReceivedOf(0x04, 21).empty());  // closing sends nothing
    EXPECT_TRUE(script.AllRun());
}
