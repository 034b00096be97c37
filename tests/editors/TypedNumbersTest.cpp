// A typed number is sent as typed or refused: one step past its field's range it is refused
// naming the field (by row and column in a table), nothing is sent and the form stays open with
// what was typed; the field's largest value is sent as its format writes it.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fakes/RecordingEditorHost.h"

namespace {

using TRows = TControlValues::TRows;

// Cells of row `row` of a form's table (grid or tree list) as typed; rows missing are added.
void TypeCells(QDialog& d, const char* table, size_t row, const std::vector<std::pair<const char*, std::string>>& cells) {
    TRows rows = ReadControls(d).Rows(table);
    if (rows.size() <= row) rows.resize(row + 1);
    for (const auto& [field, text] : cells) rows[row][field] = text;
    TControlValues v;
    v.Table(table) = rows;
    WriteControls(d, v);
}

class TypedNumbers : public RecordingEditorTest {};

struct TCase {
    const char* Item;
    const char* Form;
    const char* Commit;
    // Types the value into its edit or cell, every other field as the form needs it.
    std::function<void(QDialog&, const std::string&)> Type;
    std::string Largest;
    TSent Sent;  // what the largest value sends
    std::string Past;
    std::string Refusal;
};

const std::vector<TCase>& Cases() {
    static const std::vector<TCase> cases = {
        // F41: scheme 1's second period, A.2.
        {"AFN4FN041", "TA4F41SetForm", "CommitButton",
         [](QDialog& d, const std::string& value) {
             TypeCells(d, "MastDataSet", 0, {{"USEFLAG", "有"}});
             TypeCells(d, "ItemDataSet", 1, {{"USEFLAG", "有"}, {"VAL", value}});
         },
         "9990000", {0x04, 41, 1, "01 02 99 09"}, "9995000", "方案1的第2行“功控定值”：数值范围为-9990000~9990000"},
        // F59: two A.22 thresholds; 9.94 keeps one decimal.
        {"AFN4FN059", "TA4F59SetForm", "CommitButton",
         [](QDialog& d, const std::string& value) {
             SetControl(d, "Limit3Edit", "1");
             SetControl(d, "Limit4Edit", "1");
             TypeCells(d, "MeterErrClientDataSet", 0, {{"LIMIT1", value}, {"LIMIT2", "9.94"}});
         },
         "9.9", {0x04, 59, 0, "99 99 01 01 00"}, "10", "第1行“电能量超差阈值”：数值范围为0~9.9"},
        // F73: the third group's capacity, A.2.
        {"AFN4FN073", "TCapacitorForm", "BtnOK",
         [](QDialog& d, const std::string& value) { TypeCells(d, "ClientDataSet1", 2, {{"Val", value}}); },
         "-9990000", {0x04, 73, 1, Times("00 00 80", 2) + " 00 99 19 " + Times("00 00 80", 13)}, "-9995000",
         "第3行“补偿数值”：数值范围为-9990000~9990000"},
        // F100: one step of A.13.
        {"AFN4FN100", "TA4F100SetForm", "CommitButton",
         [](QDialog& d, const std::string& value) { TypeCells(d, "tlFeiLv", 0, {{"Value", value}}); },
         "9999.9999", {0x04, 100, 0, "01 99 99 99 99"}, "10000", "第1行“阶梯值”：数值范围为0~9999.9999"},
        // F17: the security limit, A.2.
        {"AFN4FN017", "TA4F17SetForm", "CommitButton",
         [](QDialog& d, const std::string& value) { SetControl(d, "BAValueEdit", QString::fromStdString(value)); },
         "9990000", {0x04, 17, 0, "99 09"}, "9995000", "保安定值：数值范围为-9990000~9990000"},
        // F213: one byte (300 once went out as 44).
        {"AFN4FN213", "TA4F213SetForm", "CommitButton",
         [](QDialog& d, const std::string& value) { SetControl(d, "TeleTimeEdit", QString::fromStdString(value)); },
         "255", {0x04, 213, 1, "FF"}, "256", "电控告警时间：数值范围为0~255"},
        // F25: the rated current, A.22, among its largest neighbours.
        {"AFN4FN025", "TA4F25SetForm", "CommitButton",
         [](QDialog& d, const std::string& value) {
             SetControl(d, "ControlEdit", "3");
             SetControl(d, "PowerStyleComboBox", QStringLiteral("B相"));
             SetControl(d, "VolRatioEdit", "65535");
             SetControl(d, "CurRatioEdit", "65535");
             SetControl(d, "FixVolEdit", "999.9");
             SetControl(d, "MaxCurEdit", QString::fromStdString(value));
             SetControl(d, "DBEdit1", "99.9999");
         },
         "9.9", {0x04, 25, 3, "FF FF FF FF 99 99 99 99 99 99 0B"}, "10", "额定电流：数值范围为0~9.9"},
        // F204: a byte read by a build of its own.
        {"AFN4FN204", "TA4F204SetForm", "CommitButton",
         [](QDialog& d, const std::string& value) {
             SetControl(d, "EdtMPNum", QString::fromStdString(value));
             SetControl(d, "EdtUserName", "");
             SetControl(d, "EdtUserPwd", "");
             SetControl(d, "EdtMonCountDay", "31");
         },
         "255", {0x04, 204, 1, "FF 05 00 00 " + Times("00", 32) + " 1F 01"}, "256", "测量点号码：数值范围为0~255"},
    };
    return cases;
}

TEST_F(TypedNumbers, AValueOneStepPastItsFieldIsRefusedNamingTheFieldAndNothingIsSent) {
    for (const TCase& c : Cases()) {
        SCOPED_TRACE(c.Item);
        sent.clear();
        prompt.calls.clear();
        bool open = false;
        TControlValues typed, kept;
        DialogScript steps;
        steps.Then(c.Form, [&](QDialog& d) {
            c.Type(d, c.Past);
            typed = ReadControls(d);
            Press(d, c.Commit);
            open = d.isVisible();
            kept = ReadControls(d);
        });
        Run(c.Item);
        EXPECT_TRUE(steps.AllRun());
        EXPECT_EQ(prompt.onlyText(), c.Refusal);
        EXPECT_TRUE(sent.empty());
        EXPECT_TRUE(open);
        EXPECT_EQ(kept, typed);
    }
}

TEST_F(TypedNumbers, TheLargestValueOfTheFieldIsSentAsItsFormatWritesIt) {
    for (const TCase& c : Cases()) {
        SCOPED_TRACE(c.Item);
        sent.clear();
        prompt.calls.clear();
        DialogScript steps;
        steps.Then(c.Form, [&](QDialog& d) {
            c.Type(d, c.Largest);
            Press(d, c.Commit);
        });
        Run(c.Item);
        EXPECT_TRUE(steps.AllRun());
        EXPECT_TRUE(prompt.calls.empty()) << (prompt.calls.empty() ? "" : prompt.calls[0].text);
        EXPECT_EQ(sent, std::vector<TSent>{c.Sent});
    }
}

}  // namespace
