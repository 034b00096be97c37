// One wait at a time, tried as a user would on the real main window: a command pressed inside
// a running wait is refused whole, with one notice that names the command and what runs; a
// tool or editor opened meanwhile shows without holding the wait. A web-service call is no
// wait: what the operator does meanwhile is done, a cycle whose tick falls while a call is
// under way skips that tick and goes on, and one whose call fails stops and says why.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QTimer>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "PubDef/Common/Globals.h"
#include "console/UnitMain.h"
#include "editors/EditorBase.h"
#include "editors/UA4f10Set_HexwellJiZhongQi.h"
#include "editors/WireEditors.h"
#include "fakes/HttpEndpoint.h"
#include "fakes/LoopbackConsole.h"
#include "fakes/MainFormEnv.h"
#include "fakes/RecordingPrompt.h"
#include "platform/Dialogs.h"
#include "platform/FormBuilder.h"
#include "platform/IniFile.h"
#include "platform/TreeList.h"
#include "platform/WaitLoop.h"
#include "tools/AFF1Set.h"
#include "tools/SelfDefFrame.h"
#include "tools/UFileDownload.h"
#include "tools/UQueryF1.h"
#include "tools/Upgrade/FilePropForm.h"
#include "tools/frmProduce.h"
#include "tools/frmScheme.h"
#include "fakes/SafetyBound.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The production form's pane keeps the lines it had and got no line of a command (the
// answers of the terminal add theirs).
void ExpectNothingSentIn(const QPlainTextEdit& memo) {
    const QString text = memo.toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("之前的记录"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("发送："))) << text.toStdString();
}

std::vector<std::string> Statuses(TFormScheme& scheme) {
    std::vector<std::string> out;
    for (const auto& row : ReadControls(scheme).Rows("cxTreeList")) out.push_back(row.at(kSchemeStatus));
    return out;
}

// ---------------------------------------------------------------- inside a scheme's pause

class InsideASchemeTest : public LoopbackConsoleTest {
protected:
    // The newest window of a modeless tool opened by its menu item.
    template <class T>
    T& Open(const char* item) {
        Trigger(item);
        return *window->findChildren<T*>().back();
    }
};

TEST_F(InsideASchemeTest, EveryCommandThatWaitsIsRefusedWholeWithTheSchemesName) {
    TFormScheme& scheme = Open<TFormScheme>("NScheme");
    for (const char* fn : {"1", "25"}) {
        SetControl(scheme, "EdtFN", QString::fromLatin1(fn));
        SetControl(scheme, "edt1", QStringLiteral("0"));
        Press(scheme, "BtnAdd");
    }
    SetControl(scheme, "EdtInterval", QStringLiteral("100"));

    // The production form, a few lines in its pane and F1 ticked.
    TProduceForm produce(window.get());
    produce.show();
    auto* memo = produce.findChild<QPlainTextEdit*>(QStringLiteral("InfoMemo"));
    memo->setPlainText(QStringLiteral("之前的记录"));
    SetControl(produce, "CBF1", true);

    // The concentrator table (no rows: one frame, unconfirmed).
    TFA4F10_HexwellJiZhongQi table(window.get());
    table.show();
    auto* tableMessage = table.findChild<QLabel*>(QStringLiteral("plMSG"));

    // The upgrade file's properties with compression; the compressor leaves a mark when it
    // runs, and a ".Z" of an earlier run lies there.
    const std::string file = env.File("app.out");
    std::ofstream(file) << "program";
    std::ofstream(file + ".Z") << "from an earlier run";
    const std::string mark = env.File("compressor-ran");
    const std::string compressor = env.File("fakez");
    std::ofstream(compressor) << "#!/bin/sh\ntouch '" << mark << "'\n";
    QFile::setPermissions(QString::fromStdString(compressor), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    IniFile(env.File("Config.INI")).WriteString("UPDATEINFO", "Compressor", compressor);
    Tfrm_FileProp props{TxUpdateFile{}, TxSocketPara{}};
    props.show();
    SetControl(props, "rzedtAddFile", QString::fromStdString(file));
    SetControl(props, "cbCompress", true);

    // F208 of the Vavodo edition (the terminal type it serves, its item shown) and a point
    // list (AFN 0AH F25, a Pn dialog of points).
    Globals().CurTermType = 1;
    QAction* f208 = window->MenuItem(QStringLiteral("AFN4FN208"));
    QAction* pointList = window->MenuItem(QStringLiteral("AFNAFN025"));
    for (QAction* item : {f208, pointList}) {
        item->setVisible(true);
        ASSERT_TRUE(item->isEnabled());
    }

    std::vector<int> writes;
    window->SendEngine().Hooks.OnWrite = [&](int channel, const Bytes&) { writes.push_back(channel); };
    bool pressed = false;
    // Runs in the scheme's first pause: the only message loop after its first row went out.
    QTimer::singleShot(0, &scheme, [&] {
        ASSERT_TRUE(WaitRunning());
        ASSERT_EQ(writes.size(), 1u);
        Press(scheme, "BtnSend");
        Press(produce, "BtnReset");
        Press(produce, "BtnCommParamSet");
        Press(produce, "BtnCommParamGet");
        f208->trigger();
        Press(table, "BtnOK");
        Press(props, "rzbbtnAdd");
        pointList->trigger();
        EXPECT_EQ(Statuses(scheme), (std::vector<std::string>{"已发送", "未发送"}));
        pressed = true;
    });
    Press(scheme, "BtnSend");
    ASSERT_TRUE(pressed);

    // One notice each (no box: it would hold the scheme), naming the command by its caption and
    // the scheme; no form shown, nothing sent, started or changed.
    std::vector<std::string> named;
    for (const char* what : {"下发", "终端复位", "设置", "读取", "208 通讯类增补参数配置(Vavodo)", "设置所选", "确认",
                             "025 测量点基本参数"})
        named.push_back(std::string(what) + "未执行：测试方案尚未结束，请等它结束后再试。");
    EXPECT_EQ(prompt.Notices(), named);
    EXPECT_EQ(prompt.calls.size(), 8u);
    EXPECT_TRUE(script.unexpected.isEmpty()) << script.unexpected.join(',').toStdString();
    EXPECT_EQ(writes, (std::vector<int>{1, 1}));
    EXPECT_EQ(Statuses(scheme), (std::vector<std::string>{"已发送", "已发送"}));
    ExpectNothingSentIn(*memo);
    EXPECT_TRUE(tableMessage->isHidden());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(mark)));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(file + ".Z")));
    EXPECT_TRUE(props.isVisible());
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return sim.ReceivedOf(0x0C).size() >= 2; }));
    EXPECT_TRUE(sim.ReceivedOf(0x01).empty());
    EXPECT_TRUE(sim.ReceivedOf(0x04).empty());
    EXPECT_TRUE(sim.ReceivedOf(0x0A).empty());
}

// Refusals of different commands are different entries of the notice, each naming its command
// and the scheme; the same refusal again counts up on its own entry. Nothing of them is done.
TEST_F(InsideASchemeTest, EachRefusalNamesItsCommandOnAnEntryOfItsOwn) {
    TFormScheme& scheme = Open<TFormScheme>("NScheme");
    SetControl(scheme, "EdtFN", QStringLiteral("1"));
    SetControl(scheme, "edt1", QStringLiteral("0"));
    Press(scheme, "BtnAdd");
    SetControl(scheme, "EdtInterval", QStringLiteral("100"));
    prompt.showNotices = true;
    for (QWidget* w : QApplication::topLevelWidgets())  // what earlier tests left in the notice
        if (w->objectName() == QStringLiteral("TNotice"))
            w->findChild<QPushButton*>(QStringLiteral("btnNoticeOk"))->click();
    const int terminals = window->TermList().Count();

    QPointer<QDialog> table, download;
    int downloadRows = -1;
    QTimer::singleShot(0, &scheme, [&] {
        ASSERT_TRUE(WaitRunning());
        QAction* del = window->LVTermList->DelMenu;
        del->trigger();           // a question
        Trigger("BtnServer");     // a form
        Trigger("AFN4FN010");     // shown without a loop of its own, then its button
        table = FA4F10_HexwellJiZhongQi.data();
        ASSERT_TRUE(table);
        Press(*table, "BtnAdd");
        Trigger("mniN5");
        download = FFileDownload.data();
        ASSERT_TRUE(download);
        downloadRows = FFileDownload->Rows().Count();
        Press(*download, "RzBitBtn3");
        del->trigger();
    });
    Press(scheme, "BtnSend");

    const auto refused = [](const char* what) {
        return std::string(what) + "未执行：测试方案尚未结束，请等它结束后再试。";
    };
    EXPECT_EQ(prompt.Notices(), (std::vector<std::string>{refused("删除终端"), refused("通讯方式"), refused("增加装置"),
                                                          refused("添加文件"), refused("删除终端")}));
    QListWidget* list = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("TNotice") && w->isVisible())
            list = w->findChild<QListWidget*>(QStringLiteral("NoticeList"));
    ASSERT_TRUE(list);
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
    ASSERT_EQ(entries.size(), 4) << entries.join('|').toStdString();
    for (const char* what : {"删除终端", "通讯方式", "增加装置", "添加文件"}) {
        const QStringList entry = entries.filter(QString::fromStdString(refused(what)));
        ASSERT_EQ(entry.size(), 1) << what;
        EXPECT_EQ(entry[0].contains(QStringLiteral("（2次）")), std::string(what) == "删除终端") << what;
    }
    list->window()->findChild<QPushButton*>(QStringLiteral("btnNoticeOk"))->click();

    EXPECT_EQ(window->TermList().Count(), terminals);
    EXPECT_TRUE(script.unexpected.isEmpty()) << script.unexpected.join(',').toStdString();
    ASSERT_TRUE(table && download);
    EXPECT_EQ(FFileDownload->Rows().Count(), downloadRows);
    EXPECT_EQ(table->findChild<TTreeList*>(QStringLiteral("lvPeiZhiCanShu"))->topLevelItemCount(), 0);
    table->reject();
    download->reject();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !table && !download; }, kSafetyBoundMs));
}

// Forms and a refusal opened inside a running scheme and left open: the menus' tool and editor
// show without a loop of their own and the refusal is the notice's, so each row keeps its
// period on the wait clock and the scheme ends on time; a form's result is handled when it
// closes.
TEST_F(InsideASchemeTest, TheRowsKeepTheirPeriodWhileFormsOpenedInsideTheSchemeStayOpen) {
    TFormScheme& scheme = Open<TFormScheme>("NScheme");
    for (const char* fn : {"1", "25", "2"}) {
        SetControl(scheme, "EdtFN", QString::fromLatin1(fn));
        SetControl(scheme, "edt1", QStringLiteral("0"));
        Press(scheme, "BtnAdd");
    }
    SetControl(scheme, "EdtInterval", QStringLiteral("1000"));

    // The periods the wait clock has moved at each row sent: it moves only when the test
    // advances it, by one period (and a millisecond, as the held clock's fractions may fall just
    // short of a whole one) once a row has gone out.
    HoldWaitClock(true);
    int periods = 0;
    std::vector<int> rowAt;
    window->SendEngine().Hooks.OnWrite = [&](int, const Bytes& b) {
        if (b.size() > 12 && b[12] == 0x0C) rowAt.push_back(periods);
    };
    QPointer<QDialog> produce, table;
    QTimer drive;
    QObject::connect(&drive, &QTimer::timeout, [&] {
        if (!produce) {
            // Inside the first pause: 生产调试, the F10 table and a refusal, all left open.
            ASSERT_TRUE(WaitRunning());
            Trigger("P1");
            produce = ProduceForm.data();
            Trigger("AFN4FN010");
            table = FA4F10_HexwellJiZhongQi.data();
            Press(scheme, "BtnSend");
            ASSERT_TRUE(produce && table);
            EXPECT_TRUE(produce->isVisible());
            EXPECT_TRUE(table->isVisible());
        }
        // One period after each row, the last one's pause included.
        if (rowAt.size() == static_cast<size_t>(periods + 1)) {
            ++periods;
            AdvanceWaitClock(1001);
        }
    });
    drive.start(0);
    Press(scheme, "BtnSend");
    drive.stop();
    HoldWaitClock(false);

    EXPECT_EQ(rowAt, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(periods, 3);
    EXPECT_EQ(Statuses(scheme), (std::vector<std::string>{"已发送", "已发送", "已发送"}));
    ASSERT_TRUE(produce && table);
    EXPECT_TRUE(produce->isVisible());
    EXPECT_TRUE(table->isVisible());
    EXPECT_TRUE(script.unexpected.isEmpty()) << script.unexpected.join(',').toStdString();
    EXPECT_EQ(prompt.Notices(), std::vector<std::string>{"下发未执行：测试方案尚未结束，请等它结束后再试。"});
    EXPECT_TRUE(prompt.Of(RecordingPrompt::Kind::Box).empty());

    // Closed now: 生产调试 with "退出" (OK) is freed, the editor freed with its form variable.
    produce->accept();
    table->reject();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !produce && !table; }, kSafetyBoundMs));
    EXPECT_TRUE(FA4F10_HexwellJiZhongQi.isNull());
}

// 生产调试 closed inside a sequence of its own and chosen again meanwhile: the new one shows at
// once; the close is the old one's stop, its sequence goes no further, and it is freed as its
// run returns, never inside its wait.
TEST_F(InsideASchemeTest, AProductionFormClosedInsideItsOwnSequenceStopsItAndIsFreedOnceItReturns) {
    HoldWaitClock(true);
    int resets = 0;  // the sequence's frames handed to the channel
    window->SendEngine().Hooks.OnWrite = [&](int, const Bytes& b) {
        Bytes copy = b;
        for (const TerminalSim::Frame& f : TerminalSim::Parse(copy))
            if (f.Afn == 0x01) ++resets;
    };
    QPointer<QDialog> first, second;
    bool keptInside = false;
    script.Then("TProduceForm", [&](QDialog& d) {
        first = &d;
        QTimer::singleShot(0, &d, [&] {
            ASSERT_TRUE(WaitRunning());
            first->reject();
            Trigger("P1");
            second = ProduceForm.data();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            keptInside = first && !first->isVisible() && second && second != first && second->isVisible();
            AdvanceWaitClock(500);
        });
        Press(d, "BtnReset");
    });
    Trigger("P1");
    HoldWaitClock(false);
    EXPECT_TRUE(script.AllRun());
    EXPECT_TRUE(keptInside);
    EXPECT_TRUE(first.isNull());
    ASSERT_TRUE(second);
    EXPECT_EQ(ProduceForm.data(), second.data());
    // The sequence ended at the close: its second frame, after the pause, did not go.
    EXPECT_EQ(resets, 1);
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return sim.ReceivedOf(0x01).size() == 1; }));
    EXPECT_TRUE(script.unexpected.isEmpty()) << script.unexpected.join(',').toStdString();
    second->accept();
    EXPECT_TRUE(QTest::qWaitFor([&] { return second.isNull(); }, kSafetyBoundMs));
}

// ---------------------------------------------------------------- the web-service channel

// The terminal's clock answer (AFN 0CH F2), without a request for confirmation.
const char* const kClockAnswer = "68 4A 00 4A 00 68 88 34 12 01 00 02 0C 60 00 00 02 00 05 04 03 02 81 25 F3 16";
const char* const kWholeFrame = "68 32 00 32 00 68 4B 34 12 01 00 02 0C 60 00 00 01 00 01 16";

// The service's answer: the terminal's frame in the returned text.
HttpEndpoint::Response Answer() {
    const std::string inner = std::string("<frameContent>") + kClockAnswer + "</frameContent>";
    HttpEndpoint::Response r;
    r.body = SoapReturn(inner);
    return r;
}

class WebChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        {
            IniFile ini(env.File("Config.INI"));
            ini.WriteInteger("Server", "ChannelType", 3);
            ini.WriteInteger("Config", "MSA", 1);
        }
        {
            IniFile ini(env.File("COMconfig.ini"));
            ini.WriteString("WebService", "WebService地址", http.Url("/axis2/services/PolderDelegator"));
            // Only a safety net: every call here ends on its answer.
            ini.WriteString("WebService", "WebService延时", "600");
        }
        StartMainWindow(script, window);
        if (HasFatalFailure()) return;
        window->Channels().SetWebService(http.Url("/axis2/services/PolderDelegator"));
        window->TermList().Add("1234-0001");
        window->TermList().SetSelected(1, true);
    }
    void TearDown() override {
        EndMainWindow(script, window);
    }
    // The endpoint has had calls calls and none is under way or queued.
    bool CallsEnded(size_t calls) {
        return QTest::qWaitFor(
            [&] { return http.requests.size() == calls && window->Channels().WebCallsPending() == 0; }, 600000);
    }
    // Nothing times out and the no-answer timers never tick by themselves: the test ticks them,
    // and speeds the clock up while the rounds of a tick run.
    struct TTickedClock {
        TTickedClock() {
            HoldWaitClock(true);
            SetWaitClockSpeed(0.001);
        }
        ~TTickedClock() {
            SetWaitClockSpeed(1);
            HoldWaitClock(false);
        }
    };
    // A new 测试方案 of 1类数据 F1 for P1, P2 and P3, with its pause.
    TFormScheme& OpenScheme(const char* pauseMs) {
        window->MenuItem(QStringLiteral("NScheme"))->trigger();
        TFormScheme& form = *window->findChildren<TFormScheme*>().back();
        for (const char* pn : {"1", "2", "3"}) {
            SetControl(form, "edt1", QString::fromLatin1(pn));
            Press(form, "BtnAdd");
        }
        SetControl(form, "EdtInterval", QString::fromLatin1(pauseMs));
        return form;
    }
    // 文件下装 of a 9-byte file in three segments, shown, its row selected.
    static void PrepareDownload(TFFileDownload& form, const std::string& file) {
        form.show();
        form.Rows().Add({{DownFile::Name, file},
                         {DownFile::Id, "1"},
                         {DownFile::Order, "0"},
                         {DownFile::Size, "9"},
                         {DownFile::Segments, "3"},
                         {DownFile::SegSize, "3"},
                         {DownFile::CurSeg, "0"}});
        form.tlDownFiles->setCurrentItem(form.tlDownFiles->topLevelItem(0));
    }
    // The group transfer of a 9-byte file in three segments, shown; its ticks come from the test.
    void PrepareGroupTransfer(TAFF1SetForm& form) {
        const std::string file = env.File("g.bin");
        std::ofstream(file) << "123456789";
        form.show();
        SetControl(form, "ComboBox3", 2);
        SetControl(form, "Edit1", QStringLiteral("600"));
        SetControl(form, "CheckBox4", true);
        SetControl(form, "edtfileName", QString::fromStdString(file));
        form.tlDownFiles->setCurrentItem(form.tlDownFiles->topLevelItem(0));
        SetControl(form, "edtSegSize", 3);
    }

    MainFormEnv env;
    RecordingPrompt prompt;
    DialogScript script;
    HttpEndpoint http;
    std::unique_ptr<TMainForm> window;
};


// The frame text of a posted call.
std::string FrameOfCall(const HttpEndpoint::Request& r) {
    const size_t from = r.body.find("&lt;frameContent&gt;");
    const size_t to = r.body.find("&lt;/frameContent&gt;");
    return from == std::string::npos || to == std::string::npos ? std::string() : r.body.substr(from + 20, to - from - 20);
}

// While the clock query's call is under way, the operator's 删除 (answered OK) and point query
// are done: the question asks, the point dialog shows, and the query's call is posted once the
// clock query's has ended. Nothing is refused, nothing sent twice, and the cycle's ticks give
// way meanwhile.
TEST_F(WebChannelTest, TheOperatorsCommandsDuringTheClockQuerysCallAreDoneOnce) {
    window->TermList().Add("1234-0002");
    window->SendEngine().Hooks.Delay = [](unsigned) {};  // the point list's pacing
    window->tmrQueryF1->start(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.requests.size() == 1; }, 600000));
    EXPECT_NE(FrameOfCall(http.requests[0]).find("00 00 02 00"), std::string::npos);  // 0CH F2

    // 删除 of the other terminal, answered OK.
    window->TermList().SetSelected(1, false);
    window->TermList().SetSelected(2, true);
    prompt.answers.push_back(UiPrompt::Answer::Ok);
    window->LVTermList->DelMenu->trigger();
    EXPECT_EQ(window->TermList().Count(), 2);
    EXPECT_NE(window->TermList().Caption(1).find("1234-0001"), std::string::npos);

    // A point query of 1234-0001 (its dialog answered): queued behind the clock query's call.
    window->TermList().SetSelected(1, true);
    script.Then("TInputPnForm", {{"EdtPN", "1"}, {"cbb1", 1}}, "BtnOK");
    window->MenuItem(QStringLiteral("AFNCF137"))->trigger();
    EXPECT_TRUE(script.AllRun());
    EXPECT_EQ(window->Channels().WebCallsPending(), 2u);
    EXPECT_EQ(http.requests.size(), 1u);

    ASSERT_TRUE(http.Answer(0, Answer()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.requests.size() == 2; }, 600000));
    window->tmrQueryF1->stop();
    EXPECT_NE(FrameOfCall(http.requests[1]).find("01 01 01 11"), std::string::npos);  // P1, 0CH F137
    ASSERT_TRUE(http.Answer(1, Answer()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Channels().WebCallsPending() == 0; }, 600000));
    QCoreApplication::processEvents();
    EXPECT_EQ(http.requests.size(), 2u);
    EXPECT_TRUE(prompt.Notices().empty());
    ASSERT_EQ(prompt.Of(RecordingPrompt::Kind::Box).size(), 1u);  // the question of 删除
    EXPECT_EQ(prompt.calls[0].text, "是否确定删除所选终端！！！");
}

// The notices of a command: their texts, each naming the terminal and the tool; no box.
void ExpectTold(const RecordingPrompt& prompt, const std::vector<std::string>& texts, const char* tool) {
    EXPECT_EQ(prompt.Notices(), texts);
    for (const RecordingPrompt::Call& n : prompt.Of(RecordingPrompt::Kind::Notice)) {
        EXPECT_EQ(n.about.Terminal, QStringLiteral("1234-0001")) << n.text;
        EXPECT_EQ(n.about.Tool, QString::fromUtf8(tool)) << n.text;
    }
    EXPECT_TRUE(prompt.Of(RecordingPrompt::Kind::Box).empty());
}

// The one notice of a command that stopped on its own.
void ExpectToldOnce(const RecordingPrompt& prompt, const std::string& text, const char* tool) {
    ExpectTold(prompt, {text}, tool);
}

// A call of the clock query that fails is a failed send: one request, the cycle stopped, the
// form says why, and the notice says so once, naming the cycle and its terminal (not merged
// with the failures of the operator's own calls).
TEST_F(WebChannelTest, AClockQueryCallThatFailsStopsTheCycleAndTheFormSaysWhy) {
    HoldWaitClock(true);
    QTimer& timer = *window->tmrQueryF1;
    for (const TCallFailure& c : CallFailures()) {
        SCOPED_TRACE(c.why);
        http.requests.clear();
        prompt.calls.clear();
        http.responder = [&](const HttpEndpoint::Request&) {
            if (!c.answer) AdvanceWaitClock(600000);
            return c.answer;
        };
        script.Then("TFQueryF1", [&](QDialog& d) {
            auto& q = static_cast<TFQueryF1&>(d);
            SetControl(q, "edtsec", QStringLiteral("1"));
            Press(q, "btnStart");
            EXPECT_TRUE(QTest::qWaitFor([&] { return !timer.isActive(); }, 600000));
            EXPECT_EQ(q.lblState->text(), QStringLiteral("已停止：") + QString::fromUtf8(c.why));
            EXPECT_EQ(q.EdtSend->text(), QStringLiteral("1"));
            EXPECT_TRUE(q.btnStart->isEnabled());
            q.reject();
        });
        window->MenuItem(QStringLiteral("mniN6"))->trigger();
        EXPECT_TRUE(script.AllRun());
        QCoreApplication::processEvents();
        EXPECT_EQ(http.requests.size(), 1u);
        ExpectToldOnce(prompt, std::string(c.why) + "，定时查询日历时钟已停止。", "定时查询日历时钟");
    }
    HoldWaitClock(false);
}

// A cycle whose call fails while its form is closed (the clock query's window freed, the
// self-defined frame's hidden): the notice says so once, naming the tool, its terminal and
// why; the form opened again from the menu shows why and the counters of that run.
TEST_F(WebChannelTest, ACycleThatStopsWhileItsFormIsClosedIsToldOnceAndItsFormShowsWhyAgain) {
    HoldWaitClock(true);
    http.responder = [](const HttpEndpoint::Request&) { return std::optional<HttpEndpoint::Response>(); };
    for (const bool clock : {true, false}) {
        const char* tool = clock ? "定时查询日历时钟" : "自定义报文";
        for (const TCallFailure& c : CallFailures()) {
            SCOPED_TRACE(std::string(tool) + " " + c.why);
            http.requests.clear();
            prompt.calls.clear();
            const QString stopped = QStringLiteral("已停止：") + QString::fromUtf8(c.why);
            // Started with its form open, its first frame's call under way when the form closes.
            QPointer<TSelfDefForm> self;
            if (clock) {
                script.Then("TFQueryF1", [&](QDialog& d) {
                    SetControl(d, "edtsec", QStringLiteral("600000"));
                    Press(d, "btnStart");
                    window->tmrQueryF1Timer();
                    d.reject();
                });
                window->MenuItem(QStringLiteral("mniN6"))->trigger();
                EXPECT_TRUE(script.AllRun());
            } else {
                window->MenuItem(QStringLiteral("N4"))->trigger();
                self = window->findChildren<TSelfDefForm*>().back();
                SetControl(*self, "Frame", QString::fromLatin1(kWholeFrame));
                SetControl(*self, "edttime", QStringLiteral("600000"));
                SetControl(*self, "edtSendCount", QStringLiteral("0"));
                Press(*self, "Button1");
                Press(*self, "btnCancel");
                ASSERT_FALSE(self->isVisible());
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return http.requests.size() == 1; }, 600000));
            if (c.answer)
                ASSERT_TRUE(http.Answer(0, *c.answer));
            else
                AdvanceWaitClock(600000);
            ASSERT_TRUE(QTest::qWaitFor([&] { return window->Channels().WebCallsPending() == 0; }, 600000));
            QCoreApplication::processEvents();
            ExpectToldOnce(prompt, std::string(c.why) + "，" + tool + "已停止。", tool);

            if (clock) {
                EXPECT_FALSE(QueryTimerEnabled(*window->tmrQueryF1));
                script.Then("TFQueryF1", [&](QDialog& d) {
                    auto& q = static_cast<TFQueryF1&>(d);
                    EXPECT_EQ(q.lblState->text(), stopped);
                    EXPECT_EQ(q.EdtSend->text(), QStringLiteral("1"));
                    EXPECT_EQ(q.EdtRec->text(), QStringLiteral("0"));
                    EXPECT_TRUE(q.btnStart->isEnabled());
                    EXPECT_FALSE(q.btnStop->isEnabled());
                    d.reject();
                });
                window->MenuItem(QStringLiteral("mniN6"))->trigger();
                EXPECT_TRUE(script.AllRun());
            } else {
                // Its run has ended: the closed window is freed, and the menu shows that run in
                // its place.
                ASSERT_TRUE(QTest::qWaitFor([&] { return self.isNull(); }, kSafetyBoundMs));
                window->MenuItem(QStringLiteral("N4"))->trigger();
                ASSERT_EQ(window->findChildren<TSelfDefForm*>().size(), 1);
                TSelfDefForm& again = *window->findChildren<TSelfDefForm*>().back();
                EXPECT_TRUE(again.isVisible());
                EXPECT_FALSE(again.tmr1->isActive());
                EXPECT_EQ(again.lblState->text(), stopped);
                EXPECT_EQ(again.edt1->text(), QStringLiteral("1"));
                EXPECT_EQ(again.SentCount(), 1);
                EXPECT_EQ(again.SendNumber(), 1);
                EXPECT_EQ(again.Frame->toPlainText(), QString::fromLatin1(kWholeFrame));
                EXPECT_EQ(again.edttime->text(), QStringLiteral("600000"));
                // Seen: closed, it goes, and the next choice of the menu makes a new window.
                self = &again;
                Press(again, "btnCancel");
                ASSERT_TRUE(QTest::qWaitFor([&] { return self.isNull(); }, kSafetyBoundMs));
                window->MenuItem(QStringLiteral("N4"))->trigger();
                ASSERT_EQ(window->findChildren<TSelfDefForm*>().size(), 1);
                TSelfDefForm& fresh = *window->findChildren<TSelfDefForm*>().back();
                EXPECT_TRUE(fresh.lblState->text().isEmpty());
                EXPECT_TRUE(fresh.edt1->text().isEmpty());
                self = &fresh;
                fresh.close();
                ASSERT_TRUE(QTest::qWaitFor([&] { return self.isNull(); }, kSafetyBoundMs));
            }
            EXPECT_EQ(http.requests.size(), 1u);
            EXPECT_EQ(prompt.Notices().size(), 1u);
        }
    }
    HoldWaitClock(false);
}

// The commands of the program's own that send over time take a failed call as a failed send
// too: the self-defined period send and a test scheme stop after their first frame, their
// forms say so, and the notice says so once. A scheme whose terminal leaves the list during its
// pause stops as well, once.
TEST_F(WebChannelTest, EveryCommandWhoseCallFailsStopsAndSaysSoOnce) {
    HoldWaitClock(true);
    // A scheme's pause ends once no call is under way: its row's call has ended before.
    QTimer pause;
    QObject::connect(&pause, &QTimer::timeout, [&] {
        if (window->Channels().WebCallsPending() == 0) AdvanceWaitClock(600000);
    });
    pause.start(1);
    const auto scheme = [&](const std::string& told, bool gone) {
        TFormScheme& form = OpenScheme("600000");
        if (gone)
            http.responder = [this](const HttpEndpoint::Request&) {
                window->TermList().DelMenu1();
                return std::optional<HttpEndpoint::Response>(Answer());
            };
        Press(form, "BtnSend");
        EXPECT_EQ(Statuses(form), (std::vector<std::string>{gone ? "已发送" : "未发送", "未发送", "未发送"}));
        ExpectToldOnce(prompt, told, "测试方案");
        form.close();
    };
    struct Case {
        const char* tool;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"自定义报文",
         [&] {
             window->MenuItem(QStringLiteral("N4"))->trigger();
             TSelfDefForm& self = *window->findChildren<TSelfDefForm*>().back();
             SetControl(self, "Frame", QString::fromLatin1(kWholeFrame));
             SetControl(self, "edttime", QStringLiteral("1"));
             SetControl(self, "edtSendCount", QStringLiteral("0"));
             Press(self, "Button1");
             EXPECT_TRUE(QTest::qWaitFor([&] { return !self.tmr1->isActive(); }, 600000));
             EXPECT_FALSE(self.btnStop->isVisible());
             EXPECT_EQ(self.lblState->text(), QStringLiteral("已停止：WebService回复异常：终端不在线"));
             self.close();
         }},
        {"测试方案", [&] { scheme("WebService回复异常：终端不在线，测试方案已停止。", false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        http.requests.clear();
        prompt.calls.clear();
        http.responder = [](const HttpEndpoint::Request&) {
            return std::optional<HttpEndpoint::Response>(ExceptionAnswer());
        };
        c.run();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->Channels().WebCallsPending() == 0; }, 600000));
        QCoreApplication::processEvents();
        EXPECT_EQ(http.requests.size(), 1u);
        ExpectToldOnce(prompt, std::string("WebService回复异常：终端不在线，") + c.tool + "已停止。", c.tool);
    }
    {
        SCOPED_TRACE("测试方案 终端已不在列表中");
        http.requests.clear();
        prompt.calls.clear();
        scheme("终端1234-0001已不在列表中，测试方案已停止。", true);
        EXPECT_EQ(http.requests.size(), 1u);
    }
    HoldWaitClock(false);
}

// The service holds every call until the test answers it.
std::optional<HttpEndpoint::Response> Held(const HttpEndpoint::Request&) { return std::nullopt; }

// A scheme or a point list faster than the service: its frames are queued behind the first
// one's call. That call failing ends the command, told once; the frames still queued never
// reach the service, and no scheme row that did not go reads "已发送".
TEST_F(WebChannelTest, ACommandBehindASlowServiceEndsAtItsFirstFailedCallAndDropsWhatItQueued) {
    window->SendEngine().Hooks.Delay = [](unsigned) {};  // the list's pacing
    TFormScheme* scheme = nullptr;
    struct Case {
        const char* tool;
        std::function<void()> start;
    };
    const Case cases[] = {
        {"测试方案",
         [&] {
             scheme = &OpenScheme("1");
             Press(*scheme, "BtnSend");
             EXPECT_EQ(Statuses(*scheme), std::vector<std::string>(3, "已发送"));
         }},
        {"分帧下发",
         [&] {
             scheme = nullptr;
             script.Then("TInputPnForm", {{"EdtPN", "1,2,3"}, {"cbb1", 1}}, "BtnOK");
             window->MenuItem(QStringLiteral("AFNCF137"))->trigger();
             EXPECT_TRUE(script.AllRun());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        http.requests.clear();
        prompt.calls.clear();
        http.responder = Held;
        c.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return http.requests.size() == 1; }, 600000));
        EXPECT_EQ(window->Channels().WebCallsPending(), 3u);
        ASSERT_TRUE(http.Answer(0, ExceptionAnswer()));
        ASSERT_TRUE(CallsEnded(1));
        QCoreApplication::processEvents();
        EXPECT_EQ(http.requests.size(), 1u);
        ExpectToldOnce(prompt, std::string("WebService回复异常：终端不在线，") + c.tool + "已停止。", c.tool);
        if (scheme) {
            EXPECT_EQ(Statuses(*scheme), std::vector<std::string>(3, "未发送"));
            scheme->close();
        }
    }
}

// A scheme closed behind a slow service, after its last row was queued or during its run: the
// close is the operator's stop. No call reaches the service after it, the rows whose calls were
// still queued read "未发送" (the one under way had reached the service), nothing is told, and
// the window is freed once its run has returned, never inside its own pause.
TEST_F(WebChannelTest, AClosedSchemeSendsNothingItQueuedAndIsFreedOnceItsRunHasReturned) {
    http.responder = Held;
    HoldWaitClock(true);
    for (const bool duringTheRun : {false, true}) {
        SCOPED_TRACE(duringTheRun ? "during the run" : "after its last row was queued");
        http.requests.clear();
        prompt.calls.clear();
        QPointer<TFormScheme> form = &OpenScheme(duringTheRun ? "1000" : "0");
        // During the run: the first pause passes once row 1's call is under way (the clock moved
        // once, far within the call's time-out); the close comes in the second pause, row 2
        // queued behind that call.
        bool keptInside = false;
        bool paused = false;
        // Should the close not end the second pause, it is ended after a minute, and the test
        // fails rather than hangs.
        bool rescued = false;
        QTimer rescue;
        rescue.setSingleShot(true);
        QObject::connect(&rescue, &QTimer::timeout, [&] {
            rescued = true;
            AdvanceWaitClock(1000);
        });
        QTimer drive;
        QObject::connect(&drive, &QTimer::timeout, [&] {
            if (!duringTheRun || !form || !form->isVisible() || http.requests.size() != 1) return;
            const size_t pending = window->Channels().WebCallsPending();
            if (pending == 1 && !paused) {
                paused = true;
                AdvanceWaitClock(1000);
            } else if (pending == 2) {
                ASSERT_TRUE(WaitRunning());
                form->close();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                keptInside = form && !form->isVisible();
                rescue.start(60000);
            }
        });
        drive.start(0);
        Press(*form, "BtnSend");
        drive.stop();
        EXPECT_FALSE(rescued);
        ASSERT_TRUE(form);
        if (duringTheRun) {
            EXPECT_TRUE(keptInside);
        } else {
            EXPECT_EQ(Statuses(*form), std::vector<std::string>(3, "已发送"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return http.requests.size() == 1; }, 600000));
            EXPECT_EQ(window->Channels().WebCallsPending(), 3u);
            form->close();
        }
        EXPECT_EQ(Statuses(*form), (std::vector<std::string>{"已发送", "未发送", "未发送"}));
        EXPECT_EQ(window->Channels().WebCallsPending(), 1u);
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }, kSafetyBoundMs));
        ASSERT_TRUE(http.Answer(0, Answer()));
        ASSERT_TRUE(CallsEnded(1));
        QCoreApplication::processEvents();
        EXPECT_EQ(http.requests.size(), 1u);
        EXPECT_TRUE(prompt.calls.empty()) << prompt.calls[0].text;
    }
    HoldWaitClock(false);
}

// 通讯方式 confirmed on the web service it was on, its time-out raised: the calls queued behind
// a slow one stay and go out, with the time-out of when each is posted; nothing is told. With
// another address they are dropped as by a switch.
TEST_F(WebChannelTest, TheChannelDialogConfirmedOnTheSameWebServiceKeepsTheQueuedCalls) {
    http.responder = Held;
    TSendEngine& engine = window->SendEngine();
    engine.SendRequest(0x0C, 2, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.requests.size() == 1; }, 600000));
    engine.SendRequest(0x0C, 3, 0);
    engine.SendRequest(0x0C, 4, 0);
    EXPECT_EQ(window->Channels().WebCallsPending(), 3u);
    script.Then("TSetServerForm", {{"edt2", "700"}}, "BtnOK");
    window->MenuItem(QStringLiteral("BtnServer"))->trigger();
    EXPECT_TRUE(script.AllRun());
    EXPECT_EQ(window->FChannelType, 3);
    EXPECT_EQ(window->Channels().WebCallsPending(), 3u);
    http.responder = [](const HttpEndpoint::Request&) { return std::optional<HttpEndpoint::Response>(Answer()); };
    ASSERT_TRUE(http.Answer(0, Answer()));
    ASSERT_TRUE(CallsEnded(3));
    EXPECT_NE(FrameOfCall(http.requests[1]).find("00 00 04 00"), std::string::npos);  // 0CH F3
    EXPECT_NE(http.requests[2].body.find("700000"), std::string::npos);
    EXPECT_TRUE(prompt.calls.empty()) << prompt.calls[0].text;

    // Another address is another service: the calls waiting are dropped, told per terminal.
    http.requests.clear();
    http.responder = Held;
    engine.SendRequest(0x0C, 2, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.requests.size() == 1; }, 600000));
    engine.SendRequest(0x0C, 3, 0);
    script.Then("TSetServerForm", {{"edt1", QString::fromStdString(http.Url("/other"))}}, "BtnOK");
    window->MenuItem(QStringLiteral("BtnServer"))->trigger();
    EXPECT_TRUE(script.AllRun());
    EXPECT_EQ(window->Channels().WebCallsPending(), 1u);
    EXPECT_EQ(prompt.Notices(), std::vector<std::string>{"通讯方式已切换，终端1234-0001等待WebService调用的1帧报文已丢弃。"});
    ASSERT_TRUE(http.Answer(0, Answer()));
    ASSERT_TRUE(CallsEnded(1));
}

// The clock query run with its form closed: the form opened again shows the requests sent and
// the answers received meanwhile, and why the run stopped.
TEST_F(WebChannelTest, TheClockFormOpenedAgainShowsTheRunCountedWhileItWasClosed) {
    http.responder = [](const HttpEndpoint::Request&) { return std::optional<HttpEndpoint::Response>(Answer()); };
    script.Then("TFQueryF1", [&](QDialog& d) {
        SetControl(d, "edtsec", QStringLiteral("600000"));
        Press(d, "btnStart");
        d.reject();
    });
    window->MenuItem(QStringLiteral("mniN6"))->trigger();
    EXPECT_TRUE(script.AllRun());
    for (size_t n = 1; n <= 3; ++n) {
        window->tmrQueryF1Timer();
        ASSERT_TRUE(CallsEnded(n));
    }
    http.responder = [](const HttpEndpoint::Request&) { return std::optional<HttpEndpoint::Response>(ExceptionAnswer()); };
    window->tmrQueryF1Timer();
    ASSERT_TRUE(CallsEnded(4));
    QCoreApplication::processEvents();
    EXPECT_FALSE(QueryTimerEnabled(*window->tmrQueryF1));
    script.Then("TFQueryF1", [&](QDialog& d) {
        auto& q = static_cast<TFQueryF1&>(d);
        EXPECT_EQ(q.EdtSend->text(), QStringLiteral("4"));
        EXPECT_EQ(q.EdtRec->text(), QStringLiteral("3"));
        EXPECT_EQ(q.lblState->text(), QStringLiteral("已停止：WebService回复异常：终端不在线"));
        d.reject();
    });
    window->MenuItem(QStringLiteral("mniN6"))->trigger();
    EXPECT_TRUE(script.AllRun());
    ExpectToldOnce(prompt, "WebService回复异常：终端不在线，定时查询日历时钟已停止。", "定时查询日历时钟");
}

// 文件下装 behind a service slower than its no-answer tick: a tick while the segment's call is
// under way gives way, and each round of a tick sends the segment once, after the call of the
// round before has ended.
TEST_F(WebChannelTest, ADownloadBehindAServiceSlowerThanItsTickSendsEachSegmentOncePerRound) {
    // The rounds pause a millisecond, not a second.
    const TTickedClock clock;
    const std::string file = env.File("slow.bin");
    std::ofstream(file) << "123456789";
    http.responder = Held;
    const std::string why = "WebService回复异常：终端不在线";
    const std::string nothingRuns = "^_^还没开始下传文件^_^";
    TFFileDownload form(window.get());
    PrepareDownload(form, file);
    Press(form, "btnDownAll");
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.requests.size() == 1; }, 600000));
    // Ticks inside the call give way.
    for (int i = 0; i < 3; ++i) {
        form.Timer2Timer();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(http.requests.size(), 1u);
    EXPECT_TRUE(prompt.calls.empty());
    ASSERT_TRUE(http.Answer(0, ExceptionAnswer()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompt.Notices().size() == 1; }, 600000));
    // The tick's three rounds: each waits for the call of the one before, and a tick meanwhile
    // starts none.
    SetWaitClockSpeed(1000);
    form.Timer2Timer();
    for (size_t round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(QTest::qWaitFor([&] { return http.requests.size() == round + 1; }, 600000));
        for (int i = 0; i < 3; ++i) {
            form.Timer2Timer();
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(http.requests.size(), round + 1);
        ASSERT_TRUE(http.Answer(round, ExceptionAnswer()));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompt.Notices().size() == 7; }, 600000));
    SetWaitClockSpeed(0.001);
    EXPECT_EQ(http.requests.size(), 4u);
    EXPECT_FALSE(form.Timer2->isActive());
    ExpectTold(prompt, {why, nothingRuns, why, nothingRuns, why, nothingRuns, why + "，文件下装已停止。"}, "文件下装");
    // Segment 0 of the file each time.
    for (const auto& r : http.requests) EXPECT_NE(FrameOfCall(r).find("31 32 33"), std::string::npos);
}

// Calls queued behind a slow service when the operator switches to another channel: none goes
// out, not even once the call under way has ended. The operator's are told in one message; a
// period send whose first frame was queued stops, its form and the notice say why once.
TEST_F(WebChannelTest, AChannelSwitchDropsTheQueuedCallsAndTheCommandWaitingOnOneStops) {
    http.responder = [](const HttpEndpoint::Request&) { return std::optional<HttpEndpoint::Response>(); };
    TSendEngine& engine = window->SendEngine();
    EXPECT_FALSE(engine.SendRequest(0x0C, 2, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.requests.size() == 1; }, 600000));
    engine.SendRequest(0x0C, 3, 0);
    engine.SendRequest(0x0C, 4, 0);
    window->MenuItem(QStringLiteral("N4"))->trigger();
    TSelfDefForm& self = *window->findChildren<TSelfDefForm*>().back();
    SetControl(self, "Frame", QString::fromLatin1(kWholeFrame));
    SetControl(self, "edttime", QStringLiteral("600000"));
    SetControl(self, "edtSendCount", QStringLiteral("0"));
    Press(self, "Button1");
    EXPECT_TRUE(self.tmr1->isActive());
    EXPECT_EQ(window->Channels().WebCallsPending(), 4u);
    EXPECT_TRUE(prompt.calls.empty());

    script.Then("TSetServerForm", {{"RBCom", true}}, "BtnOK");
    window->MenuItem(QStringLiteral("BtnServer"))->trigger();
    EXPECT_TRUE(script.AllRun());
    EXPECT_EQ(window->FChannelType, 0);
    EXPECT_EQ(window->Channels().WebCallsPending(), 1u);
    EXPECT_FALSE(self.tmr1->isActive());
    EXPECT_EQ(self.lblState->text(), QStringLiteral("已停止：通讯方式已切换，报文未发出"));
    EXPECT_EQ(prompt.Notices(), (std::vector<std::string>{"通讯方式已切换，报文未发出，自定义报文已停止。",
                                                          "通讯方式已切换，终端1234-0001等待WebService调用的2帧报文已丢弃。"}));
    EXPECT_TRUE(prompt.Of(RecordingPrompt::Kind::Box).empty());

    ASSERT_TRUE(http.Answer(0, Answer()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Channels().WebCallsPending() == 0; }, 600000));
    QCoreApplication::processEvents();
    EXPECT_EQ(http.requests.size(), 1u);
    self.close();
}

// A cycle stopped and started again while its last call is still under way: that call failing
// ends the cycle it belonged to, not the new one.
TEST_F(WebChannelTest, ACallThatFailsLateStopsNotTheCycleStartedAgain) {
    const auto check = [&](QDialog& form, const char* start, const char* stop, const std::function<bool()>& running) {
        http.requests.clear();
        Press(form, start);
        ASSERT_TRUE(QTest::qWaitFor([&] { return http.requests.size() == 1; }, 600000));
        Press(form, stop);
        Press(form, start);
        ASSERT_TRUE(http.Answer(0, ExceptionAnswer()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->SendEngine().WebCallBusy() || http.requests.size() == 2; }, 600000));
        QCoreApplication::processEvents();
        EXPECT_TRUE(running());
        Press(form, stop);
        if (http.requests.size() == 2) {
            ASSERT_TRUE(http.Answer(1, Answer()));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->Channels().WebCallsPending() == 0; }, 600000));
    };
    {
        SCOPED_TRACE("定时查询日历时钟");
        script.Then("TFQueryF1", [&](QDialog& d) {
            SetControl(d, "edtsec", QStringLiteral("1"));
            check(d, "btnStart", "btnStop", [&] { return window->tmrQueryF1->isActive(); });
            d.reject();
        });
        window->MenuItem(QStringLiteral("mniN6"))->trigger();
        EXPECT_TRUE(script.AllRun());
    }
    {
        SCOPED_TRACE("自定义报文");
        window->MenuItem(QStringLiteral("N4"))->trigger();
        TSelfDefForm& self = *window->findChildren<TSelfDefForm*>().back();
        SetControl(self, "Frame", QString::fromLatin1(kWholeFrame));
        SetControl(self, "edttime", QStringLiteral("1"));
        SetControl(self, "edtSendCount", QStringLiteral("0"));
        check(self, "Button1", "btnStop", [&] { return self.tmr1->isActive(); });
    }
    EXPECT_TRUE(prompt.Of(RecordingPrompt::Kind::Box).empty());
}

// A cycle faster than the service: the ticks inside a call are skipped, the others send; only
// what was sent is counted and shown, and no box stops the cycle.
TEST_F(WebChannelTest, TheSelfDefinedCycleSkipsTicksInsideItsOwnCall) {
    window->MenuItem(QStringLiteral("N4"))->trigger();
    TSelfDefForm& self = *window->findChildren<TSelfDefForm*>().back();
    SetControl(self, "Frame", QString::fromLatin1(kWholeFrame));
    SetControl(self, "edttime", QStringLiteral("1"));
    SetControl(self, "edtSendCount", QStringLiteral("0"));
    int insideTicks = 0;
    http.responder = [&](const HttpEndpoint::Request&) {
        // The answer comes later than the period: a tick falls inside the call.
        const int number = self.SendNumber();
        self.tmr1Timer();
        EXPECT_EQ(self.SendNumber(), number);
        ++insideTicks;
        return std::optional<HttpEndpoint::Response>(Answer());
    };
    Press(self, "Button1");
    // A cycle that stopped ends the wait too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.requests.size() >= 5 || !self.tmr1->isActive(); }, 600000));
    EXPECT_TRUE(self.tmr1->isActive());
    Press(self, "btnStop");
    const int sent = static_cast<int>(http.requests.size());
    EXPECT_EQ(insideTicks, sent);
    EXPECT_EQ(self.SentCount(), sent);
    EXPECT_EQ(self.SendNumber(), sent);
    EXPECT_EQ(self.edt1->text(), QString::number(sent));
    EXPECT_TRUE(prompt.calls.empty());
    EXPECT_TRUE(self.btnStop->isVisible());
}

// The group transfer sends one segment per tick without awaiting answers; a tick inside the
// call of the segment before is skipped: no segment counted, shown or sent, and no box.
TEST_F(WebChannelTest, TheGroupTransferSkipsATickInsideItsOwnCall) {
    TAFF1SetForm form(window.get());
    PrepareGroupTransfer(form);
    std::vector<int64_t> segmentAfterTick;
    http.responder = [&](const HttpEndpoint::Request&) {
        form.Timer2Timer();
        segmentAfterTick.push_back(form.CurrentSegment());
        return std::optional<HttpEndpoint::Response>(Answer());
    };
    const auto ended = [&](size_t calls) { return CallsEnded(calls); };
    Press(form, "btnOK");  // segment 0
    ASSERT_TRUE(ended(1));
    form.Timer2Timer();  // segment 1
    ASSERT_TRUE(ended(2));
    EXPECT_EQ(http.requests.size(), 2u);
    EXPECT_EQ(segmentAfterTick, (std::vector<int64_t>{0, 1}));
    EXPECT_EQ(form.CurrentSegment(), 1);
    EXPECT_EQ(form.Rows().Text(0, SendFile::CurSeg), "1");
    EXPECT_TRUE(form.Timer2->isActive());
    EXPECT_TRUE(prompt.calls.empty());
    // Each segment carries its bytes of the file: a call's frame has left, so the file stays
    // open for the next.
    ASSERT_EQ(http.requests.size(), 2u);
    // (Three bytes each, reversed as the form sends them.)
    EXPECT_NE(http.requests[0].body.find("03 00 33 32 31"), std::string::npos) << http.requests[0].body;
    EXPECT_NE(http.requests[1].body.find("03 00 36 35 34"), std::string::npos) << http.requests[1].body;
}

// A transfer whose call fails stops (the row stopped, the file closed) with its timer on, and
// the failure is the notice's, about the transfer. Its tick's rounds call again, each after the
// call of the round before has failed: 文件下装 has ended after its three rounds (the last
// call's failure ends it, told once); 文件传输 in messages goes on with its 30-s cycle.
TEST_F(WebChannelTest, ATransferWhoseCallFailsStopsAndItsTickCallsAgain) {
    const TTickedClock clock;
    const std::string file = env.File("t.bin");
    std::ofstream(file) << "123456789";
    http.responder = [](const HttpEndpoint::Request&) {
        return std::optional<HttpEndpoint::Response>(ExceptionAnswer());
    };
    const std::string why = "WebService回复异常：终端不在线";
    const std::string nothingRuns = "^_^还没开始下传文件^_^";
    const auto settled = [&](size_t calls, size_t told) {
        return QTest::qWaitFor(
            [&] {
                return http.requests.size() == calls && window->Channels().WebCallsPending() == 0 &&
                       prompt.Notices().size() == told;
            },
            600000);
    };
    // A tick whose rounds pause a millisecond, not a second.
    const auto tick = [&](const std::function<void()>& timer, size_t calls, size_t told) {
        SetWaitClockSpeed(1000);
        timer();
        EXPECT_TRUE(settled(calls, told));
        SetWaitClockSpeed(0.001);
    };
    {
        SCOPED_TRACE("文件下装");
        TFFileDownload form(window.get());
        PrepareDownload(form, file);
        Press(form, "btnDownAll");
        ASSERT_TRUE(settled(1, 1));
        EXPECT_EQ(form.RunningRow(), -1);
        EXPECT_EQ(form.Rows().State(0), TRowState::Idle);
        EXPECT_TRUE(form.Timer2->isActive());
        ExpectTold(prompt, {why}, "文件下装");
        // Each round's call reaches the service and ends before the next round; the last
        // round's failure is the stop.
        tick([&] { form.Timer2Timer(); }, 4, 7);
        EXPECT_EQ(form.RunningRow(), -1);
        EXPECT_FALSE(form.Timer2->isActive());
        ExpectTold(prompt, {why, nothingRuns, why, nothingRuns, why, nothingRuns, why + "，文件下装已停止。"}, "文件下装");
    }
    {
        SCOPED_TRACE("文件传输");
        http.requests.clear();
        prompt.calls.clear();
        TAFF1SetForm form(window.get());
        form.show();
        SetControl(form, "ComboBox3", 0);
        SetControl(form, "edtfileName", QString::fromStdString(file));
        form.tlDownFiles->setCurrentItem(form.tlDownFiles->topLevelItem(0));
        SetControl(form, "edtSegSize", 3);
        Press(form, "btnOK");
        ASSERT_TRUE(settled(1, 1));
        EXPECT_EQ(form.RunningRow(), -1);
        EXPECT_EQ(form.Rows().State(0), TRowState::Idle);
        EXPECT_TRUE(form.Timer2->isActive());
        tick([&] { form.Timer2Timer(); }, 4, 7);
        EXPECT_EQ(form.RunningRow(), -1);
        EXPECT_TRUE(form.Timer2->isActive());
        ExpectTold(prompt, {why, nothingRuns, why, nothingRuns, why, nothingRuns, why}, "文件传输");
    }
}

// The group transfer after a segment whose call failed: the next tick sends the next segment,
// read from the file opened again, and the last one ends the transfer as ever.
TEST_F(WebChannelTest, TheGroupTransferGoesOnWithTheNextSegmentAfterACallThatFailed) {
    TAFF1SetForm form(window.get());
    PrepareGroupTransfer(form);
    // The call of segment 1 fails.
    http.responder = [&](const HttpEndpoint::Request&) {
        return std::optional<HttpEndpoint::Response>(http.requests.size() == 2 ? ExceptionAnswer() : Answer());
    };
    const auto ended = [&](size_t calls) { return CallsEnded(calls); };
    Press(form, "btnOK");  // segment 0
    ASSERT_TRUE(ended(1));
    form.Timer2Timer();  // segment 1
    ASSERT_TRUE(ended(2));
    EXPECT_EQ(form.RunningRow(), -1);
    EXPECT_EQ(form.Rows().State(0), TRowState::Idle);
    EXPECT_TRUE(form.Timer2->isActive());
    ExpectToldOnce(prompt, "WebService回复异常：终端不在线", "文件传输");
    form.Timer2Timer();  // segment 2, the last
    ASSERT_TRUE(ended(3));
    EXPECT_EQ(form.Rows().Text(0, SendFile::CurSeg), "2");
    EXPECT_EQ(form.Rows().State(0), TRowState::Done);
    EXPECT_FALSE(form.Timer2->isActive());
    EXPECT_NE(http.requests[2].body.find("03 00 39 38 37"), std::string::npos) << http.requests[2].body;
    ExpectToldOnce(prompt, "WebService回复异常：终端不在线", "文件传输");
}

}  // namespace
