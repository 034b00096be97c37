// The window side of the reply dispatch: subscriptions that end with their form, the send
// engine's time-tag expectation and the waiting form it closes.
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
#include "console/Console.h"
#include "fakes/TerminalSim.h"
#include "platform/Dialogs.h"
#include "platform/ProgramDir.h"

namespace {

TEST(ReplyDispatchTest, ASubscriptionEndsWithItsForm) {
    TReplyDispatch dispatch;
    TerminalSim sim;
    TerminalSim::Uplink ok;
    ok.Afn = 0x00;
    ok.Fn = 1;
    const auto bytes = sim.Build(ok);
    TReceiveLoop loop(dispatch.Core);
    loop.Settings.MSA = 1;

    int seen = 0;
    auto* form = new QWidget;
    SubscribeWhileOpen(dispatch.Replies(), *form, 0x00, 1, [&seen, form](const TReplyEvent& e) {
        EXPECT_EQ(e.Frame.GetAFN(), 0x00);
        EXPECT_NE(form, nullptr);
        ++seen;
    });
    loop.ParseInBuf(bytes.data(), static_cast<int>(bytes.size()), kNoConnection);
    EXPECT_EQ(seen, 1);
    delete form;
    EXPECT_FALSE(dispatch.Replies().Has(0x00, 1));
    loop.ParseInBuf(bytes.data(), static_cast<int>(bytes.size()), kNoConnection);
    EXPECT_EQ(seen, 1);
}

// A class-2 day unit for the check (key 13 is free in the class-2 table).
inline constexpr auto DayUnitLayout = DayLayout(Raw("Value", 1));
class TDayUnit : public TAFND_Layout_Class<DayUnitLayout, 1> {
    TB_UNIT(TDayUnit, 13)
};
class TTestManager0D : public TClassManager0D {
public:
    TTestManager0D() : TClassManager0D(nullptr) { Add<TDayUnit>(); }
};

TEST(ReplyDispatchTest, TimeTagCheckJudgesTheAskedTerminalsAnswerAndClosesTheWaitingForm) {
    QTemporaryDir dir;
    SetProgramDir(dir.path().toStdString());
    Globals().Reset();
    TMainStationConfigRecord config;
    config.MSA = 1;
    TChannelSettings settings;
    TConsole console(config, settings);
    TSendEngine& engine = console.Send;
    TReplyDispatch& dispatch = console.Dispatch;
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
    // The request went to 1234-0001 on connection 7.
    engine.CheckTarget = {1, "1234-0001", 0x34, 0x12, 0x0001, 7};

    // The waiting form is shown modally until the answer comes.
    dispatch.CreateFormCheckDate = [](QWidget* owner) {
        auto* form = new QDialog(owner);
        form->setObjectName("TFormCheckDate");
        form->setWindowTitle(QStringLiteral("检查返回..."));
        return form;
    };
    TerminalSim sim, other;
    other.A2 = 2;
    TerminalSim::Uplink answer;
    answer.Afn = 0x0D;
    answer.Pn = 1;
    answer.Fn = 13;
    answer.Data = {0x15, 0x03, 0x24, 0x07};
    const auto bytes = sim.Build(answer), othersBytes = other.Build(answer);
    TReceiveLoop loop(dispatch.Core);
    loop.Settings.MSA = 1;
    const auto verdicts = [&up] {
        return std::count_if(up.begin(), up.end(), [](const std::string& l) { return l.rfind("时标核对", 0) == 0; });
    };
    // The same answer of another terminal, or of this one on another connection, comes first:
    // it gets no verdict and the wait goes on; then the asked terminal's answer closes it.
    bool waitingAfterOthers = false;
    QTimer::singleShot(0, [&] {
        loop.ParseInBuf(othersBytes.data(), static_cast<int>(othersBytes.size()), 7);
        loop.ParseInBuf(bytes.data(), static_cast<int>(bytes.size()), 8);
        waitingAfterOthers = verdicts() == 0 && dispatch.FormCheckDate && dispatch.FormCheckDate->isVisible();
        loop.ParseInBuf(bytes.data(), static_cast<int>(bytes.size()), 7);
    });
    dispatch.showwaitdate(nullptr);
    EXPECT_TRUE(waitingAfterOthers);
    EXPECT_EQ(verdicts(), 1);
    EXPECT_TRUE(std::find(up.begin(), up.end(), "时标核对正确!") != up.end());
    ASSERT_FALSE(dispatch.FormCheckDate.isNull());
    EXPECT_FALSE(dispatch.FormCheckDate->isVisible());

    engine.SetCheckDay(0x240316);
    up.clear();
    loop.ParseInBuf(othersBytes.data(), static_cast<int>(othersBytes.size()), 7);
    EXPECT_EQ(verdicts(), 0);
    loop.ParseInBuf(bytes.data(), static_cast<int>(bytes.size()), 7);
    EXPECT_TRUE(std::find(up.begin(), up.end(), "时标核对错误!") != up.end());

    // A request that went to no terminal judges no answer.
    engine.CheckTarget = {};
    up.clear();
    loop.ParseInBuf(bytes.data(), static_cast<int>(bytes.size()), 7);
    EXPECT_EQ(verdicts(), 0);
    delete dispatch.FormCheckDate.data();
    SetProgramDir("");
}

}  // namespace
