// The receive path of the window: online marks in the terminal list with their connections,
// the window's switches, the serial read event and the AFN 00H list marks.
#include <QCheckBox>
#include <QCoreApplication>
#include <QRadioButton>

#include "ReceivePathFixture.h"
#include "platform/IniFile.h"

using ::testing::Contains;
using ::testing::ElementsAre;

namespace {

using ReceivePathTest = ReceivePath::ReceivePathFixture;

TEST_F(ReceivePathTest, NewTerminalIsAddedOnlineSelectedBoundAndStored) {
    terms->Add("1111-0001");
    terms->SetSelected(1, true);
    path->MarkTerminalOnline("12 34-00#AB*", 7);
    ASSERT_EQ(terms->Count(), 3);
    EXPECT_EQ(terms->Caption(2), "*1234-00AB");
    EXPECT_TRUE(terms->Selected(2));
    EXPECT_FALSE(terms->Selected(1));
    EXPECT_EQ(path->ConnectionOf(2), 7u);
    EXPECT_EQ(path->ConnectionOf(1), kNoConnection);
    QCoreApplication::processEvents();  // new terminals are written when the event-loop turn ends
    // Under the first key the section does not have (the entry added before is not written).
    const IniFile ini(TTermList::TermFileName());
    EXPECT_EQ(ini.ReadString(TTermList::TermTypeName(0), "终端地址1", ""), "1234-00AB");

    // Known again on another connection: marked, rebound, nothing added.
    terms->SetCaption(2, "1234-00AB");
    path->MarkTerminalOnline("1234-00AB", 9);
    EXPECT_EQ(terms->Count(), 3);
    EXPECT_EQ(terms->Caption(2), "*1234-00AB");
    EXPECT_EQ(path->ConnectionOf(2), 9u);
    EXPECT_THAT(path->SelectedConnections(), ElementsAre(9u));
    // The connection it left goes: it stays online on the new one.
    path->ForgetConnection(7);
    EXPECT_EQ(terms->Caption(2), "*1234-00AB");

    // The connection goes: the terminal is offline and unbound.
    path->ForgetConnection(9);
    EXPECT_EQ(terms->Caption(2), "1234-00AB");
    EXPECT_EQ(path->ConnectionOf(2), kNoConnection);
}

TEST_F(ReceivePathTest, FixedSelectionKeepsTheSelectedTerminalAloneAndFocusesItAfterALogin) {
    QCheckBox autoAddr;
    autoAddr.setChecked(true);
    path->cbAutoTerAddr = &autoAddr;
    terms->Add("*5555-0005");
    terms->SetSelected(1, true);
    TerminalSim::Uplink login;
    login.Afn = 0x02;
    login.Fn = 1;
    login.Prm = true;
    Parse(sim.Build(login), 3);
    EXPECT_EQ(path->KeptTermCaption, "*5555-0005");
    EXPECT_TRUE(terms->Selected(1));
    // The terminal that logged in is listed online, not selected.
    EXPECT_EQ(terms->Caption(2), "*1234-0001");
    EXPECT_FALSE(terms->Selected(2));
    EXPECT_EQ(focused, 1);
    EXPECT_THAT(up, Contains("终端1登录."));
}

TEST_F(ReceivePathTest, WindowSwitchesChooseTheViewAndTheFilters) {
    QWidget group;  // the three radio buttons exclude each other
    auto* ys = new QRadioButton(&group);
    auto* jg = new QRadioButton(&group);
    auto* nr = new QRadioButton(&group);
    QCheckBox filter, noMsa;
    path->RadioButtonYS = ys;
    path->RadioButtonJG = jg;
    path->RadioButtonNR = nr;
    path->CheckBox1 = &filter;
    path->chk1 = &noMsa;

    ys->setChecked(true);
    Parse(Clock());
    EXPECT_FALSE(UpHas("------------------报文结构解析-------------------"));
    EXPECT_FALSE(UpHas("F2 终端日历时钟 "));

    up.clear();
    jg->setChecked(true);
    Parse(Clock());
    EXPECT_TRUE(UpHas("------------------报文结构解析-------------------"));
    EXPECT_FALSE(UpHas("F2 终端日历时钟 "));

    up.clear();
    nr->setChecked(true);
    filter.setChecked(true);
    Parse(Clock());
    EXPECT_TRUE(UpHas("收到终端地址为：12340001的报文,若要显示,请取消屏蔽"));
    up.clear();
    terms->Add("1234-0001");
    terms->SetSelected(1, true);
    Parse(Clock());
    EXPECT_TRUE(UpHas("F2 终端日历时钟 "));

    up.clear();
    sim.Msa = 5;
    Parse(Clock());
    EXPECT_TRUE(UpHas("主站地址不匹配,报文的主站地址是：5"));
    up.clear();
    noMsa.setChecked(true);
    Parse(Clock());
    EXPECT_TRUE(UpHas("F2 终端日历时钟 "));
}

TEST_F(ReceivePathTest, SerialBlockIsCountedThenParsed) {
    const auto frame = Clock();
    path->SerialDataReceived(nullptr, frame.data(), static_cast<uint16_t>(frame.size()));
    ASSERT_FALSE(up.empty());
    EXPECT_EQ(up[0], "plain:接收报文长度=" + std::to_string(frame.size()));
    EXPECT_TRUE(UpHas("日期    = 2025.01.02"));
    EXPECT_EQ(path->Core.FReplySeen, 1);
}

TEST_F(ReceivePathTest, AnsweredTerminalsAreMarkedWhenTheFlagIsOn) {
    terms->Add("1234-0001");
    terms->Add("1234-0002");
    TerminalSim::Uplink ok;
    ok.Afn = 0x00;
    ok.Fn = 1;
    Parse(sim.Build(ok));
    EXPECT_EQ(terms->Caption(1), "1234-0001");  // flag off

    config.AFN00Flag = 1;
    Parse(sim.Build(ok));
    ok.Fn = 2;
    Parse(sim.Build(ok));
    EXPECT_EQ(terms->Caption(1), "1234-0001*#");
    EXPECT_EQ(terms->Caption(2), "1234-0002");
    EXPECT_THAT(up, Contains("终端1否认所发请求."));
}

}  // namespace
