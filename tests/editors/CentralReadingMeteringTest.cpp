// The centralised-reading, home-terminal and metering editors, offscreen: opened by their menu
// commands, answered by a dialog script, their frames taken by a recording host; answers fill
// the open editor.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidgetItem>
#include <functional>
#include <string>
#include <vector>

#include "PubDef/Common/Format.h"
#include "PubDef/Common/Globals.h"
#include "editors/A4CentralReading.h"
#include "editors/A4HomeTerminal.h"
#include "editors/A4Metering.h"
#include "editors/EditorEntry.h"
#include "editors/EditorLists.h"
#include "fakes/RecordingEditorHost.h"
#include "fakes/RecordingPrompt.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/ProgramDir.h"
#include "platform/DataSetGrid.h"
#include "platform/TreeList.h"

namespace {

// Rows typed into a list: each row appended with the add button, then its cells.
void TypeRows(QDialog& d, const char* list, const char* add, const std::vector<std::vector<QString>>& rows) {
    // Works through the same button a user presses, so the row limit and the row defaults of the
    // form apply. A row given with no cells keeps what the add button put there: in the F35 case
    // {{"2040"}, {}} the second row is sent as 01 00.
    TTreeList& l = ListNamed(d, list);
    for (const auto& cells : rows) {
        Press(d, add);
        // The new row is taken to be the last top-level one. A press that adds nothing would make
        // the cells overwrite the previous row, or give a null item in an empty list, so callers
        // must stay below the limit of the form.
        QTreeWidgetItem* item = l.topLevelItem(l.topLevelItemCount() - 1);
        for (size_t c = 0; c < cells.size(); ++c) item->setText(static_cast<int>(c), cells[c]);
    }
}

// Turns a whole list into one string so that a single comparison covers the row count, the row
// order and each cell. Two addresses read "[Address=5;][Address=123456789012;]". The fields come
// in the order Rows() yields them, and the expected texts must follow it.
std::string ListText(QDialog& d, const char* list) {
    std::string s;
    for (const auto& row : ListNamed(d, list).Rows()) {
        s += "[";
        for (const auto& [field, text] : row) s += field + "=" + text + ";";
        s += "]";
    }
    return s;
}

// Adds to the recording fixture a way to look at an editor without committing it. The recorded
// frames in sent and the messages in prompt.calls last for the whole test, so tests that loop over
// cases clear them where each case is judged on its own.
class CentralReadingMetering : public RecordingEditorTest {
protected:
    // Opens the editor of item, runs check on it while it is open and closes it unsent.
    void WhileOpen(const char* item, const char* form, std::function<void(QDialog&)> check) {
        // The step has to be queued before Run, because the editor is opened and answered inside
        // that call. The captures by reference hold for the same reason: AllRun is expected to be
        // true as soon as Run returns.
        DialogScript script;
        script.Then(form, [&](QDialog& d) {
            check(d);
            // The check may have closed the form itself, so it is rejected only while it is still
            // showing.
            if (d.isVisible()) d.reject();
        });
        Run(item);
        EXPECT_TRUE(script.AllRun()) << item;
        EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join("; ").toStdString();
    }
};

}  // namespace

// Each case opens an editor by its menu item, fills it, presses the commit button and compares the
// one recorded frame as a whole. A change in the order, width or coding of a field therefore shows
// up as a different hex text.
TEST_F(CentralReadingMetering, EachEditorSendsItsFieldsByteForByte) {
    struct Case {
        const char* item;
        const char* form;
        std::function<void(QDialog&)> fill;
        const char* commit;
        // The function code, Fn, Pn and the data unit as hex text. {4, 32, 5, "50 00"} is F32 set
        // for point 5 with the two bytes 50 00.
        TSent expected;
    };
    auto fills = [](DialogScript::Fills f) {
        // The list is captured by value, since the returned function is kept in the case table and
        // runs long after the argument is gone.
        return [f](QDialog& d) {
            for (const auto& [name, value] : f) SetControl(d, name, value);
        };
    };
    // Numbers travel in several codings. In F104 "81" is binary, 51. In F100 "2500.5" is BCD with
    // four decimals, lowest byte first: 00 50 00 25. In F62 "-12.5" has three decimals and 80H
    // added to the top byte for the sign: 00 25 81. F229 has one bit per box: untouched it is 0E,
    // and setting box 1, clearing box 3 and setting box 7 gives 4B. F111 sends edt4, edt3 and edt2
    // in that order, not in the order of their names.
    const std::vector<Case> cases = {
        {"AFN4FN241", "TA4F241SetForm",
         fills({{"CbFrequency", "1-每周对时一次"}, {"EdtBegin", "7"}, {"EdtBegHour", "4"}, {"EdtBegMinute", "5"},
                {"EdtIntervalMinute", "3"}}),
         "BtnSet", {4, 241, 0, "01 07 04 05 03"}},
        // Typed digits travel as BCD.
        {"AFN4FN241", "TA4F241SetForm", fills({{"EdtIntervalMinute", "10"}, {"EdtBegHour", "23"}}), "BtnSet",
         {4, 241, 0, "00 00 23 05 10"}},
        {"AFN4FN242", "TA4F242SetForm", fills({{"EdtDelayMinute", "30"}}), "CommitButton", {4, 242, 0, "30"}},
        {"AFN4FN064BT", "TSetBeginTimeForm", fills({{"EdtHour", 23}, {"EdtMin", 5}, {"EndHour", 1}, {"EndMin", 30}}),
         "CommitButton", {4, 64, 0, "23 05 01 30"}},
        {"AFN4FN061", "TSetInputForm", fills({{"CheckBox3", true}}), "BtnOK", {4, 61, 0, "04"}},
        {"N2191", "TA4F223SetForm", fills({{"cbbRTB", "不带地址"}}), "CommitButton", {4, 223, 0, "A3"}},
        {"N2191", "TA4F223SetForm", fills({{"cbbRTB", "带地址"}}), "CommitButton", {4, 223, 0, "C3"}},
        {"AFN4FN229COR", "TA4F229CORSetForm", fills({}), "CommitButton", {4, 229, 0, "0E"}},
        {"AFN4FN229COR", "TA4F229CORSetForm", fills({{"ComboBox1", "1-是"}, {"ComboBox3", "0-否"}, {"ComboBox7", "1-是"}}),
         "CommitButton", {4, 229, 0, "4B"}},
        // "全体信息点" sends FFFFH whatever the point field holds.
        {"AFN4FN032", "TA4F32SetForm", fills({{"edt1", " 123456 "}, {"edtcontrol", "5"}, {"chk1", true}}),
         "CommitButton", {4, 32, 0xFFFF, "34 12"}},
        {"AFN4FN032", "TA4F32SetForm", fills({{"edt1", "0050"}, {"edtcontrol", "5"}}), "CommitButton",
         {4, 32, 5, "50 00"}},
        {"mniN1061", "TA4F106SetForm",
         [](QDialog& d) {
             // The number in edt1 becomes the Pn of the frame. The row follows a count byte: 01,
             // then 12345678 as 78 56 34 12, then the level 02.
             SetControl(d, "edt1", "2");
             TypeRows(d, "lstTrunkAddr", "btn1", {{"12345678", "02"}});
         },
         "CommitButton", {4, 106, 2, "01 78 56 34 12 02"}},
        {"mniN1041", "TA4F104SetForm", fills({{"edt2", "3"}, {"xzqhEdit", "81"}, {"edt1", "2"}}), "CommitButton",
         {4, 104, 3, "51 02"}},
        {"mniN1051", "TA4F105SetForm", fills({{"edt1", "4"}, {"xzqhEdit", "2"}}), "CommitButton", {4, 105, 4, "02"}},
        {"mniN1071", "TA4F107SetForm", fills({{"edt1", "1"}, {"xzqhEdit", "15"}, {"Edit1", "1"}}), "CommitButton",
         {4, 107, 1, "0F 01"}},
        {"AFN4FN100", "TA4F100SetForm", [](QDialog& d) { TypeRows(d, "tlFeiLv", "btnAdd", {{"100"}, {"2500.5"}}); },
         "CommitButton", {4, 100, 0, "02 00 00 00 01 00 50 00 25"}},
        {"AFN4FN062YK", "TA4F62YKSetForm", fills({{"edt1", "-12.5"}}), "CommitButton", {4, 62, 0, "00 25 81"}},
        {"AFN4FN027", "TA4F27SetFrm", fills({{"Pt", "3"}, {"RA", "1.5"}, {"BC", "0.25"}}), "CommitButton",
         {4, 27, 3, "00 15 " + std::string("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ") + "50 02"}},
        {"AFN4FN089NT", "TA4F89SetForm", fills({{"DBEdit1", "1.5"}, {"DBEdit4", "1234"}}), "CommitButton",
         {4, 89, 0, "00 50 01 00 00 00 00 00 00 00 00 00 00 00 34 12"}},
        {"AFN4FN111", "TA4F111SetForm",
         fills({{"edtCommNum", "2"}, {"cbbTasksingal", "1--启动"}, {"edt2", "15"}, {"edt3", "8"}, {"edt4", "30"},
                {"edt5", "4"}}),
         "CommitButton", {4, 111, 0, "02 01 30 08 15 04"}},
        // No flag chosen sends 0.
        {"AFN4FN111", "TA4F111SetForm", fills({}), "CommitButton", {4, 111, 0, "01 00 00 00 00 00"}},
        {"AFN4FN030", "TFrmAFN4F30", fills({{"cbChaoBiao", "停抄"}, {"edtPn", "5"}}), "CommitButton", {4, 30, 5, "01"}},
        {"AFN4FN031", "TA4F31SetForm",
         [](QDialog& d) { TypeRows(d, "tlAddrs", "btnAdd", {{"999988887777"}, {"1"}}); }, "CommitButton",
         {4, 31, 1, "02 77 77 88 88 99 99 01 00 00 00 00 00"}},
        {"AFN4FN035", "TA4F35SetForm", [](QDialog& d) { TypeRows(d, "tlXuHao", "btnAdd", {{"2040"}, {}}); },
         "CommitButton", {4, 35, 0, "02 F8 07 01 00"}},
        {"AFN4FN089GB", "TAFN4F89SetFrm",
         [](QDialog& d) {
             auto* grid = Named<TDataSetGrid>(d, "DBGrid1");
             grid->SetRows({{{"Idx", "2"}, {"Pt", "5"}, {"Address", "123456789012"}, {"LineNo", "12"}, {"BoxNo", "3"}},
                            {{"Idx", "1"}, {"Pt", "6"}, {"Address", "7"}, {"LineNo", "0"}, {"BoxNo", "0"}},
                            {{"Idx", "3"}, {"Pt", "1"}, {"Address", "0"}, {"LineNo", "0"}, {"BoxNo", "9999"}}});
         },
         "CommitButton",
         {4, 89, 0,
          "03 00 02 00 05 00 12 90 78 56 34 12 12 00 03 00 01 00 06 00 07 00 00 00 00 00 00 00 00 00 03 00 01 00 00 00 00 "
          "00 00 00 00 00 99 99"}},
        {"AFN4FN096GB", "TA4F96Frm",
         [](QDialog& d) {
             SetControl(d, "Num", "2");
             // The fill button makes the rows from Num, so it must come after the count and before
             // the cells; without it topLevelItem(0) would be null.
             Press(d, "btnFill");
             TTreeList& l = ListNamed(d, "List");
             l.topLevelItem(0)->setText(2, "7");
             // Column 2 holds the value that is sent, after the name and the running number. 300
             // is 012CH and goes out as 2C 01.
             l.topLevelItem(1)->setText(2, "300");
         },
         "CommitButton", {4, 96, 0, "02 07 00 2C 01"}},
        {"AFN4FN097GB", "TA4F97Frm", fills({{"R2", true}}), "CommitButton", {4, 97, 0, "01"}},
        {"AFN4FN097GB", "TA4F97Frm", fills({}), "CommitButton", {4, 97, 0, "00"}},
        {"AFN4FN97COR", "TA4F97CORSetForm", fills({{"edtStart", "3"}, {"edtEnd", "5"}, {"cbb1", "D0-1-有效"}}),
         "CommitButton", {4, 97, 0, "01 01 01 03 00 03 00 04 00 05 00"}},
        // Random points: the header alone.
        {"AFN4FN97COR", "TA4F97CORSetForm", fills({{"chk1", true}, {"edt1", "12"}}), "CommitButton",
         {4, 97, 0, "02 0C 01 01 00"}},
        {"AFN4FN98COR", "TA4F98CORSetForm", fills({{"cbb1", "3-0x03"}}), "CommitButton",
         {4, 98, 0, "01 00 03 00 05 00 1E 00 00 06 50 06 03"}},
        {"AFN4FN090HT", "TA4F90SetForm", fills({{"edtMP", "0012"}, {"edtAddr", "000000123456"}, {"edtPn", "2"}}),
         "CommitButton", {4, 90, 2, "12 00 56 34 12 00 00 00"}},
        // A length above the text pads with zero bytes; below it cuts.
        {"AFN4FN091HT", "TA4F91SetForm",
         fills({{"edtUserIDLen", "5"}, {"edtUserID", " ab "}, {"edtUserNameLen", "2"}, {"edtUserName", "中文"}}),
         "CommitButton", {4, 91, 0, "05 61 62 00 00 00 02 D6 D0"}},
        {"AFN4FN092", "TA4F92SetForm",
         fills({{"edtPn", "4"}, {"edtUserIDLen", "1"}, {"edtUserID", "Li"}, {"edtUserNameLen", "3"}, {"edtUserName", "110"}}),
         "CommitButton", {4, 92, 4, "01 4C 03 31 31 30"}},
        {"AFN4FN094", "TA4F94SetForm",
         fills({{"edtPn", "3"}, {"dtTd_d", "2024-03-05"}, {"cbFlag", "电费"}, {"edtResidue", "1234"}}), "CommitButton",
         {4, 94, 3, "05 03 24 01 34 12 00 40"}},
        {"AFN4FN095", "TA4F95SetForm", fills({{"edtPn", "2"}, {"MesKindEdit", "0"}, {"MesCodeEdit", "7"}, {"Memo1", "中a"}}),
         "CommitButton", {4, 95, 2, "07 03 D6 D0 61"}},
        {"AFN4FN091COR", "TA4F91CORSetForm",
         fills({{"ComboBox1", "西经"}, {"xzqhEdit", "116"}, {"Edit2", "23"}, {"Edit4", "4.5"}, {"ComboBox2", "南纬"},
                {"AddrEdit", "39"}, {"Edit1", "54"}, {"Edit3", "0"}}),
         "CommitButton", {4, 91, 0, "50 04 23 16 81 00 00 54 39 80"}},
    };
    for (const Case& c : cases) {
        // Frames are cleared for each case but messages are not, so a message raised in one case
        // still fails the check after the loop.
        sent.clear();
        DialogScript script;
        script.Then(c.form, [&](QDialog& d) {
            c.fill(d);
            Press(d, c.commit);
        });
        Run(c.item);
        EXPECT_TRUE(script.AllRun()) << c.item;
        EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join("; ").toStdString();
        // An assertion rather than an expectation, because the next line reads sent[0]. If the
        // form refused the input, the first message it gave is printed as the likely cause.
        ASSERT_EQ(sent.size(), 1u) << c.item << " " << (prompt.calls.empty() ? "" : prompt.calls[0].text);
        EXPECT_EQ(sent[0], c.expected) << c.item;
    }
    // The streamed text is evaluated only when the expectation fails, so calls[0] is not read from
    // an empty list.
    EXPECT_TRUE(prompt.calls.empty()) << prompt.calls[0].text;
}

// Commit checks keep the form open with the message and nothing is sent.
TEST_F(CentralReadingMetering, CommitChecksKeepTheFormOpenAndSendNothing) {
    struct Case {
        const char* item;
        const char* form;
        std::function<void(QDialog&)> fill;
        const char* commit;
        std::string message;
    };
    auto fills = [](DialogScript::Fills f) {
        return [f](QDialog& d) {
            for (const auto& [name, value] : f) SetControl(d, name, value);
        };
    };
    // Most values sit just outside a limit: 8 and -1 for 0 to 7, 65 and 0 for 1 to 64, 21 for 0 to
    // 20. The F89 fields hold four digits on each side of the point, so 12345.1 has one too many
    // before it and 1.12345 one too many after it.
    const std::vector<Case> cases = {
        {"AFN4FN095", "TA4F95SetForm", fills({{"MesKindEdit", "8"}}), "CommitButton", "中文信息种类范围为0~7"},
        {"AFN4FN095", "TA4F95SetForm", fills({{"MesCodeEdit", "-1"}}), "CommitButton", "中文信息种类编号为0~7"},
        {"AFN4FN095", "TA4F95SetForm", fills({{"MesKindEdit", "x"}}), "CommitButton", "输入的数值不正确!"},
        {"AFN4FN089NT", "TA4F89SetForm", fills({{"DBEdit2", "12345.1"}}), "CommitButton", "数据超过范围！"},
        {"AFN4FN089NT", "TA4F89SetForm", fills({{"DBEdit3", "1.12345"}}), "CommitButton", "数据超过范围！"},
        // Without a point the integer part alone is checked.
        {"AFN4FN089NT", "TA4F89SetForm", fills({{"DBEdit1", "12345"}}), "CommitButton", "数据超过范围！"},
        {"AFN4FN030", "TFrmAFN4F30", fills({{"edtPn", "65"}}), "CommitButton", "测量点号范围为1~64"},
        {"AFN4FN031", "TA4F31SetForm", fills({{"edtPn", "0"}}), "CommitButton", "测量点号范围为1~64"},
        {"AFN4FN027", "TA4F27SetFrm", fills({{"Pt", "0"}}), "CommitButton", "信息点标识范围为1~64"},
        {"AFN4FN096GB", "TA4F96Frm", fills({{"Num", "21"}}), "CommitButton", "重点户个数范围为0~20"},
    };
    for (const Case& c : cases) {
        // Both records start empty, so the message and the absence of a frame belong to this case
        // alone.
        prompt.calls.clear();
        sent.clear();
        WhileOpen(c.item, c.form, [&](QDialog& d) {
            c.fill(d);
            Press(d, c.commit);
            // Has to be checked inside the step, because WhileOpen rejects the form as soon as the
            // step is over.
            EXPECT_TRUE(d.isVisible()) << c.item;
        });
        EXPECT_EQ(prompt.onlyText(), c.message) << c.item;
        EXPECT_TRUE(sent.empty()) << c.item;
    }
}

// A number that is no number ends the handler with the conversion error; nothing is sent.
TEST_F(CentralReadingMetering, TextsThatAreNoNumbersSendNothing) {
    // The message quotes the text that was converted, which tells where it came from. "1,,2" is
    // split at the commas and fails on the empty piece in the middle. The clock field is read with
    // a "$" in front, that is as hexadecimal, which is how a typed 10 becomes the byte 10H; hence
    // '$x' and not 'x'.
    const std::vector<std::tuple<const char*, const char*, DialogScript::Fills, const char*, std::string>> cases = {
        {"AFN4FN089GB", "TAFN4F89SetFrm", {}, "CommitButton", "'12a' 不是有效的整数值"},
        {"AFN4FN97COR", "TA4F97CORSetForm", {{"EdtPN", "1,,2"}}, "CommitButton", "'' 不是有效的整数值"},
        {"AFN4FN241", "TA4F241SetForm", {{"EdtBegHour", "x"}}, "BtnSet", "'$x' 不是有效的整数值"},
    };
    for (const auto& [item, form, fills, commit, message] : cases) {
        prompt.calls.clear();
        sent.clear();
        DialogScript script;
        script.Then(form, [&](QDialog& d) {
            // A grid cannot be filled by name and value like the other controls, so this case sets
            // its row here and has no fills. The item is compared as a std::string because
            // comparing two const char* would compare addresses.
            if (std::string(item) == "AFN4FN089GB")
                Named<TDataSetGrid>(d, "DBGrid1")->SetRows({{{"Idx", "1"}, {"Pt", "1"}, {"Address", "12a"}}});
            for (const auto& [name, value] : fills) SetControl(d, name, value);
            Press(d, commit);
        });
        Run(item);
        EXPECT_EQ(prompt.onlyText(), message) << item;
        EXPECT_TRUE(sent.empty()) << item;
    }
}

TEST_F(CentralReadingMetering, KeyUsersTakeTwentyRowsOfOneTo2040AndTheFirstBadRowIsFocused) {
    WhileOpen("AFN4FN035", "TA4F35SetForm", [&](QDialog& d) {
        TTreeList& list = ListNamed(d, "tlXuHao");
        // One press more than the list takes: the last one adds nothing and the count label stays
        // at 20.
        for (int i = 0; i < 21; ++i) Press(d, "btnAdd");
        EXPECT_EQ(list.topLevelItemCount(), 20);
        EXPECT_EQ(Named<QLabel>(d, "lblCount")->text(), "20");
        // 0 and 2041 lie directly outside the range, and "1a" gets the other message because it is
        // no number at all. Rows 3, 5 and 4 are used out of order so that a current row left over
        // from the previous round cannot pass for the right one.
        for (const auto& [row, text, message] : std::vector<std::tuple<int, QString, std::string>>{
                 {3, "0", "数值超出范围！"}, {5, "2041", "数值超出范围！"}, {4, "1a", "非数值！"}}) {
            prompt.calls.clear();
            list.topLevelItem(row)->setText(0, text);
            Press(d, "CommitButton");
            EXPECT_EQ(prompt.onlyText(), message);
            EXPECT_EQ(list.currentItem(), list.topLevelItem(row));
            // The row is made valid again before the next round. Left bad, row 3 would be reported
            // in place of row 5.
            list.topLevelItem(row)->setText(0, "1");
        }
        // The last failed commit left row 4 current; the row to delete is chosen explicitly here.
        list.setCurrentItem(list.topLevelItem(0));
        Press(d, "btnDel");
        EXPECT_EQ(Named<QLabel>(d, "lblCount")->text(), "19");
    });
    // The address list has its own limit of 21 rows, one more than the list above, so 22 presses
    // are needed to reach it.
    WhileOpen("AFN4FN031", "TA4F31SetForm", [&](QDialog& d) {
        for (int i = 0; i < 22; ++i) Press(d, "btnAdd");
        EXPECT_EQ(ListNamed(d, "tlAddrs").topLevelItemCount(), 21);
        EXPECT_EQ(Named<QLabel>(d, "lblCount")->text(), "21");
    });
    EXPECT_TRUE(sent.empty());
}

TEST_F(CentralReadingMetering, OutagePointsFollowFromAndTo) {
    WhileOpen("AFN4FN97COR", "TA4F97CORSetForm", [&](QDialog& d) {
        // The point list is rewritten while the two range fields are being edited, with no button
        // in between, so the same widget can be read after each change.
        QLineEdit* points = Named<QLineEdit>(d, "EdtPN");
        SetControl(d, "edtStart", "3");
        SetControl(d, "edtEnd", "5");
        EXPECT_EQ(points->text(), "3,4,5");
        // Equal ends are a valid range of one point.
        SetControl(d, "edtEnd", "3");
        EXPECT_EQ(points->text(), "3");
        // A range that runs backwards, or a field that is no number, leaves the list.
        SetControl(d, "edtEnd", "2");
        // The backward range 3 to 2 is still in place when the start becomes "x". One check after
        // both edits is enough to show that neither of them cleared or rewrote the list.
        SetControl(d, "edtStart", "x");
        EXPECT_EQ(points->text(), "3");
    });
}

// The queries of the editors whose Pn is a field: checked where the field is, sent with its Pn.
TEST_F(CentralReadingMetering, QueriesAskForTheFieldsPn) {
    struct Case {
        const char* item;
        const char* form;
        DialogScript::Fills fills;
        const char* query;
        // Left empty when the query is refused. For a query the fourth part of the entry is a
        // word, "request" or "query", where a set command has its hex bytes.
        std::vector<TSent> expected;
        std::string message;
    };
    // A field holding only a blank counts as empty, so F92 with " " gets the same message as F90
    // with "". Editors without a fill show the Pn they open with: F32 asks for 2, F241 for 0. The
    // F89 grid editor sends nothing and gives no message.
    const std::vector<Case> cases = {
        {"AFN4FN094", "TA4F94SetForm", {{"edtPn", "3"}}, "QueryButton", {{0x0A, 94, 3, "request"}}, ""},
        {"AFN4FN092", "TA4F92SetForm", {{"edtPn", " "}}, "QueryButton", {}, "请输入入户终端号！"},
        {"AFN4FN090HT", "TA4F90SetForm", {{"edtPn", ""}}, "QueryButton", {}, "请输入入户终端号！"},
        {"AFN4FN030", "TFrmAFN4F30", {{"edtPn", "7"}}, "QueryButton", {{0x0A, 30, 7, "request"}}, ""},
        {"AFN4FN031", "TA4F31SetForm", {{"edtPn", "65"}}, "QueryButton", {}, "测量点号范围为1~64"},
        {"AFN4FN027", "TA4F27SetFrm", {{"Pt", "9"}}, "QueryButton", {{0x0A, 27, 9, "request"}}, ""},
        {"AFN4FN035", "TA4F35SetForm", {}, "QueryButton", {{0x0A, 35, 0, "request"}}, ""},
        {"mniN1041", "TA4F104SetForm", {{"edt2", "12"}}, "QueryButton", {{0x0A, 104, 12, "request"}}, ""},
        {"mniN1071", "TA4F107SetForm", {{"edt1", "3"}}, "QueryButton", {{0x0A, 107, 3, "request"}}, ""},
        {"AFN4FN229COR", "TA4F229CORSetForm", {}, "QueryButton", {{0x0A, 229, 0, "request"}}, ""},
        {"AFN4FN241", "TA4F241SetForm", {}, "BtnSearch", {{0x0A, 241, 0, "query"}}, ""},
        {"AFN4FN032", "TA4F32SetForm", {}, "QueryButton", {{0x0A, 32, 2, "query"}}, ""},
        {"AFN4FN112", "TA4F112SetForm", {}, "QueryButton", {{0x0A, 112, 0, "query"}}, ""},
        {"AFN4FN089GB", "TAFN4F89SetFrm", {}, "QueryButton", {}, ""},
    };
    for (const Case& c : cases) {
        prompt.calls.clear();
        sent.clear();
        WhileOpen(c.item, c.form, [&](QDialog& d) {
            for (const auto& [name, value] : c.fills) SetControl(d, name, value);
            Press(d, c.query);
        });
        EXPECT_EQ(sent, c.expected) << c.item;
        // An expected empty message stands for no prompt at all, so onlyText is asked only when
        // there was one.
        EXPECT_EQ(prompt.calls.empty() ? "" : prompt.onlyText(), c.message) << c.item;
    }
}

TEST_F(CentralReadingMetering, LeavingAClockFieldOutOfRangeSaysSoAndKeepsTheFocus) {
    // Leaving is simulated by handing the field a focus-out event directly. sendEvent returns
    // after the event was handled, so the message, if there is one, is already recorded when the
    // next line runs, and the field need not really have the focus.
    auto leave = [](QLineEdit* e) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(e, &out);
    };
    WhileOpen("AFN4FN241", "TA4F241SetForm", [&](QDialog& d) {
        // The cast is needed for LeaveField, which is called directly further down. It relies on
        // the script having matched this form by its name.
        auto* form = static_cast<TA4F241SetForm*>(&d);
        QLineEdit* begin = Named<QLineEdit>(d, "EdtBegin");
        EXPECT_FALSE(begin->isEnabled());
        // Choosing a frequency rewrites the begin field: weekly enables it and puts 1 there. Code
        // that sets both must therefore choose the frequency first, or its own value is lost.
        SetControl(d, "CbFrequency", "1-每周对时一次");
        EXPECT_TRUE(begin->isEnabled());
        EXPECT_EQ(begin->text(), "1");
        EXPECT_EQ(Named<QLabel>(d, "LbBegin")->text(), "请输入1~7之间的数字");
        struct Leave {
            const char* field;
            const char* text;
            bool ok;
        };
        // Pairs around the limits: hour 23 passes and 24 fails, minute 60 fails, an interval of 0
        // fails and 255 passes. Begin is judged by the weekly setting chosen above, so 7 passes
        // and 8 does not.
        for (const Leave& l : {Leave{"EdtBegHour", "24", false}, Leave{"EdtBegHour", "23", true},
                               Leave{"EdtBegMinute", "60", false}, Leave{"EdtIntervalMinute", "0", false},
                               Leave{"EdtIntervalMinute", "255", true}, Leave{"EdtBegin", "8", false},
                               Leave{"EdtBegin", "7", true}}) {
            prompt.calls.clear();
            QLineEdit* e = Named<QLineEdit>(d, l.field);
            e->setText(l.text);
            leave(e);
            EXPECT_EQ(prompt.calls.empty(), l.ok) << l.field << " " << l.text;
            if (!l.ok) {
                EXPECT_EQ(prompt.onlyText(), "超出范围");
            }
        }
        SetControl(d, "CbFrequency", "2-每月对时一次");
        // The upper limit of this field follows the frequency: 31 is accepted for monthly, though
        // 8 was refused for weekly.
        begin->setText("31");
        EXPECT_TRUE(form->LeaveField(*begin));
        SetControl(d, "CbFrequency", "0-每日对时一次");
        // Daily needs no begin day, so the field is locked, set to 0 and its hint is emptied.
        EXPECT_FALSE(begin->isEnabled());
        EXPECT_EQ(begin->text(), "0");
        EXPECT_EQ(Named<QLabel>(d, "LbBegin")->text(), "");
    });
    WhileOpen("AFN4FN242", "TA4F242SetForm", [&](QDialog& d) {
        prompt.calls.clear();
        QLineEdit* e = Named<QLineEdit>(d, "EdtDelayMinute");
        // This editor has its own limit and its own wording: 61 is refused with "超过范围", where the
        // clock editor says "超出范围".
        e->setText("61");
        leave(e);
        EXPECT_EQ(prompt.onlyText(), "超过范围");
    });
}

// Answers fill the open editor.
TEST_F(CentralReadingMetering, AnswersFillTheOpenEditor) {
    struct Case {
        const char* item;
        const char* form;
        uint16_t fn;
        std::vector<uint8_t> data;
        uint16_t pn;
        // Runs before the answer arrives, to put in content that the answer must keep or replace.
        // It may be null.
        std::function<void(QDialog&)> before;
        std::function<void(QDialog&)> check;
    };
    auto text = [](QDialog& d, const char* name) { return Named<QLineEdit>(d, name)->text().toStdString(); };
    auto index = [](QDialog& d, const char* name) { return Named<QComboBox>(d, name)->currentIndex(); };
    // The data are those of the answer alone, without a header; Fn and Pn are handed over
    // separately. Several checks join fields into one text, with "|" marking where one group ends,
    // so that one comparison covers them.
    const std::vector<Case> cases = {
        {"AFN4FN241", "TA4F241SetForm", 241, {0x01, 0x07, 0x04, 0x05, 0x10}, 0, nullptr,
         [&](QDialog& d) {
             // The bytes are shown as BCD: 07, 04 and 05 join to "745", and 10H appears as "10",
             // not as 16.
             EXPECT_EQ(index(d, "CbFrequency"), 1);
             EXPECT_EQ(text(d, "EdtBegin") + text(d, "EdtBegHour") + text(d, "EdtBegMinute") + "|" +
                           text(d, "EdtIntervalMinute"),
                       "745|10");
         }},
        // Random points leave the list; otherwise the points are listed.
        {"AFN4FN97COR", "TA4F97CORSetForm", 97, {0x03, 0x02, 0x09, 0x01, 0x00, 0x07, 0x00}, 0,
         [](QDialog& d) { SetControl(d, "EdtPN", "8,9"); },
         [&](QDialog& d) {
             // The first byte 03 carries two flags: bit 0 puts cbb1 at index 1, and bit 1 marks
             // random points. So 02 and 09 reach edt1 and edt2, but point 7 is not listed and
             // "8,9" stays. With a first byte of 00 in the next case, the points 7 and 012CH are
             // listed as "7,300".
             EXPECT_EQ(index(d, "cbb1"), 1);
             EXPECT_EQ(text(d, "EdtPN") + "|" + text(d, "edt1") + "|" + text(d, "edt2"), "8,9|2|9");
         }},
        {"AFN4FN97COR", "TA4F97CORSetForm", 97, {0x00, 0x02, 0x09, 0x02, 0x00, 0x07, 0x00, 0x2C, 0x01}, 0, nullptr,
         [&](QDialog& d) { EXPECT_EQ(text(d, "EdtPN"), "7,300"); }},
        {"AFN4FN98COR", "TA4F98CORSetForm", 98, {0x02, 0, 0x04, 0, 0x06, 0, 0x1F, 0, 0x05, 0x06, 0x50, 0x06, 0x02}, 0,
         nullptr,
         [&](QDialog& d) {
             // The first four values are binary words: 2, 4, 6 and 1FH, which is 31. The next two
             // are BCD with one decimal, lowest byte first: 05 06 is 060.5, and 50 06 is 065.0,
             // shown as "65" without the trailing zero.
             EXPECT_EQ(text(d, "edtpsw") + text(d, "edtlcdtime") + text(d, "edtinttime") + "|" + text(d, "edt1") + "|" +
                           text(d, "edt2") + "|" + text(d, "edt3"),
                       "246|31|60.5|65");
             EXPECT_EQ(index(d, "cbb1"), 2);
         }},
        {"N2191", "TA4F223SetForm", 223, {0xC3}, 0, [](QDialog& d) { SetControl(d, "cbbRTB", "不带地址"); },
         [&](QDialog& d) { EXPECT_EQ(Named<QComboBox>(d, "cbbRTB")->currentText(), "带地址"); }},
        {"N2191", "TA4F223SetForm", 223, {0xA0}, 0, nullptr,
         [&](QDialog& d) { EXPECT_EQ(Named<QComboBox>(d, "cbbRTB")->currentText(), "不带地址"); }},
        // The answer's Pn becomes the home-terminal number.
        {"AFN4FN092", "TA4F92SetForm", 92, {0x02, 0xD6, 0xD0, 0x03, 0x31, 0x00, 0x00}, 6, nullptr,
         [&](QDialog& d) {
             // Each length counts bytes, not characters. 02 covers D6 D0, the single character 中.
             // 03 covers 31 00 00, whose zero padding is dropped, so "31" in the expected text is
             // the length 3 followed by the name "1".
             EXPECT_EQ(text(d, "edtPn") + "|" + text(d, "edtUserIDLen") + text(d, "edtUserID") + "|" +
                           text(d, "edtUserNameLen") + text(d, "edtUserName"),
                       "6|2中|31");
             // The number held by the form has to change together with the field that shows it.
             EXPECT_EQ(static_cast<TEditorForm&>(d).Pn, 6);
         }},
        {"AFN4FN094", "TA4F94SetForm", 94, {0x05, 0x03, 0x24, 0x01, 0x34, 0x12, 0x00, 0x40}, 3, nullptr,
         [&](QDialog& d) {
             // 05 03 24 is day, month and year in BCD. In 34 12 00 40 the 40H of the top byte is
             // not part of the amount, which is 1234.
             EXPECT_EQ(text(d, "edtPn") + "|" + text(d, "dtTd_d") + "|" + text(d, "edtResidue"), "3|2024-03-05|1234");
             // Two indexes packed into one number: 11 means that both boxes stand at index 1.
             EXPECT_EQ(index(d, "cbFlag") * 10 + index(d, "cbUnits"), 11);
         }},
        // F95 shows the form's own Pn, not the answer's.
        {"AFN4FN095", "TA4F95SetForm", 95, {0x23, 0x02, 0x41, 0x42}, 9, nullptr,
         [&](QDialog& d) {
             // The byte 23H holds two numbers, kind 2 in the high half and code 3 in the low half.
             // The answer came for Pn 9, yet the field still shows 0.
             EXPECT_EQ(text(d, "edtPn") + "|" + text(d, "MesKindEdit") + text(d, "MesCodeEdit"), "0|23");
             EXPECT_EQ(d.findChild<QPlainTextEdit*>("Memo1")->toPlainText(), "AB");
         }},
        {"AFN4FN091COR", "TA4F91CORSetForm", 91, {0x50, 0x04, 0x23, 0x16, 0x81, 0x00, 0x00, 0x54, 0x39, 0x00}, 0,
         [](QDialog& d) { SetControl(d, "ComboBox2", "南纬"); },
         [&](QDialog& d) {
             EXPECT_EQ(index(d, "ComboBox1"), 1);
             EXPECT_EQ(index(d, "ComboBox2"), 1);  // left as it was
             // Read from the top byte down, 81 16 23 04 50 is 80H for west, then 116 degrees, 23
             // minutes and 4.50 seconds. The latitude is read the same way from 00 39 54 00 00.
             EXPECT_EQ(text(d, "xzqhEdit") + "/" + text(d, "Edit2") + "/" + text(d, "Edit4") + " " + text(d, "AddrEdit") +
                           "/" + text(d, "Edit1") + "/" + text(d, "Edit3"),
                       "116/23/4.50 39/54/0.00");
         }},
        {"AFN4FN030", "TFrmAFN4F30", 30, {0x01}, 12, nullptr,
         [&](QDialog& d) { EXPECT_EQ(text(d, "edtPn") + "|" + std::to_string(index(d, "cbChaoBiao")), "12|1"); }},
        // Addresses are appended to those listed.
        {"AFN4FN031", "TA4F31SetForm", 31, {0x01, 0x12, 0x90, 0x78, 0x56, 0x34, 0x12}, 4,
         [](QDialog& d) { TypeRows(d, "tlAddrs", "btnAdd", {{"5"}}); },
         [&](QDialog& d) {
             EXPECT_EQ(text(d, "edtPn"), "4");
             // The typed row stays first and the answered address follows it, its six bytes turned
             // round to 123456789012.
             EXPECT_EQ(ListText(d, "tlAddrs"), "[Address=5;][Address=123456789012;]");
             EXPECT_EQ(Named<QLabel>(d, "lblCount")->text(), "2");
         }},
        {"AFN4FN035", "TA4F35SetForm", 35, {0x02, 0xF8, 0x07, 0x01, 0x00}, 0, nullptr,
         [&](QDialog& d) { EXPECT_EQ(ListText(d, "tlXuHao"), "[XuHao=2040;][XuHao=1;]"); }},
        {"AFN4FN096GB", "TA4F96Frm", 96, {0x02, 0x07, 0x00, 0x2C, 0x01}, 0, nullptr,
         [&](QDialog& d) {
             // The count of the answer goes into Num and the rows are made from it, without the
             // fill button being pressed.
             EXPECT_EQ(text(d, "Num"), "2");
             EXPECT_EQ(ListText(d, "List"),
                       "[Name=第1个重点户的电能表/交流采样装置序号;No=1;Val=7;]"
                       "[Name=第2个重点户的电能表/交流采样装置序号;No=2;Val=300;]");
         }},
        {"mniN1061", "TA4F106SetForm", 106, {0x02, 0x78, 0x56, 0x34, 0x12, 0x02, 0x01, 0x00, 0x00, 0x00, 0x10}, 0, nullptr,
         [&](QDialog& d) {
             // Identifiers keep their leading zeros, so 01 00 00 00 is shown as 00000001. Levels
             // are two BCD digits: 02 and 10.
             EXPECT_EQ(ListText(d, "lstTrunkAddr"), "[Identifier=12345678;Level=02;][Identifier=00000001;Level=10;]");
             EXPECT_EQ(Named<QLabel>(d, "lblCount")->text(), "2");
         }},
        {"AFN4FN100", "TA4F100SetForm", 100, {0x01, 0x00, 0x50, 0x00, 0x25}, 0, nullptr,
         [&](QDialog& d) { EXPECT_EQ(ListText(d, "tlFeiLv"), "[Value=2500.5;]"); }},
        {"AFN4FN061", "TSetInputForm", 61, {0x84}, 0, nullptr,
         [&](QDialog& d) {
             // One bit per box, bit 0 being the first. 84H has bits 2 and 7 set, which are boxes 3
             // and 8.
             EXPECT_TRUE(Named<QCheckBox>(d, "CheckBox3")->isChecked());
             EXPECT_TRUE(Named<QCheckBox>(d, "CheckBox8")->isChecked());
             EXPECT_FALSE(Named<QCheckBox>(d, "CheckBox1")->isChecked());
         }},
        {"AFN4FN229COR", "TA4F229CORSetForm", 229, {0x41}, 0, nullptr,
         [&](QDialog& d) { EXPECT_EQ(index(d, "ComboBox1") * 100 + index(d, "ComboBox2") * 10 + index(d, "ComboBox7"), 101); }},
        // The records, then one empty row per record.
        {"AFN4FN112", "TA4F112SetForm", 112,
         {0x01, 0x00, 0x05, 0x00, 0x12, 0x90, 0x78, 0x56, 0x34, 0x12, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x02}, 0, nullptr,
         [&](QDialog& d) {
             // The field shows the number of records answered, 1, and not the number of rows in
             // the list, which is 2 here.
             EXPECT_EQ(text(d, "edtcount"), "1");
             EXPECT_EQ(ListText(d, "dxTreeList1"),
                       "[Address=123456789012;Asset=010203040506;No=5;State=2;][Address=;Asset=;No=;State=;]");
         }},
        {"AFN4FN062YK", "TA4F62YKSetForm", 62, {0x00, 0x25, 0x81}, 0, nullptr,
         [&](QDialog& d) { EXPECT_EQ(text(d, "edt1"), "-12.5"); }},
        {"AFN4FN027", "TA4F27SetFrm", 27, std::vector<uint8_t>{0x00, 0x15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                                0, 0, 0, 0x50, 0x02},
         0, nullptr,
         [&](QDialog& d) { EXPECT_EQ(text(d, "RA") + "|" + text(d, "XA") + "|" + text(d, "BC"), "1.5|0|0.25"); }},
    };
    for (const Case& c : cases) {
        WhileOpen(c.item, c.form, [&](QDialog& d) {
            if (c.before) c.before(d);
            // The answer has to come in while the editor is open, and the check follows at once,
            // so the controls must be filled by the time Reply returns.
            Reply(c.fn, c.data, c.pn);
            c.check(d);
        });
    }
    // Counts for all cases together, since sent is not cleared in the loop: filling a form from an
    // answer must not send anything.
    EXPECT_TRUE(sent.empty());
}

// Answers of F90, F91 and F97 fill the COR editors; their other editors take none. F111's
// answer fills nothing.
TEST_F(CentralReadingMetering, EditorsOfAnotherVariantTakeNoAnswer) {
    for (const auto& [item, form, fn] : std::vector<std::tuple<const char*, const char*, uint16_t>>{
             {"AFN4FN090HT", "TA4F90SetForm", 90},
             {"AFN4FN091HT", "TA4F91SetForm", 91},
             {"AFN4FN097GB", "TA4F97Frm", 97},
             {"AFN4FN089NT", "TA4F89SetForm", 89},
             {"AFN4FN089GB", "TAFN4F89SetFrm", 89},
             {"AFN4FN064BT", "TSetBeginTimeForm", 64},
             {"AFN4FN111", "TA4F111SetForm", 111}}) {
        // Asks the reply table whether a taker is entered for the answer, instead of sending one
        // and looking for changes. It is asked while the form is open, when a taker of that form
        // would be there.
        WhileOpen(item, form, [&, fn = fn, item = item](QDialog&) { EXPECT_FALSE(replies.Has(0x0A, fn)) << item; });
    }
}

TEST_F(CentralReadingMetering, TheMappingEditorNeverConfirmsAndItsRowsFollowTheCount) {
    WhileOpen("AFN4FN112", "TA4F112SetForm", [&](QDialog& d) {
        // The rows follow the count while it is typed. A text that is no number leaves them alone,
        // so there are still three after "x".
        SetControl(d, "edtcount", "3");
        EXPECT_EQ(ListNamed(d, "dxTreeList1").topLevelItemCount(), 3);
        SetControl(d, "edtcount", "x");
        EXPECT_EQ(ListNamed(d, "dxTreeList1").topLevelItemCount(), 3);
        Press(d, "CommitButton");
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_TRUE(sent.empty());
    // The builder alone: short texts completed with leading zeros, the first pair last.
    TControlValues v;
    // The count decides how many records are built, not the table: of the three rows below, the
    // one with No 9 is left out.
    v.Set("edtcount", "2");
    // No is a binary word, so 258 is 0102H and goes out as 02 01. " 1234 " loses its blanks and is
    // filled up to twelve digits, giving 34 12 00 00 00 00. Of "01 变更" only the leading number is
    // sent.
    v.Table("dxTreeList1") = {{{"No", "258"}, {"Address", "123456789012"}, {"Asset", " 1234 "}, {"State", "01 变更"}},
                              {{"No", "1"}, {"Address", "1"}, {"Asset", "0"}, {"State", "2"}},
                              {{"No", "9"}}};
    // Commit sends nothing in this editor, so the byte layout is checked by calling the builder
    // and writing the unit to a stream directly.
    auto unit = NewUnit<TAFN4_F112_Class>();
    BuildA4F112(v, *unit);
    TSendFrameStream s;
    unit->WriteToStream(s, 0);
    // The comparison starts after the first 18 bytes of the stream, where the record count 02 00
    // stands. Each record then takes 15 bytes: No, address, asset and state.
    EXPECT_EQ(Hex(s.Memory() + 18, s.Size() - 18),
              "02 00 02 01 12 90 78 56 34 12 34 12 00 00 00 00 01 01 00 01 00 00 00 00 00 00 00 00 00 00 00 02");
}
