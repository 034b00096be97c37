// Automatic calibration against the fake bench library (opened from Config.INI like the
// vendor's) and a recording editor host: the controller's calls and their order, the power
// step's handling of the bench errors, the F25 check, the answers a run takes (its own
// terminal's only) and the run's end when the bench fails or the terminal denies.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "PubDef/AFN0C/PubClsMgr0C.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Receive/ReceiveLoop.h"
#include "VerifyMeter/BenchSource.h"
#include "VerifyMeter/UnitHPU.h"
#include "VerifyMeter/UnitVerifyMain.h"
#include "editors/EditorBase.h"
#include "fakes/Clipboard.h"
#include "platform/PasteRule.h"
#include "fakes/FramesOfCommands.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/SimTarget.h"
#include "fakes/TerminalSim.h"
#include "fakes/benchlib/FakeBenchLib.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/WaitLoop.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace {

struct SentFrame {
    uint8_t afn;
    uint16_t fn;
    uint16_t pn;
    std::vector<uint8_t> data;
};

// A terminal of the run: the simulator that builds its frames and the connection they come on.
struct Terminal {
    TerminalSim sim;
    uint64_t connection = kNoConnection;

    Terminal(uint16_t a2, uint64_t conn) : connection(conn) { sim.A2 = a2; }
    TSendTarget Target() const { return TargetOf(sim, connection); }
};

class VerifyMeter : public ::testing::Test {
protected:
    void SetUp() override {
        SetProgramDir(dir.path().toStdString() + "/");
        Globals().Reset();
        bench.UseFor(dir.path().toStdString());
        THP8320::PortLister = [] { return QStringList{QStringLiteral("COM1"), QStringLiteral("COM3")}; };
        SetWaitClockSpeed(1000);
        dispatch.Registries.Manager0C = &m0C;
        loop.Settings.MSA = 1;
        TEditorHost& h = EditorHost();
        h = TEditorHost{};
        h.Replies = &dispatch.Replies;
        h.SendFrame = [this](TSendFrameStream& s, uint8_t afn, uint16_t fn, uint16_t pn) {
            const uint8_t* d = s.GetDataArea();
            const uint8_t* end = s.Memory() + s.Size();
            sent.push_back({afn, fn, pn, d ? std::vector<uint8_t>(d, end) : std::vector<uint8_t>{}});
            return true;
        };
        h.SendRequest = [this](uint8_t afn, uint16_t fn, uint16_t pn) {
            sent.push_back({afn, fn, pn, {}});
            return true;
        };
        SendCommandsThroughSendFrame(h);
        // The run's terminal is the simulator's; every frame notes the terminal it went to.
        selected = TargetOf(sim);
        h.TakeTarget = [this] { return selected; };
        h.SendFrameFor = [this](TSendFrameStream& s, uint8_t afn, uint16_t fn, uint16_t pn, TSendTarget& to) {
            sentTo.push_back(to.Entry);
            return EditorHost().SendFrame(s, afn, fn, pn);
        };
    }
    void TearDown() override {
        HoldWaitClock(false);
        form.reset();
        EditorHost() = TEditorHost{};
        SetWaitClockSpeed(1);
        SetProgramDir("");
    }

    TfrmVerifyMain& Form() {
        if (!form) form = std::make_unique<TfrmVerifyMain>();
        return *form;
    }
    // Positions 1 .. n ticked of 4.
    void TickFirst(int n) {
        for (int p = 1; p <= 4; ++p) Form().findChild<QCheckBox*>(QString("cb%1").arg(p))->setChecked(p <= n);
    }
    std::vector<std::string> LogLines() {
        std::vector<std::string> lines;
        const QString text = Form().findChild<QPlainTextEdit*>("memoLog")->toPlainText();
        for (const QString& l : text.split('\n', Qt::SkipEmptyParts)) lines.push_back(l.mid(12).toStdString());
        return lines;
    }
    std::vector<SentFrame> SentOf(uint8_t afn, uint16_t fn) const {
        std::vector<SentFrame> out;
        for (const SentFrame& f : sent)
            if (f.afn == afn && f.fn == fn) out.push_back(f);
        return out;
    }
    // An AFN 0CH F25 answer through the receive loop: voltages in tenths of volts, currents in mA.
    void ReceiveF25(int ua, int ub, int uc, int ia, int ib, int ic) {
        ReceiveF25From(sim, kNoConnection, ua, ub, uc, ia, ib, ic);
    }
    void ReceiveF25From(TerminalSim& from, uint64_t connection, int ua, int ub, int uc, int ia, int ib, int ic) {
        std::vector<uint8_t> d(5 + 12 + 12 + 8, 0);
        const auto bcd = [](int v) { return static_cast<uint8_t>((v / 10 % 10) << 4 | (v % 10)); };
        for (int u : {ua, ub, uc}) {
            d.push_back(bcd(u));
            d.push_back(bcd(u / 100));
        }
        for (int i : {ia, ib, ic, 0}) {
            d.push_back(bcd(i));
            d.push_back(bcd(i / 100));
            d.push_back(bcd(i / 10000));
        }
        d.resize(d.size() + 12, 0);
        TerminalSim::Uplink u;
        u.Afn = 0x0C;
        u.Fn = 25;
        u.Pn = 1;
        u.Data = d;
        const auto bytes = from.Build(u);
        loop.ParseInBuf(bytes.data(), static_cast<int>(bytes.size()), connection);
    }
    // An AFN 00H denial (F2 all, F3 item by item).
    void ReceiveDenial(TerminalSim& from, uint64_t connection, uint16_t fn) {
        TerminalSim::Uplink u;
        u.Afn = 0x00;
        u.Fn = fn;
        if (fn == 3) u.Data = {0x05, 0x00, 0x00, 0x01, 0x19, 0x01};  // AFN 05H, F201 denied
        const auto bytes = from.Build(u);
        loop.ParseInBuf(bytes.data(), static_cast<int>(bytes.size()), connection);
    }

    QTemporaryDir dir;
    FakeBenchLib bench;
    RecordingPrompt prompt;
    TClassManager0C m0C{nullptr};
    TReplyDispatcher dispatch;
    TReceiveLoop loop{dispatch};
    TerminalSim sim;
    std::vector<SentFrame> sent;
    std::vector<uint64_t> sentTo;  // the entry of each frame's terminal
    TSendTarget selected;          // what TakeTarget gives
    std::unique_ptr<TfrmVerifyMain> form;
};

TEST_F(VerifyMeter, PositionCommandIsThreeRawCommandsAHundredMillisecondsApart) {
    SetWaitClockSpeed(10);
    Form().Bench().SendPositionCommand(3);
    EXPECT_THAT(bench.Calls(), ElementsAre("Connect", "SendCommand 01 FF 10 30 40 17", "SendCommand 01 44 10 31 41 17",
                                           "SendCommand 01 FF 10 30 40 17"));
    for (int i : {1, 2}) {
        const double testClockMs = static_cast<double>(bench.CallTimeNs(i + 1) - bench.CallTimeNs(i)) / 1e6 * 10;
        // At least the pause, less the wait clock's unit (a whole millisecond, where a wait may
        // start up to one below the true time); a busy machine may add to it, so no upper bound.
        EXPECT_GE(testClockMs, 99.0);
    }
}

TEST_F(VerifyMeter, RaiseSourceSetsEverythingInOrderThenSwitchesOn) {
    EXPECT_TRUE(Form().Bench().RaiseSource());
    EXPECT_THAT(bench.Calls(),
                ElementsAre("Connect", "SetPort 3", "SetWiring 5", "SetPhaseAngles 120 240", "SetVoltage 220",
                            "SetPhaseValues 100 100 100", "SetCurrent 1.5", "SetLoads 100 100 100", "SetNamed PF 1.0L",
                            "SetNamed lPFA 1.0L", "SetNamed lPFB 1.0L", "SetNamed lPFC 1.0L", "SetFrequency 50",
                            "SetPulseConstant 6400", "SetTurns 2", "SetNamed IABC IABC", "ApplySettings", "OutputOn"));

    // Settings not applied: the output is never switched on.
    bench.Reset();
    bench.SetResult("ApplySettings", 0);
    EXPECT_FALSE(Form().Bench().RaiseSource());
    EXPECT_EQ(bench.Calls().back(), "ApplySettings");
    bench.SetResult("ApplySettings", -1);
    bench.SetResult("OutputOn", 1);
    EXPECT_FALSE(Form().Bench().RaiseSource());
}

TEST_F(VerifyMeter, ControllerReadsItsSettingsWithTheirFallbacks) {
    struct Case {
        const char* port;
        int number;
    };
    for (const Case& c : {Case{"COM3", 3}, Case{"COM12", 12}, Case{"COM19", 19}, Case{"ttyUSB0", 0}, Case{"COM", 0}})
        EXPECT_EQ(BenchPortNumber(QString::fromUtf8(c.port)), c.number) << c.port;

    THP8320& hp = Form().Bench();
    EXPECT_EQ(hp.MaxTries(), 10);
    EXPECT_EQ(hp.BenchVoltage(), 220);
    EXPECT_DOUBLE_EQ(hp.BenchCurrent(), 1.5);
    // The three-wire 57.7 V terminal: its voltage is no integer, so the bench voltage reads 220.
    Form().findChild<QComboBox*>("cbTermType")->setCurrentIndex(2);
    Form().cbTermTypeChange();
    EXPECT_EQ(hp.Text(THP8320::kVoltage), "57.7");
    EXPECT_EQ(hp.Text(THP8320::kWiring), "三相三线");
    EXPECT_EQ(hp.Text(THP8320::kPulse), "12800");
    EXPECT_EQ(hp.BenchVoltage(), 220);
}

TEST_F(VerifyMeter, PowerStepSendsOnlyNegativeOrOutOfLimitErrors) {
    struct Case {
        const char* error;
        bool success;
        std::vector<uint8_t> sentData;  // of the first F203; empty: nothing sent
    };
    const Case cases[] = {
        {"0.05", true, {}},                   // 0.0495, inside the limits
        {"-0.05", false, {0x55, 0x00, 0x80}},  // -0.055: no negative error counts as a success
        {"0.2", false, {0x98, 0x01, 0x00}},    // 0.198, above the gain limit
        {"abc", false, {}},                    // no number: the bench's "no reading"
        {"100.99", false, {}},                 // tested before the adjustment
    };
    for (const Case& c : cases) {
        form.reset();
        sent.clear();
        bench.Reset();
        bench.AddError(1, c.error);
        Form().findChild<QComboBox*>(THP8320::kMaxTries)->setCurrentText("5");
        TickFirst(1);
        Form().PowerStep("IA", 203, false);
        const auto frames = SentOf(0x05, 203);
        EXPECT_EQ(Form().Succeeded(1), c.success) << c.error;
        EXPECT_EQ(Form().findChild<QLineEdit*>("edtError1")->text().toStdString(), c.error);
        if (c.sentData.empty()) {
            EXPECT_TRUE(frames.empty()) << c.error;
        } else {
            ASSERT_EQ(frames.size(), 5u) << c.error;  // once a pass
            EXPECT_EQ(frames[0].data, c.sentData) << c.error;
        }
        const auto lines = LogLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "第1表位第1次校对IA相功率(1.0L)！");
        if (c.success)
            EXPECT_THAT(lines, ElementsAre("第1表位第1次校对IA相功率(1.0L)！", "第1号表校IA相功率(1.0L)成功",
                                           "全部选中的表位IA相功率(1.0L)校对成功！"));
        else
            EXPECT_EQ(lines.size(), 5u) << c.error;
    }
}

TEST_F(VerifyMeter, F25CheckComparesWithTheBenchWithinTheCurrentLimits) {
    struct Case {
        int termType;
        int ua, ub, uc;
        double ia, ib, ic;
        int result;
    };
    const Case cases[] = {
        {0, 220, 220, 220, 1.5, 1.5, 1.5, 1},
        {0, 220, 220, 220, 1.491, 1.5, 1.509, 1},
        {0, 220, 219, 220, 1.5, 1.5, 1.5, 2},
        {0, 220, 220, 220, 1.5, 1.52, 1.5, 2},
        {0, 220, 220, 220, 1.5, 1.5, 1.48, 2},
        {1, 0, 0, 0, 1.5, 0, 1.5, 1},  // three-wire: no voltages, no phase B
        {1, 100, 100, 100, 1.5, 1.5, 1.6, 2},
    };
    for (const Case& c : cases) {
        Form().findChild<QComboBox*>("cbTermType")->setCurrentIndex(c.termType);
        Form().cbTermTypeChange();
        Form().findChild<QComboBox*>(THP8320::kVoltage)->setCurrentText("220");
        Form().CheckF25Reply(c.ua, c.ub, c.uc, c.ia, c.ib, c.ic);
        EXPECT_EQ(Form().F25Result(), c.result) << c.termType << " " << c.ub << " " << c.ib << " " << c.ic;
    }
}

// Outside a run no terminal's reading is a run's (nor its denial: FormRepliesTest).
TEST_F(VerifyMeter, OutsideARunNoReadingIsChecked) {
    Form();
    ReceiveF25(2200, 2200, 2200, 1500, 1500, 1500);
    EXPECT_EQ(Form().F25Result(), 0);
    form.reset();
    ReceiveF25(2200, 2200, 2200, 1500, 1500, 1500);  // nothing to reach
    EXPECT_TRUE(frmVerifyMain.isNull());
    EXPECT_EQ(bench.Calls(), std::vector<std::string>{});  // never connected: nothing to disconnect
}

// The run for terminal A (selected when "校  表" was pressed; B beats while the question is
// open) while B, and A's address on another connection, answer too: their denials end nothing
// and B's readings are not A's, in either order; A's own denial (F2 or F3) ends the run, which
// says so.
TEST_F(VerifyMeter, OnlyTheRunsTerminalsAnswersCount) {
    for (const uint16_t ownDenial : {2, 3}) {
        SCOPED_TRACE(ownDenial);
        form.reset();
        sent.clear();
        sentTo.clear();
        bench.Reset();
        Terminal a(1, 7), b(2, 8), aElsewhere(1, 9);
        selected = a.Target();
        prompt.DuringQuestion = [&] { selected = b.Target(); };
        TickFirst(2);
        Form().findChild<QComboBox*>(THP8320::kMaxTries)->setCurrentText("5");
        for (int p : {1, 2}) bench.AddError(p, "-0.05");  // sent back as F203 at the first power step
        int readings = 0;
        EditorHost().SendFrame = [&](TSendFrameStream&, uint8_t afn, uint16_t fn, uint16_t pn) {
            sent.push_back({afn, fn, pn, {}});
            if (afn == 0x05 && fn == 201 && SentOf(0x05, 201).size() == 1) {
                ReceiveDenial(b.sim, b.connection, 2);
                ReceiveDenial(aElsewhere.sim, aElsewhere.connection, 3);
            } else if (afn == 0x0C && fn == 25 && ++readings == 1) {
                ReceiveF25From(b.sim, b.connection, 2200, 2200, 2200, 1500, 1500, 1500);  // at the bench
            } else if (afn == 0x0C && fn == 25) {
                ReceiveF25From(a.sim, a.connection, 2200, 2200, 2200, 1500, 1500, 1500);
                ReceiveF25From(b.sim, b.connection, 0, 0, 0, 0, 0, 0);  // after A's: would undo it
            } else if (afn == 0x05 && fn == 203) {
                ReceiveDenial(a.sim, a.connection, ownDenial);
            }
            return true;
        };
        // The run's pauses pass on the held wait clock, moved on at every turn of the loop.
        HoldWaitClock(true);
        QTimer clock;
        QObject::connect(&clock, &QTimer::timeout, [] { AdvanceWaitClock(250); });
        clock.start(0);
        prompt.answers.push_back(UiPrompt::Answer::Yes);
        Form().butVerifyClick();
        clock.stop();
        prompt.DuringQuestion = nullptr;

        EXPECT_EQ(SentOf(0x05, 201).size(), 2u);  // on to position 2 after the others' denials
        // Position 1 read twice (B's reading was not taken), position 2 once; one F202 again.
        EXPECT_EQ(SentOf(0x0C, 25).size(), 3u);
        EXPECT_EQ(SentOf(0x05, 202).size(), 3u);
        EXPECT_EQ(SentOf(0x05, 203).size(), 1u);  // A's denial: position 2 not tried
        const std::vector<std::string> lines = LogLines();
        EXPECT_THAT(lines, ::testing::Contains("第1号表校电压电流成功"));
        EXPECT_THAT(lines, ::testing::Contains("第2号表校电压电流成功"));
        ASSERT_GE(lines.size(), 4u);
        EXPECT_THAT(std::vector<std::string>(lines.end() - 4, lines.end()),
                    ElementsAre("第1表位第1次校对IA相功率(1.0L)！", "请确认已按编程键了吗？请重新开始校表！",
                                "终端否认，自动校表停止", "自动校表已停止！"));
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "请确认已按编程键了吗？请重新开始校表！"), 1);
        EXPECT_EQ(sentTo, std::vector<uint64_t>(sent.size(), a.Target().Entry));
    }
}

TEST_F(VerifyMeter, RunEndsWhenTheBenchDoesNotRiseAndNamesALibraryItCannotOpen) {
    const std::string missing = dir.filePath("missing/libBench.so").toStdString();
    const std::string cannotOpen = "无法加载台体库 " + missing + "（Config.INI [BenchLib] Source）: " + missing;
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string reason;  // the line before the failure, when the library is missing
    };
    const Case cases[] = {
        {"output stays off", [this] { bench.SetResult("OutputOn", 0); }, ""},
        {"no library",
         [this] {
             IniFile(dir.filePath("Config.INI").toStdString())
                 .WriteString(BenchLib::kSection, BenchLib::kKey, "missing/libBench.so");
             BenchLib::Disconnect();
         },
         cannotOpen},
    };
    for (const Case& c : cases) {
        form.reset();
        sent.clear();
        bench.UseFor(dir.path().toStdString());
        c.arrange();
        prompt.answers.push_back(UiPrompt::Answer::Yes);
        Form().butVerifyClick();
        std::vector<std::string> lines = LogLines();
        if (!c.reason.empty()) {
            ASSERT_FALSE(lines.empty());
            EXPECT_THAT(lines.front(), HasSubstr(c.reason)) << c.what;
            lines.erase(lines.begin());
        }
        EXPECT_THAT(lines, ElementsAre("升源失败, 自动校表退出", "自动校表已停止！")) << c.what;
        EXPECT_TRUE(sent.empty()) << c.what;
        EXPECT_TRUE(Form().findChild<QWidget*>("butVerify")->isEnabled());
        if (c.reason.empty()) continue;
        // "升  源" alone says the same.
        Form().findChild<QPlainTextEdit*>("memoLog")->clear();
        prompt.answers.push_back(UiPrompt::Answer::Yes);
        Form().butSourceClick();
        lines = LogLines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_THAT(lines[0], HasSubstr(c.reason));
        EXPECT_EQ(lines[1], "升源失败");
    }
    EXPECT_THAT(prompt.calls.back().text, HasSubstr("确认是三相四线220V吗？"));
}

// A limit pasted by any way (ctrl+V, shift+Insert, the edit's menu 粘贴, a drop) goes in whole
// past the key filter, but for a cell's line end; "校  表" takes a number with blanks around it, and refuses what is
// none, or past the field's length, naming the field before it asks or starts anything, the edit keeping what was
// pasted. Typed keys are still filtered.
TEST_F(VerifyMeter, ALimitPastedByAnyWayIsTakenOrRefusedNamingItBeforeTheRun) {
    Form().show();
    const struct {
        const char* Edit;
        QString Pasted;
        std::string Refusal;  // the start of the refusal; none: the run asks its question
    } cases[] = {{"edtPlusMin", "-0.2\r\n", ""},
                 {"edtCurrMax", "0.02\t", ""},
                 {"edtCurrMin", "-0.01 ", ""},
                 {"edtPlusMax", "0.1a", "增益极大值：'0.1a' 不是有效的浮点数值"},
                 {"edtCurrMax", "0.0.1", "电流极大值：'0.0.1' 不是有效的浮点数值"},
                 {"edtPlusMin", "-0.1\r\n00", "增益极小值：第5个字符是回车符"}};
    for (const TPasteWay way : kPasteWays)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(PasteWayName(way)) + " " + c.Edit + " " + c.Pasted.toStdString());
            for (const auto& [edit, value] : {std::pair{"edtPlusMin", "-0.10"}, std::pair{"edtPlusMax", "0.10"},
                                              std::pair{"edtCurrMin", "-0.01"}, std::pair{"edtCurrMax", "0.01"}})
                SetControl(Form(), edit, value);
            auto* edit = Form().findChild<QLineEdit*>(c.Edit);
            PasteBy(way, *edit, c.Pasted);
            EXPECT_EQ(edit->text(), OneLinePaste(c.Pasted));
            Form().findChild<QWidget*>("butStop")->setFocus();
            prompt.calls.clear();
            prompt.answers.push_back(UiPrompt::Answer::No);
            Press(Form(), "butVerify");
            ASSERT_EQ(prompt.calls.size(), 1u);
            if (c.Refusal.empty()) {
                EXPECT_THAT(prompt.calls.front().text, HasSubstr("确认是三相四线220V吗？"));
                continue;
            }
            prompt.answers.clear();
            EXPECT_TRUE(prompt.calls.front().text.starts_with(c.Refusal)) << prompt.calls.front().text;
            EXPECT_EQ(edit->text(), OneLinePaste(c.Pasted));
            EXPECT_EQ(Form().focusWidget(), edit);
        }
    EXPECT_TRUE(bench.Calls().empty());
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(LogLines().empty());
    auto* limit = Form().findChild<QLineEdit*>("edtPlusMin");
    limit->clear();
    QTest::keyClicks(limit, "-0.1a5 ");
    EXPECT_EQ(limit->text(), "-0.15");
}

TEST_F(VerifyMeter, NoAnswerToTheQuestionStartsNothingAndTheOtherBenchIsNotDriven) {
    prompt.answers.push_back(UiPrompt::Answer::No);
    Form().butVerifyClick();
    EXPECT_TRUE(LogLines().empty());
    Form().findChild<QComboBox*>("cbEstrade")->setCurrentIndex(0);
    prompt.answers.push_back(UiPrompt::Answer::Yes);
    Form().butVerifyClick();
    EXPECT_THAT(LogLines(), ElementsAre("涵普台体还未实现自动校表！！！", "校表完毕！"));
    EXPECT_TRUE(bench.Calls().empty());
    EXPECT_TRUE(sent.empty());
}

// Raising the source and the run both wait: pressed inside another wait (a running scheme)
// they are refused before their question, and the bench is not touched.
TEST_F(VerifyMeter, InsideAnotherWaitNeitherRaiseNorRunStarts) {
    TickFirst(1);
    bench.Reset();
    int done = 0;
    QTimer::singleShot(0, [&] {
        Press(Form(), "butSource");
        Press(Form(), "butVerify");
        done = 1;
    });
    EXPECT_EQ(WaitFlag(done, 60000, "测试方案"), 0);
    EXPECT_EQ(prompt.Notices(), (std::vector<std::string>{"升源未执行：测试方案尚未结束，请等它结束后再试。",
                                                          "校表未执行：测试方案尚未结束，请等它结束后再试。"}));
    EXPECT_EQ(prompt.calls.size(), 2u);
    EXPECT_TRUE(bench.Calls().empty());
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(LogLines().empty());
    EXPECT_TRUE(Form().findChild<QPushButton*>("butVerify")->isEnabled());
}

// A denial ends the run where it stands, and the window says why: nothing more is sent.
// A frame of the run that did not go (its terminal offline) ends the run there: its log says
// why once, nothing more is sent, no box opens and the notice says so once.
TEST_F(VerifyMeter, AFrameThatDidNotGoEndsTheRunAndItsLogSaysWhy) {
    TickFirst(2);
    EditorHost().Outcome = [] { return TSendOutcome::NotSent("终端不在线！！！", "1234-0001"); };
    prompt.answers.push_back(UiPrompt::Answer::Yes);
    Form().butVerifyClick();
    EXPECT_THAT(LogLines(), ElementsAre("升源成功", "第1表位下初始化命令！", "终端不在线！！！", "自动校表已停止！"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fn, 201);
    ASSERT_EQ(prompt.calls.size(), 2u);  // the question that started the run, and the notice
    EXPECT_EQ(prompt.Notices(), std::vector<std::string>{"终端不在线，自动校表已停止。"});
}

TEST_F(VerifyMeter, ADenialEndsTheRunAndTheWindowSaysWhy) {
    TickFirst(2);
    EditorHost().SendFrame = [this](TSendFrameStream&, uint8_t afn, uint16_t fn, uint16_t pn) {
        sent.push_back({afn, fn, pn, {}});
        if (afn != 0x05 || fn != 201) return true;
        // The terminal denies the initialisation at once.
        TerminalSim::Uplink u;
        u.Afn = 0x00;
        u.Fn = 2;
        const auto bytes = sim.Build(u);
        loop.ParseInBuf(bytes.data(), static_cast<int>(bytes.size()), kNoConnection);
        return true;
    };
    prompt.answers.push_back(UiPrompt::Answer::Yes);
    Form().butVerifyClick();
    EXPECT_THAT(LogLines(), ElementsAre("升源成功", "第1表位下初始化命令！", "请确认已按编程键了吗？请重新开始校表！",
                                        "终端否认，自动校表停止", "自动校表已停止！"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fn, 201);
    EXPECT_EQ(prompt.calls.size(), 1u);  // the question that started the run
    EXPECT_TRUE(Form().findChild<QPushButton*>("butVerify")->isEnabled());
}

TEST_F(VerifyMeter, PositionsFollowTheBenchAndTheirCount) {
    const auto ticked = [this] {
        int n = 0;
        for (int p = 1; p <= 16; ++p) {
            auto* box = Form().findChild<QCheckBox*>(QString("cb%1").arg(p));
            EXPECT_EQ(box->isChecked(), box->isEnabled()) << p;
            if (!box->isChecked()) continue;
            EXPECT_EQ(p, n + 1);
            ++n;
        }
        return n;
    };
    EXPECT_EQ(ticked(), 4);
    Form().findChild<QComboBox*>("cbEstrade")->setCurrentIndex(0);
    Form().cbEstradeChange();
    EXPECT_EQ(ticked(), 8);
    Form().findChild<QComboBox*>("cbMeters")->setCurrentText("16");
    EXPECT_EQ(ticked(), 16);
    Form().findChild<QComboBox*>("cbEstrade")->setCurrentIndex(1);
    Form().cbEstradeChange();
    EXPECT_EQ(ticked(), 4);
}

TEST_F(VerifyMeter, CloseSourceStopsAndReportsTheBench) {
    Form().butCloseSourceClick();
    bench.SetResult("OutputOff", 0);
    Form().butCloseSourceClick();
    // Raising by hand after a stop still waits its 10 s for the bench to settle.
    prompt.answers.push_back(UiPrompt::Answer::Yes);
    QElapsedTimer clock;
    clock.start();
    Form().butSourceClick();
    EXPECT_GE(static_cast<double>(clock.nsecsElapsed()) / 1e6 * WaitClockSpeed(), 10000.0);
    EXPECT_EQ(prompt.calls.back().text, "确认是三相四线220V吗？");
    EXPECT_THAT(LogLines(), ElementsAre("关源成功", "关源失败", "升源成功"));
    form.reset();
    EXPECT_EQ(bench.Calls().back(), "Disconnect");  // closing the window disconnects the bench
}

}  // namespace
