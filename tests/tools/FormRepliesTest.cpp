// The forms that fill themselves from answers, built as the program builds them and fed real
// answer frames through the receive loop and the reply dispatch: the texts and control values
// each one takes, only while it exists (and, where asked, shows).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "PubDef/AFN0C/PubClsMgr0C.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Receive/ReceiveLoop.h"
#include "VerifyMeter/UnitVerifyMain.h"
#include "editors/AEEventForms.h"
#include "editors/EditorBase.h"
#include "editors/frmA5F5X.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/SimTarget.h"
#include "fakes/TerminalSim.h"
#include "platform/ProgramDir.h"
#include "tools/frmProduce.h"

using ::testing::ElementsAre;

namespace {

using Bytes = std::vector<uint8_t>;

class FormReplies : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SetProgramDir(dir.path().toStdString() + "/");
        Globals().Reset();
        dispatch.Registries.Manager0C = &m0C;
        loop.Settings.MSA = 1;
        EditorHost() = TEditorHost{};
        EditorHost().Replies = &dispatch.Replies;
    }
    void TearDown() override {
        EditorHost() = TEditorHost{};
        TProduceForm::Clock = [] { return QDateTime::currentDateTime(); };
        SetProgramDir("");
    }
    // One answer frame with the units given, in order.
    void Receive(uint8_t afn, std::vector<std::pair<uint16_t, Bytes>> units, uint16_t pn = 0) {
        Bytes bytes;
        for (auto& [fn, data] : units) {
            TerminalSim::Uplink u;
            u.Afn = afn;
            u.Pn = pn;
            u.Fn = fn;
            u.Data = data;
            const auto b = sim.Build(u);
            bytes.insert(bytes.end(), b.begin(), b.end());
        }
        loop.ParseInBuf(bytes.data(), static_cast<int>(bytes.size()), kNoConnection);
    }
    static std::string Text(QWidget& form, const char* name) {
        QWidget* w = form.findChild<QWidget*>(name);
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
        if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
        if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText().toStdString();
        return "?";
    }
    static void SetText(QWidget& form, const char* name, const char* text) {
        form.findChild<QLineEdit*>(name)->setText(QString::fromUtf8(text));
    }
    static std::vector<std::string> Lines(QWidget& form, const char* memo) {
        std::vector<std::string> lines;
        for (const QString& l : form.findChild<QPlainTextEdit*>(memo)->toPlainText().split('\n', Qt::SkipEmptyParts))
            lines.push_back(l.toStdString());
        return lines;
    }

    QTemporaryDir dir;
    RecordingPrompt prompt;
    TClassManager0C m0C{nullptr};
    TReplyDispatcher dispatch;
    TReceiveLoop loop{dispatch};
    TerminalSim sim;
};

// ---- production set-up ---------------------------------------------------------------------

class ProduceReplies : public FormReplies {
protected:
    void SetUp() override {
        FormReplies::SetUp();
        TProduceForm::Clock = [] { return QDateTime(QDate(2025, 4, 1), QTime(8, 31, 40)); };
        form = std::make_unique<TProduceForm>();
        // The form has asked the simulated terminal (its verdicts take that terminal's answers
        // only), and its pane is empty again.
        EditorHost().TakeTarget = [this] { return TargetOf(sim); };
        EditorHost().SendFrameFor = [](TSendFrameStream&, uint8_t, uint16_t, uint16_t, TSendTarget&) { return true; };
        form->BtnGetTimeClick();
        form->findChild<QPlainTextEdit*>("InfoMemo")->clear();
    }
    void TearDown() override {
        form.reset();
        FormReplies::TearDown();
    }
    std::vector<std::string> Memo() { return Lines(*form, "InfoMemo"); }
    std::unique_ptr<TProduceForm> form;
};

TEST_F(ProduceReplies, ConfirmationsAndDenialsWhileShowing) {
    Receive(0x00, {{1, {}}});
    EXPECT_THAT(Memo(), ElementsAre());  // not showing yet
    form->show();
    Receive(0x00, {{1, {}}});
    Receive(0x00, {{2, {}}});
    Receive(0x00, {{3, {0x04}}});
    Receive(0x00, {{4, {0x01}}});
    EXPECT_THAT(Memo(), ElementsAre("接收：终端确认！", "接收：终端否认！", "接收：终端否认！", "接收：终端否认！"));

    form.reset();
    EXPECT_FALSE(dispatch.Replies.Has(0x00, 1));
    Receive(0x00, {{1, {}}});  // nothing left to fill
}

TEST_F(ProduceReplies, TerminalClockAndItsDifferenceToTheSystemClock) {
    form->show();
    ASSERT_EQ(Text(*form, "SysTimeEdit"), "2025-04-01 08:31:40");
    struct Case {
        Bytes clock;  // ss mm hh DD (weekday|MM) YY
        const char* rtu;
        const char* diff;  // nullptr: not asserted
    } cases[] = {
        {{0x00, 0x30, 0x08, 0x01, 0x24, 0x25}, "2025-4-1 8:30:0", "100"},
        {{0x00, 0x33, 0x08, 0x01, 0x04, 0x25}, "2025-4-1 8:33:0", "80"},  // ahead: no sign
        {{0x40, 0x31, 0x08, 0x01, 0x04, 0x25}, "2025-4-1 8:31:40", "0"},
        {{0x00, 0x00, 0x00, 0x31, 0x12, 0x24}, "2024-12-31 0:0:0", "7893100"},
        // The digits as they came, hex for a byte that is no BCD; no difference from them.
        {{0x5A, 0x30, 0x08, 0x01, 0x04, 0x25}, "2025-4-1 8:30:5A", nullptr},
    };
    for (const Case& c : cases) {
        form->findChild<QPlainTextEdit*>("InfoMemo")->clear();
        Receive(0x0C, {{2, c.clock}});
        EXPECT_THAT(Memo(), ElementsAre("接收：终端时间返回")) << c.rtu;
        EXPECT_EQ(Text(*form, "RtuTimeEdit"), c.rtu);
        if (c.diff) {
            EXPECT_EQ(Text(*form, "diffTimeEdit"), c.diff) << c.rtu;
        }
    }

    // A clock shorter than its six bytes changes nothing.
    form->findChild<QPlainTextEdit*>("InfoMemo")->clear();
    Receive(0x0C, {{2, {0x00, 0x30, 0x08, 0x01, 0x24}}});
    EXPECT_THAT(Memo(), ElementsAre());
    EXPECT_EQ(Text(*form, "RtuTimeEdit"), "2025-4-1 8:30:5A");
}

TEST_F(ProduceReplies, ParameterCrcAgainstTheNumberInCrc16Edit) {
    form->show();
    struct Case {
        const char* expected;
        Bytes crc;
        bool ok;
    } cases[] = {
        {"258", {0x02, 0x01, 0x00, 0x00}, true},
        {"259", {0x02, 0x01, 0x00, 0x00}, false},
        {" 258 ", {0x02, 0x01, 0x00, 0x00}, true},
        {"-2147478988", {0x34, 0x12, 0x00, 0x80}, false},  // four bytes, unsigned
        {"4660", {0x34, 0x12, 0x00, 0x00, 0xFF}, true},   // bytes after the fourth are not read
        {"", {0x00, 0x00, 0x00, 0x00}, false},
        {"abc", {0x00, 0x00, 0x00, 0x00}, false},
    };
    for (const Case& c : cases) {
        form->findChild<QPlainTextEdit*>("InfoMemo")->clear();
        SetText(*form, "Crc16Edit", c.expected);
        Receive(0x0C, {{203, c.crc}});
        EXPECT_THAT(Memo(), ElementsAre(c.ok ? "接收：参数校验成功！" : "接收：参数校验错误！！！！！！！！！"))
            << c.expected;
    }
    form->findChild<QPlainTextEdit*>("InfoMemo")->clear();
    SetText(*form, "Crc16Edit", "258");
    Receive(0x0C, {{203, {0x02, 0x01, 0x00}}});  // short: no verdict
    EXPECT_THAT(Memo(), ElementsAre());
}

// ---- manual calibration --------------------------------------------------------------------

class ManualCalibrationReplies : public FormReplies {
protected:
    void SetUp() override {
        FormReplies::SetUp();
        form = std::make_unique<TA5F5XForm>(nullptr);
    }
    std::vector<std::string> Edits() {
        std::vector<std::string> texts;
        for (const char* n : {"EdtA10", "EdtB10", "EdtC10", "EdtA05", "EdtB05", "EdtC05"}) texts.push_back(Text(*form, n));
        return texts;
    }
    std::unique_ptr<TA5F5XForm> form;
};

// An F25 answer of 67 bytes: voltages from byte 37 on, currents from byte 43 on.
Bytes F25Answer() {
    Bytes d(67, 0);
    const Bytes tail = {0x05, 0x22, 0x3A, 0x21, 0x00, 0x00,   // 220.5 V, a byte that is no BCD, 0
                        0x23, 0x51, 0x00, 0x15, 0x07, 0x80};  // the six bytes after them
    std::copy(tail.begin(), tail.end(), d.begin() + 37);
    return d;
}

TEST_F(ManualCalibrationReplies, AnswersInTheHintWhileShowing) {
    Receive(0x00, {{1, {}}});
    EXPECT_EQ(Text(*form, "LHint"), "提示：       ");  // not showing yet
    form->show();
    Receive(0x00, {{1, {}}});
    EXPECT_EQ(Text(*form, "LHint"), "终端确认！");
    Receive(0x00, {{3, {0x04}}});
    EXPECT_EQ(Text(*form, "LHint"), "终端否认！");
    Receive(0x00, {{1, {}}});
    Receive(0x00, {{2, {}}});
    EXPECT_EQ(Text(*form, "LHint"), "终端否认！");
}

TEST_F(ManualCalibrationReplies, F25DigitsAsTheyCameWhileShowing) {
    Receive(0x0C, {{25, F25Answer()}}, 1);
    EXPECT_THAT(Edits(), ElementsAre("", "", "", "", "", ""));  // not showing yet
    form->show();
    // The voltages' digits, then the six bytes after them as three pairs, high byte first.
    const std::vector<std::string> filled = {"220.5", "213.A", "000.0", "51.23", "15.00", "80.07"};
    struct Case {
        size_t length;
        bool fills;
    } cases[] = {{67, true}, {49, true}, {48, false}};
    for (const Case& c : cases) {
        form->BtnClearClick();
        Bytes d = F25Answer();
        d.resize(c.length);
        Receive(0x0C, {{25, d}}, 1);
        if (c.fills) {
            EXPECT_EQ(Edits(), filled) << c.length;
        } else {
            EXPECT_THAT(Edits(), ElementsAre("", "", "", "", "", "")) << c.length;
        }
    }
}

// ---- event forms -----------------------------------------------------------------------------

TEST_F(FormReplies, EventFormsTakeTheirCountersWhileTheyExist) {
    auto entry = std::make_unique<TAEEntryForm>();
    auto inner = std::make_unique<TAEInnerForm>();
    { TAEyibanForm gone; }
    Receive(0x0C, {{7, {0x11, 0x22}}, {407, {0x01, 0x02, 0x33}}});
    EXPECT_EQ(Text(*entry, "ECEdit"), "17");
    EXPECT_EQ(Text(*entry, "EndEdit"), "17");
    EXPECT_EQ(Text(*inner, "ECEdit"), "51");
    EXPECT_EQ(Text(*inner, "EndEdit"), "51");

    auto yiban = std::make_unique<TAEyibanForm>();
    entry.reset();
    Receive(0x0C, {{7, {0x11, 0xFE}}});
    EXPECT_EQ(Text(*yiban, "ECEdit"), "254");
    EXPECT_EQ(Text(*yiban, "EndEdit"), "254");
}

// ---- meter calibration -------------------------------------------------------------------------

// A denial is a run's only from the run's terminal (VerifyMeterTest): with no run, the window
// sent nothing, and no terminal's answer is told in it or by a box.
TEST_F(FormReplies, MeterCalibrationTakesNoDenialOutsideARun) {
    Receive(0x00, {{2, {}}});  // no window: nothing to say it
    auto form = std::make_unique<TfrmVerifyMain>();
    Receive(0x00, {{1, {}}});
    Receive(0x00, {{2, {}}});
    Receive(0x00, {{3, {0x04}}});
    Receive(0x00, {{4, {0x01}}});
    EXPECT_EQ(form->findChild<QPlainTextEdit*>(QStringLiteral("memoLog"))->toPlainText(), QString());
    form.reset();
    Receive(0x00, {{3, {0x04}}});
    EXPECT_TRUE(prompt.calls.empty());
}

}  // namespace
