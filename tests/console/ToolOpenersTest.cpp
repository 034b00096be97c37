// The tool openers of the main window, the multi data-identifier query and the cyclic clock
// query, with frames going to the loopback terminal behind a front-end processor.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PubDef/Common/Errors.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "console/ToolOpeners.h"
#include "console/UnitMain.h"
#include "fakes/HexText.h"
#include "fakes/LoopbackPeers.h"
#include "fakes/MainFormEnv.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/TerminalSim.h"
#include "platform/Dialogs.h"
#include "platform/FormBuilder.h"
#include "platform/IniFile.h"
#include "platform/TreeList.h"
#include "platform/WaitLoop.h"
#include "tools/frmMultDataId.h"
#include "fakes/SafetyBound.h"

namespace {
using Bytes = std::vector<uint8_t>;

// A tool form standing in for one that is not built yet; counts its instances and the calls
// of the clock-query tool.
class StandInTool : public QDialog {
    Q_OBJECT
public:
    explicit StandInTool(QWidget* owner) : QDialog(owner) {
        setObjectName(QStringLiteral("StandInTool"));
        ++alive;
    }
    ~StandInTool() override { --alive; }
    Q_INVOKABLE void ShowCounters() { ++sent; }
    Q_INVOKABLE void StopQuery(const QString& why) {
        ++stopped;
        reason = why.toStdString();
    }
    static inline int alive = 0;
    static inline int sent = 0;
    static inline int stopped = 0;
    static inline std::string reason;
};
QPointer<StandInTool> StandIn;

// Registers the stand-in for an item for the test's lifetime, then puts back what was there.
class StandInFor {
public:
    explicit StandInFor(std::string item, std::function<void(StandInTool&, TSendFrameStream&)> build = {})
        : item_(std::move(item)) {
        if (const TToolForm* t = FindToolForm(item_)) saved_ = *t;
        RegisterToolForm<StandInTool>(item_, &StandIn, std::move(build));
    }
    ~StandInFor() {
        delete StandIn.data();
        RegisterToolForm(item_, saved_);
    }

private:
    std::string item_;
    TToolForm saved_;
};

class ToolWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        IniFile ini(env.File("Config.INI"));
        ini.WriteInteger("Server", "ChannelType", 1);
        ini.WriteString("Server", "ServerAddress", "127.0.0.1");
        ini.WriteInteger("Server", "ServerPort", sim.ListenAsFrontEnd());
        form = std::make_unique<TMainForm>();
        ASSERT_TRUE(TerminalSim::WaitFor([&] { return sim.Connected(); }));
        form->TermList().Add("1234-0001");
        StandInTool::sent = StandInTool::stopped = 0;
    }
    void Select(bool on) { form->TermList().SetSelected(1, on); }

    MainFormEnv env;
    RecordingPrompt prompt;
    TerminalSim sim;
    std::unique_ptr<TMainForm> form;
};

// ---------------------------------------------------------------- multi data-identifier frame

TEST(MultiDataIdFrame, RowsBecomeOneDataArea) {
    struct Case {
        const char* what;
        std::vector<TMultiDataIdRow> rows;
        uint16_t fn, pn;
        const char* data;
    };
    const Case cases[] = {
        {"one row, no data", {{"1", "0", ""}}, 1, 0, ""},
        {"two rows", {{"2", "0", "1122"}, {"3", "1", "33"}}, 2, 0, "11 22 01 01 04 00 33"},
        {"2, 0 and 1 bytes", {{"1", "1", "AABB"}, {"9", "8", ""}, {"25", "9", "CC"}}, 1, 1,
         "AA BB 80 01 01 01 01 02 01 03 CC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto frame = MultiDataIdFrame("0C-请求1类数据", c.rows);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->Afn, 0x0C);
        EXPECT_EQ(frame->Fn, c.fn);
        EXPECT_EQ(frame->Pn, c.pn);
        EXPECT_EQ(Hex(frame->Data), c.data);
    }
    EXPECT_FALSE(MultiDataIdFrame("04-设置参数", {}));
    // A cell that is no number or no hex, or a Pn or Fn that DA or DT cannot name, is refused
    // naming its cell, never sent as another (Pn 2041 went out as DA 01 00, Fn 2049 as F1); the
    // last ones they name and all points go.
    struct Refused {
        std::vector<TMultiDataIdRow> rows;
        const char* refusal;
    };
    for (const Refused& r : {Refused{{{"x", "0", ""}}, "第1行“FN”：'x' 不是有效的整数值"},
                             Refused{{{"1", "0", ""}, {"1", "p", ""}}, "第2行“PN”：'p' 不是有效的整数值"},
                             Refused{{{"1", "0", ""}, {"1", "0", "AA1G"}}, "第2行“数据内容”：'1G' 不是有效的整数值"},
                             // a last digit without its pair once went out dropped ("ABC" as AB)
                             Refused{{{"2", "0", "11223"}}, "第1行“数据内容”：'11223' 不是成对的十六进制数字"},
                             Refused{{{"1", "0", ""}, {"1", "2041", ""}}, "第2行“PN”：数值范围为0~2040或65535"},
                             Refused{{{"1", "65536", ""}}, "第1行“PN”：数值范围为0~2040或65535"},
                             Refused{{{"1", "0", ""}, {"2049", "1", ""}}, "第2行“FN”：数值范围为0~2048"},
                             Refused{{{"2049", "0", ""}}, "第1行“FN”：数值范围为0~2048"}}) {
        try {
            MultiDataIdFrame("04-设置参数", r.rows);
            ADD_FAILURE() << r.refusal << ": went out";
        } catch (const ConversionError& e) {
            EXPECT_STREQ(e.what(), r.refusal);
        }
    }
    const auto last = MultiDataIdFrame("0C-请求1类数据", {{"2048", "2040", ""}, {"2048", "2040", ""}, {"1", "65535", ""}});
    ASSERT_TRUE(last);
    EXPECT_EQ(last->Fn, 2048);
    EXPECT_EQ(last->Pn, 2040);
    EXPECT_EQ(Hex(last->Data), "80 FF 80 FF FF 00 01 00");
}

// The form as the operator fills it: rows added with the chosen AFN, the text cleaned, the
// byte count kept; another AFN empties the table.
TEST(MultiDataIdForm, RowsAndByteCount) {
    TFormMultiDataId f;
    f.CbAFNType->addItems({"0A-查询参数", "0C-请求1类数据"});
    f.MemoData->setPlainText("01 02-03\r\n");
    Press(f, "BtnDeal");
    EXPECT_EQ(f.MemoData->toPlainText(), "010203");
    f.EdtFN->setText("2");
    f.EdtPN->setText("0");
    Press(f, "BtnAdd");
    Press(f, "BtnAdd");
    EXPECT_EQ(f.LbDNum->text(), "6");
    const auto rows = ReadControls(f).Rows("CTItem");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].at(kMultiIdNo), "2");
    EXPECT_EQ(rows[1].at(kMultiIdAfn), "0A");
    EXPECT_EQ(rows[1].at(kMultiIdData), "010203");
    f.CbAFNType->setCurrentIndex(1);
    EXPECT_TRUE(ReadControls(f).Rows("CTItem").empty());
    EXPECT_EQ(f.LbDNum->text(), "0");
}

// A row added by mistake (empty: its FN refused by every OK) is deleted, and the rows left are
// numbered again; a data text with a digit short is refused naming its cell, the form open; the
// byte count follows the rows as they stand, a cell put right in place too, and counts no byte
// of a text "发送(&S)" refuses: it names that cell instead.
TEST(MultiDataIdForm, ARowIsDeletedAndAnOddDataTextIsRefusedNamingItsCell) {
    RecordingPrompt prompt;
    TFormMultiDataId f;
    f.CbAFNType->addItems({"0C-请求1类数据"});
    bool open = false;
    std::string countAfterDelete, tipAfterDelete;
    TControlValues::TRows kept;
    DialogScript script;
    script.Then("TFormMultiDataId", [&](QDialog&) {
        using TRow = std::array<const char*, 3>;
        for (const auto& [fn, pn, data] : std::vector<TRow>{{"1", "0", "AABB"}, {"", "", ""}, {"3", "0", "ABC"}}) {
            SetControl(f, "EdtFN", QString::fromUtf8(fn));
            SetControl(f, "EdtPN", QString::fromUtf8(pn));
            SetControl(f, "MemoData", QString::fromUtf8(data));
            Press(f, "BtnAdd");
        }
        Press(f, "BtnSearch");
        f.CTItem->setCurrentItem(f.CTItem->topLevelItem(1));
        Press(f, "BtnDel");
        countAfterDelete = f.LbDNum->text().toStdString();
        tipAfterDelete = f.LbDNum->toolTip().toStdString();
        Press(f, "BtnSearch");
        open = f.isVisible();
        kept = ReadControls(f).Rows("CTItem");
        f.CTItem->topLevelItem(1)->setText(4, QStringLiteral("ABCD"));  // the data cell, typed in place
        Press(f, "BtnSearch");
    });
    ASSERT_EQ(Dialogs::exec(f), QDialog::Accepted);
    EXPECT_TRUE(script.AllRun());
    ASSERT_EQ(prompt.calls.size(), 2u);
    EXPECT_EQ(prompt.calls[0].text, "第2行“FN”：'' 不是有效的整数值");
    EXPECT_EQ(prompt.calls[1].text, "第2行“数据内容”：'ABC' 不是成对的十六进制数字");
    EXPECT_TRUE(open);
    EXPECT_EQ(countAfterDelete, "第2行“数据内容”有误");
    EXPECT_EQ(tipAfterDelete, "第2行“数据内容”：'ABC' 不是成对的十六进制数字");
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1].at(kMultiIdNo), "2");
    EXPECT_EQ(kept[1].at(kMultiIdFn), "3");
    EXPECT_EQ(kept[1].at(kMultiIdData), "ABC");
    EXPECT_EQ(f.LbDNum->text(), "4");
    ASSERT_TRUE(f.Frame);
    EXPECT_EQ(f.Frame->Fn, 1);
    EXPECT_EQ(Hex(f.Frame->Data), "AA BB 00 00 04 00 AB CD");
}

// OK checks the rows before the form closes: a cell refused is named, and the form stays open
// with every row, so the cell is put right in place and OK sends the frame it checked. A table
// left with a bad cell, an empty one and Cancel send nothing.
TEST_F(ToolWindowTest, MultiDataIdQuerySendsTheFrameItsOkChecked) {
    Select(true);
    using Rows = std::vector<std::array<const char*, 3>>;
    const auto add = [](TFormMultiDataId& f, const char* afn, const Rows& rows) {
        EXPECT_EQ(f.CbAFNType->count(), 7);
        EXPECT_EQ(f.CbAFNType->currentText(), "04-设置参数");
        SetControl(f, "CbAFNType", QString::fromUtf8(afn));
        for (const auto& r : rows) {
            SetControl(f, "EdtFN", QString::fromUtf8(r[0]));
            SetControl(f, "EdtPN", QString::fromUtf8(r[1]));
            SetControl(f, "MemoData", QString::fromUtf8(r[2]));
            Press(f, "BtnAdd");
        }
    };
    bool openAfterRefusal = false;
    TControlValues::TRows keptRows;
    DialogScript script;
    script
        .Then("TFormMultiDataId",
              [&](QDialog& d) {
                  auto& f = static_cast<TFormMultiDataId&>(d);
                  add(f, "0A-查询参数", {{"2", "0", "1122"}, {"2049", "1", "33"}});
                  Press(f, "BtnSearch");
                  openAfterRefusal = f.isVisible();
                  keptRows = ReadControls(f).Rows("CTItem");
                  QTreeWidgetItem* row2 = f.CTItem->topLevelItem(1);
                  ASSERT_TRUE(row2->flags() & Qt::ItemIsEditable);
                  row2->setText(2, QStringLiteral("3"));  // the FN cell, as typed in place
                  Press(f, "BtnSearch");
              })
        .Then("TFormMultiDataId",
              [&](QDialog& d) {
                  auto& f = static_cast<TFormMultiDataId&>(d);
                  add(f, "0A-查询参数", {{"x", "0", ""}});
                  Press(f, "BtnSearch");
                  Press(f, "BtnClose");
              })
        .Then("TFormMultiDataId", [&](QDialog& d) { Press(d, "BtnSearch"); })  // no rows
        .Then("TFormMultiDataId", [](QDialog& d) { Press(d, "BtnClose"); })
        .Then("TFormMultiDataId", [&](QDialog& d) {
            add(static_cast<TFormMultiDataId&>(d), "0C-请求1类数据", {{"2", "0", ""}});
            Press(d, "BtnSearch");
        });
    for (int i = 0; i < 5; ++i) {
        form->MenuItem("N13")->trigger();  // as clicked: errors end in a box
        EXPECT_TRUE(FormMultiDataId.isNull());
    }
    EXPECT_TRUE(script.AllRun());
    EXPECT_TRUE(script.leftOpen.isEmpty());
    EXPECT_TRUE(openAfterRefusal);
    ASSERT_EQ(keptRows.size(), 2u);
    EXPECT_EQ(keptRows[1].at(kMultiIdFn), "2049");
    EXPECT_EQ(keptRows[1].at(kMultiIdData), "33");
    ASSERT_EQ(prompt.calls.size(), 2u);
    EXPECT_EQ(prompt.calls[0].text, "第2行“FN”：数值范围为0~2048");
    EXPECT_EQ(prompt.calls[1].text, "第1行“FN”：'x' 不是有效的整数值");

    // The last opening's frame comes last on the link: what came before it is all that was sent.
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return !sim.ReceivedOf(0x0C).empty(); }));
    const auto frames = sim.ReceivedOf(0x0A);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].Fn, 2);
    EXPECT_EQ(frames[0].Pn, 0);
    EXPECT_EQ(Hex(Bytes(frames[0].Data.begin(), frames[0].Data.end())), "11 22 01 01 04 00 33");
    EXPECT_EQ(sim.ReceivedOf(0x0C).size(), 1u);
}

// ---------------------------------------------------------------- cyclic clock query

TEST_F(ToolWindowTest, ClockQueryTickSendsOrStops) {
    StandInFor tool("mniN6");
    StandIn = new StandInTool(form.get());

    form->tmrQueryF1->start(60000);
    Select(false);
    prompt.calls.clear();
    form->tmrQueryF1Timer();
    EXPECT_FALSE(form->tmrQueryF1->isActive());
    EXPECT_EQ(StandInTool::stopped, 1);
    // A timer's tick opens no box: the form, the notice and the pane say why the cycle stopped,
    // the notice once.
    EXPECT_EQ(StandInTool::reason, "请选择终端!!!");
    EXPECT_EQ(prompt.Notices(), std::vector<std::string>{"请选择终端，定时查询日历时钟已停止。"});
    EXPECT_TRUE(prompt.Of(RecordingPrompt::Kind::Box).empty());
    auto& pane = *form->RichEdit1;
    EXPECT_EQ(pane.Line(pane.LineCount() - 1), "请选择终端，定时查询日历时钟已停止。");

    Select(true);
    form->tmrQueryF1->start(60000);
    form->tmrQueryF1Timer();
    EXPECT_TRUE(form->tmrQueryF1->isActive());
    EXPECT_EQ(StandInTool::sent, 1);
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return sim.ReceivedOf(0x0C, 2).size() == 1; }));
    EXPECT_EQ(sim.ReceivedOf(0x0C).size(), 1u);

    // Without the window the tick still queries.
    delete StandIn.data();
    form->tmrQueryF1Timer();
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return sim.ReceivedOf(0x0C, 2).size() == 2; }));

    // The timer's own tick queries in its handler: nothing waits for the answer.
    QMetaObject::invokeMethod(form->tmrQueryF1, "timeout", Qt::DirectConnection);
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return sim.ReceivedOf(0x0C, 2).size() == 3; }));
}

// On the terminal server a terminal that is not online stops the cycle: what the send said is
// seen in the notice, once, as the cycle's stop, and in the form, not only as a pane line.
TEST(ClockQueryOnTheServer, AnOfflineTerminalStopsTheCycleAndTheFormAndTheNoticeSayWhy) {
    MainFormEnv env;
    RecordingPrompt prompt;
    {
        IniFile ini(env.File("Config.INI"));
        ini.WriteInteger("Server", "ChannelType", 2);
        ini.WriteInteger("Server", "Port", ClosedLoopbackPort());
    }
    TMainForm form;
    form.TermList().Add("1234-0001");
    form.TermList().SetSelected(1, true);
    StandInFor tool("mniN6");
    StandIn = new StandInTool(&form);
    StandInTool::stopped = 0;
    form.tmrQueryF1->start(60000);
    form.tmrQueryF1Timer();
    EXPECT_FALSE(form.tmrQueryF1->isActive());
    EXPECT_EQ(StandInTool::stopped, 1);
    EXPECT_EQ(StandInTool::reason, "终端不在线！！！");
    // One entry: what the send told is said by the cycle's stop.
    EXPECT_EQ(prompt.Notices(), std::vector<std::string>{"终端不在线，定时查询日历时钟已停止。"});
    ASSERT_EQ(prompt.calls.size(), 1u);
    EXPECT_EQ(prompt.calls[0].about.Tool, QStringLiteral("定时查询日历时钟"));
    EXPECT_EQ(prompt.calls[0].about.Terminal, QStringLiteral("1234-0001"));
}

// ---------------------------------------------------------------- openers and lifetimes

TEST_F(ToolWindowTest, ItemIsEnabledOnceItsFormIsRegistered) {
    // The item without its form for this test.
    const TToolForm* own = FindToolForm("mniN7");
    const TToolForm saved = own ? *own : TToolForm{};
    RegisterToolForm("mniN7", TToolForm{});
    form->RefreshMenuHandlers();
    ASSERT_EQ(FindToolForm("mniN7"), nullptr);
    EXPECT_FALSE(form->MenuItem("mniN7")->isEnabled());
    {
        StandInFor tool("mniN7");
        form->RefreshMenuHandlers();
        EXPECT_TRUE(form->MenuItem("mniN7")->isEnabled());
        // Modeless: a new window each time, left open.
        form->MenuClick("mniN7");
        form->MenuClick("mniN7");
        EXPECT_EQ(StandInTool::alive, 2);
        EXPECT_TRUE(StandIn->isVisible());
        delete StandIn.data();
    }
    qDeleteAll(form->findChildren<StandInTool*>());
    RegisterToolForm("mniN7", TToolForm{});
    form->RefreshMenuHandlers();
    EXPECT_FALSE(form->MenuItem("mniN7")->isEnabled());
    RegisterToolForm("mniN7", saved);
}

TEST_F(ToolWindowTest, ModalToolsLiveAsTheirRowsSay) {
    struct Case {
        const char* item;
        bool ok;
        int aliveAfter;
    };
    const Case cases[] = {
        {"P1", true, 0},      {"P1", false, 1},      // production: kept after the close box
        {"N6", false, 0},     {"N6", true, 1},       // manual calibration: freed on Cancel only
        {"mniN18", false, 0}, {"mniN18", true, 1},   // statistics
        {"C1", false, 0},     {"mniN5", false, 0},   // parameter manager, file download
        {"N3", true, 0},      {"mniN6", true, 0},    // calibration, clock query
        {"N5", true, 0},      {"AFN10F001", true, 0}, // terminal upgrade, transparent forwarding
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.ok ? " OK" : " Cancel"));
        StandInFor tool(c.item);
        DialogScript script;
        const auto close = [ok = c.ok](QDialog& d) { ok ? d.accept() : d.reject(); };
        script.Then("StandInTool", close).Then("StandInTool", close);
        form->MenuClick(c.item);
        EXPECT_EQ(StandInTool::alive, c.aliveAfter);
        EXPECT_EQ(StandIn.isNull(), c.aliveAfter == 0);
        // A window kept hidden goes with the next opening.
        form->MenuClick(c.item);
        EXPECT_EQ(StandInTool::alive, c.aliveAfter);
        EXPECT_TRUE(script.AllRun());
    }
}

// A tool opened while a wait runs shows without a loop of its own; closed inside a wait (its
// own, as a calibration run's), it is not freed there, where the wait would return into it, but
// from the message loop once the wait has returned.
TEST_F(ToolWindowTest, AFormClosedInsideAWaitIsFreedOnceTheWaitHasReturned) {
    StandInFor tool("N3");
    QTimer::singleShot(0, [&] { form->MenuClick("N3"); });
    WaitUntil([&] { return !StandIn.isNull(); }, -1, "外部等待");
    const QPointer<StandInTool> opened = StandIn;
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->isVisible());
    bool closed = false, keptInside = false;
    QTimer::singleShot(0, opened.data(), [&] {
        opened->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        keptInside = opened && !opened->isVisible();
        closed = true;
    });
    WaitUntil([&] { return closed; }, -1, "自动校表");
    EXPECT_TRUE(keptInside);
    // Freed from the message loop once the wait has returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened.isNull(); }, kSafetyBoundMs));
    EXPECT_EQ(StandInTool::alive, 0);
}

// Every row whose opener runs its form through Dialogs::Run, its window closed inside a wait and
// chosen again in it, with the result that frees it and, for the rows that keep a form, with the
// one that keeps it: the window chosen again is a new one, which stays after the wait as its
// form variable's; the closed one is never shown again and is freed once the wait has returned.
TEST_F(ToolWindowTest, AToolClosedInsideAWaitAndChosenAgainThereIsANewWindowThatStays) {
    Select(true);
    struct Case {
        const char* item;
        bool ok;
    };
    std::vector<Case> cases;
    for (const char* item :
         {"P1", "N5", "FTP1", "N3", "N6", "C1", "mniN5", "mniN6", "N13", "mniN18", "AFN10F001", "AFN10F009"})
        cases.push_back({item, false});
    for (const char* kept : {"P1", "N6", "mniN18"}) cases.push_back({kept, true});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.ok ? " OK" : " Cancel"));
        StandInFor tool(c.item);
        QPointer<StandInTool> first, second;
        bool shownAgain = false, inside = false;
        QTimer::singleShot(0, [&] {
            const struct TInside {
                bool& inside;
                ~TInside() { inside = true; }
            } mark{inside};
            form->MenuClick(c.item);
            first = StandIn;
            ASSERT_TRUE(first && first->isVisible());
            c.ok ? first->accept() : first->reject();
            form->MenuClick(c.item);
            second = StandIn;
            shownAgain = first && first->isVisible();
        });
        ASSERT_TRUE(WaitUntil([&] { return inside; }, -1, "测试方案"));
        EXPECT_FALSE(shownAgain);
        ASSERT_TRUE(second);
        EXPECT_NE(second.data(), first.data());
        EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, kSafetyBoundMs));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(second);
        EXPECT_TRUE(second->isVisible());
        EXPECT_EQ(StandIn.data(), second.data());
        EXPECT_EQ(StandInTool::alive, 1);
        second->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ToolWindowTest, FtpUpgradeSendsItsDataUnitOnOk) {
    Select(true);
    StandInFor tool("FTP1", [](StandInTool&, TSendFrameStream& s) {
        const uint8_t unit[] = {0xA1, 0xB2};
        s.Write(unit, sizeof unit);
    });
    DialogScript script;
    script.Then("StandInTool", [](QDialog& d) { d.reject(); }).Then("StandInTool", [](QDialog& d) { d.accept(); });
    form->MenuClick("FTP1");
    form->MenuClick("FTP1");
    EXPECT_EQ(StandInTool::alive, 0);
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return !sim.ReceivedOf(0x0F).empty(); }));
    QTest::qWait(100);
    const auto frames = sim.ReceivedOf(0x0F);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].Fn, 97);
    EXPECT_EQ(frames[0].Pn, 0);
    EXPECT_EQ(Hex(Bytes(frames[0].Data.begin(), frames[0].Data.begin() + 2)), "A1 B2");
}
}  // namespace

#include "ToolOpenersTest.moc"
