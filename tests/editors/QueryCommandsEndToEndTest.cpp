// The request items of the query menus end to end on the real main window, offscreen: the menu
// action, the Pn, date and curve dialogs answered by the dialog runner, the send engine on the
// front-end channel and the simulated terminal on loopback reading the frames.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "console/MenuTable.h"
#include "console/SendEngine.h"
#include "editors/QueryInput.h"
#include "fakes/LoopbackConsole.h"
#include "fakes/SafetyBound.h"
#include "platform/DateEdit.h"

namespace {

using Bytes = std::vector<uint8_t>;

// DA and DT of a frame as the terminal read it.
Bytes DaDt(const TerminalSim::Frame& f) { return Bytes(f.Raw.begin() + 14, f.Raw.begin() + 18); }

// The top menu an item sits under.
std::string TopMenu(const TMenuRow& row) {
    const TMenuRow* r = &row;
    while (!r->Parent.empty()) r = FindMenuRow(r->Parent);
    return r->Name;
}

bool IsRequestKind(TMenuKind k) {
    return k == TMenuKind::QueryFn || k == TMenuKind::QueryHistory || k == TMenuKind::QueryCurve;
}

// True when the row is served only by its kind's handler (no handler of its own).
bool ServedByKind(const TMenuRow& row) {
    TMenuHandlers probe = MenuHandlers();
    probe.SetByKind(row.Kind, {});
    return probe.Find(row) == nullptr;
}

class QueryCommandsEndToEnd : public LoopbackConsoleTest {
protected:
    void SetUp() override {
        LoopbackConsoleTest::SetUp();
        if (HasFatalFailure()) return;
        window->SendEngine().Hooks.Delay = [this](unsigned ms) { delays.push_back(ms); };
    }

    // Points "pns" in the chosen send mode (0 "组帧下发", 1 "分帧下发").
    void AnswerPn(const QString& pns = QStringLiteral("1"), int mode = 0) {
        script.Then("TInputPnForm", {{"EdtPN", pns}, {"cbb1", mode}}, "BtnOK");
    }
    // 2024-05-31 in the day / month dialog.
    void AnswerDate() {
        script.Then("TInputDateForm", [](QDialog& d) {
            d.findChild<TDateEdit*>("DateTimePicker1")->setDate(QDate(2024, 5, 31));
            Press(d, "BtnOK");
        });
    }
    // 2024-05-31 00:15 in the A.15 dialog.
    void AnswerDate15() {
        script.Then("TInputDate15Frm", [](QDialog& d) {
            d.findChild<TDateEdit*>("Date")->setDate(QDate(2024, 5, 31));
            d.findChild<TTimeEdit*>("time")->setTime(QTime(0, 15));
            Press(d, "BtnOK");
        });
    }
    // From 2024-05-31 00:15, density 1 (15 minutes), 96 points.
    void AnswerCurve() {
        script.Then("TInputDataForm", [](QDialog& d) {
            d.findChild<TDateEdit*>("BeginDate")->setDate(QDate(2024, 5, 31));
            d.findChild<TTimeEdit*>("BeginTime")->setTime(QTime(0, 15));
            SetControl(d, "CmbP", 1);
            SetControl(d, "EdtPoint", "96");
            Press(d, "BtnOK");
        });
    }
    // Every dialog a row's request opens, answered as above (points "1").
    void AnswerDialogs(const TMenuRow& row) {
        if (row.PnKind != 0 || row.Kind == TMenuKind::QueryCurve) AnswerPn();
        if (row.Kind == TMenuKind::QueryHistory) row.TimeKind == 5 ? AnswerDate15() : AnswerDate();
        if (row.Kind == TMenuKind::QueryCurve) AnswerCurve();
    }

    // Triggers the item and returns the frames the terminal read for it.
    std::vector<TerminalSim::Frame> Send(const std::string& item, size_t expected = 1) {
        const size_t before = sim.Received.size();
        Trigger(item.c_str());
        TerminalSim::WaitFor([&] { return sim.Received.size() >= before + expected; });
        QTest::qWait(expected == 0 ? 100 : 0);
        return std::vector<TerminalSim::Frame>(sim.Received.begin() + static_cast<long>(before), sim.Received.end());
    }

    std::vector<unsigned> delays;  // the send engine's pauses, in ms
};

}  // namespace

TEST_F(QueryCommandsEndToEnd, EveryRequestItemOfTheQueryMenusSendsItsRow) {
    const std::set<std::string> menus = {"AFNA", "AFNC", "AFND", "AFN1D", "AFN9", "AFNB", "AFN8"};
    const std::map<int, Bytes> tagOf = {{3, {0x31, 0x05, 0x24}}, {2, {0x05, 0x24}}, {5, {0x15, 0x00, 0x31, 0x05, 0x24}}};
    const Bytes curveTag = {0x15, 0x00, 0x31, 0x05, 0x24, 0x01, 0x60};
    int walked = 0;
    std::set<std::tuple<TMenuKind, int, int>> cancelled;
    for (const TMenuRow& row : MenuTable()) {
        if (!IsRequestKind(row.Kind) || !menus.count(TopMenu(row)) || !ServedByKind(row)) continue;
        SCOPED_TRACE(row.Name);
        ++walked;
        // Items the type's profile hides are shown for the walk (a hidden action is disabled).
        QAction* action = window->MenuItem(QString::fromStdString(row.Name));
        const bool wasVisible = action->isVisible();
        action->setVisible(true);
        ASSERT_TRUE(action->isEnabled());

        AnswerDialogs(row);
        const auto frames = Send(row.Name);
        ASSERT_EQ(frames.size(), 1u);
        const TerminalSim::Frame& f = frames[0];
        EXPECT_EQ(f.Afn, row.Afn);
        EXPECT_EQ(f.Fn, row.Fn);
        // Pn 0 without a dialog, point 1 (DA 01 01) with one.
        const bool withPn = row.PnKind != 0 || row.Kind == TMenuKind::QueryCurve;
        EXPECT_EQ(f.Pn, withPn ? 1 : 0);
        EXPECT_EQ(f.Raw[14], withPn ? 0x01 : 0x00);
        const Bytes data = row.Kind == TMenuKind::QueryFn      ? Bytes{}
                           : row.Kind == TMenuKind::QueryCurve ? curveTag
                                                               : tagOf.at(row.TimeKind);
        EXPECT_EQ(f.Data, data);
        EXPECT_TRUE(script.AllRun());

        // A cancelled dialog sends nothing: once for each combination of dialogs.
        if (withPn && cancelled.insert({row.Kind, row.PnKind, row.TimeKind}).second) {
            script.Then("TInputPnForm", {}, "BtnCancel");
            EXPECT_TRUE(Send(row.Name, 0).empty());
            if (row.Kind != TMenuKind::QueryFn) {
                AnswerPn();
                script.Then(row.Kind == TMenuKind::QueryCurve ? "TInputDataForm"
                            : row.TimeKind == 5                ? "TInputDate15Frm"
                                                               : "TInputDateForm",
                            {}, "BtnCancel");
                EXPECT_TRUE(Send(row.Name, 0).empty());
            }
            EXPECT_TRUE(script.AllRun());
        }
        action->setVisible(wasVisible);
    }
    EXPECT_GT(walked, 300);
    EXPECT_TRUE(script.unexpected.isEmpty()) << script.unexpected.join(",").toStdString();
    EXPECT_TRUE(prompt.calls.empty());
}

// Without a selected terminal nothing is sent; a command that would ask through a dialog first
// is refused before it.
TEST_F(QueryCommandsEndToEnd, WithoutASelectedTerminalNothingIsSent) {
    window->TermList().SetSelected(1, false);
    for (const char* item : {"AFNAFN003", "AFNDFN005", "AFNDFN081", "AFN8"}) {
        SCOPED_TRACE(item);
        prompt.calls.clear();
        EXPECT_TRUE(Send(item, 0).empty());
        EXPECT_EQ(prompt.onlyText(), "请选择终端!!!");
    }
    EXPECT_TRUE(script.unexpected.isEmpty()) << script.unexpected.join(",").toStdString();
}

TEST_F(QueryCommandsEndToEnd, RequestsCarryTheirDaDtAndDataUnit) {
    struct Case {
        const char* item;
        uint8_t afn;
        Bytes dadt;
        Bytes data;
    };
    const Case cases[] = {
        {"AFNAFN003", 0x0A, {0x00, 0x00, 0x04, 0x00}, {}},
        {"AFNCF216", 0x0C, {0x01, 0x01, 0x80, 0x1A}, {}},
        {"AFNCF218", 0x0C, {0x01, 0x01, 0x02, 0x1B}, {}},
        {"AFNDFN005", 0x0D, {0x01, 0x01, 0x10, 0x00}, {0x31, 0x05, 0x24}},
        {"N0051M1", 0x1D, {0x01, 0x01, 0x10, 0x00}, {0x31, 0x05, 0x24}},
        {"AFNDFN021", 0x0D, {0x01, 0x01, 0x10, 0x02}, {0x05, 0x24}},
        {"AFNDFN081", 0x0D, {0x01, 0x01, 0x01, 0x0A}, {0x15, 0x00, 0x31, 0x05, 0x24, 0x01, 0x60}},
        {"AFN8", 0x08, {0x00, 0x00, 0x00, 0x00}, {}},
        {"AFN09F10", 0x09, {0x00, 0x00, 0x02, 0x01}, {}},
        {"AFN09F10COR", 0x09, {0x00, 0x00, 0x02, 0x01}, {}},
        {"AFNCF012", 0x0C, {0x00, 0x00, 0x08, 0x01}, {}},
        {"AFNCF012COR", 0x0C, {0x00, 0x00, 0x08, 0x01}, {}},
        {"AFNAFN085_QV", 0x0A, {0x00, 0x00, 0x10, 0x0A}, {}},
        {"AFNAFN029", 0x0A, {0x01, 0x01, 0x10, 0x03}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        AnswerDialogs(*FindMenuRow(c.item));
        const auto frames = Send(c.item);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].Afn, c.afn);
        EXPECT_EQ(DaDt(frames[0]), c.dadt);
        EXPECT_EQ(frames[0].Data, c.data);
    }
    // Task 3 of the class-1 task request; tasks 1 and 3 of the class-2 one, each with its A.15 time.
    script.Then("TInputPnForm", {{"EdtPN", "3"}}, "BtnOK");
    auto frames = Send("AFN0BF1");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].Afn, 0x0B);
    EXPECT_EQ(DaDt(frames[0]), (Bytes{0x04, 0x01, 0x01, 0x00}));
    EXPECT_TRUE(frames[0].Data.empty());
    AnswerPn("1,3", 1);
    AnswerDate15();
    frames = Send("AFN0BF2", 2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(DaDt(frames[0]), (Bytes{0x01, 0x01, 0x02, 0x00}));
    EXPECT_EQ(DaDt(frames[1]), (Bytes{0x04, 0x01, 0x02, 0x00}));
    for (const auto& f : frames) EXPECT_EQ(f.Data, (Bytes{0x15, 0x00, 0x31, 0x05, 0x24}));
    EXPECT_TRUE(script.AllRun());
}

// The single point of the point dialog (the DC analog point, the control round, the task number,
// the home terminal) goes out as the DA that names it; one DA cannot name is refused by the
// dialog's caption with nothing sent (2041 went out as DA 01 00, 3000 as P952).
TEST_F(QueryCommandsEndToEnd, ASinglePointGoesOutAsItsDaOrIsRefusedByTheDialog) {
    struct Kind {
        const char* item;
        const char* caption;
    };
    for (const Kind& k : {Kind{"AFNAFN081", "直流模拟量点号"}, Kind{"AFNAFN049", "控制轮次"}, Kind{"AFNAFN065", "任务号"},
                          Kind{"AFNAFN092", "入户终端号"}}) {
        SCOPED_TRACE(k.item);
        QAction* action = window->MenuItem(QString::fromLatin1(k.item));
        const bool wasVisible = action->isVisible();
        action->setVisible(true);
        for (const auto& [typed, da] : {std::pair{"2040", Bytes{0x80, 0xFF}}, std::pair{"65535", Bytes{0xFF, 0x00}}}) {
            AnswerPn(QString::fromLatin1(typed));
            const auto frames = Send(k.item);
            ASSERT_EQ(frames.size(), 1u) << typed;
            EXPECT_EQ(Bytes(frames[0].Raw.begin() + 14, frames[0].Raw.begin() + 16), da) << typed;
        }
        for (const char* typed : {"2041", "3000"}) {
            prompt.calls.clear();
            bool open = false;
            script.Then("TInputPnForm", [&](QDialog& d) {
                SetControl(d, "EdtPN", QString::fromLatin1(typed));
                Press(d, "BtnOK");
                open = d.isVisible();
                d.reject();
            });
            EXPECT_TRUE(Send(k.item, 0).empty()) << typed;
            EXPECT_TRUE(open) << typed;
            EXPECT_EQ(prompt.onlyText(), std::string(k.caption) + "：数值范围为0~2040或65535");
        }
        action->setVisible(wasVisible);
    }
    EXPECT_TRUE(script.AllRun());
}

// A point list is checked by the dialog before it closes, by the rule the send engine reads it
// by: an entry no group of eight holds ("1,3000" lost the list, "65535" passed the dialog and was
// refused after it) is refused by the dialog's caption, the dialog left open with the text, and
// the list put right there goes out, in every query that reads a list.
TEST_F(QueryCommandsEndToEnd, APointListIsRefusedByTheDialogWithTheTextKept) {
    for (const char* item : {"AFNAFN025", "AFNDFN005", "AFNDFN081"}) {
        SCOPED_TRACE(item);
        const TMenuRow& row = *FindMenuRow(item);
        for (const auto& [typed, entry] : {std::pair{"1,3000", "3000"}, std::pair{"65535", "65535"}}) {
            prompt.calls.clear();
            bool open = false;
            QString kept;
            std::string caption;
            script.Then("TInputPnForm", [&](QDialog& d) {
                caption = d.windowTitle().toStdString();
                SetControl(d, "EdtPN", QString::fromLatin1(typed));
                Press(d, "BtnOK");
                open = d.isVisible();
                kept = d.findChild<QLineEdit*>("EdtPN")->text();
                SetControl(d, "EdtPN", "1,9");
                Press(d, "BtnOK");
            });
            if (row.Kind == TMenuKind::QueryHistory) AnswerDate();
            if (row.Kind == TMenuKind::QueryCurve) AnswerCurve();
            const auto frames = Send(item, 2);
            EXPECT_TRUE(open) << typed;
            EXPECT_EQ(kept, QString::fromLatin1(typed));
            EXPECT_EQ(prompt.onlyText(), caption + "：'" + entry + "' 数值范围为0~2040");
            // Only the list put right went out: points 1 and 9, one frame per group.
            ASSERT_EQ(frames.size(), 2u) << typed;
            EXPECT_EQ(Bytes(frames[0].Raw.begin() + 14, frames[0].Raw.begin() + 16), (Bytes{0x01, 0x01}));
            EXPECT_EQ(Bytes(frames[1].Raw.begin() + 14, frames[1].Raw.begin() + 16), (Bytes{0x01, 0x02}));
            EXPECT_TRUE(script.AllRun());
        }
    }
    EXPECT_TRUE(script.unexpected.isEmpty()) << script.unexpected.join(",").toStdString();
}

TEST_F(QueryCommandsEndToEnd, PointListsInOneFrameGroupGoOutPacedPerGroup) {
    delays.clear();
    AnswerPn("1,9", 0);
    const auto frames = Send("AFNAFN025", 2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(DaDt(frames[0]), (Bytes{0x01, 0x01, 0x01, 0x03}));
    EXPECT_EQ(DaDt(frames[1]), (Bytes{0x01, 0x02, 0x01, 0x03}));
    // A 500 ms pause on the test clock after each frame.
    ASSERT_EQ(delays.size(), 2u);
    for (const unsigned ms : delays) EXPECT_EQ(ms, 500u);
}

TEST_F(QueryCommandsEndToEnd, TwinsShowByTerminalType) {
    const auto visible = [](int type, const std::string& item) {
        for (const auto& [name, shown] : MenuProfile(type))
            if (name == item) return shown;
        ADD_FAILURE() << item << " not in the profile of type " << type;
        return false;
    };
    for (const auto& [standard, variant] :
         {std::pair{"AFN09F10", "AFN09F10COR"}, std::pair{"AFNCF012", "AFNCF012COR"}}) {
        EXPECT_TRUE(visible(0, standard));
        EXPECT_FALSE(visible(0, variant));
        EXPECT_FALSE(visible(1, standard));
        EXPECT_TRUE(visible(1, variant));
    }
}

TEST_F(QueryCommandsEndToEnd, DayF1WaitsForTheReplysTimeTagWhenChecked) {
    window->findChild<QCheckBox*>("CbCheckDate")->setChecked(true);
    // Day 2024-05-31, then the terminal's reading time, one rate, the four readings.
    Bytes reply = {0x31, 0x05, 0x24, 0x00, 0x10, 0x31, 0x05, 0x24, 0x01};
    reply.resize(reply.size() + 2 * 5 + 2 * 4 * 3, 0x00);
    sim.Canned[{0x0D, 1}] = reply;
    bool closedByReply = false;
    AnswerPn();
    AnswerDate();
    script.Then("TFormCheckDate",
                [&](QDialog& d) { closedByReply = TerminalSim::WaitFor([&] { return !d.isVisible(); }); });
    Trigger("AFNDFN001");
    EXPECT_TRUE(closedByReply);
    EXPECT_TRUE(script.AllRun());
    EXPECT_TRUE(script.leftOpen.isEmpty());
    EXPECT_TRUE(Has(*window->RichEdit2, "时标核对正确!"));

    // A cancelled date sends nothing and opens no wait box.
    AnswerPn();
    script.Then("TInputDateForm", {}, "BtnCancel");
    EXPECT_TRUE(Send("AFNDFN001", 0).empty());
    EXPECT_TRUE(script.AllRun());
    EXPECT_TRUE(script.unexpected.isEmpty());
}
