// The tool forms' reply handlers through the real receive loop and dispatch: each form is
// filled while it is there (and, where asked, showing), and a freed form changes nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <memory>
#include <string>
#include <vector>

#include "PubDef/AFN0C/PubClsMgr0C.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Receive/ReceiveLoop.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/TerminalSim.h"
#include "tools/ToolReplies.h"

namespace {

// The object name is how Text() and the reply handlers find the widget. The form is its parent and
// frees it, so callers never delete it.
template <class T>
T* Add(QWidget& form, const char* name) {
    auto* w = new T(&form);
    w->setObjectName(QString::fromUtf8(name));
    return w;
}

// Replies travel as built frames through the receive loop into the dispatcher, whose subscribed
// handlers write into plain widgets standing in for the forms.
class ToolReplies : public ::testing::Test {
protected:
    void SetUp() override {
        // Globals() is not owned by the fixture, so values left by an earlier test are cleared
        // first.
        Globals().Reset();
        dispatch.Registries.Manager0C = &m0C;
        loop.Settings.MSA = 1;
    }
    // Each unit becomes a frame of its own, but all are parsed from one buffer in a single call.
    // The tests check the widgets right after it returns.
    void Receive(uint8_t afn, std::vector<std::pair<uint16_t, std::vector<uint8_t>>> units) {
        std::vector<uint8_t> bytes;
        for (auto& [fn, data] : units) {
            TerminalSim::Uplink u;
            u.Afn = afn;
            u.Fn = fn;
            u.Data = data;
            const auto b = sim.Build(u);
            bytes.insert(bytes.end(), b.begin(), b.end());
        }
        loop.ParseInBuf(bytes.data(), static_cast<int>(bytes.size()), kNoConnection);
    }
    // Gives "?" for a missing widget or another type, so neither passes for an empty field.
    std::string Text(QWidget& form, const char* name) {
        QWidget* w = form.findChild<QWidget*>(name);
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
        if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
        if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText().toStdString();
        return "?";
    }

    // Order matters: loop is built on dispatch, and dispatch holds the address of m0C, so each is
    // declared after what it uses and destroyed before it.
    TClassManager0C m0C{nullptr};
    TReplyDispatcher dispatch;
    TReceiveLoop loop{dispatch};
    TerminalSim sim;
    RecordingPrompt prompt;
};

TEST_F(ToolReplies, ProductionFormTakesConfirmationsClockAndCrcWhileShowing) {
    auto form = std::make_unique<QWidget>();
    Add<QPlainTextEdit>(*form, "InfoMemo");
    Add<QLineEdit>(*form, "SysTimeEdit")->setText("2025-04-01 08:31:40");
    Add<QLineEdit>(*form, "Crc16Edit")->setText("258");
    Add<QLineEdit>(*form, "RtuTimeEdit");
    Add<QLineEdit>(*form, "diffTimeEdit");
    SubscribeProduceReplies(dispatch.Replies, *form);

    Receive(0x00, {{1, {}}});
    EXPECT_EQ(Text(*form, "InfoMemo"), "");  // not showing yet
    form->show();
    Receive(0x00, {{1, {}}});
    Receive(0x00, {{2, {}}});
    // BCD, seconds first: 00 30 08 is 08:30:00, then day 01, month 4 from the low digit of 0x24,
    // year 25. SysTimeEdit holds 08:31:40, so the difference is 100 seconds.
    Receive(0x0C, {{2, {0x00, 0x30, 0x08, 0x01, 0x24, 0x25}}});
    EXPECT_EQ(Text(*form, "RtuTimeEdit"), "2025-4-1 8:30:0");
    EXPECT_EQ(Text(*form, "diffTimeEdit"), "100");
    // The CRC comes low byte first: 02 01 is 0x0102, or 258, matching Crc16Edit. After the edit to
    // 259 the same reply must fail.
    Receive(0x0C, {{203, {0x02, 0x01, 0, 0}}});
    form->findChild<QLineEdit*>("Crc16Edit")->setText("259");
    Receive(0x0C, {{203, {0x02, 0x01, 0, 0}}});
    // One line for each reply taken while showing; the confirmation received before show() left
    // none.
    EXPECT_EQ(Text(*form, "InfoMemo"),
              "接收：终端确认！\n接收：终端否认！\n接收：终端时间返回\n接收：参数校验成功！\n"
              "接收：参数校验错误！！！！！！！！！");

    // Freeing the form must also remove its subscriptions, or the next reply would reach destroyed
    // widgets.
    form.reset();
    EXPECT_FALSE(dispatch.Replies.Has(0x00, 1));
    Receive(0x00, {{1, {}}});  // nothing left to fill
}

TEST_F(ToolReplies, ManualCalibrationShowsTheAnswerAndTheF25Values) {
    QWidget form;
    Add<QLabel>(form, "LHint");
    for (const char* n : {"EdtA10", "EdtB10", "EdtC10", "EdtA05", "EdtB05", "EdtC05"}) Add<QLineEdit>(form, n);
    SubscribeManualCalibrationReplies(dispatch.Replies, form);
    form.show();
    Receive(0x00, {{1, {}}});
    EXPECT_EQ(Text(form, "LHint"), "终端确认！");
    // F3 with data counts as a denial here, as F2 does on the production form.
    Receive(0x00, {{3, {0x04}}});
    EXPECT_EQ(Text(form, "LHint"), "终端否认！");

    std::vector<uint8_t> d(67, 0);
    // BCD, low byte first: 05 22 reads 2205, shown with one decimal as 220.5; 23 51 below reads
    // 5123, shown with two as 51.23. Bytes left at zero show as 000.0, not blank.
    d[37] = 0x05;
    d[38] = 0x22;  // 220.5 V
    d[43] = 0x23;
    d[44] = 0x51;
    Receive(0x0C, {{25, d}});  // F25 has no class yet: the summary still sees it
    EXPECT_EQ(Text(form, "EdtA10"), "220.5");
    EXPECT_EQ(Text(form, "EdtA05"), "51.23");
    EXPECT_EQ(Text(form, "EdtB10"), "000.0");
}

TEST_F(ToolReplies, EventFormsTakeTheirCountersWhileTheyExist) {
    QWidget entry, yiban, inner;
    for (QWidget* f : {&entry, &yiban, &inner}) {
        Add<QLineEdit>(*f, "ECEdit");
        Add<QLineEdit>(*f, "EndEdit");
    }
    SubscribeEventCounterReplies(dispatch.Replies, entry, TEventCounter::First);
    SubscribeEventCounterReplies(dispatch.Replies, inner, TEventCounter::Inner);
    {
        // Subscribed and destroyed before any reply, so the F7 below must not touch it.
        QWidget gone;
        SubscribeEventCounterReplies(dispatch.Replies, gone, TEventCounter::Second);
    }
    // F7 carries both counters: 0x11 is 17 for First, 0x22 is 34 for Second. Inner takes the third
    // byte of F407, 0x33, or 51. The yiban form is not subscribed yet and stays empty.
    Receive(0x0C, {{7, {0x11, 0x22}}, {407, {1, 2, 0x33}}});
    EXPECT_EQ(Text(entry, "ECEdit"), "17");
    EXPECT_EQ(Text(entry, "EndEdit"), "17");
    EXPECT_EQ(Text(yiban, "ECEdit"), "");
    EXPECT_EQ(Text(inner, "ECEdit"), "51");

    SubscribeEventCounterReplies(dispatch.Replies, yiban, TEventCounter::Second);
    Receive(0x0C, {{7, {0x11, 0x22}}});
    EXPECT_EQ(Text(yiban, "EndEdit"), "34");
}

TEST_F(ToolReplies, MeterCalibrationAsksToStartAgainOnADenial) {
    QWidget form;
    // The form is never shown, so this handler, unlike the production form's, works without a
    // visible window.
    SubscribeVerifyDenialReplies(dispatch.Replies, form);
    Receive(0x00, {{1, {}}});
    EXPECT_TRUE(prompt.calls.empty());
    Receive(0x00, {{2, {}}});
    EXPECT_EQ(prompt.onlyText(), "请确认已按编程键了吗？请重新开始校表！");
}

}  // namespace
