// The editors as forms, offscreen: opened by their set commands, answered by a dialog
// script, their frames taken by a recording host. One test per form family and for each
// rule of the shared contract (cancel, field checks, link check, query, answer fill, the
// point field, values kept in Config.INI).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/Globals.h"
#include "editors/A4F12Set.h"
#include "editors/A4F1Set.h"
#include "editors/A4F2Set.h"
#include "editors/A4F3Set.h"
#include "editors/A4F4Set.h"
#include "editors/A4F5Set.h"
#include "editors/A4F6Set.h"
#include "editors/A4F7Set.h"
#include "editors/A4F8Set.h"
#include "editors/AA4F1Set.h"
#include "editors/AA4F2Set.h"
#include "editors/AA4F3Set.h"
#include "editors/EditorEntry.h"
#include "editors/frm04F16.h"
#include "fakes/RecordingPrompt.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/DataSetGrid.h"

namespace {

std::string Hex(const uint8_t* b, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += (i ? " " : "") + Format("%.2x", b[i]);
    return s;
}

struct TSent {
    uint8_t Afn;
    uint16_t Fn;
    uint16_t Pn;
    std::string Data;  // the data unit, hex
    bool operator==(const TSent&) const = default;
};

std::ostream& operator<<(std::ostream& o, const TSent& s) {
    return o << Format("AFN %.2x F%d P%d [", s.Afn, s.Fn, s.Pn) << s.Data << "]";
}

// An answer frame of Fn whose data unit is hex, as the dispatch hands it over.
TBasciFrameStream Answer(uint16_t fn, const std::string& hex) {
    TBasciFrameStream f;
    f.SetFn(fn);
    f.SetPosition(18);
    int n = 0;
    for (size_t i = 0; i + 1 < hex.size(); i += 3, ++n)
        f.WriteByte(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    Globals().CurDataLen = n;
    return f;
}

template <class T>
T* Named(QWidget& root, const char* name) {
    T* w = root.findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

QString Text(QWidget& root, const char* edit) { return Named<QLineEdit>(root, edit)->text(); }

// A point form of the kind later editors are: ControlEdit 1..64 with "全体信息点".
class TPointForm : public TEditorForm {
public:
    explicit TPointForm(QWidget* owner = nullptr) : TEditorForm(owner, "TPointForm", QStringLiteral("测量点"), 25) {
        AddPointField(QStringLiteral("测量点号"), 1, 64, QString(), true);
        Checks = {PointCheck()};
        Query.Way = TQuerySpec::EmptyFrameWithPn;
    }
};
QPointer<TPointForm> PointForm;

// The same, asking for the one point in ControlEdit.
class TPointRequestForm : public TPointForm {
public:
    explicit TPointRequestForm(QWidget* owner = nullptr) : TPointForm(owner) { Query.Way = TQuerySpec::PointRequest; }
};

class EditorForms : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SetProgramDir(dir.path().toStdString() + "/");
        Globals().Reset();
        TEditorHost& h = EditorHost();
        h = TEditorHost{};
        h.Replies = &replies;
        h.CheckFrontLink = [this] {
            ++linkChecks;
            if (linkDown) {
                Prompt().Information(QStringLiteral("与前置机连接已断开."));
                throw SilentAbort();
            }
        };
        h.SendFrame = [this](TSendFrameStream& s, uint8_t afn, uint16_t fn, uint16_t pn) {
            sent.push_back({afn, fn, pn, Hex(s.Memory() + 18, s.Size() - 18)});
            return true;
        };
        h.SendRequest = [this](uint8_t afn, uint16_t fn, uint16_t pn) {
            sent.push_back({afn, fn, pn, "request"});
            return true;
        };
        h.QueryFn = [this](uint8_t afn, uint16_t fn, uint8_t kind) {
            queries.push_back({afn, fn, kind, ""});
            return true;
        };
    }
    void TearDown() override {
        EditorHost() = TEditorHost{};
        Globals().Reset();
        SetProgramDir("");
    }

    // Runs the set command of a menu item as the menu does: through the slot guard.
    void Run(const char* item) {
        const TEditorEntry* e = FindEditorByMenuItem(item);
        ASSERT_NE(e, nullptr) << item;
        RunGuarded([e] { e->Run(); });
    }
    // An answer of AFN 0AH (or AAH) as the dispatch hands it to the subscribers.
    void Reply(uint8_t afn, uint16_t fn, const std::string& hex) {
        const TBasciFrameStream f = Answer(fn, hex);
        replies.Publish({afn, fn, f, static_cast<size_t>(Globals().CurDataLen)});
    }

    QTemporaryDir dir;
    RecordingPrompt prompt;
    TReplySubscriptions replies;
    std::vector<TSent> sent;
    std::vector<TSent> queries;  // Pn holds the kind
    int linkChecks = 0;
    bool linkDown = false;
};

const DialogScript::Fills kF1Fills = {{"RTSEdit", "10"},       {"SendDelayEdit", "20"}, {"TimeOutEdit", "300"},
                                      {"RetryNumEdit", "2"},   {"cb1type", true},       {"cb3type", true},
                                      {"HeartCycleEdit", "15"}};

}  // namespace

TEST_F(EditorForms, FlatEditorCommitsOneFrameAndClearsItsVariable) {
    DialogScript script;
    QPointer<QDialog> shown;
    script.Then("TA4F1SetForm", [&](QDialog& d) {
        shown = &d;
        EXPECT_EQ(A4F1SetForm.data(), &d);  // set by the opener while shown
        EXPECT_EQ(d.windowTitle(), "终端通信参数设置");
        for (const auto& [name, value] : kF1Fills) SetControl(d, name, value);
        EXPECT_EQ(Named<QPushButton>(d, "CommitButton")->text(), "确定(&O)");
        Press(d, "CommitButton");
    });
    Run("AFN4FN001");
    EXPECT_TRUE(script.AllRun());
    EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join("; ").toStdString();
    EXPECT_EQ(sent, (std::vector<TSent>{{0x04, 1, 0, "0A 14 2C 21 05 0F"}}));
    EXPECT_EQ(linkChecks, 1);
    EXPECT_TRUE(A4F1SetForm.isNull());
    EXPECT_TRUE(shown.isNull());  // freed
}

TEST_F(EditorForms, CancelAndTheWindowsCloseBoxSendNothing) {
    DialogScript script;
    script.Then("TA4F1SetForm", kF1Fills, "CloseButton");
    script.Then("TA4F1SetForm", [](QDialog& d) { d.close(); });
    Run("AFN4FN001");
    Run("AFN4FN001");
    EXPECT_TRUE(script.AllRun());
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(linkChecks, 0);
    EXPECT_TRUE(A4F1SetForm.isNull());
}

TEST_F(EditorForms, ErrorOnTheThirdFieldShowsItsMessageFocusesItAndKeepsTheFormOpen) {
    DialogScript script;
    script.Then("TA4F1SetForm", [&](QDialog& d) {
        for (const auto& [name, value] : kF1Fills) SetControl(d, name, value);
        SetControl(d, "RetryNumEdit", "9");  // the third check: 0..3
        Press(d, "CommitButton");
        EXPECT_EQ(prompt.onlyText(), "数值范围为0~3");
        EXPECT_EQ(d.focusWidget(), Named<QLineEdit>(d, "RetryNumEdit"));
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(sent.empty());
        EXPECT_EQ(Text(d, "RTSEdit"), "10");
        EXPECT_EQ(Text(d, "SendDelayEdit"), "20");
        // Corrected, the same form commits.
        SetControl(d, "RetryNumEdit", "2");
        Press(d, "CommitButton");
    });
    Run("AFN4FN001");
    EXPECT_TRUE(script.leftOpen.isEmpty());
    EXPECT_EQ(sent, (std::vector<TSent>{{0x04, 1, 0, "0A 14 2C 21 05 0F"}}));
}

TEST_F(EditorForms, LinkDownAtSendTimeSendsNothing) {
    linkDown = true;
    DialogScript script;
    script.Then("TA4F1SetForm", kF1Fills, "CommitButton");
    Run("AFN4FN001");
    EXPECT_EQ(prompt.onlyText(), "与前置机连接已断开.");
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(A4F1SetForm.isNull());
}

TEST_F(EditorForms, QueryAnswerFillsTheOpenFormAndAnAnswerAfterCloseChangesNothing) {
    DialogScript script;
    script.Then("TA4F1SetForm", [&](QDialog& d) {
        Press(d, "QueryButton");
        EXPECT_EQ(queries, (std::vector<TSent>{{0x0A, 1, 0, ""}}));
        EXPECT_TRUE(d.isVisible());
        Reply(0x0A, 1, "0A 14 2C 21 05 0F");
        EXPECT_EQ(Text(d, "RTSEdit"), "10");
        EXPECT_EQ(Text(d, "TimeOutEdit"), "300");
        EXPECT_EQ(Text(d, "RetryNumEdit"), "2");
        EXPECT_TRUE(Named<QCheckBox>(d, "cb3type")->isChecked());
        EXPECT_FALSE(Named<QCheckBox>(d, "cb2type")->isChecked());
        Press(d, "CloseButton");
    });
    Run("AFN4FN001");
    EXPECT_TRUE(script.AllRun());
    Reply(0x0A, 1, "0A 14 2C 21 05 0F");
    EXPECT_TRUE(A4F1SetForm.isNull());
    EXPECT_TRUE(sent.empty());
}

TEST_F(EditorForms, AnswersFillTheProductionFormWhileItIsShowing) {
    auto produce = std::make_unique<QWidget>();
    auto* memo = new QPlainTextEdit(produce.get());
    memo->setObjectName("InfoMemo");
    for (const char* name : {"cb1Type", "HeartCycleEdit", "edtMastIPEdit"})
        (new QLineEdit(produce.get()))->setObjectName(QString::fromUtf8(name));
    SubscribeProduceFills(replies, *produce);
    Reply(0x0A, 1, "0A 14 2C 21 05 0F");
    EXPECT_TRUE(memo->toPlainText().isEmpty());  // not showing
    produce->show();
    Reply(0x0A, 1, "0A 14 2C 21 05 0F");
    Reply(0x0A, 3, "01 02 03 04 05 00");
    Reply(0x0A, 5, "01 02 03");  // F5 has no production fill
    Reply(0x0A, 7, "0A 00 00 01 FF 00 00 00 00 00 00 00 03 00 00 00 00 50 00 00 00 00 15 00");
    EXPECT_EQ(memo->toPlainText(), "接收：参数F1返回\n接收：参数F3返回\n接收：参数F7返回");
    EXPECT_EQ(Text(*produce, "cb1Type"), "1");
    EXPECT_EQ(Text(*produce, "HeartCycleEdit"), "15");
    EXPECT_EQ(Text(*produce, "edtMastIPEdit"), "10.0.0.1");
    // Freed, it takes nothing more.
    produce.reset();
    EXPECT_FALSE(replies.Has(0x0A, 1));
}

TEST_F(EditorForms, GridEditorTakesItsRowsFromTheDataSet) {
    IniFile(ProgramFile("Config.INI")).WriteInteger("Config", "AddrType", 1);
    DialogScript script;
    script.Then("TA4F2SetForm", [&](QDialog& d) {
        auto* grid = Named<TDataSetGrid>(d, "DBGrid1");
        EXPECT_NE(grid->itemDelegateForColumn(0), nullptr);  // decimal addresses: an integer field
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Down);
        QStandardItemModel* data = grid->DataSet();
        ASSERT_EQ(data->rowCount(), 2);
        data->item(0, 0)->setText("1");
        data->item(1, 0)->setText("300");
        SetControl(d, "ZHJAllowCheckBox", true);
        Press(d, "CommitButton");
    });
    script.Then("TA4F2SetForm", [&](QDialog& d) {
        Reply(0x0A, 2, "03 00 05 00 06 01 00");
        auto* data = Named<TDataSetGrid>(d, "DBGrid1")->DataSet();
        ASSERT_EQ(data->rowCount(), 3);
        EXPECT_EQ(data->item(2, 0)->text(), "256");
        EXPECT_EQ(Named<QLabel>(d, "Label1")->text(), "共3条");
        EXPECT_FALSE(Named<QCheckBox>(d, "ZHJAllowCheckBox")->isChecked());
        Press(d, "CloseButton");
    });
    Run("AFN4FN002");
    Run("AFN4FN002");
    EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join("; ").toStdString();
    EXPECT_EQ(sent, (std::vector<TSent>{{0x04, 2, 0, "82 00 01 01 2C"}}));
}

TEST_F(EditorForms, FormBuiltDataUnitChecksTextLengthsBeforeItIsBuilt) {
    DialogScript script;
    script.Then("TA4F7SetForm", [&](QDialog& d) {
        EXPECT_EQ(Named<QPushButton>(d, "CommitButton")->text(), "设置(&O)");
        for (const auto& [n, v] : DialogScript::Fills{{"edtMastIPEdit", "192.168.0.5"},
                                                      {"edtNetMaskIPEdit", "255.255.255.0"},
                                                      {"edtGateWayIPEdit", "192.168.0.1"},
                                                      {"cbProxyType", 2},
                                                      {"edtProxyIPEdit", "10.1.1.1"},
                                                      {"edtProxyPortEdit", "1080"},
                                                      {"cbConnectType", 1},
                                                      {"edtUserNameLen", "3"},
                                                      {"edtUserName", "ab"},
                                                      {"edtPWDLen", "3"},
                                                      {"edtPWD", "xyz"},
                                                      {"edtListeningPort", "9000"}})
            SetControl(d, n, v);
        Press(d, "CommitButton");
        EXPECT_EQ(prompt.onlyText(), "输入的用户名和定义的长度不一致");
        EXPECT_EQ(d.focusWidget(), Named<QLineEdit>(d, "edtUserName"));
        EXPECT_EQ(A4F7SetForm->DataUnit, nullptr);
        SetControl(d, "edtUserNameLen", "2");
        Press(d, "CommitButton");
    });
    Run("AFN4FN007");
    EXPECT_EQ(
        sent,
        (std::vector<TSent>{
            {0x04, 7, 0, "C0 A8 00 05 FF FF FF 00 C0 A8 00 01 02 0A 01 01 01 38 04 01 02 61 62 03 78 79 7A 28 23"}}));

    // The answer goes through the form's ShowParams.
    script.Then("TA4F7SetForm", [&](QDialog& d) {
        Reply(0x0A, 7, "0A 00 00 01 FF 00 00 00 00 00 00 00 03 00 00 00 00 50 00 00 00 00 15 00");
        EXPECT_EQ(Text(d, "edtMastIPEdit"), "10.0.0.1");
        EXPECT_EQ(Named<QComboBox>(d, "cbProxyType")->currentText(), "socks5代理");
        EXPECT_EQ(Text(d, "edtProxyPortEdit"), "80");
        EXPECT_EQ(Text(d, "edtListeningPort"), "21");
        Press(d, "CloseButton");
    });
    Run("AFN4FN007");
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(EditorForms, EventConfigurationKeepsItsBoxesBetweenUses) {
    DialogScript script;
    script.Then("TA4F8SetForm", {{"ACTCheckBox5", true}, {"LevelCheckBox60", true}}, "CommitButton");
    script.Then("TA4F8SetForm", [&](QDialog& d) {
        EXPECT_TRUE(Named<QCheckBox>(d, "ACTCheckBox5")->isChecked());
        EXPECT_TRUE(Named<QCheckBox>(d, "LevelCheckBox60")->isChecked());
        EXPECT_FALSE(Named<QCheckBox>(d, "ACTCheckBox6")->isChecked());
        Press(d, "CloseButton");
    });
    Run("AFN4FN009");
    Run("AFN4FN009");
    EXPECT_EQ(sent, (std::vector<TSent>{{0x04, 9, 0, "10 00 00 00 00 00 00 00 00 00 00 00 00 00 00 08"}}));
    const std::string kept = IniFile(ProgramFile("Config.INI")).ReadString("FormParam", "A4F8", "");
    EXPECT_EQ(kept.size(), 184u);
    EXPECT_EQ(kept.substr(0, 10), "0|0|0|0|1|");
    EXPECT_TRUE(prompt.calls.empty());

    // A damaged value: the message, and the boxes as designed.
    IniFile(ProgramFile("Config.INI")).WriteString("FormParam", "A4F8", "1|0|");
    script.Then("TA4F8SetForm", [&](QDialog& d) {
        EXPECT_EQ(prompt.onlyText(), "参数不正确,请联系开发人员！");
        EXPECT_FALSE(Named<QCheckBox>(d, "ACTCheckBox1")->isChecked());
        Press(d, "CloseButton");
    });
    Run("AFN4FN009");
}

TEST_F(EditorForms, EventConfigurationSendsNoBitForCodesWithoutBoxes) {
    DialogScript script;
    script.Then("TA4F8SetForm", [&](QDialog& d) {
        Reply(0x0A, 9, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF");
        EXPECT_TRUE(Named<QCheckBox>(d, "LevelCheckBox45")->isChecked());
        Press(d, "CommitButton");
    });
    Run("AFN4FN009");
    EXPECT_EQ(sent, (std::vector<TSent>{{0x04, 9, 0, "FF FF FF FF FF 11 0E 08 FF FF FF FF FF 11 0E 08"}}));

    // "全选记录" sets every record box to its own state.
    script.Then("TA4F8SetForm", [&](QDialog& d) {
        SetControl(d, "cbSelectAllACT", true);
        EXPECT_TRUE(Named<QCheckBox>(d, "ACTCheckBox52")->isChecked());
        SetControl(d, "cbSelectAllACT", false);
        EXPECT_FALSE(Named<QCheckBox>(d, "ACTCheckBox1")->isChecked());
        EXPECT_TRUE(Named<QCheckBox>(d, "LevelCheckBox1")->isChecked());  // kept from the last use
        Press(d, "CloseButton");
    });
    Run("AFN4FN009");
}

TEST_F(EditorForms, EachOtherEditorSendsItsUnit) {
    struct Case {
        const char* click;
        const char* form;
        DialogScript::Fills fills;
        const char* commit;
        TSent expected;
    };
    std::vector<uint8_t> vlan(64, 0);
    vlan[0] = 'u';
    vlan[32] = 'p';
    const std::string account = Hex(vlan.data(), vlan.size());
    const std::vector<Case> cases = {
        {"AFN4FN003",
         "TA4F3SetForm",
         {{"MastIPEdit", "1.2.3.4"},
          {"MastPortEdit", "1"},
          {"BackIPEdit", ""},
          {"BackPortEdit", "2"},
          {"APNEdit", "ab"}},
         "CommitButton",
         {4, 3, 0, "01 02 03 04 01 00 00 00 00 00 02 00 61 62 00 00 00 00 00 00 00 00 00 00 00 00 00 00"}},
        {"AFN4FN004",
         "TA4F4SetForm",
         {{"SMEdit", "1"}},
         "CommitButton",
         {4, 4, 0, "00 00 00 00 00 00 00 00 1F FF FF FF FF FF FF FF"}},
        {"AFN4FN005",
         "TA4F5SetForm",
         {{"HourEdit", "255"}, {"MinEdit", "65535"}},
         "CommitButton",
         {4, 5, 0, "FF FF FF"}},
        {"AFN4FN006",
         "TA4F6SetForm",
         {{"A4F6Edit1", "1"},
          {"A4F6Edit2", "2"},
          {"A4F6Edit3", "3"},
          {"A4F6Edit4", "4"},
          {"A4F6Edit5", "5"},
          {"A4F6Edit6", "6"},
          {"A4F6Edit7", "7"},
          {"A4F6Edit8", "65535"}},
         "CommitButton",
         {4, 6, 0, "01 00 02 00 03 00 04 00 05 00 06 00 07 00 FF FF"}},
        {"AFN4FN012",
         "TA4F12SetForm",
         {{"CheckBox2", true}, {"CheckBox10", true}, {"CheckBox24", true}},
         "CommitButton",
         {4, 12, 0, "02 02"}},
        {"AFN4FN016", "TVLanUserForm", {{"EdtUser", "u"}, {"EdtPassword", "p"}}, "BtnOK", {4, 16, 0, account}},
        {"AFNA4FN001", "TAA4F1SetForm", {{"edtMonthDate", "FF"}}, "btnSet", {0xA4, 1, 0, "FF"}},
        {"AFNA4FN002",
         "TAA4F2SetForm",
         {{"edt1", "0"}, {"edt2", "12"}, {"edt3", "96"}},
         "btnSet",
         {0xA4, 2, 0, "00 0C 60"}},
        {"AFNA4FN003",
         "TAA4F3SetForm",
         {{"edt1", "90"}, {"edt2", "100"}, {"edt3", "3"}},
         "btnSet",
         {0xA4, 3, 0, "5A 64 03"}},
    };
    for (const Case& c : cases) {
        sent.clear();
        DialogScript script;
        script.Then(c.form, c.fills, c.commit);
        Run(c.click);
        EXPECT_TRUE(script.AllRun()) << c.form;
        EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join("; ").toStdString();
        ASSERT_EQ(sent.size(), 1u) << c.form;
        EXPECT_EQ(sent[0], c.expected) << c.form;
    }
    EXPECT_TRUE(prompt.calls.empty());
}

TEST_F(EditorForms, A4HEditorsQueryWithAfnAAAndRefuseLowerCaseFF) {
    DialogScript script;
    script.Then("TAA4F1SetForm", [&](QDialog& d) {
        EXPECT_EQ(Named<QPushButton>(d, "btnCancel")->text(), "取消");
        Press(d, "btnQuery");
        Reply(0xAA, 1, "FF");
        EXPECT_EQ(Text(d, "edtMonthDate"), "FF");
        SetControl(d, "edtMonthDate", "ff");
        Press(d, "btnSet");
    });
    Run("AFNA4FN001");
    EXPECT_EQ(queries, (std::vector<TSent>{{0xAA, 1, 0, ""}}));
    EXPECT_EQ(prompt.onlyText(), "'ff' 不是有效的整数值");
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(AA4F1SetForm.isNull());
}

TEST_F(EditorForms, AllPointsSendsPn65535ThoughTheFieldAllowsOnlyOneTo64) {
    const TSetCommand command{0x04, 25, TPnSource::ControlEdit};
    auto build = [](TPointForm& f, TSendFrameStream& s) {
        EXPECT_EQ(f.ControlEdit->text(), "65535");  // written before the Pn is read
        s.WriteByte(0x01);
    };
    DialogScript script;
    script.Then("TPointForm", [&](QDialog& d) {
        SetControl(d, "ControlEdit", "65");
        Press(d, "CommitButton");
        EXPECT_EQ(prompt.onlyText(), "数值范围为1~64");
        SetControl(d, "ControlEdit", "5");
        SetControl(d, "CheckBox1", true);
        EXPECT_EQ(Named<QCheckBox>(d, "CheckBox1")->text(), "全体信息点");
        Press(d, "CommitButton");
    });
    // The query of such a form asks for every point too.
    script.Then("TPointForm", {{"CheckBox1", true}}, "QueryButton");
    RunGuarded([&] { RunSetCommand<TPointForm>(PointForm, command, build); });
    RunGuarded([&] { RunSetCommand<TPointForm>(PointForm, command, build); });
    EXPECT_EQ(script.leftOpen, QStringList{"TPointForm"});  // the query leaves it open
    EXPECT_EQ(sent, (std::vector<TSent>{{0x04, 25, 0xFFFF, "01"}, {0x0A, 25, 0xFFFF, ""}}));
    EXPECT_TRUE(PointForm.isNull());
}

TEST_F(EditorForms, PointDialogGivesThePnAndItsCancelSendsNothing) {
    const TSetCommand command{0x04, 81, TPnSource::PnDialog};
    auto build = [](TPointForm&, TSendFrameStream& s) { s.WriteByte(0x02); };
    DialogScript script;
    script.Then("TPointForm", {}, "CommitButton");
    script.Then("TInputPnForm", {{"EdtPN", "7"}}, "BtnOK");
    script.Then("TPointForm", {}, "CommitButton");
    script.Then("TInputPnForm", {}, "BtnCancel");
    RunGuarded([&] { RunSetCommand<TPointForm>(PointForm, command, build); });
    RunGuarded([&] { RunSetCommand<TPointForm>(PointForm, command, build); });
    EXPECT_TRUE(script.AllRun());
    EXPECT_EQ(sent, (std::vector<TSent>{{0x04, 81, 7, "02"}}));
    EXPECT_EQ(linkChecks, 1);
}

TEST_F(EditorForms, PointRequestChecksThePointFieldFirst) {
    TPointRequestForm form;
    form.ControlEdit->setText(QStringLiteral("0"));
    RunGuarded([&] { form.QueryButtonClick(); });
    EXPECT_EQ(prompt.onlyText(), "数值范围为1~64");
    form.ControlEdit->setText(QStringLiteral("9"));
    RunGuarded([&] { form.QueryButtonClick(); });
    EXPECT_EQ(sent, (std::vector<TSent>{{0x0A, 25, 9, "request"}}));
}
