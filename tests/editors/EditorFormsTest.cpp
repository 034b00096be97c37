// The editors as forms, offscreen: opened by their set commands, answered by a dialog
// script, their frames taken by a recording host. One test for each rule of the shared
// contract (cancel, field checks, link check, query, answer fill, the point field); the
// families of editors are in EditorFamilyFormsTest.cpp.
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "editors/A4F1Set.h"
#include "fakes/RecordingEditorHost.h"

namespace {

// Drives the editor forms the way a user does and compares the frames the host recorded with exact
// bytes. A test queues its steps in a DialogScript before it runs the set command, because the
// command returns only once the dialog has closed and the steps work while it is open. The state
// used here (sent, linkChecks, linkDown, prompt, replies) comes from RecordingEditorTest; the
// class itself only names the suite. Entries in sent and linkChecks add up over the runs of one
// test, so an expected list covers them all.
class EditorForms : public RecordingEditorTest {};

// A point form of the kind later editors are: ControlEdit 1..64 with "全体信息点".
class TPointForm : public TEditorForm {
public:
    // PointCheck in Checks is what makes a commit refuse 65. The 25 given here is the Fn of the
    // form's own query; a commit takes its Fn from the TSetCommand, so the point dialog test can
    // send F81 from this form.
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
    // The base constructor has already chosen EmptyFrameWithPn; this body runs after it, so its
    // choice stands.
    explicit TPointRequestForm(QWidget* owner = nullptr) : TPointForm(owner) { Query.Way = TQuerySpec::PointRequest; }
};

// cb2type is left out and stays unchecked: cb1type and cb3type alone give bits 0 and 2, the 05 of
// the expected frame.
const DialogScript::Fills kF1Fills = {{"RTSEdit", "10"},       {"SendDelayEdit", "20"}, {"TimeOutEdit", "300"},
                                      {"RetryNumEdit", "2"},   {"cb1type", true},       {"cb3type", true},
                                      {"HeartCycleEdit", "15"}};

}  // namespace

TEST_F(EditorForms, FlatEditorCommitsOneFrameAndClearsItsVariable) {
    DialogScript script;
    // A QPointer turns null when the dialog is deleted; a plain pointer could not show that after
    // the run.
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
    // 10 is 0A and 20 is 14. The next word holds the timeout with the retries from bit 12 up: 300
    // is 12C, plus 2 << 12 gives 212C, sent low byte first as 2C 21. The boxes give 05 and
    // HeartCycleEdit's 15 is 0F.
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
    // The link check belongs to the commit, so a cancelled form must not reach it.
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
        // QWidget::focusWidget gives the focus child within this window, so the comparison does
        // not need the window to be active.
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
    // The fills are valid, so the commit passes the field checks and is stopped by the link check
    // alone.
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
        EXPECT_EQ(sent, (std::vector<TSent>{{0x0A, 1, 0, "query"}}));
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
    // The form is freed by now; a subscription that outlived it would hand this answer to a
    // deleted object.
    Reply(0x0A, 1, "0A 14 2C 21 05 0F");
    EXPECT_TRUE(A4F1SetForm.isNull());
    EXPECT_EQ(sent, (std::vector<TSent>{{0x0A, 1, 0, "query"}}));  // nothing after the query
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
    // One line for each answer that has a fill and came while the widget was showing: the first F1
    // and the F5 leave none.
    EXPECT_EQ(memo->toPlainText(), "接收：参数F1返回\n接收：参数F3返回\n接收：参数F7返回");
    EXPECT_EQ(Text(*produce, "cb1Type"), "1");
    EXPECT_EQ(Text(*produce, "HeartCycleEdit"), "15");
    EXPECT_EQ(Text(*produce, "edtMastIPEdit"), "10.0.0.1");
    // Freed, it takes nothing more.
    produce.reset();
    EXPECT_FALSE(replies.Has(0x0A, 1));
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
        // 5 is a valid point, yet the ticked box wins: the field is overwritten with 65535, Pn
        // FFFF, and the range check must not refuse that value.
        SetControl(d, "ControlEdit", "5");
        SetControl(d, "CheckBox1", true);
        EXPECT_EQ(Named<QCheckBox>(d, "CheckBox1")->text(), "全体信息点");
        Press(d, "CommitButton");
    });
    // The query of such a form asks for every point too.
    script.Then("TPointForm", {{"CheckBox1", true}}, "QueryButton");
    // TPointForm has no menu item, so it is opened through RunSetCommand directly, under the guard
    // a menu command gets.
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
    // The point dialog opens after the form's commit, so the script lists the two in that order
    // for each run.
    script.Then("TInputPnForm", {{"EdtPN", "7"}}, "BtnOK");
    script.Then("TPointForm", {}, "CommitButton");
    script.Then("TInputPnForm", {}, "BtnCancel");
    RunGuarded([&] { RunSetCommand<TPointForm>(PointForm, command, build); });
    RunGuarded([&] { RunSetCommand<TPointForm>(PointForm, command, build); });
    EXPECT_TRUE(script.AllRun());
    EXPECT_EQ(sent, (std::vector<TSent>{{0x04, 81, 7, "02"}}));
    // Two commits but one check: the cancelled point dialog ends its run before the link is looked
    // at.
    EXPECT_EQ(linkChecks, 1);
}

TEST_F(EditorForms, PointRequestChecksThePointFieldFirst) {
    TPointRequestForm form;
    form.ControlEdit->setText(QStringLiteral("0"));
    RunGuarded([&] { form.QueryButtonClick(); });
    EXPECT_EQ(prompt.onlyText(), "数值范围为1~64");
    form.ControlEdit->setText(QStringLiteral("9"));
    RunGuarded([&] { form.QueryButtonClick(); });
    // The list covers both clicks, so it also proves that the refused 0 sent nothing.
    EXPECT_EQ(sent, (std::vector<TSent>{{0x0A, 25, 9, "request"}}));
}
