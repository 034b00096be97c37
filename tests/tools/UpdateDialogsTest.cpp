// The upgrade console's settings dialogs, offscreen, on real files in a temporary program folder.
#include <gmock/gmock.h>

#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QComboBox>
#include <QTest>
#include <QTimer>
#include <tuple>

#include "UpdateConsoleRig.h"
#include "fakes/Clipboard.h"
#include "platform/PasteRule.h"
#include "fakes/IniReports.h"
#include "fakes/XDesktop.h"
#include "platform/Dialogs.h"
#include "platform/FormBuilder.h"
#include "platform/Spreadsheet.h"
#include "tools/Upgrade/FilePropForm.h"
#include "tools/Upgrade/SetTaskForm.h"
#include "tools/Upgrade/SysParaForm.h"
#include "platform/TreeList.h"
#include "fakes/SafetyBound.h"

namespace {
std::string Texts(const std::vector<QString>& entries) {
    std::string s;
    for (const QString& e : entries) s += e.toStdString() + " ";
    return s;
}

std::vector<std::string> BoxTexts(const RecordingPrompt& p) {
    std::vector<std::string> t;
    for (const auto& c : p.calls)
        if (c.kind == RecordingPrompt::Kind::Box) t.push_back(c.text);
    return t;
}

// Config.INI as the program folder holds it, byte for byte.
QByteArray ConfigBytes() {
    QFile f(QString::fromStdString(ProgramFile("Config.INI")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteScript(const std::string& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    QFile::setPermissions(QString::fromStdString(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
}  // namespace

// ---- system parameters ------------------------------------------------------------------------

class SysParaDialog : public UpdateConsole {
    void Configure(IniFile& ini) override {
        ini.WriteString("UPDATE_PARA", "MainIP", "192.0.2.7");
        ini.WriteInteger("UPDATE_PARA", "MainPort", 7000);
        ini.WriteString("UPDATE_PARA", "APN", "CMNET");
    }
};

TEST_F(SysParaDialog, GroupFollowsTheServerAndSaveWritesEveryKey) {
    Open();
    std::vector<bool> groupEnabled;
    DialogScript script;
    script.Then(QStringLiteral("frm_SysPara"), [&](QDialog& d) {
        auto* group = d.findChild<QGroupBox*>(QStringLiteral("gbPara"));
        groupEnabled.push_back(group->isEnabled());
        EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("rzbbtnStart"))->isEnabled());
        Press(d, QStringLiteral("rzbbtnStop"));
        EXPECT_FALSE(form->ServerActive());
        EXPECT_TRUE(form->FrontEndMode());
        groupEnabled.push_back(group->isEnabled());
        EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("rzbbtnStop"))->isEnabled());
        SetControl(d, QStringLiteral("rznedtMaxSession"), 20);
        SetControl(d, QStringLiteral("rznedtCollData_Delay"), 3);
        SetControl(d, QStringLiteral("rznedtTermHB_Delay"), 99);  // above the range: 30
        SetControl(d, QStringLiteral("rznedtThreadCach"), 7);
        SetControl(d, QStringLiteral("edtCheckoutPacks"), 12);
        SetControl(d, QStringLiteral("edtLogin_Delay"), 4);
        SetControl(d, QStringLiteral("MastIPEdit"), QStringLiteral("10.0.0.1"));
        SetControl(d, QStringLiteral("MastPortEdit"), QStringLiteral("9100"));
        SetControl(d, QStringLiteral("BackIPEdit"), QStringLiteral("10.0.0.2"));
        SetControl(d, QStringLiteral("BackPortEdit"), QStringLiteral("9200"));
        SetControl(d, QStringLiteral("APNEdit"), QStringLiteral("ABCDEFGHIJKLMNOP"));  // 16 at most
        SetControl(d, QStringLiteral("spedtMax_Task"), 25);
        Press(d, QStringLiteral("butDefault"));
        d.reject();
    });
    form->N4Click();
    EXPECT_TRUE(script.AllRun());
    EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join(';').toStdString();
    EXPECT_EQ(groupEnabled, (std::vector<bool>{false, true}));

    const IniFile ini(ProgramFile("Config.INI"));
    const std::string srvPort = std::to_string(form->UpdatePara.SrvPort);
    const std::vector<std::pair<const char*, std::string>> expected = {
        {"SRV_PORT", srvPort},   {"MAX_CONNNUM", "20"},   {"COLLDATA_DELAY", "3"}, {"TERMHB_DELAY", "30"},
        {"MAX_THREADCACH", "7"}, {"CheckoutPacks", "12"}, {"Login_Delay", "4"},    {"FMIP", "10.0.0.1"},
        {"FMPort", "9100"},      {"FBIP", "10.0.0.2"},    {"FBPort", "9200"},      {"FAPN", "ABCDEFGHIJKLMNOP"},
        {"Max_Task", "25"},      {"MainIP", "192.0.2.7"}, {"MainPort", "7000"},    {"APN", "CMNET"}};
    for (const auto& [key, value] : expected) EXPECT_EQ(ini.ReadString("UPDATE_PARA", key, "?"), value) << key;
    EXPECT_EQ(form->UpdatePara.MaxTask, 25);
}

TEST_F(SysParaDialog, StartSavesAndOpensTheServerABadPortSavesNothing) {
    Open();
    form->SetFrontEndMode(true);
    ASSERT_FALSE(form->ServerActive());
    Tfrm_SysPara d(*form);
    d.show();
    SetControl(d, QStringLiteral("MastPortEdit"), QStringLiteral("x1"));
    Press(d, QStringLiteral("butDefault"));
    EXPECT_EQ(BoxTexts(prompt).size(), 1u);
    EXPECT_EQ(IniFile(ProgramFile("Config.INI")).ReadString("UPDATE_PARA", "FMPort", "?"), "?");
    // The server's port past two bytes would listen on its low bits (70000 on 4464), and on 0
    // where no terminal knows to dial.
    const QString srvPort = QString::number(form->UpdatePara.SrvPort);
    SetControl(d, QStringLiteral("MastPortEdit"), QStringLiteral("9100"));
    for (const char* port : {"70000", "0"}) {
        SCOPED_TRACE(port);
        SetControl(d, QStringLiteral("rznedtServerPort"), QString::fromLatin1(port));
        Press(d, QStringLiteral("butDefault"));
        EXPECT_EQ(BoxTexts(prompt).back(), "网络服务端口：数值范围为1~65535");
        EXPECT_EQ(IniFile(ProgramFile("Config.INI")).ReadString("UPDATE_PARA", "SRV_PORT", "?"), srvPort.toStdString());
        EXPECT_EQ(IniFile(ProgramFile("Config.INI")).ReadString("UPDATE_PARA", "FMPort", "?"), "?");
    }
    EXPECT_EQ(BoxTexts(prompt).size(), 3u);
    SetControl(d, QStringLiteral("rznedtServerPort"), srvPort);

    SetControl(d, QStringLiteral("MastPortEdit"), QStringLiteral("9100"));
    SetControl(d, QStringLiteral("edtLogin_Delay"), 9);
    Press(d, QStringLiteral("rzbbtnStart"));
    EXPECT_TRUE(form->ServerActive());
    EXPECT_FALSE(form->FrontEndMode());
    EXPECT_FALSE(d.findChild<QGroupBox*>(QStringLiteral("gbPara"))->isEnabled());
    EXPECT_EQ(IniFile(ProgramFile("Config.INI")).ReadInteger("UPDATE_PARA", "Login_Delay", 0), 9);
}

// Started with the switch after the upgrade ticked and no main address or port to switch to,
// the server runs and the operator is told, here, where the address is set.
TEST_F(SysParaDialog, StartingWithASwitchThatWouldNotGoWarnsAndStartsAllTheSame) {
    Open();
    const std::string warning = "升级后切换主站地址不会下发：主用IP地址：未设置。请在“系统参数”中设置切换参数。";
    const std::string portWarning = "升级后切换主站地址不会下发：主用IP地址端口：未设置。请在“系统参数”中设置切换参数。";
    const struct {
        bool TurnAfter;
        QString Ip, Port;
        std::vector<std::string> Told;
    } cases[] = {
        {true, QString(), QStringLiteral("0"), {warning}},
        {true, QStringLiteral("0.0.0.0"), QStringLiteral("9100"), {warning}},
        {true, QStringLiteral("10.0.0.1"), QStringLiteral("0"), {portWarning}},
        {true, QStringLiteral("10.0.0.1"), QStringLiteral("9100"), {}},
        {false, QString(), QStringLiteral("0"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Ip.toStdString() + ":" + c.Port.toStdString() + (c.TurnAfter ? " switched" : ""));
        form->SetFrontEndMode(true);
        ASSERT_FALSE(form->ServerActive());
        form->File().TurnAfter = c.TurnAfter;
        Tfrm_SysPara d(*form);
        d.show();
        SetControl(d, QStringLiteral("MastIPEdit"), c.Ip);
        SetControl(d, QStringLiteral("MastPortEdit"), c.Port);
        prompt.calls.clear();
        Press(d, QStringLiteral("rzbbtnStart"));
        EXPECT_TRUE(form->ServerActive());
        EXPECT_EQ(BoxTexts(prompt), c.Told);
        EXPECT_EQ(IniFile(ProgramFile("Config.INI")).ReadString("UPDATE_PARA", "FMIP", "?"), c.Ip.toStdString());
    }
}

// The switch parameters go to the terminals as they stand: an address that is not four decimal
// parts 0~255, an APN GBK cannot hold or past its 16 bytes is refused naming the field, nothing
// saved, the dialog open with what was typed; what can go is saved as typed.
TEST_F(SysParaDialog, SwitchFieldsThatCannotGoAreRefusedByTheirLabel) {
    Open();
    form->SetFrontEndMode(true);
    Tfrm_SysPara d(*form);
    d.show();
    const struct {
        const char* Edit;
        QString Text;
        std::string Refusal;
    } cases[] = {
        {"MastIPEdit", QStringLiteral("192.168.1.300"), "主用IP地址：IP地址设置不正确"},
        {"MastIPEdit", QStringLiteral("1.2.3"), "主用IP地址：IP地址设置不正确"},
        {"MastIPEdit", QStringLiteral("a.b.c.d"), "主用IP地址：IP地址设置不正确"},
        {"BackIPEdit", QStringLiteral("10.0.0.2.1"), "备用IP地址：IP地址设置不正确"},
        {"APNEdit", QStringLiteral("中国移动专网中国a"), "APN：长度为17字节，最多16字节"},
        {"APNEdit", QStringLiteral("cm😀"), "APN：字符“😀”(U+1F600)不能用GBK编码发送"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Edit + (" " + c.Text.toStdString()));
        SetControl(d, QStringLiteral("MastIPEdit"), QStringLiteral("10.0.0.1"));
        SetControl(d, QStringLiteral("BackIPEdit"), QStringLiteral("10.0.0.2"));
        SetControl(d, QStringLiteral("APNEdit"), QStringLiteral("cmnet"));
        SetControl(d, QString::fromLatin1(c.Edit), c.Text);
        prompt.calls.clear();
        Press(d, QStringLiteral("butDefault"));
        EXPECT_EQ(prompt.onlyText(), c.Refusal);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.findChild<QLineEdit*>(QString::fromLatin1(c.Edit))->text(), c.Text);
        EXPECT_EQ(IniFile(ProgramFile("Config.INI")).ReadString("UPDATE_PARA", "FMIP", "?"), "?");
    }
    SetControl(d, QStringLiteral("MastIPEdit"), QStringLiteral("192.168.1.30"));
    SetControl(d, QStringLiteral("BackIPEdit"), QStringLiteral("10.0.0.2"));
    SetControl(d, QStringLiteral("APNEdit"), QStringLiteral("中国移动专网中国"));
    prompt.calls.clear();
    Press(d, QStringLiteral("butDefault"));
    EXPECT_TRUE(prompt.calls.empty());
    const IniFile ini(ProgramFile("Config.INI"));
    EXPECT_EQ(ini.ReadString("UPDATE_PARA", "FMIP", "?"), "192.168.1.30");
    EXPECT_EQ(ini.ReadString("UPDATE_PARA", "FAPN", "?"), "中国移动专网中国");
}

// The APN pasted, as the operator pastes it, stays whole in its edit: past its 16 characters 保存
// refuses it naming APN, the dialog open with what was pasted and Config.INI byte for byte as it
// was (cut, it would switch every terminal to an APN nobody typed); at 16 it is saved as pasted.
TEST_F(SysParaDialog, AnApnPastedPastItsLengthIsRefusedAndNothingIsSaved) {
    Open();
    form->SetFrontEndMode(true);
    Tfrm_SysPara d(*form);
    d.show();
    SetControl(d, QStringLiteral("MastIPEdit"), QStringLiteral("10.0.0.1"));
    SetControl(d, QStringLiteral("BackIPEdit"), QStringLiteral("10.0.0.2"));
    auto* apn = d.findChild<QLineEdit*>(QStringLiteral("APNEdit"));
    const QByteArray before = ConfigBytes();
    for (const QString& pasted : {QStringLiteral("cmnet.sgcc.gd.apn"), QString(17, QChar(u'网'))}) {
        SCOPED_TRACE(pasted.toStdString());
        PasteOver(*apn, pasted);
        EXPECT_EQ(apn->text(), pasted);
        prompt.calls.clear();
        Press(d, QStringLiteral("butDefault"));
        EXPECT_EQ(prompt.onlyText(), "APN：长度为17个字符，最多16个字符");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(apn->text(), pasted);
        EXPECT_EQ(ConfigBytes(), before);
    }
    PasteOver(*apn, QStringLiteral("cmnet.sgcc.gd.cn"));
    prompt.calls.clear();
    Press(d, QStringLiteral("butDefault"));
    EXPECT_TRUE(prompt.calls.empty());
    EXPECT_EQ(IniFile(ProgramFile("Config.INI")).ReadString("UPDATE_PARA", "FAPN", "?"), "cmnet.sgcc.gd.cn");
}

// A text copied from a spreadsheet's cell and pasted into a switch field: the cell's line end is
// left out at the paste, and 保存 saves what the field shows. A line end or a tab inside it (two
// lines, two cells) or a NUL: 保存 refuses it naming the field and the character (the APN as every
// typed text, the addresses as their reader refuses them), the dialog open with what was pasted and
// Config.INI byte for byte as it was (never "FAPN=cmnet␠␠", which the next switch would send to
// every terminal).
TEST_F(SysParaDialog, AControlCharacterPastedIsRefusedAndNothingIsSaved) {
    Open();
    form->SetFrontEndMode(true);
    Tfrm_SysPara d(*form);
    d.show();
    SetControl(d, QStringLiteral("MastIPEdit"), QStringLiteral("10.0.0.1"));
    SetControl(d, QStringLiteral("BackIPEdit"), QStringLiteral("10.0.0.2"));
    SetControl(d, QStringLiteral("APNEdit"), QStringLiteral("cmnet"));
    const QByteArray before = ConfigBytes();
    const struct {
        const char* Edit;
        QString Pasted;
        std::string Refusal;
    } cases[] = {
        {"APNEdit", QStringLiteral("cm\r\nnet"), "APN：第3个字符是回车符"},
        {"APNEdit", QStringLiteral("cm\tnet"), "APN：第3个字符是制表符"},
        {"APNEdit", QStringLiteral("cm") + QChar(0) + QStringLiteral("net"), "APN：第3个字符是空字符"},
        {"MastIPEdit", QStringLiteral("10.0.\n0.1"), "主用IP地址：第6个字符是换行符"},
        {"BackIPEdit", QStringLiteral("10.0.0.2\t"), "备用IP地址：最后一个字符是制表符"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Refusal);
        auto* edit = d.findChild<QLineEdit*>(QString::fromLatin1(c.Edit));
        const QString was = edit->text();
        PasteOver(*edit, c.Pasted);
        prompt.calls.clear();
        Press(d, QStringLiteral("butDefault"));
        EXPECT_EQ(prompt.onlyText(), c.Refusal);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(edit->text(), c.Pasted);
        EXPECT_EQ(ConfigBytes(), before);
        edit->setText(was);
    }
    // A cell copied with its line end: saved as the fields show it.
    for (const auto& [name, pasted, key] : {std::tuple{"APNEdit", QStringLiteral("cmiot\r\n"), "FAPN"},
                                            std::tuple{"MastIPEdit", QStringLiteral("10.0.0.9\r\n"), "FMIP"}}) {
        SCOPED_TRACE(name);
        auto* edit = d.findChild<QLineEdit*>(QString::fromLatin1(name));
        PasteOver(*edit, pasted);
        EXPECT_EQ(edit->text(), OneLinePaste(pasted));
        prompt.calls.clear();
        Press(d, QStringLiteral("butDefault"));
        EXPECT_TRUE(prompt.calls.empty());
        EXPECT_EQ(IniFile(ProgramFile("Config.INI")).ReadString("UPDATE_PARA", key, "?"),
                  OneLinePaste(pasted).toStdString());
    }
}

// As the engineer sees the dialog on a desktop with a window manager (offscreen the layout is the
// same): under the separator each address stands on a row of its own, its label before it and
// its own port after it, with the port's label between them (the ports stood on the row of the
// next address, so the backup's row held the main port); then APN.
class SysParaOnDesktop : public SysParaDialog {};

TEST_F(SysParaOnDesktop, EachAddressStandsOnOneRowWithItsOwnPort) {
    Open();
    Tfrm_SysPara d(*form);
    d.show();
    if (XDesktop()) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return OnTheDesktop(d); }, kSafetyBoundMs));
    }
    const auto at = [&](const QWidget* w) { return QRect(w->mapTo(&d, QPoint(0, 0)), w->size()); };
    const auto box = [&](const char* name) { return at(d.findChild<QWidget*>(QString::fromLatin1(name))); };
    const auto labelOf = [&](const char* edit) {
        for (const QLabel* l : d.findChildren<QLabel*>())
            if (l->buddy() && l->buddy()->objectName() == QLatin1String(edit)) return at(l);
        ADD_FAILURE() << "no label for " << edit;
        return QRect();
    };
    const auto sameRow = [](const QRect& a, const QRect& b) { return a.top() < b.bottom() && b.top() < a.bottom(); };
    for (const auto& [address, port] : {std::pair{"MastIPEdit", "MastPortEdit"}, std::pair{"BackIPEdit", "BackPortEdit"}}) {
        SCOPED_TRACE(address);
        const QRect a = box(address), p = box(port), la = labelOf(address), lp = labelOf(port);
        EXPECT_TRUE(sameRow(a, p));
        EXPECT_TRUE(sameRow(la, a));
        EXPECT_TRUE(sameRow(lp, p));
        EXPECT_LT(la.right(), a.left());
        EXPECT_LT(a.right(), lp.left());
        EXPECT_LT(lp.right(), p.left());
    }
    EXPECT_LT(box("MastPortEdit").bottom(), box("BackIPEdit").top());
    EXPECT_LT(box("BackPortEdit").bottom(), box("APNEdit").top());
    for (const QLabel* l : d.findChildren<QLabel*>())
        if (l->text().contains(QStringLiteral("以下为跳转参数"))) {
            EXPECT_LT(at(l).bottom(), box("MastIPEdit").top());
            EXPECT_LT(at(l).bottom(), box("MastPortEdit").top());
        }
}

// ---- address list ----------------------------------------------------------------------------

class SetTaskDialog : public UpdateConsole {
protected:
    void OpenList() {
        Open();
        list = std::make_unique<Tfrm_SetTask>(*form);
        list->show();
    }
    void Batch(const char* from, const char* to) {
        SetControl(*list, QStringLiteral("cbBatch"), true);
        SetControl(*list, QStringLiteral("edtTermAddr"), QString::fromLatin1(from));
        SetControl(*list, QStringLiteral("edtTermAddr1"), QString::fromLatin1(to));
        Press(*list, QStringLiteral("butAdd"));
    }
    void Single(const char* area, const char* addr) {
        SetControl(*list, QStringLiteral("cbBatch"), false);
        SetControl(*list, QStringLiteral("Code"), QString::fromLatin1(area));
        SetControl(*list, QStringLiteral("edtTermAddr"), QString::fromLatin1(addr));
        Press(*list, QStringLiteral("butAdd"));
    }
    void TearDown() override {
        list.reset();
        UpdateConsole::TearDown();
    }
    std::unique_ptr<Tfrm_SetTask> list;
};

TEST_F(SetTaskDialog, BatchSingleAndDuplicates) {
    OpenList();
    Batch("0001", "0010");
    ASSERT_EQ(list->Entries().size(), 16u);
    EXPECT_EQ(list->Entries().front(), QStringLiteral("9101-0001"));
    EXPECT_EQ(list->Entries()[9], QStringLiteral("9101-000A"));
    EXPECT_EQ(list->Entries().back(), QStringLiteral("9101-0010"));

    Batch("0005", "0005");
    EXPECT_EQ(BoxTexts(prompt), std::vector<std::string>{"要添加的终端数量不对！"});
    EXPECT_EQ(list->Entries().size(), 16u);

    Single("91", "1");
    Single("9101", "0003");  // listed already
    Single("91", "1");
    EXPECT_EQ(list->Entries().size(), 17u);
    EXPECT_EQ(list->Entries().back(), QStringLiteral("0091-1"));
    EXPECT_EQ(list->findChild<TTreeList*>(QStringLiteral("ListView_Task"))->topLevelItemCount(), 17);
}

// A code or an address pasted past its 4 characters stays whole and is refused naming it, no
// entry added (cut, it would name another terminal); at 4 it is added as pasted.
TEST_F(SetTaskDialog, ACodeOrAddressPastedPastItsLengthAddsNoEntry) {
    OpenList();
    const struct {
        const char* Edit;
        const char* Pasted;
        bool Batch;
        std::string Refusal;
    } cases[] = {{"Code", "91011", false, "行政区码：长度为5个字符，最多4个字符"},
                 {"edtTermAddr", "00012", false, "终端地址：长度为5个字符，最多4个字符"},
                 {"edtTermAddr1", "00102", true, "终端地址：长度为5个字符，最多4个字符"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Edit);
        SetControl(*list, QStringLiteral("Code"), QStringLiteral("9101"));
        SetControl(*list, QStringLiteral("edtTermAddr"), QStringLiteral("0001"));
        SetControl(*list, QStringLiteral("cbBatch"), c.Batch);
        auto* edit = list->findChild<QLineEdit*>(QString::fromLatin1(c.Edit));
        PasteOver(*edit, QString::fromLatin1(c.Pasted));
        prompt.calls.clear();
        Press(*list, QStringLiteral("butAdd"));
        EXPECT_EQ(prompt.onlyText(), c.Refusal);
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.Pasted));
        EXPECT_TRUE(list->Entries().empty());
    }
    SetControl(*list, QStringLiteral("cbBatch"), false);
    PasteOver(*list->findChild<QLineEdit*>(QStringLiteral("edtTermAddr")), QStringLiteral("0012"));
    Press(*list, QStringLiteral("butAdd"));
    EXPECT_EQ(list->Entries(), std::vector<QString>{QStringLiteral("9101-0012")});
}

// 行政区码 at 9101, and the operator pastes another code as he would anywhere (ctrl+V,
// shift+Insert, the edit's menu 粘贴, a drop): it goes in whole past the digit filter but for the
// line end a spreadsheet's cell ends with, and "添  加" adds it or refuses it naming the field, the
// edit keeping it; never 9101-0001, a terminal he did not mean. A character the edit does not show
// (a blank, a tab) is named and left selected: one Backspace, and "添  加" adds the code. Typed
// keys are still filtered.
TEST_F(SetTaskDialog, ACodePastedByAnyWayIsAddedAsItStandsOrRefusedNamingIt) {
    OpenList();
    auto* code = list->findChild<QLineEdit*>(QStringLiteral("Code"));
    const struct {
        QString Pasted;
        std::string Refusal;  // none: added as Added
        const char* Added;
        QString Selected;  // the character refused, left selected; after one Backspace Added goes
    } cases[] = {{"9102", "", "9102-0001", {}},
                 {"91", "", "0091-0001", {}},
                 {"9102\r\n", "", "9102-0001", {}},
                 {"91\r\n", "", "0091-0001", {}},
                 {"9102 ", "行政区码：最后一个字符是空格", "9102-0001", " "},
                 {"9102\t", "行政区码：最后一个字符是制表符", "9102-0001", "\t"},
                 {"9102  ", "行政区码：第5个字符是空格", nullptr, " "},
                 {"9\t", "行政区码：最后一个字符是制表符", "0009-0001", "\t"},
                 {"91\r\n02", "行政区码：第3个字符是回车符", nullptr, "\r"},
                 {"91A2", "行政区码：'91A2' 不是有效的整数值", nullptr, {}},
                 {"-912", "行政区码：'-912' 不是有效的整数值", nullptr, {}}};
    for (const TPasteWay way : kPasteWays)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(PasteWayName(way)) + " " + c.Pasted.toStdString());
            Press(*list, QStringLiteral("RzBitBtn1"));
            SetControl(*list, QStringLiteral("cbBatch"), false);
            SetControl(*list, QStringLiteral("Code"), QStringLiteral("9101"));
            SetControl(*list, QStringLiteral("edtTermAddr"), QStringLiteral("0001"));
            PasteBy(way, *code, c.Pasted);
            const QString shown = OneLinePaste(c.Pasted);
            EXPECT_EQ(code->text(), shown);
            list->findChild<QLineEdit*>(QStringLiteral("edtTermAddr"))->setFocus();
            prompt.calls.clear();
            Press(*list, QStringLiteral("butAdd"));
            if (c.Refusal.empty()) {
                EXPECT_TRUE(prompt.calls.empty());
                EXPECT_EQ(list->Entries(), std::vector<QString>{QString::fromLatin1(c.Added)});
                continue;
            }
            ASSERT_EQ(prompt.calls.size(), 1u);
            EXPECT_EQ(prompt.calls.front().text, c.Refusal);
            EXPECT_TRUE(list->Entries().empty());
            EXPECT_EQ(code->text(), shown);
            EXPECT_EQ(list->focusWidget(), code);
            EXPECT_EQ(code->selectedText(), c.Selected);
            if (!c.Added) continue;
            QTest::keyClick(code, Qt::Key_Backspace);
            prompt.calls.clear();
            Press(*list, QStringLiteral("butAdd"));
            EXPECT_TRUE(prompt.calls.empty());
            EXPECT_EQ(list->Entries(), std::vector<QString>{QString::fromLatin1(c.Added)});
        }
    code->clear();
    QTest::keyClicks(code, QStringLiteral("9a1 0-2"));
    EXPECT_EQ(code->text(), QStringLiteral("9102"));
}

TEST_F(SetTaskDialog, BackspaceDeletesTheFocusedEntryAndClearEmpties) {
    OpenList();
    Batch("0001", "0003");
    auto* tree = list->findChild<TTreeList*>(QStringLiteral("ListView_Task"));
    tree->setCurrentItem(tree->topLevelItem(1));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(tree, &key);
    EXPECT_EQ(Texts(list->Entries()), "9101-0001 9101-0003 ");
    EXPECT_EQ(tree->topLevelItemCount(), 2);
    Press(*list, QStringLiteral("RzBitBtn1"));
    EXPECT_TRUE(list->Entries().empty());
    EXPECT_EQ(tree->topLevelItemCount(), 0);
}

TEST_F(SetTaskDialog, AThousandEntriesFillAllFiveKeysAndNoMoreAreAdded) {
    OpenList();
    Batch("0000", "03E7");
    ASSERT_EQ(list->Entries().size(), 1000u);
    Batch("1000", "1005");
    Single("9102", "0001");
    EXPECT_EQ(list->Entries().size(), 1000u);
    Press(*list, QStringLiteral("butSave"));

    const IniFile ini(ProgramFile("Config.INI"));
    std::string joined;
    for (int i = 1; i <= 5; ++i) {
        const std::string piece = ini.ReadString("AddrList", "TermAddrList" + std::to_string(i), "");
        EXPECT_EQ(piece.size(), 2000u) << i;
        joined += piece;
    }
    EXPECT_EQ(joined.substr(0, 20), "9101-0000,9101-0001,");
    EXPECT_EQ(joined.substr(9990), "9101-03E7,");
    EXPECT_EQ(form->UpdatePara.JoinedAddrList(), joined);

    // Shown again from the saved lists, a cut inside an entry joined first.
    Tfrm_SetTask again(*form);
    again.show();
    EXPECT_EQ(again.Entries(), list->Entries());
}

TEST_F(SetTaskDialog, ImportReadsAreaAndAddressFromTheFirstColumn) {
    OpenList();
    EXPECT_FALSE(list->findChild<QPushButton*>(QStringLiteral("RzBitBtn2"))->isEnabled());
    SetControl(*list, QStringLiteral("CbBQ"), true);
    Single("9101", "0001");
    const std::string book = ProgramFile("terms.xlsx");
    Spreadsheet::WriteXlsx(book, {{"xx91010001"}, {"xx91020A0B", "other"}, {""}, {"xx910300FF"}});
    prompt.files = {QString::fromStdString(book)};
    prompt.answers = {UiPrompt::Answer::Yes};
    Press(*list, QStringLiteral("RzBitBtn2"));
    EXPECT_EQ(Texts(list->Entries()), "9101-0001 9102-0A0B 9103-00FF ");
    EXPECT_EQ(BoxTexts(prompt).back(), "导入完成!");
    EXPECT_EQ(list->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"))->value(), 4);
}

TEST_F(SetTaskDialog, ImportRefusesOverAThousandRowsAndOtherFileKinds) {
    OpenList();
    SetControl(*list, QStringLiteral("CbBQ"), true);
    Spreadsheet::Table rows;
    for (int i = 0; i < 1001; ++i) rows.push_back({"xx9101" + std::to_string(1000 + i)});
    const std::string big = ProgramFile("big.xlsx");
    Spreadsheet::WriteXlsx(big, rows);
    const std::string old = ProgramFile("old.xls");
    std::ofstream(old) << "not a workbook";

    prompt.files = {QString::fromStdString(big), QString::fromStdString(old)};
    prompt.answers = {UiPrompt::Answer::Yes, UiPrompt::Answer::Yes};
    Press(*list, QStringLiteral("RzBitBtn2"));
    Press(*list, QStringLiteral("RzBitBtn2"));
    const auto boxes = BoxTexts(prompt);
    ASSERT_EQ(boxes.size(), 4u);  // question, refusal, question, refusal
    EXPECT_EQ(boxes[1], "超过1000条!");
    EXPECT_FALSE(boxes[3].empty());
    EXPECT_NE(boxes[3], "导入完成!");
    EXPECT_TRUE(list->Entries().empty());
}

TEST_F(SetTaskDialog, ConsoleAddsTheSavedTerminalsAsRows) {
    Open();
    form->SetFrontEndMode(true);
    DialogScript script;
    script.Then(QStringLiteral("frm_SetTask"), [](QDialog& d) {
        SetControl(d, QStringLiteral("cbBatch"), true);
        SetControl(d, QStringLiteral("edtTermAddr1"), QStringLiteral("0002"));
        Press(d, QStringLiteral("butAdd"));
        Press(d, QStringLiteral("butSave"));
        d.accept();
    });
    form->AddUpdateTermClick();
    EXPECT_TRUE(script.AllRun());
    EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join(';').toStdString();
    EXPECT_NE(form->RowOf("9101-0001"), nullptr);
    EXPECT_NE(form->RowOf("9101-0002"), nullptr);
    EXPECT_EQ(IniFile(ProgramFile("Config.INI")).ReadString("AddrList", "TermAddrList1", ""), "9101-0001,9101-0002,");
}

// ---- file properties -------------------------------------------------------------------------

class FilePropDialog : public UpdateConsole {
protected:
    void Configure(IniFile& ini) override {
        ini.WriteString("UPDATEINFO", "Compressor", "fakez");
        // Only a safety net: a compressor that works is waited for until it ends.
        ini.WriteInteger("UPDATEINFO", "CompressTimeOut", 3600);
    }
    // Switch settings that go: a switch after the upgrade is not warned of.
    static TxSocketPara SwitchSet() {
        TxSocketPara p;
        p.FMIP = "10.0.0.1";
        p.FMPort = 9100;
        return p;
    }
    const TxSocketPara switchSet = SwitchSet();
    // The dialog filled and confirmed.
    void Confirm(Tfrm_FileProp& d, const std::string& path, int kind, const char* block, bool compress) {
        d.show();
        SetControl(d, QStringLiteral("rzedtAddFile"), QString::fromStdString(path));
        SetControl(d, QStringLiteral("rgFileKindItem") + QString::number(kind), true);
        SetControl(d, QStringLiteral("cbxBlockSize"), QString::fromUtf8(block));
        SetControl(d, QStringLiteral("cbCompress"), compress);
        Press(d, QStringLiteral("rzbbtnAdd"));
    }
};

TEST_F(FilePropDialog, OtherKindIsSixAndTheCompressorLeavesItsSize) {
    WriteFile(ProgramFile("app.out"), 3000);
    WriteScript(ProgramFile("fakez"), "[ \"$1\" = d ] && head -c 100 \"$2\" > \"$2.Z\"");
    TxUpdateFile props;
    Tfrm_FileProp d(props, switchSet);
    Confirm(d, ProgramFile("app.out"), 3, "700", true);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(prompt.calls.empty());
    EXPECT_EQ(d.Props.FileKind, 6);
    EXPECT_EQ(d.Props.BlockSize, 700);
    EXPECT_EQ(d.FileSize, 3000u);
    EXPECT_EQ(d.CompressedSize, 100u);
    EXPECT_EQ(d.FileName.Utf8(), "app.out");

    Tfrm_FileProp again(d.Props, switchSet);
    again.show();
    const TControlValues v = ReadControls(again);
    EXPECT_EQ(v.Index("rgFileKind"), 3);
    EXPECT_EQ(v.Text("cbxBlockSize"), "-1");
    EXPECT_EQ(again.findChild<QComboBox*>(QStringLiteral("cbxBlockSize"))->currentText(), QStringLiteral("700"));
}

TEST_F(FilePropDialog, FailuresKeepTheDialogOpen) {
    WriteFile(ProgramFile("app.out"), 10);
    WriteScript(ProgramFile("fakez"), "exit 1");
    std::ofstream(ProgramFile("app.out.Z")) << "from an earlier run";
    const struct {
        std::string path;
        bool compress;
        std::string message;
    } cases[] = {{"", false, "没有选择文件！"},
                 {ProgramFile("missing.out"), false, "打开文件异常！"},
                 {ProgramFile("app.out"), true, "打开.Z文件异常！"}};
    for (const auto& c : cases) {
        prompt.calls.clear();
        Tfrm_FileProp d{TxUpdateFile{}, switchSet};
        Confirm(d, c.path, 0, "512", c.compress);
        EXPECT_EQ(prompt.onlyText(), c.message) << c.path;
        EXPECT_EQ(prompt.calls.front().title, "系统提示");
        EXPECT_TRUE(d.isVisible()) << c.path;
    }
}

// A block size the file cannot be sent in is refused naming the field before the compressor
// runs, not after the console took the file; the largest block and segment count go.
TEST_F(FilePropDialog, ABlockSizeTheFileCannotGoInIsRefusedOnOk) {
    WriteScript(ProgramFile("fakez"), "touch \"$2.ran\"; head -c 10 \"$2\" > \"$2.Z\"");
    const struct {
        const char* Block;
        size_t FileBytes;
        bool Compress;
        std::string Refusal;  // empty: accepted
    } cases[] = {
        {"0", 100, true, "文件块大小(Byte)：数值范围为1~2995"},
        {"2996", 100, true, "文件块大小(Byte)：数值范围为1~2995"},
        {"五百", 100, true, "文件块大小(Byte)：'五百' 不是有效的整数值"},
        {"2995", 100, true, ""},
        {"1", 32768, false, "文件块大小(Byte)：文件分为32768段，最多32767段"},
        {"1", 32767, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Block) + " " + std::to_string(c.FileBytes));
        const std::string path = ProgramFile("block.out");
        WriteFile(path, c.FileBytes);
        QFile::remove(QString::fromStdString(path + ".ran"));
        prompt.calls.clear();
        Tfrm_FileProp d{TxUpdateFile{}, switchSet};
        Confirm(d, path, 0, c.Block, c.Compress);
        if (c.Refusal.empty()) {
            EXPECT_TRUE(prompt.calls.empty());
            EXPECT_EQ(d.result(), QDialog::Accepted);
            EXPECT_EQ(d.Props.BlockSize, std::stoi(c.Block));
            continue;
        }
        EXPECT_EQ(prompt.onlyText(), c.Refusal);
        EXPECT_TRUE(d.isVisible());
        if (c.Compress) {
            EXPECT_FALSE(QFile::exists(QString::fromStdString(path + ".ran")));
        }
    }
}

// The name and the version go into the start record in GBK: a name GBK cannot hold or a version
// past its 4 bytes or characters is refused naming the field before the compressor runs; the
// dialog stays open. The version is pasted, as the operator pastes it: the edit keeps it whole.
TEST_F(FilePropDialog, ANameOrVersionThatCannotGoIsRefusedBeforeTheCompressorRuns) {
    WriteScript(ProgramFile("fakez"), "touch \"$2.ran\"; head -c 10 \"$2\" > \"$2.Z\"");
    const struct {
        const char* Name;
        QString Version;
        std::string Refusal;
    } cases[] = {
        {"升级😀.out", QStringLiteral("1.00"), "文件路径：字符“😀”(U+1F600)不能用GBK编码发送"},
        {"app.out", QStringLiteral("版本号"), "文件版本：长度为6字节，最多4字节"},
        {"app.out", QStringLiteral("v™"), "文件版本：字符“™”(U+2122)不能用GBK编码发送"},
        {"app.out", QStringLiteral("2.345"), "文件版本：长度为5个字符，最多4个字符"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name + (" " + c.Version.toStdString()));
        const std::string path = ProgramFile(c.Name);
        WriteFile(path, 100);
        prompt.calls.clear();
        Tfrm_FileProp d{TxUpdateFile{}, switchSet};
        d.show();
        PasteOver(*d.findChild<QLineEdit*>(QStringLiteral("edtFileVer")), c.Version);
        Confirm(d, path, 0, "512", true);
        EXPECT_EQ(prompt.onlyText(), c.Refusal);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("edtFileVer"))->text(), c.Version);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(path + ".ran")));
    }
    // Nine characters go whole, the version in its four bytes or characters.
    for (const QString& version : {QStringLiteral("版本"), QStringLiteral("2.34")}) {
        const std::string path = ProgramFile("九个汉字升级文件名.out");
        WriteFile(path, 100);
        prompt.calls.clear();
        Tfrm_FileProp d{TxUpdateFile{}, switchSet};
        d.show();
        PasteOver(*d.findChild<QLineEdit*>(QStringLiteral("edtFileVer")), version);
        Confirm(d, path, 0, "512", true);
        EXPECT_TRUE(prompt.calls.empty());
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.FileName.Utf8(), "九个汉字升级文件名.out");
        EXPECT_EQ(d.Props.FileVer, version.toStdString());
    }
}

// OK checks the fields in the order they stand, each whole (what the start record and Config.INI
// take of it) before the next: with a bad path and a bad version or block size below it, the path
// is named, and focused; put right, the version; then the block size.
TEST_F(FilePropDialog, OkNamesTheFirstRefusedFieldInTheOrderTheyStand) {
    std::ofstream(ProgramFile("Config.INI"), std::ios::app) << "; \xB0\xE6\xB1\xBE\n";  // GBK
    WriteScript(ProgramFile("fakez"), "touch \"$2.ran\"; head -c 10 \"$2\" > \"$2.Z\"");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(ProgramFile("升级😀"))));
    const std::string unsent = ProgramFile("升级😀.out"), unsaved = ProgramFile("升级😀/app.out"),
                      good = ProgramFile("app.out");
    for (const std::string& path : {unsent, unsaved, good}) WriteFile(path, 100);
    const std::string notSent = "文件路径：字符“😀”(U+1F600)不能用GBK编码发送";
    const std::string notSaved = "文件路径：字符“😀”(U+1F600)不能用GBK编码保存到Config.INI";
    const struct {
        std::string Path;
        QString Version;
        const char* Block;
        std::string Refusal;
        const char* Focused;  // none: not asked
    } cases[] = {
        {"", QStringLiteral("2.345"), "0", "没有选择文件！", nullptr},
        {unsent, QStringLiteral("2.345"), "0", notSent, "rzedtAddFile"},
        {unsaved, QStringLiteral("2.345"), "0", notSaved, "rzedtAddFile"},
        {unsaved, QStringLiteral("版本号"), "0", notSaved, "rzedtAddFile"},
        {unsaved, QStringLiteral("1.00"), "0", notSaved, "rzedtAddFile"},
        {good, QStringLiteral("2.345"), "0", "文件版本：长度为5个字符，最多4个字符", "edtFileVer"},
        {good, QStringLiteral("版本号"), "0", "文件版本：长度为6字节，最多4字节", "edtFileVer"},
        {good, QStringLiteral("1.00"), "0", "文件块大小(Byte)：数值范围为1~2995", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path + " " + c.Version.toStdString() + " " + c.Block);
        prompt.calls.clear();
        Tfrm_FileProp d{TxUpdateFile{}, switchSet};
        d.show();
        PasteOver(*d.findChild<QLineEdit*>(QStringLiteral("edtFileVer")), c.Version);
        Confirm(d, c.Path, 0, c.Block, true);
        EXPECT_EQ(prompt.onlyText(), c.Refusal);
        EXPECT_TRUE(d.isVisible());
        if (c.Focused) {
            ASSERT_NE(d.focusWidget(), nullptr);
            EXPECT_EQ(d.focusWidget()->objectName().toStdString(), c.Focused);
        }
        for (const std::string& path : {unsent, unsaved, good})
            EXPECT_FALSE(QFile::exists(QString::fromStdString(path + ".ran")));
    }
}

TEST_F(FilePropDialog, AHangingCompressorIsKilledWhileTheWindowAnswers) {
    IniFile(ProgramFile("Config.INI")).WriteInteger("UPDATEINFO", "CompressTimeOut", 2);
    WriteFile(ProgramFile("app.out"), 10);
    const QString started = QString::fromStdString(ProgramFile("started"));
    WriteScript(ProgramFile("fakez"), "touch '" + started.toStdString() + "'\nexec sleep 30");
    Tfrm_FileProp d{TxUpdateFile{}, switchSet};
    // A timer of the window moves the held clock once the compressor runs: to a millisecond
    // short of the limit, then, the wait still running, onto it.
    int stage = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (stage == 0 && QFileInfo::exists(started)) {
            AdvanceWaitClock(1999);
            stage = 1;
        } else if (stage == 1) {
            AdvanceWaitClock(1);
            stage = 2;
        }
    });
    timer.start(5);
    Confirm(d, ProgramFile("app.out"), 0, "512", true);
    EXPECT_EQ(stage, 2);  // the whole limit was waited, with the window's timers running
    // The limit that ran out is named, not a missing file.
    EXPECT_EQ(prompt.onlyText(), "压缩程序在2秒内没有结束，已被终止！");
    EXPECT_TRUE(d.isVisible());
}

TEST_F(FilePropDialog, TheBuiltCompressorWritesAZlibStream) {
    IniFile(ProgramFile("Config.INI")).WriteString("UPDATEINFO", "Compressor", ZLIB_COMPRESSOR_PATH);
    WriteFile(ProgramFile("app.out"), 5000);
    Tfrm_FileProp d{TxUpdateFile{}, switchSet};
    Confirm(d, ProgramFile("app.out"), 0, "512", true);
    ASSERT_EQ(d.result(), QDialog::Accepted);
    QFile z(QString::fromStdString(ProgramFile("app.out.Z")));
    ASSERT_TRUE(z.open(QIODevice::ReadOnly));
    const QByteArray stream = z.readAll();
    EXPECT_EQ(static_cast<uint32_t>(stream.size()), d.CompressedSize);
    QFile raw(QString::fromStdString(ProgramFile("app.out")));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // qUncompress takes the length (big-endian) before the zlib stream.
    const QByteArray sized = QByteArray("\x00\x00\x13\x88", 4) + stream;
    EXPECT_EQ(qUncompress(sized), raw.readAll());
}

// A switch after the upgrade confirmed with no main address or port to switch to is told before
// the dialog closes; the properties are taken all the same.
TEST_F(FilePropDialog, ASwitchThatWouldNotGoIsWarnedOfAndTheDialogCloses) {
    WriteFile(ProgramFile("app.out"), 100);
    TxSocketPara noPort = switchSet;
    noPort.FMPort = 0;
    const struct {
        TxSocketPara Switch;
        bool TurnAfter;
        std::vector<std::string> Told;
    } cases[] = {
        {TxSocketPara{}, true, {"升级后切换主站地址不会下发：主用IP地址：未设置。请在“系统参数”中设置切换参数。"}},
        {noPort, true, {"升级后切换主站地址不会下发：主用IP地址端口：未设置。请在“系统参数”中设置切换参数。"}},
        {TxSocketPara{}, false, {}},
        {switchSet, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Switch.FMIP + ":" + std::to_string(c.Switch.FMPort) + (c.TurnAfter ? " switched" : ""));
        prompt.calls.clear();
        Tfrm_FileProp d{TxUpdateFile{}, c.Switch};
        d.show();
        SetControl(d, QStringLiteral("cbTurnAfter"), c.TurnAfter);
        Confirm(d, ProgramFile("app.out"), 0, "512", false);
        EXPECT_EQ(BoxTexts(prompt), c.Told);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.Props.TurnAfter, c.TurnAfter);
    }
}

// Config.INI keeps the file's properties once the dialog has closed. A path a GBK Config.INI
// cannot hold is refused on OK naming its field, before the compressor runs, and a save that
// fails after a good OK takes nothing either: the console goes on with the file, the image and
// the Config.INI it had.
TEST_F(FilePropDialog, TheConsoleKeepsItsFileWhenTheNewOneCannotBeSaved) {
    std::ofstream(ProgramFile("Config.INI"), std::ios::app) << "; \xB0\xE6\xB1\xBE\n";  // GBK
    WriteScript(ProgramFile("fakez"), "touch \"$2.ran\"; head -c 10 \"$2\" > \"$2.Z\"");
    Open();
    LoadFile();
    form->SaveUpdateInfo();
    const auto configBytes = [&] {
        std::ifstream in(ProgramFile("Config.INI"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string config = configBytes();
    ASSERT_NE(config.find("FilePath=" + ProgramFile("app.out")), std::string::npos);
    const QString info = form->rzgstFileInfo->text();
    const auto kept = [&] {
        const TxUpdateFile& f = form->File();
        EXPECT_EQ(f.FilePath, ProgramFile("app.out"));
        EXPECT_EQ(f.FileVer, "1.00");
        EXPECT_EQ(f.BlockSize, 1000);
        EXPECT_TRUE(f.Loaded());
        EXPECT_EQ(f.Image.FileName.Utf8(), "app.out");
        EXPECT_EQ(f.Image.SegmentCount, 3);
        EXPECT_EQ(form->rzgstFileInfo->text(), info);
        EXPECT_EQ(configBytes(), config);
    };
    const auto choose = [](const std::string& path, bool compress) {
        return DialogScript::Fills{{QStringLiteral("rzedtAddFile"), QString::fromStdString(path)},
                                   {QStringLiteral("edtFileVer"), QStringLiteral("2.01")},
                                   {QStringLiteral("cbxBlockSize"), QStringLiteral("512")},
                                   {QStringLiteral("cbCompress"), compress}};
    };

    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(ProgramFile("升级😀"))));
    const std::string unsaved = ProgramFile("升级😀/new.out");
    WriteFile(unsaved, 5000);
    {
        QString focused;
        DialogScript script;
        script.Then(QStringLiteral("frm_FileProp"), [&](QDialog& d) {
            for (const auto& [control, value] : choose(unsaved, true)) SetControl(d, control, value);
            Press(d, QStringLiteral("rzbbtnAdd"));
            if (d.focusWidget()) focused = d.focusWidget()->objectName();
        });
        form->N15Click();
        // Refused with the dialog open on the field; the operator can only cancel it.
        EXPECT_EQ(script.leftOpen, QStringList{QStringLiteral("frm_FileProp")});
        EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join(';').toStdString();
        EXPECT_EQ(focused, QStringLiteral("rzedtAddFile"));
    }
    EXPECT_EQ(BoxTexts(prompt),
              std::vector<std::string>{"文件路径：字符“😀”(U+1F600)不能用GBK编码保存到Config.INI"});
    EXPECT_FALSE(QFile::exists(QString::fromStdString(unsaved + ".ran")));
    kept();

    // A good OK, and Config.INI cannot be written.
    const std::string other = ProgramFile("new.out");
    WriteFile(other, 5000);
    prompt.calls.clear();
    {
        DialogScript script;
        script.Then(QStringLiteral("frm_FileProp"), choose(other, false), QStringLiteral("rzbbtnAdd"));
        const FullDisk disk(16);
        ASSERT_TRUE(disk.ok());
        EXPECT_THROW(form->N15Click(), IniFile::WriteError);
        EXPECT_TRUE(script.AllRun());
        EXPECT_TRUE(script.leftOpen.isEmpty());
    }
    EXPECT_TRUE(prompt.calls.empty());
    kept();
}

TEST_F(FilePropDialog, ConsoleTakesTheConfirmedPropertiesAndLoadsTheFile) {
    Open();
    WriteFile(ProgramFile("app.out"), 2500);
    DialogScript script;
    script.Then(QStringLiteral("frm_FileProp"), {{QStringLiteral("rzedtAddFile"), QString::fromStdString(ProgramFile("app.out"))},
                                                 {QStringLiteral("edtFileVer"), QStringLiteral("2.01")},
                                                 {QStringLiteral("rgFileKindItem3"), true},
                                                 {QStringLiteral("cbxBlockSize"), QStringLiteral("1000")},
                                                 {QStringLiteral("cbCompress"), false}},
                QStringLiteral("rzbbtnAdd"));
    form->N15Click();
    EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join(';').toStdString();
    EXPECT_TRUE(form->File().Loaded());
    EXPECT_EQ(form->File().Image.SegmentCount, 3);
    EXPECT_EQ(form->File().FileKind, 6);
    {
        const IniFile ini(ProgramFile("Config.INI"));
        EXPECT_EQ(ini.ReadString("UPDATEINFO", "FileVer", ""), "2.01");
        EXPECT_EQ(ini.ReadInteger("UPDATEINFO", "FileKind", 0), 6);
    }
    EXPECT_THAT(form->rzgstFileInfo->text().toStdString(), ::testing::StartsWith("Name: app.out  Ver: 2.01"));

    // A block the file cannot go in is refused in the dialog: the console keeps its file.
    DialogScript tooLarge;
    tooLarge.Then(QStringLiteral("frm_FileProp"), {{QStringLiteral("cbxBlockSize"), QStringLiteral("3000")}},
                  QStringLiteral("rzbbtnAdd"));
    prompt.calls.clear();
    form->N15Click();
    EXPECT_TRUE(tooLarge.errors.isEmpty()) << tooLarge.errors.join(';').toStdString();
    EXPECT_EQ(tooLarge.leftOpen, QStringList{QStringLiteral("frm_FileProp")});
    EXPECT_EQ(BoxTexts(prompt), std::vector<std::string>{"文件块大小(Byte)：数值范围为1~2995"});
    EXPECT_TRUE(form->File().Loaded());
    EXPECT_EQ(form->File().BlockSize, 1000);
    EXPECT_EQ(IniFile(ProgramFile("Config.INI")).ReadInteger("UPDATEINFO", "BlockSize", 0), 1000);

    // A file that can no longer be loaded is not shown.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(ProgramFile("app.out"))));
    DialogScript cancelled;
    cancelled.Then(QStringLiteral("frm_FileProp"), {}, QStringLiteral("Button1"));
    prompt.calls.clear();
    form->N15Click();
    EXPECT_EQ(prompt.calls.size(), 1u);
    EXPECT_FALSE(form->File().Loaded());
    EXPECT_EQ(form->rzgstFileInfo->text(), QString());
}
