// The upgrade console in front-end mode: a worker per listed terminal through a loopback
// front-end processor, with and without the provincial channel request.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTextEdit>

#include "fakes/FrontEndProcessor.h"
#include "tools/UpdateConsoleRig.h"

using ::testing::Contains;
using ::testing::ElementsAre;

namespace {

// Runs the console against a FrontEndProcessor on loopback. Configure fills the ini and points the
// FrontEnd link at the fixture, and OpenFrontEnd then builds the form, so a test sets host or the
// processor's Code beforehand. After LoadFile, Start launches one row, and the tests step the
// clock until the row, log or worker count shows the outcome.
class UpdateFrontEnd : public UpdateConsole {
protected:
    FrontEndProcessor fep;
    // Copied while the fixture is constructed, before Configure replaces the FrontEnd link, so
    // TearDown has the earlier links to put back.
    TUpdateConsoleLinks saved = UpdateConsoleLinks();
    std::string host = "127.0.0.1";

    void Configure(IniFile& ini) override {
        ini.WriteBool("UPDATEINFO", "ClientUpdate", true);
        ini.WriteBool("UPDATEINFO", "AutoUpdate", true);
        // The list ends in a comma, yet the first test expects two rows: the empty piece after it
        // must not become a terminal.
        ini.WriteString("AddrList", "TermAddrList1", "9101-0001,9101-00AB,");
        // The lambda captures this and reads host and the port when called, so a test can still
        // change host after Configure has run.
        UpdateConsoleLinks().FrontEnd = [this] { return std::pair<std::string, int>{host, fep.Port()}; };
    }
    void TearDown() override {
        // The base goes first, while the link still points at a live fixture; the restore then
        // drops the captured this before the fixture is destroyed.
        UpdateConsole::TearDown();
        UpdateConsoleLinks() = saved;
    }
    // Quiet needs both the base and the processor to be idle, and BytesRead sums both, so traffic
    // on the front-end side counts too.
    bool Quiet() const override { return UpdateConsole::Quiet() && fep.Quiet(); }
    uint64_t BytesRead() const override { return UpdateConsole::BytesRead() + fep.BytesRead(); }
    void OpenFrontEnd(bool provincial) {
        form = std::make_unique<TfrmUpdate>();
        form->show();
        ASSERT_TRUE(form->FrontEndMode());
        ASSERT_FALSE(form->ServerActive());
        form->cbVelmar->setChecked(provincial);
    }
    // The Yes is queued before the click so that it is there if the handler asks. Each call adds
    // one answer, which lets a test start the same row twice.
    void Start(const char* address) {
        Select({form->RowOf(address)});
        prompt.answers.push_back(UiPrompt::Answer::Yes);
        form->rzbbtnMoveToUpDataClick();
    }
    // Split into lines, so Contains matches a whole log line and not part of one.
    QStringList LogPane() const { return form->rzredtLog->toPlainText().split('\n'); }
    QString State(const char* address) const { return Text(form->RowOf(address), TfrmUpdate::colState); }
};

TEST_F(UpdateFrontEnd, ProvincialChannelThenAWholeUpgrade) {
    OpenFrontEnd(true);
    LoadFile();
    ASSERT_EQ(form->rlvWaitTerm->topLevelItemCount(), 2);
    EXPECT_EQ(TfrmUpdate::Mark(*form->RowOf("9101-0001")), TfrmUpdate::TMark::New);
    Start("9101-0001");
    ASSERT_TRUE(clock.StepUntil([&] { return State("9101-0001") == QStringLiteral("升级完成"); }))
        << State("9101-0001").toStdString();
    EXPECT_THAT(fep.Requests, ElementsAre("ATCT9101+0001+3001"));
    // The length counts the characters of the request: ATCT, 9101, +, 0001, +, 3001 give
    // 4+4+1+4+1+4 = 18.
    EXPECT_THAT(LogPane(), Contains(QStringLiteral("下发请求连接命令：ATCT9101+0001+3001  长度=18")));
    EXPECT_THAT(LogPane(), Contains(QStringLiteral("请求成功，透明方式发送")));
    EXPECT_TRUE(fep.Term.Upgrade.Complete());
    EXPECT_EQ(fep.Term.Upgrade.SegmentCount(), 3);
    // The worker is gone; the row stays.
    ASSERT_TRUE(Until([&] { return form->WorkerCount() == 0; }));
    EXPECT_EQ(TfrmUpdate::Mark(*form->RowOf("9101-0001")), TfrmUpdate::TMark::Done);
    EXPECT_EQ(form->RunningCount(), 0);
    // Frames carry the listed address, not the terminal's own.
    const auto queries = fep.Term.ReceivedOf(0x09, 1);
    ASSERT_FALSE(queries.empty());
    // The digits of the listed address are read as hex: 9101 splits into 0x91 and 0x01, and 0001
    // becomes A2.
    EXPECT_EQ(queries[0].A1High, 0x91);
    EXPECT_EQ(queries[0].A1Low, 0x01);
    EXPECT_EQ(queries[0].A2, 0x0001);
}

TEST_F(UpdateFrontEnd, TerminalNotOnlineEndsTheWorkerAndTheRowCanStartAgain) {
    // The console logs this answer code as 终端不在线, checked below.
    fep.Code = "0002";
    OpenFrontEnd(true);
    LoadFile();
    Start("9101-00AB");
    EXPECT_EQ(TfrmUpdate::Mark(*form->RowOf("9101-00AB")), TfrmUpdate::TMark::Ready);
    EXPECT_EQ(form->WorkerCount(), 1u);
    // The answer is read and logged; the worker waits out its reply wait, and no longer.
    ASSERT_TRUE(clock.Settle());
    EXPECT_THAT(LogPane(), Contains(QStringLiteral("终端不在线")));
    EXPECT_EQ(form->WorkerCount(), 1u);
    ASSERT_TRUE(clock.StepUntil([&] { return form->WorkerCount() == 0; }, 1));
    EXPECT_THAT(fep.Requests, ElementsAre("ATCT9101+00AB+3001"));
    // A refused channel returns the row to New, not Failed, which is what allows the second Start.
    EXPECT_EQ(TfrmUpdate::Mark(*form->RowOf("9101-00AB")), TfrmUpdate::TMark::New);
    Start("9101-00AB");
    // Requests still holds the first attempt, so a size of 2 means the new worker has sent its own
    // request.
    ASSERT_TRUE(Until([&] { return fep.Requests.size() == 2; }));
}

TEST_F(UpdateFrontEnd, UnknownTerminalFailsTheRow) {
    fep.UnknownTerminal = true;
    OpenFrontEnd(false);
    LoadFile();
    Start("9101-0001");
    ASSERT_TRUE(clock.StepUntil([&] { return TfrmUpdate::Mark(*form->RowOf("9101-0001")) == TfrmUpdate::TMark::Failed; }));
    EXPECT_EQ(State("9101-0001"), QStringLiteral("错误: 前置机没有找到该终端"));
    // With the box unchecked no channel request goes out, so this failure reaches the row by
    // another path than a refused channel.
    EXPECT_TRUE(fep.Requests.empty());
}

TEST_F(UpdateFrontEnd, AChannelAnswerWithAFrameInOneReadIsTheChannelAnswer) {
    fep.Code = "0003";
    TerminalSim::Uplink deny;
    deny.Afn = 0x00;
    deny.Fn = 4;
    // The denial frame is handed over to follow the code directly. Were it taken for a reply to
    // the upgrade, the row could end up Failed; the checks below want it not Failed and its state
    // still "--".
    fep.AfterCode = fep.Term.Build(deny);
    OpenFrontEnd(true);
    LoadFile();
    Start("9101-0001");
    ASSERT_TRUE(clock.Settle());
    EXPECT_TRUE(LogPane().contains(QStringLiteral("通道繁忙，稍后重试")));
    ASSERT_TRUE(clock.StepUntil([&] { return form->WorkerCount() == 0; }, 1));
    EXPECT_NE(TfrmUpdate::Mark(*form->RowOf("9101-0001")), TfrmUpdate::TMark::Failed);
    EXPECT_EQ(State("9101-0001"), QStringLiteral("--"));
}

TEST_F(UpdateFrontEnd, AnUnresolvableHostEndsTheWorkerAtOnce) {
    // The .invalid top-level domain is reserved and never resolves, so the worker fails before
    // connecting and the listening processor counts no connection.
    host = "no-such-host.invalid";
    OpenFrontEnd(false);
    LoadFile();
    Start("9101-0001");
    ASSERT_TRUE(Until([&] { return form->WorkerCount() == 0; }));
    EXPECT_EQ(fep.Connections, 0);
    EXPECT_EQ(TfrmUpdate::Mark(*form->RowOf("9101-0001")), TfrmUpdate::TMark::New);
}

// Through the front-end processor the switch goes by the same rule: with the settings as they
// come nothing goes, told once; a login is answered with the version query first; once the
// address is set the next report of the file's version switches the terminal.
class UpdateFrontEndSwitch : public UpdateFrontEnd {
    void Configure(IniFile& ini) override {
        UpdateFrontEnd::Configure(ini);
        // Deleting the key, instead of writing a value, leaves the console on its own default for
        // it.
        ini.DeleteKey("UPDATEINFO", "TurnAfter");
    }
};

TEST_F(UpdateFrontEndSwitch, NoSwitchGoesWithoutAMainAddressThenTheSetOneGoes) {
    OpenFrontEnd(false);
    LoadFile();
    fep.Term.SoftVersion = "1.00";  // the file's
    Start("9101-0001");
    // Counts the log lines containing this terminal's prefix followed by the text. filter matches
    // substrings, so other text around it does not matter, and a count of 1 also proves the
    // message was not repeated.
    const auto said = [&](const QString& what) {
        return LogPane().filter(QStringLiteral(">>[9101-0001]") + what).size();
    };
    const QString refused = QStringLiteral("切换主站地址未下发：主用IP地址：未设置");
    ASSERT_TRUE(clock.StepUntil([&] { return said(refused) == 1; })) << LogPane().join('\n').toStdString();
    ASSERT_TRUE(clock.Settle());
    EXPECT_TRUE(fep.Term.ReceivedOf(0x04, 3).empty());
    EXPECT_EQ(prompt.Notices(), std::vector<std::string>{refused.toStdString()});

    // Cleared so that the final check sees only prompts raised after the address is set.
    prompt.calls.clear();
    form->UpdatePara.FMIP = "192.168.1.30";
    form->UpdatePara.FMPort = 9100;
    fep.Term.Login();
    ASSERT_TRUE(clock.StepUntil([&] { return Log("ok_KICKBACK_").size() == 1; })) << LogPane().join('\n').toStdString();
    // These counts cover the whole test: one attempt held back because the terminal was not idle,
    // one command sent, and the refusal still at the single line from the first half.
    EXPECT_EQ(said(QStringLiteral("切换主站地址未下发：终端不在空闲状态")), 1);
    EXPECT_EQ(said(QStringLiteral("下发切换主站地址命令")), 1);
    EXPECT_EQ(said(refused), 1);
    // The terminal's own record agrees with the log: exactly one switch frame arrived, where the
    // first half found none.
    EXPECT_EQ(fep.Term.ReceivedOf(0x04, 3).size(), 1u);
    EXPECT_TRUE(prompt.calls.empty());
}

}  // namespace
