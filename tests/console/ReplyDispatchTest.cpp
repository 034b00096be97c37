// The window side of the reply dispatch: forms reached through their variables by control
// name, the send engine's time-tag expectation and the waiting form it closes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "PubDef/AFN0D/PubClsMgr0D.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Receive/ReceiveLoop.h"
#include "console/Channels.h"
#include "console/ReplyDispatch.h"
#include "console/SendEngine.h"
#include "console/TermList.h"
#include "fakes/TerminalSim.h"
#include "platform/Dialogs.h"
#include "platform/ProgramDir.h"

namespace {

QPointer<QWidget> ProduceForm;

TEST(ReplyDispatchTest, FormSlotsReachControlsByNameWhileTheFormIsThere) {
    TReplyDispatch dispatch;
    dispatch.Slots().ProduceForm = TReplyDispatch::FormSlot(ProduceForm, true);
    const TReplyForm& slot = dispatch.Slots().ProduceForm;
    EXPECT_FALSE(slot.Open());
    slot.Set("RtuTimeEdit", "x");  // no form: nothing happens

    auto* form = new QWidget;
    auto* memo = new QPlainTextEdit(form);
    memo->setObjectName("InfoMemo");
    auto* edit = new QLineEdit(form);
    edit->setObjectName("Crc16Edit");
    auto* hint = new QLabel(form);
    hint->setObjectName("LHint");
    ProduceForm = form;
    EXPECT_FALSE(slot.Open());  // not showing
    form->show();
    EXPECT_TRUE(slot.Open());

    edit->setText("258");
    EXPECT_EQ(slot.Get("Crc16Edit"), "258");
    slot.Set("LHint", "终端确认！");
    EXPECT_EQ(hint->text().toStdString(), "终端确认！");
    slot.Add("InfoMemo", "接收：终端确认！");
    slot.Add("InfoMemo", "接收：终端否认！");
    EXPECT_EQ(memo->toPlainText().toStdString(), "接收：终端确认！\n接收：终端否认！");

    // An AFN 00H answer reaches the showing form.
    TerminalSim sim;
    TerminalSim::Uplink ok;
    ok.Afn = 0x00;
    ok.Fn = 1;
    auto bytes = sim.Build(ok);
    TReceiveLoop loop(dispatch.Core);
    loop.Settings.MSA = 1;
    loop.ParseInBuf(bytes.data(), static_cast<int>(bytes.size()), kNoSocket);
    EXPECT_TRUE(memo->toPlainText().endsWith(QStringLiteral("接收：终端确认！")));
    EXPECT_EQ(memo->toPlainText().count('\n'), 2);

    delete form;
    EXPECT_FALSE(slot.Open());
}

// A class-2 day unit for the check (key 13 is free in the class-2 table).
class TDay_Basic_Class : public TAFND_FixedBlock_Basic_Class<1> {
protected:
    void DisplayBlock() override {}
};
class TDayUnit : public TAFND_Day_Class<TDay_Basic_Class> {
    TB_CLASS(TDayUnit)
public:
    int GetFn() const override { return 13; }
};
class TTestManager0D : public TClassManager0D {
public:
    TTestManager0D() : TClassManager0D(nullptr) { Add<TDayUnit>(13); }
};

TEST(ReplyDispatchTest, TimeTagCheckComparesTheEnginesExpectationAndClosesTheWaitingForm) {
    QTemporaryDir dir;
    SetProgramDir(dir.path().toStdString());
    Globals().Reset();
    TMainStationConfigRecord config;
    config.MSA = 1;
    TChannelSettings settings;
    TChannels channels(config, settings);
    TTermList terms(config);
    TSendEngine engine(config, settings, channels, terms);
    TReplyDispatch dispatch;
    dispatch.PlugEngine(engine);
    TTestManager0D m0D;
    TClassManager0C m0C(nullptr);
    dispatch.PlugRegistries(nullptr, nullptr, nullptr, &m0C, &m0D);
    std::vector<std::string> up;
    dispatch.Hooks().Uplink = [&up](const std::string& t, uint8_t) { up.push_back(t); };
    dispatch.Core.Settings.CheckDate = true;
    engine.SetCheckAfn(0x0D);
    engine.SetCheckFn(13);
    engine.SetCheckTagKind(3);
    engine.SetCheckDay(0x240315);

    // The waiting form is shown modally until the answer comes.
    dispatch.CreateFormCheckDate = [](QWidget* owner) {
        auto* form = new QDialog(owner);
        form->setObjectName("TFormCheckDate");
        form->setWindowTitle(QStringLiteral("检查返回..."));
        return form;
    };
    TerminalSim sim;
    TerminalSim::Uplink answer;
    answer.Afn = 0x0D;
    answer.Pn = 1;
    answer.Fn = 13;
    answer.Data = {0x15, 0x03, 0x24, 0x07};
    const auto bytes = sim.Build(answer);
    TReceiveLoop loop(dispatch.Core);
    loop.Settings.MSA = 1;
    QTimer::singleShot(0, [&] { loop.ParseInBuf(bytes.data(), static_cast<int>(bytes.size()), kNoSocket); });
    dispatch.showwaitdate(nullptr);
    EXPECT_TRUE(std::find(up.begin(), up.end(), "时标核对正确!") != up.end());
    ASSERT_FALSE(dispatch.FormCheckDate.isNull());
    EXPECT_FALSE(dispatch.FormCheckDate->isVisible());

    engine.SetCheckDay(0x240316);
    up.clear();
    loop.ParseInBuf(bytes.data(), static_cast<int>(bytes.size()), kNoSocket);
    EXPECT_TRUE(std::find(up.begin(), up.end(), "时标核对错误!") != up.end());
    delete dispatch.FormCheckDate.data();
    SetProgramDir("");
}

}  // namespace
