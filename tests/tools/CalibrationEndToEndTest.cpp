// Automatic calibration and production set-up through the real main window on the loopback
// terminal: opened by their menu items, run by dialog scripts, their frames sent by the send
// engine and the terminal's answers brought back by the receive path. The bench is the fake
// bench library, named in Config.INI.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <string>
#include <vector>

#include "VerifyMeter/BenchSource.h"
#include "VerifyMeter/UnitHPU.h"
#include "VerifyMeter/UnitVerifyMain.h"
#include "fakes/LoopbackConsole.h"
#include "fakes/benchlib/FakeBenchLib.h"
#include "platform/WaitLoop.h"
#include "tools/frmProduce.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {

// Returns the lines of the named memo without the empty ones, each with its first skip characters
// cut off. The memo must exist in the form, as the found pointer is used unchecked.
std::vector<std::string> MemoLines(QWidget& form, const char* memo, int skip = 0) {
    std::vector<std::string> lines;
    for (const QString& l : form.findChild<QPlainTextEdit*>(memo)->toPlainText().split('\n', Qt::SkipEmptyParts))
        lines.push_back(l.mid(skip).toStdString());
    return lines;
}

// The terminal's F25 at 220.0 V and 1.500 A on all phases.
std::vector<uint8_t> F25AtBench() {
    // 37 zero bytes come first, then two bytes per voltage and three per current, low digits
    // first: 00 22 reads 2200, or 220.0 V, and 00 15 00 reads 001500, or 1.500 A. With 15 more
    // zero bytes the block has 37 + 6 + 9 + 15 = 67 bytes.
    std::vector<uint8_t> d(37, 0);
    for (int i = 0; i < 3; ++i) d.insert(d.end(), {0x00, 0x22});
    for (int i = 0; i < 3; ++i) d.insert(d.end(), {0x00, 0x15, 0x00});
    d.resize(d.size() + 3 + 12, 0);
    return d;
}

// Joins the simulated terminal to the fake bench and wraps a whole calibration in Run(), which
// returns the log the window showed.
class CalibrationEndToEnd : public LoopbackConsoleTest {
protected:
    void Configure(IniFile& ini) override {
        ini.WriteString(BenchLib::kSection, BenchLib::kKey, FakeBenchLib::Path());
        // The bench connection outlives a single test, so it is dropped here before the run uses
        // the path just written.
        BenchLib::Disconnect();
        THP8320::PortLister = [] { return QStringList{QStringLiteral("COM1"), QStringLiteral("COM3")}; };
    }
    void SetUp() override {
        LoopbackConsoleTest::SetUp();
        // Makes the terminal confirm each of these commands. The reading F25 gets its prepared
        // answer on the next line.
        for (uint16_t fn : {201, 202, 203, 204, 205, 206, 207, 208}) sim.Confirms.insert({0x05, fn});
        sim.Canned[{0x0C, 25}] = F25AtBench();
        // Speeds up the waits of the run 50 times. The setting is global, so TearDown puts it back
        // to 1 for the tests that follow.
        SetWaitClockSpeed(50);
    }
    void TearDown() override {
        SetWaitClockSpeed(1);
        LoopbackConsoleTest::TearDown();
    }
    // The run on positions 1 and 2; when a log line holding stopAt appears, stop does it.
    std::vector<std::string> Run(const std::string& stopAt = {},
                                 std::function<void(QDialog&)> stop = [](QDialog& d) { Press(d, "butStop"); }) {
        std::vector<std::string> log;
        prompt.answers.push_back(UiPrompt::Answer::Yes);
        // Registered before Trigger opens the window, since the script runs while the dialog is
        // up. The captured locals stay alive because Trigger returns only after the dialog has
        // closed.
        script.Then("TfrmVerifyMain", [&](QDialog& d) {
            // Switches off positions 3 and 4, which leaves 1 and 2 for the run.
            SetControl(d, "cb3", false);
            SetControl(d, "cb4", false);
            QTimer watch;
            if (!stopAt.empty()) {
                // The click on butVerify returns only when the run is over, so the stop has to
                // come from a timer that fires while the run waits.
                QObject::connect(&watch, &QTimer::timeout, [&] {
                    const QString text = d.findChild<QPlainTextEdit*>("memoLog")->toPlainText();
                    if (text.contains(QString::fromStdString(stopAt))) {
                        // Stops the timer first: the matching line stays in the memo, and a later
                        // tick would trigger the stop again.
                        watch.stop();
                        stop(d);
                    }
                });
                watch.start(1);
            }
            Press(d, "butVerify");
            // Read before the dialog closes. The first 12 characters of each log line are cut off,
            // so the tests compare only the message.
            log = MemoLines(d, "memoLog", 12);
            d.reject();
        });
        Trigger("N3");
        EXPECT_TRUE(script.AllRun());
        return log;
    }

    FakeBenchLib bench;
};

// A full run: the source comes up, both positions are initialized and their voltage and current
// calibrated, then the power steps follow. Each position gets one error to correct, and the
// readings after it succeed.
TEST_F(CalibrationEndToEnd, TwoPositionsAreCalibratedUntilTheirErrorsLieInsideTheLimits) {
    for (int p : {1, 2}) {
        bench.AddError(p, "-0.05");  // the first read: sent back to the terminal
        bench.AddError(p, "0.05");   // every read after it: a success
    }
    const std::vector<std::string> log = Run();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "升源成功");
    EXPECT_THAT(log, Contains("第1表位下初始化命令！"));
    EXPECT_THAT(log, Contains("第1号表校电压电流成功"));
    EXPECT_THAT(log, Contains("第2号表校电压电流成功"));
    EXPECT_THAT(log, Contains("第2表位第1次校对IA相功率(1.0L)！"));
    EXPECT_THAT(log, Contains("第1号表校IA相功率(1.0L)成功"));
    EXPECT_THAT(log, Contains("全部选中的表位IA相功率(1.0L)校对成功！"));
    EXPECT_THAT(log, Contains("全部选中的表位IC相功率(0.5L)校对成功！"));
    EXPECT_EQ(log.back(), "校表完毕！");

    // One initializing command for each of the two positions.
    EXPECT_EQ(sim.ReceivedOf(0x05, 201).size(), 2u);
    const auto f25 = sim.ReceivedOf(0x0C, 25);
    ASSERT_GE(f25.size(), 2u);  // one reading each, unless an answer came after its wait
    EXPECT_EQ(f25[0].Pn, 1);
    // Each position's first error (phase A at 1.0L) went back once as -0.055; the other steps
    // succeeded at once.
    const auto f203 = sim.ReceivedOf(0x05, 203);
    // One correction per position. The bytes are low digits first, 55 00 for 0.055, and the 80 in
    // the last byte marks the minus sign.
    ASSERT_EQ(f203.size(), 2u);
    EXPECT_EQ(std::vector<uint8_t>(f203[0].Data.begin(), f203[0].Data.begin() + 3),
              (std::vector<uint8_t>{0x55, 0x00, 0x80}));
    // The remaining steps found no error to correct, so no command was sent for them.
    for (uint16_t fn : {204, 205, 206, 207, 208}) EXPECT_TRUE(sim.ReceivedOf(0x05, fn).empty()) << fn;
    EXPECT_TRUE(frmVerifyMain.isNull());  // freed on close
    const auto calls = bench.Calls();
    EXPECT_THAT(calls, Contains("SendCommand 01 42 10 31 41 17"));  // position 1 connected
    EXPECT_EQ(calls.back(), "Disconnect");
}

// All three ways to end a run are tried at the same moment, when position 1 has just finished its
// voltage and current. Position 2 must not finish and no power correction may be sent.
TEST_F(CalibrationEndToEnd, StopCloseSourceOrClosingTheWindowEndTheRunAtOnce) {
    struct Case {
        const char* what;
        std::function<void(QDialog&)> stop;
        const char* lineBeforeEnd;
    };
    // Closing the source logs a line of its own before the final one. With the other two, the line
    // that triggered the stop is still the last but one.
    const Case cases[] = {
        {"stop", [](QDialog& d) { Press(d, "butStop"); }, "第1号表校电压电流成功"},
        {"close source", [](QDialog& d) { Press(d, "butCloseSource"); }, "关源成功"},
        {"close box", [](QDialog& d) { d.reject(); }, "第1号表校电压电流成功"},
    };
    for (const Case& c : cases) {
        // The terminal is shared by the three cases, so frames from the previous one are dropped.
        sim.Received.clear();
        const std::vector<std::string> log = Run("第1号表校电压电流成功", c.stop);
        // Needed before the access to the last but one line below.
        ASSERT_GE(log.size(), 2u) << c.what;
        EXPECT_EQ(log[log.size() - 2], c.lineBeforeEnd) << c.what;
        EXPECT_EQ(log.back(), "自动校表已停止！") << c.what;
        EXPECT_THAT(log, Not(Contains("第2号表校电压电流成功"))) << c.what;
        EXPECT_TRUE(sim.ReceivedOf(0x05, 203).empty()) << c.what;
        EXPECT_TRUE(frmVerifyMain.isNull()) << c.what;
    }
    EXPECT_THAT(bench.Calls(), Contains("OutputOff"));
}

// The clock is a static member that a test may replace, so TearDown puts the real time back.
class ProductionEndToEnd : public LoopbackConsoleTest {
protected:
    void TearDown() override {
        TProduceForm::Clock = [] { return QDateTime::currentDateTime(); };
        LoopbackConsoleTest::TearDown();
    }
};

// Sends three commands from one form: communication parameters, time and a checksum query. Frames
// are checked byte by byte at the terminal and the answers by the text in the form's memo.
TEST_F(ProductionEndToEnd, FramesReachTheTerminalAndItsAnswersTheForm) {
    sim.Confirms.insert({0x04, 4});
    sim.Confirms.insert({0x05, 31});
    std::vector<std::string> confirmed;
    // Low byte first, 34 12 is 0x1234, or 4660, the number typed into Crc16Edit below. The two
    // agree, so the check reports success.
    sim.Canned[{0x0C, 203}] = {0x34, 0x12, 0x00, 0x00};
    // A fixed time makes the bytes of the time frame predictable.
    TProduceForm::Clock = [] { return QDateTime(QDate(2025, 3, 16), QTime(10, 20, 30)); };
    std::vector<std::string> memo;
    script.Then("TProduceForm", [&](QDialog& d) {
        SetControl(d, "CBLock", false);
        SetControl(d, "CBF4", true);
        SetControl(d, "ZEdit", "123");
        SetControl(d, "SMEdit", "");
        Press(d, "BtnCommParamSet");
        // Each command leaves two lines in the memo, the sending and the answer, so the second
        // line tells that the answer has arrived.
        TerminalSim::WaitFor([&] { return MemoLines(d, "InfoMemo").size() == 2; });
        confirmed = MemoLines(d, "InfoMemo");
        Press(d, "BtnSetTime");
        TerminalSim::WaitFor([&] { return MemoLines(d, "InfoMemo").size() == 2; });
        SetControl(d, "Crc16Edit", "4660");
        Press(d, "BtnCheck");
        TerminalSim::WaitFor([&] { return MemoLines(d, "InfoMemo").size() == 2; });
        memo = MemoLines(d, "InfoMemo");
        Press(d, "BtnOK");
    });
    Trigger("P1");
    EXPECT_TRUE(script.AllRun());
    const auto f4 = sim.ReceivedOf(0x04, 4);
    ASSERT_EQ(f4.size(), 1u);
    // The text "123" is packed two digits to a byte. The odd last digit is filled up with F,
    // giving 12 3F, and FF pads the field to 16 bytes.
    std::vector<uint8_t> digits = {0x12, 0x3F};
    digits.resize(16, 0xFF);
    EXPECT_EQ(std::vector<uint8_t>(f4[0].Data.begin(), f4[0].Data.begin() + 16), digits);
    const auto f31 = sim.ReceivedOf(0x05, 31);
    ASSERT_EQ(f31.size(), 1u);
    // Seconds, minutes, hour and day come first as decimal digits: 30 20 10 16. E3 joins the
    // weekday and the month: 16 March 2025 is a Sunday, so 7 in the top three bits gives E0, plus
    // 3 for March. The year follows as 25.
    EXPECT_EQ(std::vector<uint8_t>(f31[0].Data.begin(), f31[0].Data.begin() + 6),
              (std::vector<uint8_t>{0x30, 0x20, 0x10, 0x16, 0xE3, 0x25}));
    EXPECT_THAT(confirmed, ElementsAre("发送：设置通讯参数F4...", "接收：终端确认！"));
    EXPECT_THAT(memo, ElementsAre("发送：召测终端参数CRC F203...", "接收：参数校验成功！"));
    EXPECT_TRUE(ProduceForm.isNull());  // "退出" frees it
}

// The close box only hides the form, and the object lives on until the menu item is triggered
// again. That opening builds a new form, which its own BtnOK then frees.
TEST_F(ProductionEndToEnd, ClosedByItsCloseBoxTheFormStaysHiddenUntilTheNextOpening) {
    std::vector<std::string> confirm;
    script.Then("TProduceForm", [](QDialog& d) { d.reject(); });
    Trigger("P1");
    // A QPointer turns null when its object is deleted, so it can show later that this first form
    // is gone.
    QPointer<TProduceForm> kept = ProduceForm;
    ASSERT_FALSE(kept.isNull());
    EXPECT_FALSE(kept->isVisible());
    script.Then("TProduceForm", [&](QDialog& d) {
        Press(d, "BtnGetTime");
        TerminalSim::WaitFor([&] { return MemoLines(d, "InfoMemo").size() == 2; });
        confirm = MemoLines(d, "InfoMemo");
        Press(d, "BtnOK");
    });
    Trigger("P1");
    EXPECT_TRUE(kept.isNull());  // the next opening freed it
    EXPECT_TRUE(ProduceForm.isNull());
    EXPECT_THAT(confirm, ElementsAre("发送：读取终端时间命令...", "接收：终端时间返回"));
}

}  // namespace
