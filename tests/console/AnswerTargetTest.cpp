// Which terminal a frame goes to, over loopback with the console's real channels: every answer
// to a received frame goes to its sender, whatever the operator has selected; "固定选择终端地址"
// keeps the operator's choice as the target of queries; the list's delete and modify act on the
// entry chosen when the command was chosen, while terminals beat; a terminal with two
// connections is offline only once both have closed, and one heard before a channel switch
// once its connection after it has; a confirmation that did not leave is never reported as
// sent.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/SCommer.h"
#include "fakes/ConsoleRig.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/TerminalSim.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/WaitLoop.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using ::testing::UnorderedElementsAre;

namespace {

using Bytes = std::vector<uint8_t>;

// A heartbeat of terminal 1234-a2, or its clock report asking for a confirmation.
Bytes FrameOf(uint16_t a2, uint8_t afn, uint8_t seq) {
    TerminalSim t;
    t.A2 = a2;
    if (afn == 0x02) return t.LinkBytes(3, seq);
    TerminalSim::Uplink u;
    u.Afn = afn;
    u.Fn = 2;
    u.Prm = u.Con = true;
    u.Seq = seq;
    u.Data.assign(t.Clock.begin(), t.Clock.end());
    return t.Build(u);
}

// The A2 of each AFN 00H F1 confirmation a peer received.
std::vector<uint16_t> ConfirmedA2(const TerminalSim& t) {
    std::vector<uint16_t> a2;
    for (const auto& f : t.ReceivedOf(0x00, 1)) a2.push_back(f.A2);
    return a2;
}

class AnswerTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        SetProgramDir(dir_.path().toStdString());
    }
    void TearDown() override { SetProgramDir(""); }

    // The rig on the terminal server, "固定选择终端地址" as given.
    std::unique_ptr<ConsoleRig> ServerRig(bool keep) {
        auto rig = std::make_unique<ConsoleRig>(2);
        rig->settings.FListenPort = 0;
        rig->ch->OpenChannel();
        box_.setChecked(keep);
        rig->path->cbAutoTerAddr = &box_;
        return rig;
    }
    // A terminal dialled into the rig's server, logged in and confirmed.
    std::unique_ptr<TerminalSim> Dial(ConsoleRig& rig, uint16_t a2) {
        auto t = std::make_unique<TerminalSim>();
        t->A2 = a2;
        t->DialServer(static_cast<quint16>(rig.ch->SvrSocket.ListeningPort()));
        EXPECT_TRUE(TerminalSim::WaitFor([&] { return t->Connected(); }));
        t->Login();
        EXPECT_TRUE(TerminalSim::WaitFor([&] { return !t->ReceivedOf(0x00, 1).empty(); }));
        return t;
    }
    static void SelectOnly(ConsoleRig& rig, int item) {
        for (int i : rig.terms->SelectedItems()) rig.terms->SetSelected(i, false);
        rig.terms->SetSelected(item, true);
    }
    static int ItemOf(ConsoleRig& rig, const std::string& address) {
        for (int i = 1; i < rig.terms->Count(); ++i)
            if (TTermList::RemoveChars(rig.terms->Caption(i), "*#") == address) return i;
        return -1;
    }
    static std::vector<std::string> Stored() {
        const IniFile ini(TTermList::TermFileName());
        const std::string section = TTermList::TermTypeName(0);
        std::vector<std::string> values;
        for (const std::string& key : ini.ReadSection(section)) values.push_back(ini.ReadString(section, key, ""));
        return values;
    }

    QTemporaryDir dir_;
    RecordingPrompt prompt_;
    QCheckBox box_;
};

// A is listed above B and selected (online, or an offline entry); B's heartbeat and B's report
// asking for a confirmation are confirmed with B's address on B's connection (or, behind a
// front-end processor, to B's address), with the box on and off, and no box is raised.
TEST_F(AnswerTargetTest, EveryConfirmationGoesToTheTerminalThatSentTheFrame) {
    struct Case {
        int channel;
        bool keep;
        bool firstOnline;
    };
    for (const Case c : {Case{2, true, true}, Case{2, false, true}, Case{2, true, false}, Case{2, false, false},
                         Case{1, true, false}, Case{1, false, false}}) {
        SCOPED_TRACE(::testing::Message() << "channel " << c.channel << (c.keep ? ", box on" : ", box off")
                                          << (c.firstOnline ? ", A online" : ", A offline"));
        prompt_.calls.clear();
        ConsoleRig rig(c.channel);
        box_.setChecked(c.keep);
        rig.path->cbAutoTerAddr = &box_;
        rig.terms->Add(c.firstOnline ? "1234-0001" : "1234-0009");
        rig.terms->Add("1234-0002");
        TerminalSim a, b, front;  // front: the processor the frames of both pass through
        b.A2 = 2;
        if (c.channel == 2) {
            rig.settings.FListenPort = 0;
            rig.ch->OpenChannel();
            const auto port = static_cast<quint16>(rig.ch->SvrSocket.ListeningPort());
            a.DialServer(port);
            b.DialServer(port);
            ASSERT_TRUE(TerminalSim::WaitFor([&] { return a.Connected() && b.Connected(); }));
            if (c.firstOnline) {
                a.Login();
                ASSERT_TRUE(TerminalSim::WaitFor([&] { return !a.ReceivedOf(0x00, 1).empty(); }));
            }
        } else {
            rig.settings.FServerAddress = "127.0.0.1";
            rig.settings.FServerPort = front.ListenAsFrontEnd();
            rig.ch->OpenChannel();
            ASSERT_TRUE(TerminalSim::WaitFor([&] { return front.Connected(); }));
        }
        SelectOnly(rig, 1);
        const size_t aBefore = a.ReceivedOf(0x00, 1).size();

        const Bytes beat = FrameOf(2, 0x02, 4), report = FrameOf(2, 0x0C, 5);
        TerminalSim& path = c.channel == 2 ? b : front;
        path.SendRaw(beat);
        path.SendRaw(report);
        ASSERT_TRUE(TerminalSim::WaitFor([&] { return path.ReceivedOf(0x00, 1).size() == 2; }));

        EXPECT_THAT(ConfirmedA2(path), ElementsAre(2, 2));
        // The report's confirmation carries its sequence number.
        EXPECT_EQ(path.ReceivedOf(0x00, 1)[1].Seq & 0x0F, 5);
        EXPECT_EQ(a.ReceivedOf(0x00, 1).size(), aBefore);
        EXPECT_TRUE(prompt_.calls.empty());
        EXPECT_TRUE(rig.terms->IsOnline(2));
    }
}

// With the box on and A chosen, heartbeats of B, C and D mark them online but leave A the only
// selection, so the next query goes to A; with the box off it goes to the last that beat.
TEST_F(AnswerTargetTest, TheFixedSelectionBoxKeepsTheOperatorsChoiceAsTheQueryTarget) {
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "box on" : "box off");
        auto rig = ServerRig(keep);
        auto a = Dial(*rig, 1);
        std::vector<std::unique_ptr<TerminalSim>> others;
        for (uint16_t a2 : {2, 3}) others.push_back(Dial(*rig, a2));  // listed (logged in)
        SelectOnly(*rig, ItemOf(*rig, "1234-0001"));
        rig->terms->Add("1234-0004");  // listed, not yet online
        others.push_back(std::make_unique<TerminalSim>());
        others.back()->A2 = 4;
        others.back()->DialServer(static_cast<quint16>(rig->ch->SvrSocket.ListeningPort()));
        ASSERT_TRUE(TerminalSim::WaitFor([&] { return others.back()->Connected(); }));
        std::vector<size_t> had;
        for (auto& t : others) {
            had.push_back(t->ReceivedOf(0x00, 1).size());
            t->Heartbeat();
        }
        ASSERT_TRUE(TerminalSim::WaitFor([&] {
            for (size_t k = 0; k < others.size(); ++k)
                if (others[k]->ReceivedOf(0x00, 1).size() == had[k]) return false;
            return true;
        }));
        EXPECT_TRUE(rig->terms->IsOnline(ItemOf(*rig, "1234-0004")));

        ASSERT_TRUE(rig->engine->QueryFn(0x0C, 2, 0));
        TerminalSim& target = keep ? *a : *others.back();
        ASSERT_TRUE(TerminalSim::WaitFor([&] { return !target.ReceivedOf(0x0C, 2).empty(); }));
        if (keep) {
            EXPECT_EQ(rig->terms->SelectedItems(), std::vector<int>{ItemOf(*rig, "1234-0001")});
            for (const auto& t : others) EXPECT_TRUE(t->ReceivedOf(0x0C, 2).empty()) << t->A2;
        } else {
            EXPECT_TRUE(a->ReceivedOf(0x0C, 2).empty());
        }
    }
}

// Delete and modify while terminals beat (the box off, so every heartbeat moves the selection):
// the entry chosen goes, or is replaced; every other entry stays, in the list and in the file.
TEST_F(AnswerTargetTest, DeleteAndModifyActOnTheEntryChosenWhileTerminalsBeat) {
    auto rig = ServerRig(false);
    std::vector<std::unique_ptr<TerminalSim>> beating;
    for (uint16_t a2 : {2, 3, 4}) beating.push_back(Dial(*rig, a2));
    rig->terms->Add("1234-9990");
    rig->terms->Add("1234-9991");
    rig->terms->SaveTermList();
    // While the question is open every terminal beats, the last selected after it.
    prompt_.DuringQuestion = [&] {
        std::vector<size_t> had;
        for (auto& t : beating) had.push_back(t->ReceivedOf(0x00, 1).size());
        for (auto& t : beating) t->Heartbeat();
        ASSERT_TRUE(TerminalSim::WaitFor([&] {
            for (size_t k = 0; k < beating.size(); ++k)
                if (beating[k]->ReceivedOf(0x00, 1).size() == had[k]) return false;
            return true;
        }));
        EXPECT_EQ(rig->terms->FirstSelected(), ItemOf(*rig, "1234-0004"));
    };

    SelectOnly(*rig, ItemOf(*rig, "1234-9990"));
    prompt_.answers = {UiPrompt::Answer::Ok};
    rig->terms->DelMenuClick();
    EXPECT_EQ(ItemOf(*rig, "1234-9990"), -1);
    for (const char* kept : {"1234-0002", "1234-0003", "1234-0004", "1234-9991"}) EXPECT_GT(ItemOf(*rig, kept), 0) << kept;
    EXPECT_THAT(Stored(), UnorderedElementsAre("1234-0002", "1234-0003", "1234-0004", "1234-9991"));

    SelectOnly(*rig, ItemOf(*rig, "1234-9991"));
    DialogScript script;
    script.Then(QStringLiteral("TAddTermForm"), [&](QDialog& f) {
        EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("TermEdit"))->text(), QStringLiteral("12349991"));
        SetControl(f, QStringLiteral("TermEdit"), QStringLiteral("12340077"));
        Press(f, QStringLiteral("SureButton"));
    });
    prompt_.answers = {UiPrompt::Answer::Ok};
    rig->terms->ModMenuClick();
    EXPECT_TRUE(script.AllRun());
    EXPECT_EQ(ItemOf(*rig, "1234-9991"), -1);
    EXPECT_THAT(Stored(), UnorderedElementsAre("1234-0002", "1234-0003", "1234-0004", "1234-0077"));

    // The entry chosen went while the question was open: nothing is deleted, and the operator
    // is told.
    SelectOnly(*rig, ItemOf(*rig, "1234-0077"));
    prompt_.calls.clear();
    prompt_.DuringQuestion = [&] { rig->terms->DelMenu1(); };
    prompt_.answers = {UiPrompt::Answer::Ok};
    rig->terms->DelMenuClick();
    ASSERT_EQ(prompt_.calls.size(), 2u);
    EXPECT_EQ(prompt_.calls[1].text, "所选终端已不在列表中，未删除。");
    EXPECT_THAT(Stored(), UnorderedElementsAre("1234-0002", "1234-0003", "1234-0004"));
}

// A terminal on two connections (it dialled again before the first closed) stays online while
// either is open, and requests go on the one its last frame came on.
TEST_F(AnswerTargetTest, ATerminalIsOfflineOnlyWhenItsLastConnectionCloses) {
    auto rig = ServerRig(false);
    auto first = Dial(*rig, 1);
    auto second = Dial(*rig, 1);
    const int item = ItemOf(*rig, "1234-0001");
    ASSERT_GT(item, 0);
    ASSERT_EQ(rig->terms->Count(), 2);

    second->Close();
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return rig->ch->SvrSocket.Connections().size() == 1; }));
    EXPECT_TRUE(rig->terms->IsOnline(item));
    SelectOnly(*rig, item);
    ASSERT_TRUE(rig->engine->QueryFn(0x0C, 2, 0));
    EXPECT_TRUE(TerminalSim::WaitFor([&] { return !first->ReceivedOf(0x0C, 2).empty(); }));

    first->Close();
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return rig->ch->SvrSocket.Connections().empty(); }));
    EXPECT_FALSE(rig->terms->IsOnline(item));
}

// A terminal heard on the serial port, behind the front-end processor or in a web-service
// reply, then through the terminal server after a channel switch: the switch leaves the first
// channel, so the terminal is offline once its server connection closes.
TEST_F(AnswerTargetTest, ATerminalHeardBeforeAChannelSwitchIsOfflineOnceItsConnectionCloses) {
    for (const int channel : {0, 1, 3}) {
        SCOPED_TRACE(::testing::Message() << "heard on channel " << channel);
        ConsoleRig rig(channel);
        TerminalSim first;
        rig.OpenChannelFor(first);
        ASSERT_FALSE(HasFatalFailure());
        // The web channel's status read the settings file, which this folder lacks.
        if (channel == 3) rig.config.MSA = 1;
        if (channel == 3) {
            const Bytes beat = FrameOf(1, 0x02, 1);
            rig.path->WebServiceReply(beat.data(), static_cast<int>(beat.size()));
        } else {
            first.Heartbeat();
            ASSERT_TRUE(TerminalSim::WaitFor([&] { return !first.ReceivedOf(0x00, 1).empty(); }));
        }
        const int item = ItemOf(rig, "1234-0001");
        ASSERT_GT(item, 0);
        EXPECT_TRUE(rig.terms->IsOnline(item));

        rig.settings.FChannelType = 2;
        rig.settings.FListenPort = 0;
        rig.ch->OpenChannel();
        EXPECT_FALSE(rig.terms->IsOnline(item));

        auto dialled = Dial(rig, 1);
        EXPECT_TRUE(rig.terms->IsOnline(item));
        dialled->Close();
        ASSERT_TRUE(TerminalSim::WaitFor([&] { return rig.ch->SvrSocket.Connections().empty(); }));
        EXPECT_FALSE(rig.terms->IsOnline(item));
    }
}

// A report asking for a confirmation, on each channel where its confirmation cannot leave: the
// refusal is told, "主站确认!" is not written, and the report is still shown.
TEST_F(AnswerTargetTest, AConfirmationThatDidNotLeaveIsNeverReportedAsSent) {
    struct Case {
        int channel;
        const char* told;
    };
    for (const Case c : {Case{0, "以上报文未发出：串口未打开。"}, Case{1, "与前置机连接已断开.请求未发送。"},
                         Case{2, "以上报文未发出：终端连接已断开。"}, Case{3, "通讯方式出现异常！ERRORCODE=3"}}) {
        SCOPED_TRACE(::testing::Message() << "channel " << c.channel);
        prompt_.calls.clear();
        ConsoleRig rig(c.channel);
        const Bytes report = FrameOf(1, 0x0C, 5);
        {
            // As a read event hands it in: the serial port closed, the front-end link down,
            // the terminal's connection gone, or a web-service reply.
            const THandlerScope handler;
            switch (c.channel) {
                case 0:
                    rig.path->SerialDataReceived(&rig.ch->FCommer, report.data(), static_cast<uint16_t>(report.size()));
                    break;
                case 2:
                    rig.path->ParseInBuf(report.data(), static_cast<int>(report.size()), 77);
                    break;
                case 3:
                    rig.path->WebServiceReply(report.data(), static_cast<int>(report.size()));
                    break;
                default:
                    rig.path->ParseInBuf(report.data(), static_cast<int>(report.size()), kNoConnection);
                    break;
            }
        }
        EXPECT_THAT(rig.Down(), Contains(c.told));
        EXPECT_THAT(rig.Down(), Not(Contains("主站确认!")));
        EXPECT_TRUE(rig.UpHas("F2 终端日历时钟 "));
        // No box: what the handler says goes to the notice.
        EXPECT_TRUE(prompt_.Of(RecordingPrompt::Kind::Box).empty());
    }
}

}  // namespace
