// The concentrator meter table end to end on the real main window: its menu item, the form
// run through Dialogs::exec, the send engine on the front-end channel and a simulated terminal
// on loopback that confirms each group it is set and answers the numbers it is asked for from
// the table it keeps. Also the F63 range query of "063 配置低压居民电表参数".
#include <QTest>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "PubDef/Common/Globals.h"
#include "editors/UA4f10Set_HexwellJiZhongQi.h"
#include "fakes/LoopbackConsole.h"

namespace {

constexpr size_t kRecord = 27;

class ConcentratorTableEndToEnd : public LoopbackConsoleTest {
protected:
    void SetUp() override {
        LoopbackConsoleTest::SetUp();
        sim.Confirms.insert({0x04, 10});
        // The terminal keeps the records it was set and answers a query with those asked for.
        sim.Answerer = [this](const TerminalSim::Frame& req) -> std::optional<std::vector<uint8_t>> {
            const auto& d = req.Data;
            if (req.Afn == 0x04 && req.Fn == 10 && d.size() >= 2) {
                const size_t n = d[0] | (d[1] << 8);
                for (size_t i = 0; i < n && 2 + (i + 1) * kRecord <= d.size(); ++i) {
                    const auto* r = d.data() + 2 + i * kRecord;
                    table[r[0] | (r[1] << 8)] = std::vector<uint8_t>(r, r + kRecord);
                }
                return std::nullopt;  // confirmed
            }
            if (req.Afn != 0x0A || req.Fn != 10 || d.size() < 2) return std::nullopt;
            std::vector<uint8_t> answer = {0, 0};
            const size_t n = d[0] | (d[1] << 8);
            for (size_t i = 0; i < n && 2 + 2 * (i + 1) <= d.size(); ++i) {
                const auto it = table.find(d[2 + 2 * i] | (d[3 + 2 * i] << 8));
                if (it == table.end()) continue;
                answer.insert(answer.end(), it->second.begin(), it->second.end());
                ++answer[0];
            }
            return answer;
        };
    }

    std::map<int, std::vector<uint8_t>> table;
};

TControlValues::TRow Row(int no) {
    const std::vector<std::string> cells = {std::to_string(no), std::to_string(no), "6", "2", "30",
                                            "00000000001" + std::to_string(no), "0", "4", "6", "2", "0", "0", "0"};
    TControlValues::TRow r;
    const auto& fields = TFA4F10_HexwellJiZhongQi::Fields();
    for (size_t c = 0; c < cells.size(); ++c) r[fields[c]] = cells[c];
    r[kRowChecked] = "1";
    return r;
}

TEST_F(ConcentratorTableEndToEnd, GroupedSetThenGroupedQueryFillsTheTable) {
    TControlValues::TRows answered;
    bool refusedOpen = false;
    script.Then("TFA4F10_HexwellJiZhongQi", [&](QDialog& d) {
        TControlValues v;
        v.Table("lvPeiZhiCanShu") = {Row(1), Row(2), Row(3), Row(4), Row(5)};
        WriteControls(d, v);
        SetControl(d, "edtSingleNum", QStringLiteral("2"));
        Press(d, "BtnOK");
        // The query clears the list first, then asks for 1..5 in groups of two. A number no
        // two bytes hold is refused before the dialog closes, the dialog kept open.
        prompt.answers.push_back(UiPrompt::Answer::Ok);
        script.Then("TGetFrm", [&](QDialog& g) {
            SetControl(g, "txtStart", "65534");
            SetControl(g, "Cnt", "65536");
            Press(g, "Button1");
            refusedOpen = g.isVisible();
            SetControl(g, "Cnt", "5");
            SetControl(g, "txtStart", "1");
            Press(g, "Button1");
        });
        Press(d, "btnQuery");
        answered = ReadControls(d).Rows("lvPeiZhiCanShu");
        Press(d, "BtnCancel");
    });
    Trigger("AFN4FN010");
    EXPECT_TRUE(script.AllRun());
    EXPECT_TRUE(FA4F10_HexwellJiZhongQi.isNull());

    const auto sets = sim.ReceivedOf(0x04, 10);
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(sets[0].Data[0], 2);
    EXPECT_EQ(sets[1].Data[0], 2);
    EXPECT_EQ(sets[2].Data[0], 1);
    const auto queries = sim.ReceivedOf(0x0A, 10);
    ASSERT_EQ(queries.size(), 3u);
    EXPECT_EQ(std::vector<uint8_t>(queries[2].Data.begin(), queries[2].Data.begin() + 4),
              (std::vector<uint8_t>{0x01, 0x00, 0x05, 0x00}));

    ASSERT_EQ(answered.size(), 5u);
    for (int no = 1; no <= 5; ++no) {
        TControlValues::TRow expected = Row(no);
        expected["TongXunDiZhi"] = "1" + std::to_string(no);  // as typed, without leading zeros
        expected[kRowChecked] = "0";
        EXPECT_EQ(answered[static_cast<size_t>(no - 1)], expected) << no;
    }
    EXPECT_TRUE(refusedOpen);
    ASSERT_EQ(prompt.calls.size(), 2u) << "the question to clear the list and the refusal";
    EXPECT_EQ(prompt.calls[1].text, "结束：数值范围为0~65535");
}

TEST_F(ConcentratorTableEndToEnd, ResidentMeterRangeQuery) {
    script.Then("TMeterForm", {{"MeterCount", "2"}, {"MeterIndex", "300"}}, "Yes");
    script.Then("TMeterForm", {{"MeterCount", "0"}}, "Yes");
    Trigger("AFNAFN063");
    Trigger("AFNAFN063");
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return sim.ReceivedOf(0x0A, 63).size() == 2; }));
    const auto frames = sim.ReceivedOf(0x0A, 63);
    EXPECT_EQ(frames[0].Pn, 0);
    EXPECT_EQ(std::vector<uint8_t>(frames[0].Data.begin(), frames[0].Data.begin() + 3),
              (std::vector<uint8_t>{0x02, 0x2C, 0x01}));
    EXPECT_EQ(frames[1].Pn, 255);
    EXPECT_TRUE(script.AllRun());
}

}  // namespace
