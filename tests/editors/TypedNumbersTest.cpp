// A typed number is sent as typed or refused: one step past its field's range it is refused
// naming the field (by row and column in a table), nothing is sent and the form stays open with
// what was typed; the field's largest value is sent as its format writes it. The edits read by a
// build of its own (F204, F241, F62, F81, F27, F94, the F63 record, a point of a named edit or of
// the point field) are refused the same way as the bound fields and the table cells.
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

// Types the value into one edit.
std::function<void(QDialog&, const std::string&)> Into(const char* edit) {
    return [edit](QDialog& d, const std::string& value) { SetControl(d, edit, QString::fromStdString(value)); };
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
    // A record dialog the form opens with the button Opens: the value is typed there and committed
    // with RecordCommit, then Ready makes the form send the record.
    const char* Opens = nullptr;
    const char* Record = nullptr;
    const char* RecordCommit = nullptr;
    std::function<void(QDialog&)> Ready = {};
    // The form asks for its point in the point dialog after OK (answered with 1).
    bool AsksPoint = false;
};

// Every field of the F63 record dialog as a meter needs it, the address as given.
void TypeMeter(QDialog& d, const std::string& address) {
    for (const auto& [edit, text] : {std::pair{"EdtAmAddr", address}, {"EdtConstant", std::string("1600")},
                                     {"EdtAddr", std::string("3")}, {"EdtNo", std::string("2")},
                                     {"EdtsTime", std::string("15")}, {"EdtBit", std::string("6")}})
        SetControl(d, edit, QString::fromStdString(text));
}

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
        {"AFN4FN017", "TA4F17SetForm", "CommitButton", Into("BAValueEdit"),
         "9990000", {0x04, 17, 0, "99 09"}, "9995000", "保安定值：数值范围为-9990000~9990000"},
        // F213: one byte (300 once went out as 44).
        {"AFN4FN213", "TA4F213SetForm", "CommitButton", Into("TeleTimeEdit"),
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
        // F63: the record dialog's meter address, twelve BCD digits (a thirteenth was dropped).
        {"AFN4FN063", "TConfigAmmeterForm", "BtnOK", TypeMeter, "999999999999",
         {0x04, 63, 0, "01 01 00 01 99 99 99 99 99 99 40 06 03 00 02 00 00 0F 06"}, "1000000000000",
         "电表地址：数值范围为0~999999999999", "BtnAdd", "TAddAmmeterForm", "BitBtn1",
         [](QDialog& d) { SetControl(d, "CheckBox1", true); }},
        // F33: the item dialog's broadcast clock, a time of day in A.18 (hour 24 went out as 24).
        {"AFN4FN033", "TA4F33SetForm", "btnSet", Into("medtJiaoShi"), "23:59", {0x04, 33, 0, "01 01 00 00 00 00 00 00 00 00 01 59 23 01 00"}, "24:00",
         "广播校时定时时间（时:分）：'24:00' 不是有效的时间", "btnAdd", "TFA4F33SetItemFrom", "btnOK", [](QDialog&) {}},
        // F33: the item dialog's reading time in A.19, checked as OK is pressed (it was refused
        // once the dialog had closed, and what was typed was gone).
        {"AFN4FN033", "TA4F33SetForm", "btnSet", Into("medtTime"), "23:59", {0x04, 33, 0, "01 01 00 00 00 00 00 00 59 23 01 00 00 01 00"}, "24:00",
         "抄表日-时间：'24:00' 不是有效的时间", "btnAdd", "TFA4F33SetItemFrom", "btnOK", [](QDialog&) {}},
        // F241: the alarm interval, its typed digits sent as BCD: two of them.
        {"AFN4FN241", "TA4F241SetForm", "BtnSet", Into("EdtIntervalMinute"),
         "99", {0x04, 241, 0, "00 00 04 05 99"}, "100", "报警误差间隔分钟：数值范围为1~99"},
        // F62: the redial interval, a word.
        {"AFN4FN062V", "TVLanWorkForm", "CommitButton", Into("EdtStep"),
         "65535", {0x04, 62, 0, "01 FF FF 00 00"}, "65536", "永久在线模式重拨间隔：数值范围为0~65535"},
        // F81: the range start, a whole number in A.2.
        {"AFN4FN081", "TRateForm", "BtnOK",
         [](QDialog& d, const std::string& value) {
             SetControl(d, "edtStart", QString::fromStdString(value));
             SetControl(d, "edtEnd", "0");
         },
         "9990000", {0x04, 81, 1, "99 09 00 80"}, "9995000", "直流模拟量量程起始值：数值范围为-9990000~9990000", nullptr,
         nullptr, nullptr, {}, true},
        // F27: a resistance in A.26.
        {"AFN4FN027", "TA4F27SetFrm", "CommitButton", Into("RA"),
         "9.999", {0x04, 27, 1, "99 99 " + Times("00", 22)}, "10", "A相电阻RA：数值范围为0~9.999"},
        // F94: the remaining energy in A.3.
        {"AFN4FN094", "TA4F94SetForm", "CommitButton",
         [](QDialog& d, const std::string& value) {
             SetControl(d, "dtTd_d", "2024-01-15");
             SetControl(d, "edtResidue", QString::fromStdString(value));
         },
         "9999999", {0x04, 94, 0, "15 01 24 00 99 99 99 09"}, "10000000",
         "日零点剩余电量（费）：数值范围为-9999999~9999999"},
        // F105: the point of a named edit, sent as the frame's Pn: all points, or the last point
        // DA names (2041 went out as DA 01 00).
        {"mniN1051", "TA4F105SetForm", "CommitButton", Into("edt1"),
         "65535", {0x04, 105, 65535, "00"}, "65536", "测量点号：数值范围为0~2040或65535"},
        {"mniN1051", "TA4F105SetForm", "CommitButton", Into("edt1"),
         "2040", {0x04, 105, 2040, "00"}, "2041", "测量点号：数值范围为0~2040或65535"},
        // F76: the point field at the top of a form that takes any point.
        {"AFN4FN076", "TSelectControlForm", "BtnOK", Into("ControlEdit"),
         "2040", {0x04, 76, 2040, "FF"}, "2041", "测量点号：数值范围为0~2040或65535"},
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
        const auto refuse = [&](QDialog& d, const char* commit) {
            c.Type(d, c.Past);
            typed = ReadControls(d);
            Press(d, commit);
            open = d.isVisible();
            kept = ReadControls(d);
        };
        DialogScript steps;
        steps.Then(c.Form, [&](QDialog& d) {
            if (c.Record)
                Press(d, c.Opens);
            else
                refuse(d, c.Commit);
        });
        if (c.Record) steps.Then(c.Record, [&](QDialog& d) { refuse(d, c.RecordCommit); });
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
            if (c.Record) {
                Press(d, c.Opens);
                c.Ready(d);
            } else {
                c.Type(d, c.Largest);
            }
            Press(d, c.Commit);
        });
        if (c.Record)
            steps.Then(c.Record, [&](QDialog& d) {
                c.Type(d, c.Largest);
                Press(d, c.RecordCommit);
            });
        if (c.AsksPoint) steps.Then("TInputPnForm", {{"EdtPN", "1"}}, "BtnOK");
        Run(c.Item);
        EXPECT_TRUE(steps.AllRun());
        EXPECT_TRUE(prompt.calls.empty()) << (prompt.calls.empty() ? "" : prompt.calls[0].text);
        EXPECT_EQ(sent, std::vector<TSent>{c.Sent});
    }
}

}  // namespace
