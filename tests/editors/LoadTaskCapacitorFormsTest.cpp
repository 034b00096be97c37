// The load-control, timed-task, capacitor and DC analog editors as forms, offscreen: opened by
// their set commands, answered by a dialog script, their frames taken by a recording host, and
// filled by answers as the dispatch hands them over.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "PubDef/Catalog/PubD1Const.h"
#include "PubDef/Catalog/PubD2Const.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/Globals.h"
#include "editors/A4LoadControlSets.h"
#include "editors/A4TaskSets.h"
#include "editors/EditorEntry.h"
#include "editors/frm04Capacitor.h"
#include "fakes/RecordingEditorHost.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/TypedOnOk.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/ProgramDir.h"
#include "platform/DataSetGrid.h"

namespace {

// The menu entry of Fn under the data-item menu of a task form.
QAction* MenuItem(TA4TaskSetForm& f, int fn) {
    // The menu has two levels: each top entry is a group whose submenu holds the items, and an
    // item's data() is its Fn. The Fn is compared as a number, so the lookup does not depend on
    // the text shown.
    for (QAction* group : f.PopupMenu1->actions())
        for (QAction* item : group->menu()->actions())
            if (item->data().toInt() == fn) return item;
    // Null means that the menu holds no entry of that Fn, as it does for a terminal type that
    // offers none. A caller that triggers the result needs an Fn the current type offers.
    return nullptr;
}

// The catalogs of class 1 and class 2 items are globals that outlive a test, so they are made just
// when they are missing and then shared by the tests that follow.
class LoadTaskCapacitorForms : public RecordingEditorTest {
protected:
    void SetUp() override {
        RecordingEditorTest::SetUp();
        if (!D1ConstList) D1ConstList = std::make_unique<TD1ConstList>();
        if (!D2ConstList) D2ConstList = std::make_unique<TD2ConstList>();
    }
};

}  // namespace

// ---- load control ----------------------------------------------------------------------------

TEST_F(LoadTaskCapacitorForms, F41KeepsItsThreeByEightShapeAndSendsNoSchemeUnedited) {
    // Two openings of F41 are scripted, and the steps are taken in the order they are queued: the
    // first edits and is answered, the second commits the form as it opens.
    DialogScript script;
    script.Then("TA4F41SetForm", [&](QDialog& d) {
        auto* schemes = Named<TDataSetGrid>(d, "MastGrid");
        auto* periods = Named<TDataSetGrid>(d, "ItemGrid");
        // Both tables are read through the form's values and not through the grids, because
        // ItemGrid shows just the periods of the selected scheme while ItemDataSet holds those of
        // all three.
        auto rows = [&] {
            const TControlValues v = ReadControls(d);
            return std::make_pair(v.Rows("MastDataSet").size(), v.Rows("ItemDataSet").size());
        };
        EXPECT_EQ(rows(), std::make_pair(size_t{3}, size_t{24}));
        EXPECT_EQ(periods->VisibleRows().size(), 8u);  // those of the first scheme
        // The grids take these three calls without effect: 3 schemes of 8 periods stay 24 rows,
        // which keeps the row index usable as scheme and period.
        schemes->AppendRow();
        periods->InsertRow();
        periods->DeleteRow();
        EXPECT_EQ(rows(), std::make_pair(size_t{3}, size_t{24}));
        // Scheme 2 with periods 1 and 3: the answer rebuilds the same shape, still fixed.
        Reply(41, "02 05 00 A3 50 A2");
        EXPECT_EQ(rows(), std::make_pair(size_t{3}, size_t{24}));
        // The fixed shape has to survive the rebuild as well, so an append is tried again after
        // the answer.
        schemes->AppendRow();
        EXPECT_EQ(rows().first, 3u);
        // Rows lie scheme by scheme, so scheme 2 starts at index 8. Its period mask 05 has bits 0
        // and 2 set: items 8 and 10 are in use and item 9 is not. The values follow for the
        // periods in use alone: 00 A3 is 300 x 0.1 = 30 and 50 A2 is 250 x 0.1 = 25.
        const auto items = ReadControls(d).Rows("ItemDataSet");
        EXPECT_EQ(items[8].at("USEFLAG"), "有");
        EXPECT_EQ(items[8].at("VAL"), "30");
        EXPECT_EQ(items[9].at("USEFLAG"), "无");
        EXPECT_EQ(items[10].at("VAL"), "25");
        // Committing the answer untouched has to give back the bytes it came from, which checks
        // decoding and encoding against each other.
        Press(d, "CommitButton");
    });
    DialogScript::Fills none;
    script.Then("TA4F41SetForm", none, "CommitButton");
    Run("AFN4FN041");
    Run("AFN4FN041");
    EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join("; ").toStdString();
    // The second frame is the scheme mask alone. With no scheme in use no period mask or value
    // follows it, and nothing of the first opening's answer is left in the new form.
    EXPECT_EQ(sent, (std::vector<TSent>{{0x04, 41, 1, "02 05 00 A3 50 A2"}, {0x04, 41, 1, "00"}}));
}

// Each case gives the menu item, the form, the fields to fill, the button, and the frame expected
// as AFN, Fn, Pn and data. Fields left out go with the form's own defaults: F44's end date, for
// one, goes out as 11 11 11, and a form whose ControlEdit is not filled goes out with Pn 1.
TEST_F(LoadTaskCapacitorForms, LoadControlEditorsEncodeTheirFields) {
    // The check boxes do not map alike. In F42 box n is bit n, so boxes 1 and 7 give 82; in F45
    // box n is bit n-1, so boxes 1 and 8 give 81. F57 spreads 24 boxes over three bytes, low byte
    // first. Numbers differ too: F47's GDNOEdit 258 goes in binary as 02 01 00 00, but its
    // edtBuyEn 100 in BCD as 00 01 00 00, and cmbUnitAlarm 1 adds the 40 in the top byte of the
    // alarm value.
    RunSendCases({
        {"AFN4FN042",
         "TA4F42SetForm",
         {{"ControlEdit", "3"},
          {"LimitValEdit", "-1.5"},
          {"HourEdit", "8"},
          {"MinEdit", "30"},
          {"DelayTimeEdit", "4"},
          {"CheckBox1", true},
          {"CheckBox7", true}},
         "CommitButton",
         {0x04, 42, 3, "50 D1 30 08 04 82"}},
        {"AFN4FN043", "TA4F43SetForm", {}, "CommitButton", {0x04, 43, 1, "05"}},
        {"AFN4FN044",
         "TA4F44SetForm",
         {{"LimitValEdit", "100"}, {"YearEdit1", "24"}, {"MonEdit1", "1"}, {"DayEdit1", "15"}},
         "CommitButton",
         {0x04, 44, 1, "15 01 24 11 11 11 00 81"}},
        {"AFN4FN045", "TA4F45SetForm", {{"CheckBox1", true}, {"CheckBox8", true}}, "CommitButton", {0x04, 45, 1, "81"}},
        {"AFN4FN046",
         "TA4F46SetForm",
         {{"DelayTimeEdit", "1234"}, {"RadioButton2", true}, {"RatioEdit", "10"}, {"ComboBox1", 1}},
         "CommitButton",
         {0x04, 46, 1, "34 12 00 40 90"}},
        {"AFN4FN047",
         "TA4F47SetForm",
         {{"GDNOEdit", "258"},
          {"cmbAddFlag", QStringLiteral("刷新")},
          {"edtBuyEn", "100"},
          {"edtAlarmLimit", "20"},
          {"cmbUnitAlarm", 1},
          {"edtTrunLimit", "5"}},
         "CommitButton",
         {0x04, 47, 1, "02 01 00 00 AA 00 01 00 00 20 00 00 40 05 00 00 00"}},
        {"AFN4FN049", "TA4F49SetForm", {{"ControlEdit", "8"}, {"IntvEdit", "15"}}, "CommitButton", {0x04, 49, 8, "0F"}},
        {"AFN4FN057",
         "TA4F57SetForm",
         {{"AlmEnCheckBox1", true}, {"AlmEnCheckBox24", true}},
         "CommitButton",
         {0x04, 57, 0, "01 00 80"}},
        {"AFN4FN059",
         "TA4F59SetForm",
         {{"Limit3Edit", "4"}, {"Limit4Edit", "300"}},
         "CommitButton",
         {0x04, 59, 0, "00 00 04 2C 01"}},
        {"N2061", "TA4F206SetForm", {{"BAValueEdit", "1.5"}}, "CommitButton", {0x04, 206, 0, "15 00"}},
        {"AFN4FN222", "TA4F222SetForm", {}, "CommitButton", {0x04, 222, 0, "00"}},
    });
}

// Each value lies just past the end of its range: 65 after 64, 9 after 8, 80 after 79, 13 after
// 12. A refused commit gives one message and leaves the form open, so the script has to close it
// by CloseButton.
TEST_F(LoadTaskCapacitorForms, LoadControlChecksRefuseAndSendNothing) {
    struct TCase {
        const char* item;
        const char* form;
        DialogScript::Fills fills;
        const char* message;
    } cases[] = {
        {"AFN4FN042", "TA4F42SetForm", {{"ControlEdit", "65"}}, "总加组范围为1~64"},
        {"AFN4FN049", "TA4F49SetForm", {{"ControlEdit", "9"}, {"IntvEdit", "1"}}, "控制轮次范围为1~8"},
        // A.4 holds 0..79: 80 would set the direction bit.
        {"AFN4FN046", "TA4F46SetForm", {{"DelayTimeEdit", "1"}, {"RatioEdit", "80"}}, "系数范围为0~79"},
        {"AFN4FN044", "TA4F44SetForm", {{"LimitValEdit", "1"}, {"MonEdit2", "13"}}, "数值范围为1~12"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.item);
        // The messages are emptied for each case, since onlyText() below is about this case's
        // message alone.
        prompt.calls.clear();
        DialogScript script;
        script.Then(c.form, [&](QDialog& d) {
            for (const auto& [name, value] : c.fills) SetControl(d, name, value);
            Press(d, "CommitButton");
            EXPECT_TRUE(d.isVisible());
            Press(d, "CloseButton");
        });
        Run(c.item);
        EXPECT_EQ(prompt.onlyText(), c.message);
    }
    // The turn is checked on query too.
    DialogScript script;
    // The turn is the Pn of the frame, so a query needs it in range as much as a set does.
    script.Then("TA4F49SetForm", {{"ControlEdit", "9"}}, "QueryButton");
    prompt.calls.clear();
    Run("AFN4FN049");
    EXPECT_EQ(prompt.onlyText(), "控制轮次范围为1~8");
    // This covers the commits of the loop and the query together, as sent is not emptied in
    // between.
    EXPECT_TRUE(sent.empty());
}

// Refusals come from two stages, the form's own check and the build of the frame, and both have to
// happen while the form is still open. After that the answers show which flag bytes the combo box
// can stand for.
TEST_F(LoadTaskCapacitorForms, F47OpenerWantsAFlagAndPositiveNumbersAndItsAnswerMayChooseNone) {
    // cmbAddFlag is left out on purpose: the form opens with no flag chosen, and that is what the
    // first commit is refused for.
    const DialogScript::Fills values = {{"GDNOEdit", "1"}, {"edtBuyEn", "1"}, {"edtAlarmLimit", "1"}, {"edtTrunLimit", "1"}};
    DialogScript script;
    script.Then("TA4F47SetForm", values, "CommitButton");
    DialogScript::Fills zero = values;
    zero.push_back({"cmbAddFlag", 0});
    zero.push_back({"edtTrunLimit", "0"});  // the form takes 0, the build does not
    script.Then("TA4F47SetForm", zero, "CommitButton");
    Run("AFN4FN047");
    EXPECT_EQ(prompt.onlyText(), "请选择一项!");
    prompt.calls.clear();
    Run("AFN4FN047");
    EXPECT_EQ(prompt.onlyText(), "数值范围为1~2147483647");
    // Checked before the query below, which does add a frame to sent.
    EXPECT_TRUE(sent.empty());
    // Both refused before the form closed.
    EXPECT_EQ(script.leftOpen, (QStringList{"TA4F47SetForm", "TA4F47SetForm"}));

    // Flag byte 55 selects entry 0. Flag byte 00 belongs to no entry, so the combo box has to drop
    // to -1 and not keep the earlier choice. The 40 in the second answer is the top byte of the
    // alarm value and selects unit 1.
    script.Then("TA4F47SetForm", [&](QDialog& d) {
        Press(d, "QueryButton");
        Reply(47, "07 00 00 00 55 00 01 00 00 00 00 00 00 00 00 00 00");
        EXPECT_EQ(Named<QComboBox>(d, "cmbAddFlag")->currentIndex(), 0);
        EXPECT_EQ(Text(d, "GDNOEdit"), "7");
        EXPECT_EQ(Text(d, "edtBuyEn"), "100");
        Reply(47, "07 00 00 00 00 00 01 00 00 00 00 00 40 00 00 00 00");
        EXPECT_EQ(Named<QComboBox>(d, "cmbAddFlag")->currentIndex(), -1);
        EXPECT_EQ(Named<QComboBox>(d, "cmbUnitAlarm")->currentIndex(), 1);
        Press(d, "CloseButton");
    });
    Run("AFN4FN047");
    // The query is recorded with the word "request" where a set has its bytes. The DC analog forms
    // record "query" there, and the capacitor forms an empty text.
    EXPECT_EQ(sent, (std::vector<TSent>{{0x0A, 47, 1, "request"}}));
}

TEST_F(LoadTaskCapacitorForms, AnswersFillTheLoadControlEditors) {
    DialogScript script;
    // The same bytes that LoadControlEditorsEncodeTheirFields expects are read back here. In 50 D1
    // the sign bit is 10H of the second byte: C1 would give 1.5, D1 gives -1.5. Mask 82 has bits 1
    // and 7 set, hence boxes 1 and 7.
    script.Then("TA4F42SetForm", [&](QDialog& d) {
        Reply(42, "50 D1 30 08 04 82");
        EXPECT_EQ(Text(d, "LimitValEdit"), "-1.5");
        EXPECT_EQ(Text(d, "HourEdit"), "8");
        EXPECT_EQ(Text(d, "MinEdit"), "30");
        EXPECT_TRUE(Named<QCheckBox>(d, "CheckBox1")->isChecked());
        EXPECT_FALSE(Named<QCheckBox>(d, "CheckBox2")->isChecked());
        EXPECT_TRUE(Named<QCheckBox>(d, "CheckBox7")->isChecked());
        Press(d, "CloseButton");
    });
    // The year comes back as the form takes it, two digits.
    script.Then("TA4F44SetForm", [&](QDialog& d) {
        Reply(44, "15 01 24 20 02 24 00 81");
        EXPECT_EQ(Text(d, "YearEdit1"), "24");
        EXPECT_EQ(Text(d, "MonEdit1"), "1");
        EXPECT_EQ(Text(d, "DayEdit2"), "20");
        EXPECT_EQ(Text(d, "LimitValEdit"), "100");
        // Commits what was just shown, so that the frame compared below proves both dates and the
        // limit pass through the form unchanged.
        Press(d, "CommitButton");
    });
    // The last byte 90 holds two fields: the top bit selects entry 1 of ComboBox1 and the other
    // seven bits are the ratio 10 in BCD. This is why a ratio ends at 79.
    script.Then("TA4F46SetForm", [&](QDialog& d) {
        Reply(46, "34 12 00 40 90");
        EXPECT_EQ(Text(d, "DelayTimeEdit"), "1234");
        EXPECT_TRUE(Named<QRadioButton>(d, "RadioButton2")->isChecked());
        EXPECT_EQ(Text(d, "RatioEdit"), "10");
        EXPECT_EQ(Named<QComboBox>(d, "ComboBox1")->currentIndex(), 1);
        Press(d, "CloseButton");
    });
    // F60: a value of all EEH shows "0".
    script.Then("TA4F60SetForm", [&](QDialog& d) {
        // F60 is 40 values of two bytes. The first two are given here and the loop adds the other
        // 38 as zeros. 25 00 is BCD with one decimal, low byte first: 2.5.
        std::string data = "EE EE 25 00";
        for (int i = 2; i < 40; ++i) data += " 00 00";
        Reply(60, data);
        EXPECT_EQ(Text(d, "edtAllVol"), "0");
        EXPECT_EQ(Text(d, "edtOddVol"), "2.5");
        Press(d, "CommitButton");
    });
    // The runs follow the order of the steps above, as each step waits for the form it names.
    Run("AFN4FN042");
    Run("AFN4FN044");
    Run("AFN4FN046");
    Run("AFN4FN060");
    EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join("; ").toStdString();
    // F42 and F46 were closed without a commit, so just F44 and F60 are here.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (TSent{0x04, 44, 1, "15 01 24 20 02 24 00 81"}));
    // Eleven characters are the first four bytes with their spaces. The value that came as EE EE
    // goes back as the 0 the edit shows, not as EE EE.
    EXPECT_EQ(sent[1].Data.substr(0, 11), "00 00 25 00");
}

// The text is refused by the conversion, with the field's caption in front of the message, so that
// one bad entry among the form's many edits can be found.
TEST_F(LoadTaskCapacitorForms, F60ConversionErrorKeepsTheFormOpen) {
    DialogScript script;
    script.Then("TA4F60SetForm", [&](QDialog& d) {
        SetControl(d, "edtVol19", "x");
        Press(d, "CommitButton");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(prompt.onlyText(), "19次谐波电压有效值上限：'x' 不是有效的浮点数值");
        Press(d, "CloseButton");
    });
    Run("AFN4FN060");
    EXPECT_TRUE(sent.empty());
}

// ---- timed tasks -----------------------------------------------------------------------------

TEST_F(LoadTaskCapacitorForms, TaskMenuFollowsTheTerminalType) {
    // These answers agree with the forms below: 145 is refused for type 2, where F66's menu ends
    // at 138, and type 7 refuses even F1, where F65's menu is empty.
    EXPECT_TRUE(TaskMenuOffers(true, 0, 145));
    EXPECT_FALSE(TaskMenuOffers(true, 2, 145));
    EXPECT_TRUE(TaskMenuOffers(false, 3, 25));
    EXPECT_FALSE(TaskMenuOffers(false, 3, 129));
    EXPECT_FALSE(TaskMenuOffers(false, 7, 1));
    // The type has to be set before the form is constructed, because the menu is read right after
    // with no call in between that could refresh it.
    Globals().CurTermType = 2;
    TA4F66SetForm f66;
    int highest = 0, items = 0;
    for (QAction* group : f66.PopupMenu1->actions()) {
        ASSERT_NE(group->menu(), nullptr);
        // A group none of whose items suit the type must be left out, or the operator would open
        // an empty submenu.
        EXPECT_FALSE(group->menu()->actions().isEmpty()) << group->text().toStdString();
        for (QAction* item : group->menu()->actions()) {
            highest = std::max(highest, item->data().toInt());
            ++items;
        }
    }
    EXPECT_EQ(highest, 138);
    EXPECT_GT(items, 0);
    ASSERT_NE(MenuItem(f66, 1), nullptr);
    // The Fn is padded to three digits in front of the name.
    EXPECT_EQ(MenuItem(f66, 1)->text().left(4), "001 ");
    // A type with no items gives a menu without groups, not groups without items.
    Globals().CurTermType = 7;
    TA4F65SetForm none;
    EXPECT_TRUE(none.PopupMenu1->actions().isEmpty());
}

// A menu item opens the range dialog, its points become rows of the task table, and the commit
// merges the rows into identifiers. The dialog runs inside trigger(), so its step has to be queued
// before the call.
TEST_F(LoadTaskCapacitorForms, F65RangeRowsMergeOnCommit) {
    DialogScript script;
    script.Then("TA4F65SetForm", [&](QDialog& d) {
        auto& f = static_cast<TA4F65SetForm&>(d);
        QAction* f25 = MenuItem(f, 25);
        ASSERT_NE(f25, nullptr);
        script.Then("TPArgEntryForm", [](QDialog& e) {
            EXPECT_EQ(e.windowTitle(), "测量点号");
            // Only the end is set: the start is already 1, and the list is rebuilt from both as
            // soon as an end changes.
            SetControl(e, "edtEnd", "3");
            EXPECT_EQ(Text(e, "Edit1"), "1,2,3");
            Press(e, "OKButton");
        });
        f25->trigger();
        const auto rows = f.Values().Rows("Task1SetClientDataSet");
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[2].at("PN"), "3");
        EXPECT_EQ(rows[2].at("FN"), "25");
        // btn1 empties the table. If point 3 stayed, the identifier below would start with 07 in
        // place of 03.
        Press(d, "btn1");
        // Two rows of F25 in one group of eight, and a point Fn of a dialog cancelled.
        script.Then("TPArgEntryForm", {{"Edit1", "1, 2"}}, "OKButton");
        f25->trigger();
        script.Then("TPArgEntryForm", {}, "CancelButton");
        // The cancelled dialog must add no row; F26 would show as a further bit in the
        // identifier's third byte.
        MenuItem(f, 26)->trigger();
        // CheckBox1 turns the merging on. Without it each row goes out as an identifier of its
        // own.
        SetControl(d, "CheckBox1", true);
        f.DateTimePicker1->setDate(QDate(2024, 1, 15));
        f.DateTimePicker2->setTime(QTime(10, 20, 30));
        Press(d, "CommitButton");
    });
    Run("AFN4FN065");
    EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join("; ").toStdString();
    // The header is eight bytes: the period 01, then second 30, minute 20, hour 10, day 15, 21 and
    // year 24, then 02. In 21 the upper three bits are the weekday, 1 for Monday, and the rest is
    // month 01. Then come the count 01 and the identifier: points 1 and 2 are bits 0 and 1 of
    // group 1, 03 01, and F25 is bit 0 of group 3, 01 03.
    EXPECT_EQ(sent, (std::vector<TSent>{{0x04, 65, 1, "01 30 20 10 15 21 24 02 01 03 01 01 03"}}));
}

TEST_F(LoadTaskCapacitorForms, TaskIdentifiersMergeByGroupAndByPoints) {
    using TRows = TControlValues::TRows;
    // The table holds FN and PN as texts, so the rows are built as the form would hand them over.
    auto row = [](int fn, int pn) { return TControlValues::TRow{{"FN", IntToStr(fn)}, {"PN", IntToStr(pn)}}; };
    // Points 1 and 2 share a group of eight and become mask 03, while point 9 is bit 0 of group 2
    // and stays apart. Point 0 is coded 0, 0 and has no bit to add, so its two equal rows fall
    // together into one identifier.
    const TRows rows = {row(1, 1), row(1, 2), row(1, 9), row(2, 1), row(3, 0), row(3, 0)};
    EXPECT_EQ(TaskIdentifiers(rows, true, false),
              (std::vector<TTaskIdent>{{0x03, 1, 0x01, 0}, {0x01, 2, 0x01, 0}, {0x01, 1, 0x02, 0}, {0, 0, 0x04, 0}}));
    // With both merges off the count equals that of the rows; even the repeated row is kept.
    EXPECT_EQ(TaskIdentifiers(rows, false, false).size(), rows.size());
    // "组帧2": (Pn 1, F1) and (Pn 1, F2) become one identifier 01 01 03 00.
    EXPECT_EQ(TaskIdentifiers({row(1, 1), row(2, 1)}, false, true), (std::vector<TTaskIdent>{{0x01, 0x01, 0x03, 0}}));
    // A grouped row keeps its DA1 and DA2.
    TControlValues::TRow grouped{{"FN", "25"}, {"PN", "9,10"}, {"DA1", "3"}, {"DA2", "2"}};
    // The grouped row brings mask 3 in group 2 for points 9 and 10. Point 11 is bit 2 of the same
    // group, so merging gives 03 | 04 = 07.
    EXPECT_EQ(TaskIdentifiers({grouped, row(25, 11)}, true, false), (std::vector<TTaskIdent>{{0x07, 2, 0x01, 3}}));
    EXPECT_TRUE(TaskIdentifiers({}, true, true).empty());
}

// F66 opens with both merging boxes checked, unlike F65. The test takes a grouped entry into the
// table, has a bad period refused, and commits the same rows once the period is put right.
TEST_F(LoadTaskCapacitorForms, F66GroupedRangeAndRefusals) {
    DialogScript script;
    script.Then("TA4F66SetForm", [&](QDialog& d) {
        auto& f = static_cast<TA4F66SetForm&>(d);
        EXPECT_TRUE(Named<QCheckBox>(d, "CheckBox1")->isChecked());
        EXPECT_TRUE(Named<QCheckBox>(d, "chk1")->isChecked());
        QAction* f1 = MenuItem(f, 1);
        ASSERT_NE(f1, nullptr);
        // "组帧" of 1, 2 and 10: one row per group of eight with its DA1 and DA2.
        script.Then("TPArgEntryForm", {{"Edit1", "1,2,10"}, {"ComboBox1", 0}}, "OKButton");
        f1->trigger();
        auto rows = f.Values().Rows("Task2SetClientDataSet");
        ASSERT_EQ(rows.size(), 2u);
        // Points 1 and 2 are bits 0 and 1 of group 1, hence DA1 3. Point 10 falls into group 2,
        // hence a row of its own.
        EXPECT_EQ(rows[0].at("PN"), "1,2");
        EXPECT_EQ(rows[0].at("DA1"), "3");
        EXPECT_EQ(rows[1].at("DA2"), "2");
        // A period of 64 does not fit the six bits.
        SetControl(d, "CycleValueEdit", "64");
        // Emptied so that onlyText() sees the refusal of this commit alone.
        prompt.calls.clear();
        Press(d, "CommitButton");
        EXPECT_EQ(prompt.onlyText(), "发送周期范围为1~63");
        SetControl(d, "CycleValueEdit", "15");
        SetControl(d, "CycleComboBox", 1);
        Press(d, "CommitButton");
    });
    Run("AFN4FN066");
    EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join("; ").toStdString();
    ASSERT_EQ(sent.size(), 1u);
    // The period byte is the unit in the top two bits and the value below: (1 << 6) + 15 = 4FH.
    EXPECT_EQ(sent[0].Data.substr(0, 2), "4F");
    // Seven bytes of three characters are skipped: the period and the six of the date and time,
    // which the test does not set. What is left is 02, the count 02 and the two identifiers, 03 01
    // 01 00 and 02 02 01 00.
    EXPECT_EQ(sent[0].Data.substr(21), "02 02 03 01 01 00 02 02 01 00");
}

// The range dialog checks on OK the list its caller adds, by the points a row takes: a list
// with an entry past them (2041 once went into a row the commit refused; "5,x" added 5 and lost
// the rest; "1 2" went in as 12) is refused naming the field, the dialog stays open with the
// text and no row is added; the list put right there is what goes out.
TEST_F(LoadTaskCapacitorForms, TheRangeDialogRefusesOnOkAnEntryItsRowsCannotTake) {
    struct Case {
        int mode;  // ComboBox1: 0 "组帧", 1 "单帧"
        const char* typed;
        const char* refusal;
        const char* corrected;
        const char* identifiers;  // the count and identifiers sent
    };
    // Point 2040 is bit 7 of group 255, so 80 FF; point 65535 has the code FF 00; and 01 03 is
    // F25. Points 0 and 65535 belong to no group of eight, so mode 0 takes just 1 to 2040. "1, 2"
    // in mode 1 gives two rows and, with no merging on F65, two identifiers.
    const Case cases[] = {
        {1, "2040,2041", "测量点号：'2041' 数值范围为0~2040或65535", "2040", "01 80 FF 01 03"},
        {1, "5,x", "测量点号：'x' 不是有效的整数值", "5", "01 10 01 01 03"},
        {1, "1 2", "测量点号：'1 2' 不是有效的整数值", "1, 2", "02 01 01 01 03 02 01 01 03"},
        {1, "3,", "测量点号：'' 不是有效的整数值", "65535", "01 FF 00 01 03"},
        {0, "0,1", "测量点号：'0' 数值范围为1~2040", "1,2", "01 03 01 01 03"},
        {0, "2041", "测量点号：'2041' 数值范围为1~2040", "2040", "01 80 FF 01 03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        prompt.calls.clear();
        sent.clear();
        // These start at values the checks below reject, so a dialog step that did not run cannot
        // pass for a refusal: not open, one row, no text.
        bool open = false;
        QString kept;
        size_t rowsMeanwhile = 1;
        std::string refusal;
        DialogScript script;
        script.Then("TA4F65SetForm", [&](QDialog& d) {
            auto& f = static_cast<TA4F65SetForm&>(d);
            script.Then("TPArgEntryForm", [&](QDialog& e) {
                SetControl(e, "ComboBox1", c.mode);
                SetControl(e, "Edit1", QString::fromUtf8(c.typed));
                Press(e, "OKButton");
                open = e.isVisible();
                kept = Text(e, "Edit1");
                // Taken between the two presses of OK, while the refusal is the only message.
                refusal = prompt.onlyText();
                // The table is read with the dialog still open, which shows that the refused list
                // added nothing, not even its valid entries.
                rowsMeanwhile = f.Values().Rows("Task1SetClientDataSet").size();
                SetControl(e, "Edit1", QString::fromUtf8(c.corrected));
                Press(e, "OKButton");
            });
            MenuItem(f, 25)->trigger();
            Press(d, "CommitButton");
        });
        Run("AFN4FN065");
        EXPECT_TRUE(script.AllRun());
        EXPECT_TRUE(script.leftOpen.isEmpty());
        EXPECT_TRUE(open);
        EXPECT_EQ(kept, QString::fromUtf8(c.typed));
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_EQ(rowsMeanwhile, 0u);
        ASSERT_EQ(sent.size(), 1u);
        // The eight header bytes are skipped because they hold a date and time the test does not
        // set; the count and the identifiers follow.
        EXPECT_EQ(sent[0].Data.substr(8 * 3), c.identifiers);
    }
}

// No box comes while the operator types a range end: every key lands, and an end that is no
// point of a list (yet) leaves the list as it was. OK refuses that end by its edit with the
// dialog open and the text kept, instead of adding the last list that passed; put right, the
// range fills the list and OK takes what it shows.
TEST_F(LoadTaskCapacitorForms, TheRangeDialogChecksItsEndsOnOkNotWhileTyping) {
    struct Case {
        const char* edit;
        const char* typed;
        const char* refusal;
        const char* corrected;
        std::vector<uint16_t> points;
    };
    const Case cases[] = {
        {"edtEnd", "3000", "到：数值范围为0~2040", "5", {1, 2, 3, 4, 5}},
        {"edtEnd", "2000000000", "到：数值范围为0~2040", "3", {1, 2, 3}},
        {"edtStart", "-3", "从：数值范围为0~2040", "2", {2, 3, 4}},
        {"edtStart", "x", "从：'x' 不是有效的整数值", "3", {3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        prompt.calls.clear();
        TTypedOnOk typed;
        DialogScript script;
        script.Then("TPArgEntryForm", [&](QDialog& e) {
            // Gives a valid list 1,2,3,4 first, so that there is an earlier list OK could wrongly
            // take when the end typed next is bad.
            SetControl(e, "edtEnd", "4");
            typed = TypeAndPress(e, *Named<QLineEdit>(e, c.edit), QString::fromUtf8(c.typed), "OKButton", prompt);
            SetControl(e, c.edit, QString::fromUtf8(c.corrected));
            Press(e, "OKButton");
        });
        // The dialog is run by itself, without a task form, through Dialogs::exec so that the
        // script can answer it. The points are read from it after it is accepted.
        TPArgEntryForm form;
        form.SetKind(2);
        EXPECT_EQ(Dialogs::exec(form), QDialog::Accepted);
        ExpectRefusedAndKept(typed, QString::fromUtf8(c.typed));
        EXPECT_EQ(prompt.onlyText(), c.refusal);
        // The points come from the range put right together with the end left alone: start 2 with
        // end 4 gives 2, 3, 4.
        EXPECT_EQ(form.Points, c.points);
    }
    // The longest range a list takes fills it whole, without a word.
    prompt.calls.clear();
    // This form is not shown at all: setting the ends is enough to fill the list. Points 0 to 2040
    // are 2041 entries and so 2040 commas.
    TPArgEntryForm form;
    SetControl(form, "edtStart", "0");
    SetControl(form, "edtEnd", "2040");
    EXPECT_TRUE(prompt.calls.empty());
    EXPECT_EQ(form.Edit1->text().count(','), 2040);
    EXPECT_TRUE(form.Edit1->text().endsWith(",2039,2040"));
}


// A row's PN and FN go out as the DA and DT that name them, or are refused by their cell with the
// form open and nothing sent (point 2041 went out as DA 01 00, Fn 2049 as F1).
TEST_F(LoadTaskCapacitorForms, TaskRowsTakeThePointsAndFnDaAndDtName) {
    DialogScript script;
    script.Then("TA4F65SetForm", [&](QDialog& d) {
        auto& f = static_cast<TA4F65SetForm&>(d);
        // Can be used only before the commit that passes, since it also expects sent to be still
        // empty.
        const auto refused = [&](const char* refusal) {
            prompt.calls.clear();
            Press(d, "CommitButton");
            EXPECT_EQ(prompt.onlyText(), refusal);
            EXPECT_TRUE(d.isVisible());
            EXPECT_TRUE(sent.empty());
        };
        // Puts the rows straight into the table, past the range dialog and its checks, so that the
        // commit's own check is what is tested.
        const auto rows = [&](TControlValues::TRows r) {
            TControlValues v;
            v.Table("Task1SetClientDataSet") = std::move(r);
            f.SetValues(v);
        };
        // The valid first row shows that the message counts rows from 1 and names the one at
        // fault, and that a good row is not sent without the bad one.
        rows({{{"FN", "25"}, {"PN", "2040"}}, {{"FN", "25"}, {"PN", "2041"}}});
        refused("第2行“PN”：数值范围为0~2040或65535");
        rows({{{"FN", "1"}, {"PN", "1"}}, {{"FN", "1"}, {"PN", "3000"}}});
        refused("第2行“PN”：数值范围为0~2040或65535");
        rows({{{"FN", "2049"}, {"PN", "1"}}});
        refused("第1行“FN”：数值范围为0~2048");
        // The highest values on both sides: point 2040 is 80 FF, F2048 is bit 7 of group 255 and
        // so 80 FF as well, and point 65535 is FF 00.
        rows({{{"FN", "2048"}, {"PN", "2040"}}, {{"FN", "1"}, {"PN", "65535"}}});
        Press(d, "CommitButton");
    });
    Run("AFN4FN065");
    EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join("; ").toStdString();
    ASSERT_EQ(sent.size(), 1u);
    // Just the end is compared, from the count on, because the date and time in front are not set
    // here.
    EXPECT_THAT(sent[0].Data, ::testing::EndsWith("02 80 FF 80 FF FF 00 01 00"));
}

TEST_F(LoadTaskCapacitorForms, EmptyTaskGoesOutWithCountZero) {
    DialogScript script;
    script.Then("TA4F65SetForm", [&](QDialog& d) {
        auto& f = static_cast<TA4F65SetForm&>(d);
        // Sunday goes out as weekday 7, not 0: in F2 the upper three bits are 7 and the rest is
        // month 12 in BCD.
        f.DateTimePicker1->setDate(QDate(2024, 12, 1));  // a Sunday
        f.DateTimePicker2->setTime(QTime(0, 0, 5));
        SetControl(d, "ControlEdit", "64");
        SetControl(d, "CycleComboBox", 3);
        SetControl(d, "REdit", "255");
        Press(d, "CommitButton");
    });
    Run("AFN4FN065");
    // C1 is unit 3 in the top two bits with the value 1 the form opens with. A table without rows
    // is no error, unlike a row without its point: the count 00 ends the frame. ControlEdit is the
    // Pn.
    EXPECT_EQ(sent, (std::vector<TSent>{{0x04, 65, 64, "C1 05 00 00 01 F2 24 FF 00"}}));
}

TEST_F(LoadTaskCapacitorForms, TaskCommitWantsCompleteRows) {
    DialogScript script;
    script.Then("TA4F65SetForm", [&](QDialog& d) {
        auto& f = static_cast<TA4F65SetForm&>(d);
        TControlValues v;
        // The row has its Fn but an empty point, so no identifier can be made from it.
        v.Table("Task1SetClientDataSet").push_back({{"FN", "1"}, {"PN", ""}});
        f.SetValues(v);
        Press(d, "CommitButton");
    });
    Run("AFN4FN065");
    EXPECT_EQ(prompt.onlyText(), "指定的数据单元标识不完整!");
    EXPECT_TRUE(sent.empty());
    // The refused commit leaves the form open at the end of its step. The global pointer is null
    // all the same once the command has returned, so the next opening starts from a new form.
    EXPECT_EQ(script.leftOpen, QStringList{"TA4F65SetForm"});
    EXPECT_TRUE(A4F65SetForm.isNull());
}

TEST_F(LoadTaskCapacitorForms, TaskAnswersExpandIntoRows) {
    DialogScript script;
    script.Then("TA4F65SetForm", [&](QDialog& d) {
        auto& f = static_cast<TA4F65SetForm&>(d);
        // 4F splits into unit 1 and value 15. Two identifiers follow the count: 03 01 05 00 is
        // points 1 and 2 with F1 and F3, which makes four rows, and 00 00 01 00 is point 0 with
        // F1, the fifth.
        Reply(65, "4F 30 20 10 15 21 24 02 02 03 01 05 00 00 00 01 00");
        EXPECT_EQ(Named<QComboBox>(d, "CycleComboBox")->currentIndex(), 1);
        EXPECT_EQ(Text(d, "CycleValueEdit"), "15");
        EXPECT_EQ(f.DateTimePicker1->Date(), QDate(2024, 1, 15));
        EXPECT_EQ(f.DateTimePicker2->Time(), QTime(10, 20, 30));
        const auto rows = f.Values().Rows("Task1SetClientDataSet");
        std::vector<std::string> got;
        for (const auto& r : rows) got.push_back(r.at("PN") + "/" + r.at("FN"));
        // The rows run through the Fns of a point before they go to the next point.
        EXPECT_EQ(got, (std::vector<std::string>{"1/1", "1/3", "2/1", "2/3", "0/1"}));
        EXPECT_EQ(rows[0].at("FNEXP"), D1ConstList->NameOrEmpty(1));
        EXPECT_EQ(Named<QLabel>(d, "Label1")->text(), "共5条");
        Press(d, "CloseButton");
    });
    script.Then("TA4F67SetForm", [&](QDialog& d) {
        Reply(67, "AA");
        EXPECT_EQ(ReadControls(d).Index("Task1SetRadioGroup"), 1);
        // 12 is neither state code, so the third entry is selected, and committing that entry
        // sends 00, not the 12 received.
        Reply(67, "12");
        EXPECT_EQ(ReadControls(d).Index("Task1SetRadioGroup"), 2);
        Press(d, "CommitButton");
    });
    script.Then("TA4F68SetForm", [&](QDialog& d) {
        Reply(68, "55");
        EXPECT_TRUE(Named<QRadioButton>(d, "StartRadioButton")->isChecked());
        Press(d, "CommitButton");
    });
    Run("AFN4FN065");
    Run("AFN4FN067");
    Run("AFN4FN068");
    EXPECT_EQ(sent, (std::vector<TSent>{{0x04, 67, 1, "00"}, {0x04, 68, 1, "55"}}));
}

// In the F67 and F68 forms a commit with no state chosen is taken as nothing to do: no message, no
// frame, and the form closes.
TEST_F(LoadTaskCapacitorForms, TaskStateWithoutChoiceSendsNothing) {
    DialogScript script;
    script.Then("TA4F67SetForm", {}, "CommitButton");
    script.Then("TA4F68SetForm", {}, "CommitButton");
    script.Then("TA4F67SetForm", {{"ControlEdit", "5"}}, "QueryButton");
    Run("AFN4FN067");
    Run("AFN4FN068");
    Run("AFN4FN067");
    EXPECT_TRUE(prompt.calls.empty());
    // No state chosen is no failed check: both commits close their form (the query leaves its open).
    EXPECT_EQ(script.leftOpen, QStringList{"TA4F67SetForm"});
    EXPECT_EQ(sent, (std::vector<TSent>{{0x0A, 67, 5, "request"}}));
}

// ---- capacitors and DC analog --------------------------------------------------------------

TEST_F(LoadTaskCapacitorForms, F73GroupsFromTheTable) {
    // Each of the 16 groups is three bytes, a mode byte and a two-byte value. The names of the
    // modes in the table are turned back into the bits of that byte.
    DialogScript script;
    script.Then("TCapacitorForm", [&](QDialog& d) {
        auto& f = static_cast<TCapacitorForm&>(d);
        TControlValues v = f.Values();
        auto& rows = v.Table("ClientDataSet1");
        ASSERT_EQ(rows.size(), 16u);
        EXPECT_EQ(rows[15].at("Dxp"), "组16");
        rows[0]["LookVal"] = "分补AC相";
        rows[0]["Val"] = "30";
        rows[1]["LookVal"] = "共补";
        rows[2]["LookVal"] = "不存在";  // no such mode: the group keeps none
        f.SetValues(v);
        Press(d, "BtnOK");
    });
    Run("AFN4FN073");
    EXPECT_EQ(linkChecks, 0);
    // 85 is mode 2 in the top two bits with phases A and C in bits 0 and 2, and 00 A3 is 30. 40 is
    // mode 1 with no phase. The value 0 goes as 00 80. The third group, whose name is unknown,
    // goes out just like those not touched.
    std::string expected = "85 00 A3 40 00 80";
    for (int g = 2; g < 16; ++g) expected += " 00 00 80";
    EXPECT_EQ(sent, (std::vector<TSent>{{0x04, 73, 1, expected}}));
}

TEST_F(LoadTaskCapacitorForms, F73AnswerSetsFlagCodes) {
    // A code of its own exists for part of the phases in mode 2: A and C give 5, the phase bits 1
    // + 4. All three phases give 0, and so do modes 1 and 3 even with a phase set.
    EXPECT_EQ(CapacitorFlagCode(2, true, false, true), 5);
    EXPECT_EQ(CapacitorFlagCode(2, true, true, true), 0);
    EXPECT_EQ(CapacitorFlagCode(1, true, false, false), 0);
    EXPECT_EQ(CapacitorFlagCode(3, true, false, false), 0);
    DialogScript script;
    script.Then("TCapacitorForm", [&](QDialog& d) {
        auto& f = static_cast<TCapacitorForm&>(d);
        std::string data;
        // Two groups differ from the rest: index 5 has mode 2 with phases A and C, index 6 has
        // mode 2 with all three phases and no value.
        for (int g = 0; g < 16; ++g) data += g == 5 ? "85 00 A3 " : g == 6 ? "87 EE EE " : "40 00 80 ";
        Reply(73, data);
        const auto rows = f.Values().Rows("ClientDataSet1");
        EXPECT_EQ(rows[5].at("Flag"), "5");
        EXPECT_EQ(rows[5].at("LookVal"), "分补AC相");
        EXPECT_EQ(rows[5].at("Val"), "30");
        EXPECT_EQ(rows[6].at("Flag"), "0");  // all three phases: no code of its own
        EXPECT_EQ(rows[6].at("Val"), "0");   // no data
        // Groups has to follow the answer along with the table, since the form keeps the decoded
        // fields in both.
        EXPECT_EQ(f.Groups[5].Mode, 2);
        EXPECT_TRUE(f.Groups[5].PhaseW);
        Press(d, "BtnCancel");
    });
    Run("AFN4FN073");
    EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join("; ").toStdString();
}

// The check box stands for all points: the query then takes 65535 as Pn whatever was typed, and
// the edit shows it. The form stays open after a query, so one opening serves both.
TEST_F(LoadTaskCapacitorForms, CapacitorQueriesSendAnEmptyFrameWithThePoint) {
    DialogScript script;
    script.Then("TSetRunForm", [&](QDialog& d) {
        SetControl(d, "ControlEdit", "7");
        Press(d, "Button1");
        SetControl(d, "CheckBox1", true);
        Press(d, "Button1");
        EXPECT_EQ(Text(d, "ControlEdit"), "65535");
        Press(d, "BtnCancel");
    });
    Run("AFN4FN074");
    EXPECT_EQ(sent, (std::vector<TSent>{{0x0A, 74, 7, ""}, {0x0A, 74, 0xFFFF, ""}}));
}

TEST_F(LoadTaskCapacitorForms, CapacitorEditorsEncodeAndShowNoDataAsNone) {
    DialogScript script;
    script.Then("TSetRunForm",
                {{"Edtcosval", "0.9"}, {"Edtruncosval", "10"}, {"Edtstopcosval", "5"}, {"Edtstime", "30"}, {"Edtrunstep", "2"}},
                "BtnOK");
    // Unlike F67 and F68, a commit of F76 with nothing chosen does send a frame, with FF. The
    // second step picks entry 2, sent as 03, and the check box turns the Pn into FFFFH.
    script.Then("TSelectControlForm", {}, "BtnOK");
    script.Then("TSelectControlForm", {{"RgSelectItem2", true}, {"CheckBox1", true}}, "BtnOK");
    script.Then("TSetProtectForm", [&](QDialog& d) {
        // F75's answer is eight values of two bytes. A value of EE EE shows as 无 here, not as "0"
        // as in F60, and 20 22 is 222.0.
        std::string data = "EE EE 20 22";
        for (int i = 1; i < 8; ++i) data += " 00 00";
        Reply(75, data);
        EXPECT_EQ(Text(d, "EdthVval"), "无");
        EXPECT_EQ(Text(d, "Edthvbackval"), "222");
        Press(d, "BtnCancel");
    });
    script.Then("TSelectControlForm", [&](QDialog& d) {
        Reply(76, "04");
        // The code on the wire is the entry's index plus one, so 04 selects index 3, and
        // committing it gives 04 again.
        EXPECT_EQ(ReadControls(d).Index("RgSelect"), 3);
        Press(d, "BtnOK");
    });
    Run("AFN4FN074");
    Run("AFN4FN076");
    Run("AFN4FN076");
    Run("AFN4FN075");
    Run("AFN4FN076");
    EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join("; ").toStdString();
    // Edtstime 30 goes in binary as 1E, while the 10 of Edtruncosval goes in BCD as 10. The F75
    // form was cancelled and adds no frame.
    EXPECT_EQ(sent, (std::vector<TSent>{{0x04, 74, 1, "09 00 00 00 10 00 00 05 1E 02"},
                                        {0x04, 76, 1, "FF"},
                                        {0x04, 76, 0xFFFF, "03"},
                                        {0x04, 76, 1, "04"}}));
}

// OK on one of these forms opens a second dialog for the point, and the frame goes out once that
// is accepted. The steps are therefore queued in pairs, the form and then its TInputPnForm.
TEST_F(LoadTaskCapacitorForms, DcAnalogEditorsAskForThePointAfterOk) {
    DialogScript script;
    script.Then("TRateForm", {{"edtStart", "4"}, {"edtEnd", "20"}}, "BtnOK");
    script.Then("TInputPnForm", {{"EdtPN", "3"}}, "BtnOK");
    script.Then("TLimitForm", {{"EdtUpperLimit", "100"}, {"EdtLowerLimit", "-2"}}, "BtnOK");
    // Cancelling the point drops the whole command: the limits are valid, yet no frame of F82 is
    // expected below.
    script.Then("TInputPnForm", {}, "BtnCancel");
    script.Then("TFreezeForm", {{"CmbP", 2}}, "BtnOK");
    script.Then("TInputPnForm", {{"EdtPN", "2"}}, "BtnOK");
    // A text the build cannot read is refused before the form closes: no point dialog, no
    // link check, the text kept.
    script.Then("TRateForm", [&](QDialog& d) {
        SetControl(d, "edtStart", "1.5");
        prompt.calls.clear();
        Press(d, "BtnOK");
        EXPECT_EQ(prompt.onlyText(), "直流模拟量量程起始值：'1.5' 不是有效的整数值");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(Text(d, "edtStart"), "1.5");
        Press(d, "BtnCancel");
    });
    Run("AFN4FN081");
    Run("AFN4FN082");
    Run("AFN4FN083");
    Run("AFN4FN081");
    // 00 C4 is 400 x 0.01 = 4 and 00 A2 is 200 x 0.1 = 20, the same two-byte format the answers
    // use.
    EXPECT_EQ(sent, (std::vector<TSent>{{0x04, 81, 3, "00 C4 00 A2"}, {0x04, 83, 2, "02"}}));
    // Four forms are opened and two link checks made, as many as there are frames.
    EXPECT_EQ(linkChecks, 2);
}

TEST_F(LoadTaskCapacitorForms, DcAnalogAnswersAndQueries) {
    DialogScript script;
    script.Then("TRateForm", [&](QDialog& d) {
        // A value typed by hand, so that the next answer shows whether the end is touched.
        SetControl(d, "edtEnd", "9");
        // With no data for the start, the start becomes "0" and the end is left as typed, though
        // the answer holds one. With no data for the end alone, the end becomes "0".
        Reply(81, "EE EE 00 A2");
        EXPECT_EQ(Text(d, "edtStart"), "0");
        EXPECT_EQ(Text(d, "edtEnd"), "9");
        Reply(81, "00 C4 EE EE");
        EXPECT_EQ(Text(d, "edtEnd"), "0");
        Reply(81, "00 C4 00 A2");
        EXPECT_EQ(Text(d, "edtStart"), "4");
        EXPECT_EQ(Text(d, "edtEnd"), "20");
        Press(d, "btnQuery");
        Press(d, "BtnCancel");
    });
    script.Then("TLimitForm", [&](QDialog& d) {
        // The limits are read independently: the missing upper one is shown empty, not "0", and
        // the lower one is still filled.
        Reply(82, "EE EE 00 A2");
        EXPECT_EQ(Text(d, "EdtUpperLimit"), "");
        EXPECT_EQ(Text(d, "EdtLowerLimit"), "20");
        Press(d, "BtnCancel");
    });
    script.Then("TFreezeForm", [&](QDialog& d) {
        Reply(83, "03");
        EXPECT_EQ(Named<QComboBox>(d, "CmbP")->currentIndex(), 3);
        Press(d, "Button1");
        Press(d, "BtnCancel");
    });
    Run("AFN4FN081");
    Run("AFN4FN082");
    Run("AFN4FN083");
    // No TInputPnForm step is queued in this test: the queries go straight out with Pn 3, without
    // the point dialog that follows OK.
    EXPECT_EQ(sent, (std::vector<TSent>{{0x0A, 81, 3, "query"}, {0x0A, 83, 3, "query"}}));
}
