// The frame tools of the "工具" menu against the real main window (offscreen): the frame
// parser, the cyclic clock query, test schemes and self-defined frames, with frames going to
// the loopback terminal behind a front-end processor.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "PubDef/Common/SysUtils.h"
#include "console/ToolOpeners.h"
#include "console/UnitMain.h"
#include "editors/EditorBase.h"
#include "editors/WireEditors.h"
#include "fakes/HexText.h"
#include "fakes/LoopbackConsole.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/TerminalSim.h"
#include "platform/Dialogs.h"
#include "platform/FormBuilder.h"
#include "platform/IniFile.h"
#include "platform/TypedFields.h"
#include "platform/WaitLoop.h"
#include "tools/SelfDefFrame.h"
#include "tools/UFrameParse.h"
#include "tools/UQueryF1.h"
#include "tools/frmScheme.h"
#include "fakes/SafetyBound.h"

namespace {
using Bytes = std::vector<uint8_t>;
using ::testing::Contains;

// The terminal's clock answer (AFN 0CH F2), asking for a confirmation; CS 03H.
const char* const kClockAnswer = "68 4A 00 4A 00 68 88 34 12 01 00 02 0C 70 00 00 02 00 05 04 03 02 81 25 03 16";

class FrameToolsTest : public LoopbackConsoleTest {
protected:
    FrameToolsTest() { logIn = false; }
    void SetUp() override {
        LoopbackConsoleTest::SetUp();
        if (HasFatalFailure()) return;
        window->TermList().Add("1234-0001");
    }
    void TearDown() override {
        SetWaitClockSpeed(1);
        LoopbackConsoleTest::TearDown();
    }
    void Select(bool on) { window->TermList().SetSelected(1, on); }
    // The newest window of a modeless tool opened by its menu item.
    template <class T>
    T& Open(const char* item) {
        EXPECT_TRUE(window->MenuItem(item)->isEnabled());
        window->MenuItem(item)->trigger();
        const auto all = window->findChildren<T*>();
        EXPECT_FALSE(all.isEmpty());
        return *all.back();
    }
};

// ---------------------------------------------------------------- frame parser

TEST(FrameTextBytes, CleansAndPairs) {
    struct Case {
        const char* text;
        const char* bytes;  // or the bad pair
        bool bad;
    };
    const Case cases[] = {
        {"68 32-00\r\n32 00", "68 32 00 32 00", false},
        {"6816 1", "68 16 01", false},  // an odd last digit is a byte of its own
        {"68 G1 00", "G1", true},
        {"681", "68 01", false},
        {"68 0G", "0G", true},
        {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto got = FrameTextBytes(c.text);
        if (c.bad) {
            ASSERT_TRUE(std::holds_alternative<TBadHexPair>(got));
            EXPECT_EQ(std::get<TBadHexPair>(got).Pair, c.bytes);
        } else {
            ASSERT_TRUE(std::holds_alternative<Bytes>(got));
            EXPECT_EQ(Hex(std::get<Bytes>(got)), c.bytes);
        }
    }
}

TEST_F(FrameToolsTest, ParserDecodesATypedFrameAsReceived) {
    TFFrameParse& parser = Open<TFFrameParse>("mniN7");
    EXPECT_TRUE(parser.isVisible());
    EXPECT_TRUE(parser.windowFlags() & Qt::WindowStaysOnTopHint);
    const auto parse = [&](const QString& text) {
        window->RichEdit2->Clear();
        SetControl(parser, "mmoFrame", text);
        Press(parser, "btnParse");
        std::vector<std::string> lines = Lines(*window->RichEdit2);
        std::erase_if(lines, [](const std::string& l) { return l.rfind("Rece Frame (", 0) == 0; });
        return std::make_pair(Lines(*window->RichEdit2), lines);
    };
    const auto [plainAll, plain] = parse(QString::fromLatin1(kClockAnswer).remove(' '));
    EXPECT_EQ(plainAll.size(), plain.size() + 1);  // one "Rece Frame (" heading
    EXPECT_THAT(plain, Contains("日期    = 2025.01.02"));
    const auto [messyAll, messy] = parse(QStringLiteral("68 4A-00 4A 00 68\r\n88 34 12 01-00 02\n0C 70 00 00 02 00 05 04 03 02 81 25 03 16"));
    EXPECT_EQ(messy, plain);
    EXPECT_TRUE(prompt.calls.empty());
    // No confirmation goes out for a parsed frame.
    QTest::qWait(200);
    EXPECT_TRUE(sim.Received.empty());

    // "清空" empties the text and both panes.
    window->RichEdit1->Add("down");
    Press(parser, "rzbtbtn1");
    EXPECT_TRUE(parser.mmoFrame->toPlainText().isEmpty());
    EXPECT_EQ(window->RichEdit1->LineCount(), 0);
    EXPECT_EQ(window->RichEdit2->LineCount(), 0);

    // Each choice makes another window.
    Open<TFFrameParse>("mniN7");
    EXPECT_EQ(window->findChildren<TFFrameParse*>().size(), 2);
}

TEST_F(FrameToolsTest, ParserReportsBadFrames) {
    TFFrameParse& parser = Open<TFFrameParse>("mniN7");
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"", "请填写报文！！"},
        {"68 G1", "报文不合法！错误值=[G1]"},
        {"68 32 00 32 00", "报文不合法！！！"},
        // right CS, last byte not 16H
        {"68 4A 00 4A 00 68 88 34 12 01 00 02 0C 70 00 00 02 00 05 04 03 02 81 25 03 17", "报文不合法！！！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        prompt.calls.clear();
        SetControl(parser, "mmoFrame", QString::fromUtf8(c.text));
        Press(parser, "btnParse");
        EXPECT_EQ(prompt.onlyText(), c.message);
        EXPECT_EQ(window->RichEdit2->LineCount(), 0);
    }

    // A wrong CS: Abort decodes nothing, Ignore decodes the frame.
    SetControl(parser, "mmoFrame", QStringLiteral("68 4A 00 4A 00 68 88 34 12 01 00 02 0C 70 00 00 02 00 05 04 03 02 81 25 a0 16"));
    prompt.calls.clear();
    prompt.answers = {UiPrompt::Answer::Abort, UiPrompt::Answer::Ignore};
    Press(parser, "btnParse");
    ASSERT_EQ(prompt.calls.size(), 1u);
    EXPECT_EQ(prompt.calls[0].text, "CS校验码不对，正确的CS=[03]");
    EXPECT_EQ(prompt.calls[0].buttons, UiPrompt::Buttons::AbortIgnore);
    EXPECT_EQ(window->RichEdit2->LineCount(), 0);
    Press(parser, "btnParse");
    EXPECT_THAT(Lines(*window->RichEdit2), Contains("时间    = 03.04.05"));
}

// ---------------------------------------------------------------- cyclic clock query

TEST_F(FrameToolsTest, ClockQueryStartsCountsAndStops) {
    QTimer& timer = *window->tmrQueryF1;
    script.Then("TFQueryF1", [&](QDialog& d) {
        auto& q = static_cast<TFQueryF1&>(d);
        EXPECT_EQ(FQueryF1.data(), &q);
        EXPECT_EQ(q.edtsec->text(), "60");

        // No terminal: its message, both buttons as they were, the timer off.
        Press(q, "btnStart");
        EXPECT_EQ(prompt.onlyText(), "请选择终端!!!");
        EXPECT_TRUE(q.btnStart->isEnabled());
        EXPECT_TRUE(q.btnStop->isEnabled());
        EXPECT_FALSE(QueryTimerEnabled(timer));

        // Each tick sends and counts; each answer counts while the window is open.
        Select(true);
        q.EdtSend->setText("7");
        SetControl(q, "edtsec", QStringLiteral("600000"));
        Press(q, "btnStart");
        EXPECT_FALSE(q.btnStart->isEnabled());
        EXPECT_TRUE(q.btnStop->isEnabled());
        EXPECT_EQ(q.EdtSend->text(), "0");
        EXPECT_TRUE(timer.isActive());
        EXPECT_EQ(timer.interval(), 600000);
        window->tmrQueryF1Timer();
        window->tmrQueryF1Timer();
        EXPECT_EQ(q.EdtSend->text(), "2");
        EXPECT_TRUE(TerminalSim::WaitFor([&] { return q.EdtRec->text() == "2"; }));
        EXPECT_EQ(sim.ReceivedOf(0x0C, 2).size(), 2u);

        // The cycle keeps its terminal: unselected, it is still queried.
        Select(false);
        window->tmrQueryF1Timer();
        EXPECT_EQ(q.EdtSend->text(), "3");
        EXPECT_TRUE(TerminalSim::WaitFor([&] { return q.EdtRec->text() == "3"; }));

        // Its terminal deleted: "停止", and the form says why.
        Select(true);
        prompt.calls.clear();
        prompt.answers = {UiPrompt::Answer::Ok};
        window->TermList().DelMenuClick();
        EXPECT_FALSE(QueryTimerEnabled(timer));
        EXPECT_TRUE(q.btnStart->isEnabled());
        EXPECT_FALSE(q.btnStop->isEnabled());
        EXPECT_EQ(q.lblState->text(), QStringLiteral("已停止：终端1234-0001已不在列表中"));

        // An interval of 0: switched on without ticks.
        window->TermList().Add("1234-0001");
        Select(true);
        SetControl(q, "edtsec", QStringLiteral("0"));
        Press(q, "btnStart");
        EXPECT_TRUE(q.lblState->text().isEmpty());
        EXPECT_TRUE(QueryTimerEnabled(timer));
        EXPECT_FALSE(timer.isActive());
        Press(q, "btnStop");
        EXPECT_FALSE(QueryTimerEnabled(timer));

        // No number, or a line end pasted with one: refused naming the field, the buttons, the
        // counters and the timer as they were.
        for (const auto& [text, refusal] :
             {std::pair{QStringLiteral("6x"), "循环时间：'6x' 不是有效的整数值"},
              std::pair{QStringLiteral("6000000000"), "循环时间：数值范围为-2147483648~2147483647"}}) {
            prompt.calls.clear();
            q.EdtSend->setText("5");
            SetControl(q, "edtsec", text);
            Press(q, "btnStart");
            EXPECT_EQ(prompt.onlyText(), refusal);
            EXPECT_TRUE(q.btnStart->isEnabled());
            EXPECT_FALSE(q.btnStop->isEnabled());
            EXPECT_EQ(q.EdtSend->text(), "5");
            EXPECT_FALSE(QueryTimerEnabled(timer));
        }
        SetControl(q, "edtsec", QStringLiteral("600000\r\n"));
        Press(q, "btnStart");
        EXPECT_EQ(timer.interval(), 600000);
        EXPECT_TRUE(timer.isActive());

        // "停止" restores the buttons; started again for the window to be closed while it runs.
        Press(q, "btnStop");
        SetControl(q, "edtsec", QStringLiteral("600000"));
        Press(q, "btnStart");
        EXPECT_TRUE(timer.isActive());
        q.accept();
    });
    window->MenuItem("mniN6")->trigger();
    EXPECT_TRUE(script.AllRun());
    EXPECT_TRUE(FQueryF1.isNull());

    // The query goes on after the window closed, uncounted.
    EXPECT_TRUE(timer.isActive());
    window->tmrQueryF1Timer();
    EXPECT_TRUE(TerminalSim::WaitFor([&] { return sim.Sent.size() >= 4; }));
    QTest::qWait(100);
    EXPECT_EQ(sim.ReceivedOf(0x0C, 2).size(), 4u);
    timer.stop();
}

// ---------------------------------------------------------------- test schemes

TEST_F(FrameToolsTest, SchemeSendsItsRowsWithThePause) {
    Select(true);
    // One hidden window from start-up; the menu makes another.
    ASSERT_FALSE(FormScheme.isNull());
    EXPECT_FALSE(FormScheme->isVisible());
    TFormScheme& scheme = Open<TFormScheme>("NScheme");
    EXPECT_TRUE(scheme.isVisible());
    EXPECT_EQ(window->findChildren<TFormScheme*>().size(), 2);
    EXPECT_EQ(scheme.CbAFN->count(), 2);
    EXPECT_EQ(scheme.CbAFN->currentText(), "请求1类数据（实时数据）");
    EXPECT_EQ(scheme.EdtInterval->text(), "1000");

    const auto add = [&](const QString& afn, const QString& fn, const QString& pn) {
        SetControl(scheme, "CbAFN", afn);
        SetControl(scheme, "EdtFN", fn);
        SetControl(scheme, "edt1", pn);
        Press(scheme, "BtnAdd");
    };
    add(QStringLiteral("请求1类数据（实时数据）"), "1", "0");
    add(QStringLiteral("请求1类数据（实时数据）"), "25", "0");
    add(QStringLiteral("请求1类数据（实时数据）"), "abc", "0");  // no row, but its number is used
    EXPECT_EQ(prompt.calls.size(), 1u);
    add(QStringLiteral("请求3类数据"), "3", "300");
    ASSERT_EQ(scheme.Items().size(), 3u);
    EXPECT_EQ(scheme.Items()[2].Id, 4);
    EXPECT_EQ(scheme.Items()[2].Afn, 0x11);
    EXPECT_EQ(scheme.Items()[2].Pn, 300);  // as typed, not cut to a byte
    const auto rows = ReadControls(scheme).Rows("cxTreeList");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].at(kSchemeNo), "4");
    EXPECT_EQ(rows[2].at(kSchemeAfn), "请求3类数据");
    EXPECT_EQ(rows[2].at(kSchemeStatus), "未发送");

    SetWaitClockSpeed(10);
    std::vector<qint64> writes;
    QElapsedTimer clock;
    clock.start();
    window->SendEngine().Hooks.OnWrite = [&](int, const Bytes&) { writes.push_back(clock.elapsed()); };
    Press(scheme, "BtnSend");
    const TControlValues values = ReadControls(scheme);
    for (const auto& r : values.Rows("cxTreeList")) EXPECT_EQ(r.at(kSchemeStatus), "已发送");
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_GE((writes[1] - writes[0]) * 10, 990);  // the pause, on the test clock
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return sim.Received.size() >= 3; }));
    const auto c = sim.ReceivedOf(0x0C);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].Fn, 1);
    EXPECT_EQ(c[1].Fn, 25);
    EXPECT_EQ(c[1].Pn, 0);
    const auto unknown = sim.ReceivedOf(0x11);
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_EQ(unknown[0].Pn, 300);
}

// A row's Fn and Pn go out as the DT and DA that name them, or are refused by their label with no
// row added and nothing sent (Fn 2049 went out as F1, Pn 2041 as DA 01 00). The edits take three
// digits; the row's reading holds the ranges without them.
TEST_F(FrameToolsTest, SchemeRowsTakeWhatDaAndDtName) {
    Select(true);
    TFormScheme& scheme = Open<TFormScheme>("NScheme");
    SetFieldLength(*scheme.EdtFN, 8);
    SetFieldLength(*scheme.edt1, 8);
    SetControl(scheme, "EdtInterval", QStringLiteral("0"));
    struct Case {
        const char* fn;
        const char* pn;
        const char* refusal;  // none: a row
    };
    for (const Case& c : {Case{"2048", "2040", nullptr}, Case{"1", "65535", nullptr},
                          Case{"2049", "1", "FN：数值范围为0~2048"}, Case{"1", "2041", "PN：数值范围为0~2040或65535"},
                          Case{"1", "3000", "PN：数值范围为0~2040或65535"}}) {
        SCOPED_TRACE(std::string(c.fn) + " " + c.pn);
        prompt.calls.clear();
        const size_t before = scheme.Items().size();
        SetControl(scheme, "EdtFN", QString::fromLatin1(c.fn));
        SetControl(scheme, "edt1", QString::fromLatin1(c.pn));
        Press(scheme, "BtnAdd");
        EXPECT_EQ(scheme.Items().size(), before + (c.refusal ? 0 : 1));
        if (c.refusal)
            EXPECT_EQ(prompt.onlyText(), c.refusal);
        else
            EXPECT_TRUE(prompt.calls.empty());
    }
    Press(scheme, "BtnSend");
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return sim.Received.size() >= 2; }));
    const auto frames = sim.ReceivedOf(0x0C);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(Bytes(frames[0].Raw.begin() + 14, frames[0].Raw.begin() + 18), (Bytes{0x80, 0xFF, 0x80, 0xFF}));
    EXPECT_EQ(Bytes(frames[1].Raw.begin() + 14, frames[1].Raw.begin() + 18), (Bytes{0xFF, 0x00, 0x01, 0x00}));
}

// Closing the window during the run is the operator's stop: its pause ends there and no
// further row goes. The window is kept while the run is under way (also when deferred
// deletions are pressed inside its pause) and freed once the run has returned.
TEST_F(FrameToolsTest, SchemeClosedDuringItsRunStopsAndIsFreedOnceTheRunHasReturned) {
    Select(true);
    QPointer<TFormScheme> scheme = &Open<TFormScheme>("NScheme");
    for (int i = 0; i < 3; ++i) Press(*scheme, "BtnAdd");
    // The wait clock held: only the close ends the first pause. Should it not, the pause is
    // ended after a minute, and the test fails rather than hangs.
    HoldWaitClock(true);
    SetControl(*scheme, "EdtInterval", QStringLiteral("1000"));
    bool keptInside = false, rescued = false;
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [&] {
        rescued = true;
        AdvanceWaitClock(1000);
    });
    QTimer::singleShot(0, scheme.data(), [&] {
        ASSERT_TRUE(WaitRunning());
        scheme->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        keptInside = scheme && !scheme->isVisible();
        rescue.start(60000);
    });
    Press(*scheme, "BtnSend");
    HoldWaitClock(false);
    EXPECT_FALSE(rescued);
    EXPECT_TRUE(keptInside);
    ASSERT_TRUE(scheme);
    const auto rows = ReadControls(*scheme).Rows("cxTreeList");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].at(kSchemeStatus), "已发送");
    EXPECT_EQ(rows[1].at(kSchemeStatus), "未发送");
    EXPECT_EQ(rows[2].at(kSchemeStatus), "未发送");
    EXPECT_TRUE(QTest::qWaitFor([&] { return scheme.isNull(); }, kSafetyBoundMs));
    // A request sent after the close arrives after every row that went.
    window->SendEngine().SendRequest(0x0C, 2, 0);
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return sim.ReceivedOf(0x0C, 2).size() == 1; }));
    EXPECT_EQ(sim.ReceivedOf(0x0C, 1).size(), 1u);
    EXPECT_TRUE(prompt.calls.empty());
}

// Every modeless tool's window (the "Modeless" rows of the openers), closed however the
// operator closes it while nothing of it runs, is freed; the scheme's start-up instance, never
// shown, stays.
TEST_F(FrameToolsTest, EveryModelessToolWindowIsFreedOnceClosed) {
    const QPointer<TFormScheme> startup = FormScheme;
    struct Case {
        const char* item;
        std::function<void(QDialog&)> close;
    };
    const Case cases[] = {
        {"N4", [](QDialog& d) { d.close(); }},
        {"N4", [](QDialog& d) { Press(d, "btnCancel"); }},
        {"mniN7", [](QDialog& d) { d.close(); }},
        {"mniN7", [](QDialog& d) { d.reject(); }},  // Esc
        {"NScheme", [](QDialog& d) { d.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const QList<QDialog*> before = window->findChildren<QDialog*>(Qt::FindDirectChildrenOnly);
        window->MenuItem(c.item)->trigger();
        QPointer<QDialog> form;
        for (QDialog* d : window->findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
            if (!before.contains(d)) form = d;
        ASSERT_TRUE(form);
        EXPECT_TRUE(form->isVisible());
        c.close(*form);
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }, kSafetyBoundMs));
    }
    EXPECT_TRUE(startup);
}

// ---------------------------------------------------------------- self-defined frames

// A whole request frame (AFN 0CH F1) and its user data (12 bytes).
const char* const kUserData = "4B 34 12 01 00 02 0C 60 00 00 01 00";
const char* const kWholeFrame = "68 32 00 32 00 68 4B 34 12 01 00 02 0C 60 00 00 01 00 01 16";

TEST_F(FrameToolsTest, SelfDefinedFramePeriodsAndCounts) {
    TSelfDefForm& self = Open<TSelfDefForm>("N4");
    EXPECT_FALSE(self.btnStop->isVisible());
    SetControl(self, "Frame", QString::fromLatin1(kWholeFrame));
    const auto frames = [&] { return sim.Received.size(); };

    // Period 0: one frame per "确定", nothing started.
    Press(self, "Button1");
    Press(self, "Button1");
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return frames() == 2; }));
    EXPECT_EQ(Hex(sim.Received[0].Raw), kWholeFrame);
    EXPECT_FALSE(self.tmr1->isActive());
    EXPECT_EQ(self.edt1->text(), "2");

    // 500 ms, three times: at "确定" and the next two ticks; the third tick stops.
    SetControl(self, "edttime", QStringLiteral("500"));
    SetControl(self, "edtSendCount", QStringLiteral("3"));
    Press(self, "Button1");
    EXPECT_TRUE(self.tmr1->isActive());
    EXPECT_EQ(self.tmr1->interval(), 500);
    EXPECT_TRUE(self.btnStop->isVisible());
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return !self.tmr1->isActive(); }));
    EXPECT_FALSE(self.btnStop->isVisible());
    // The last frame may still be on its way.
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return frames() >= 5; }));
    EXPECT_EQ(frames(), 5u);
    EXPECT_EQ(self.SentCount(), 3);
    EXPECT_EQ(self.SendNumber(), 6);  // every tick counts an attempt

    // Seconds: period 2 is 2000 ms. "停止发送" stops and stays shown.
    SetControl(self, "edttime", QStringLiteral("2"));
    SetControl(self, "cbbUnit", 1);
    Press(self, "Button1");
    EXPECT_EQ(self.tmr1->interval(), 2000);
    Press(self, "btnStop");
    EXPECT_FALSE(self.tmr1->isActive());
    EXPECT_TRUE(self.btnStop->isVisible());
    const size_t before = 5 + static_cast<size_t>(self.SentCount());  // the frames sent so far

    // Count 0: until "停止发送".
    SetControl(self, "edttime", QStringLiteral("20"));
    SetControl(self, "cbbUnit", 0);
    SetControl(self, "edtSendCount", QStringLiteral("0"));
    Press(self, "Button1");
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return frames() >= 12; }));
    Press(self, "btnStop");
    // Every frame sent before the stop arrives, and none after it.
    const size_t sent = before + static_cast<size_t>(self.SentCount());
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return frames() >= sent; }));
    QTest::qWait(200);
    EXPECT_EQ(frames(), sent);
    EXPECT_TRUE(prompt.calls.empty());
}

TEST_F(FrameToolsTest, SelfDefinedFrameModes) {
    TSelfDefForm& self = Open<TSelfDefForm>("N4");

    // Partial: 68H L L 68H around the 12 typed bytes, L 50.
    SetControl(self, "Radio2", true);
    EXPECT_EQ(self.DataL->text(), "部分自定义报文");
    SetControl(self, "Frame", QString::fromLatin1(kUserData));
    Press(self, "Button1");
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return sim.Received.size() == 1; }));
    EXPECT_EQ(Hex(sim.Received[0].Raw), kWholeFrame);
    EXPECT_NE(window->RichEdit1->Text().find("Send Frame ("), std::string::npos);

    // Unchecked: sent as typed and logged in hex.
    SetControl(self, "Radio3", true);
    EXPECT_EQ(self.DataL->text(), "部分自定义报文");
    SetControl(self, "Frame", QStringLiteral("11 22\n33"));
    Press(self, "Button1");
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return Hex(Bytes(sim.Bytes.end() - 3, sim.Bytes.end())) == "11 22 33"; }));
    EXPECT_NE(window->RichEdit1->Text().find("下发报文: \n11 22 33"), std::string::npos);

    // The same text checked: the console's line, the period send stopped, no box of the window;
    // its state line says why, and the notice once.
    SetControl(self, "Radio1", true);
    EXPECT_EQ(self.DataL->text(), "完全自定义报文");
    SetControl(self, "edttime", QStringLiteral("500"));
    Press(self, "Button1");
    EXPECT_FALSE(self.tmr1->isActive());
    EXPECT_FALSE(self.btnStop->isVisible());
    EXPECT_NE(window->RichEdit1->Text().find("周期发送：自定义报文不合法！"), std::string::npos);
    EXPECT_EQ(self.lblState->text(), QStringLiteral("已停止：自定义报文不合法"));
    EXPECT_EQ(prompt.Notices(), std::vector<std::string>{"自定义报文不合法，自定义报文已停止。"});
    EXPECT_TRUE(prompt.Of(RecordingPrompt::Kind::Box).empty());
    prompt.calls.clear();

    // Only blanks.
    SetControl(self, "Frame", QStringLiteral("   \n  "));
    Press(self, "Button1");
    EXPECT_EQ(prompt.onlyText(), "输入不能为空!");

    // "取消" closes the window; nothing of it runs, so it is freed.
    const QPointer<TSelfDefForm> closed = &self;
    Press(self, "btnCancel");
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed.isNull(); }, kSafetyBoundMs));
    EXPECT_TRUE(window->findChildren<TSelfDefForm*>().isEmpty());
}

// The typed text is judged as the operator starts the send: a last digit without its pair (it
// went out dropped) or a pair that is no hex number is refused naming the text by its label,
// before anything goes and before a period starts, the window as it was; the text put right,
// "确定" sends the frame it shows.
TEST_F(FrameToolsTest, SelfDefinedFrameRefusesATextThatIsNoHexPairsAtTheStart) {
    struct Case {
        const char* what;
        const char* radio;  // nullptr: as the window opens
        std::string typed;
        std::string refusal;
        const char* completion;  // typed at the end to put it right
    };
    const std::string whole(kWholeFrame), user(kUserData);
    const Case cases[] = {
        {"whole frame, a digit short", nullptr, whole.substr(0, whole.size() - 1),
         "数据域：'" + RemoveChars(whole, " ").substr(0, 39) + "' 不是成对的十六进制数字", "6"},
        {"user data, a digit short", "Radio2", user.substr(0, user.size() - 1),
         "部分自定义报文：'" + RemoveChars(user, " ").substr(0, 23) + "' 不是成对的十六进制数字", "0"},
        {"a pair that is no hex number", "Radio2", user + " 1G", "部分自定义报文：'1G' 不是有效的整数值", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TSelfDefForm& self = Open<TSelfDefForm>("N4");
        prompt.calls.clear();
        if (c.radio) SetControl(self, c.radio, true);
        SetControl(self, "edttime", QStringLiteral("500"));
        SetControl(self, "edtSendCount", QStringLiteral("3"));
        QTest::keyClicks(self.Frame, QString::fromStdString(c.typed));
        const size_t before = sim.Received.size();
        const auto invalidLines = [&] {
            const std::string pane = window->RichEdit1->Text();
            size_t n = 0;
            for (size_t at = pane.find("自定义报文不合法"); at != std::string::npos; at = pane.find("自定义报文不合法", at + 1)) ++n;
            return n;
        };
        const size_t invalidBefore = invalidLines();
        Press(self, "Button1");
        QCoreApplication::processEvents();
        EXPECT_EQ(prompt.onlyText(), c.refusal);
        EXPECT_TRUE(self.isVisible());
        EXPECT_EQ(self.Frame->toPlainText().toStdString(), c.typed);
        EXPECT_FALSE(self.tmr1->isActive());
        EXPECT_FALSE(self.btnStop->isVisible());
        EXPECT_EQ(self.SendNumber(), 0);
        EXPECT_EQ(invalidLines(), invalidBefore);  // nothing was tried
        EXPECT_EQ(sim.Received.size(), before);
        if (c.completion) {
            // Put right and sent once.
            self.Frame->moveCursor(QTextCursor::End);
            QTest::keyClicks(self.Frame, QString::fromLatin1(c.completion));
            SetControl(self, "edttime", QStringLiteral("0"));
            Press(self, "Button1");
            ASSERT_TRUE(TerminalSim::WaitFor([&] { return sim.Received.size() == before + 1; }));
            EXPECT_EQ(Hex(sim.Received.back().Raw), kWholeFrame);
        }
        const QPointer<TSelfDefForm> closed = &self;
        Press(self, "btnCancel");
        EXPECT_TRUE(QTest::qWaitFor([&] { return closed.isNull(); }, kSafetyBoundMs));
    }
}

// A period send goes on while its window is closed, which is kept meanwhile (the menu shows it
// again) and freed once the send has ended; the next choice makes a new window.
TEST_F(FrameToolsTest, AClosedSelfDefinedWindowIsFreedOnceItsPeriodSendHasEnded) {
    QPointer<TSelfDefForm> self = &Open<TSelfDefForm>("N4");
    SetControl(*self, "Frame", QString::fromLatin1(kWholeFrame));
    SetControl(*self, "edttime", QStringLiteral("600000"));
    SetControl(*self, "edtSendCount", QStringLiteral("3"));
    Press(*self, "Button1");
    Press(*self, "btnCancel");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(self);
    self->tmr1Timer();
    EXPECT_EQ(self->SentCount(), 2);
    // While it runs, the menu shows the closed window again.
    EXPECT_EQ(&Open<TSelfDefForm>("N4"), self.data());
    EXPECT_TRUE(self->isVisible());
    self->close();
    self->tmr1Timer();
    ASSERT_TRUE(self);
    self->tmr1Timer();  // the limit: the period send ends
    EXPECT_TRUE(QTest::qWaitFor([&] { return self.isNull(); }, kSafetyBoundMs));
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return sim.Received.size() == 3; }));
    TSelfDefForm& fresh = Open<TSelfDefForm>("N4");
    EXPECT_EQ(window->findChildren<TSelfDefForm*>().size(), 1);
    EXPECT_TRUE(fresh.edt1->text().isEmpty());
    EXPECT_TRUE(fresh.Frame->toPlainText().isEmpty());
    fresh.close();
}

}  // namespace
