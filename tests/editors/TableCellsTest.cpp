// Every editor whose table's cells become numbers, offscreen: a cell that is no number, empty,
// or too large for its field is refused with its row and column, nothing is sent, and the
// form stays open with what was typed.
#include <QCoreApplication>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>

#include "editors/A4Metering.h"
#include "editors/TableCells.h"
#include "fakes/RecordingEditorHost.h"
#include "platform/DataSetGrid.h"

namespace {

using TRow = TControlValues::TRow;
using TRows = TControlValues::TRows;

// Builds the control values for a dialog from pairs of table name and rows. A name given twice
// keeps the later rows, as the assignment replaces the table. The result comes back by value, so
// the F34 case can go on with .Set("lCount", "2") and put a plain field beside its table.
TControlValues Tables(std::initializer_list<std::pair<const char*, TRows>> tables) {
    TControlValues v;
    for (const auto& [name, rows] : tables) v.Table(name) = rows;
    return v;
}

// F41's fixed table: three schemes of eight periods; scheme 1 and its second period used,
// that period's value as given.
TControlValues F41Tables(const std::string& value) {
    // MastDataSet gets three rows and ItemDataSet 24, eight for each scheme, with IDX tying a
    // period to its scheme.
    TControlValues v;
    for (int s = 1; s <= 3; ++s) {
        v.Table("MastDataSet").push_back({{"IDX", std::to_string(s)}, {"USEFLAG", s == 1 ? "有" : "无"}});
        for (int p = 1; p <= 8; ++p) {
            // True for one row of the 24. The other periods hold "0", a valid number, so with the
            // value "x" the refusal can come from this cell alone and has to name 方案1的第2行.
            const bool used = s == 1 && p == 2;
            v.Table("ItemDataSet")
                .push_back({{"IDX", std::to_string(s)},
                            {"TIMERGN", std::to_string(p)},
                            {"USEFLAG", used ? "有" : "无"},
                            {"VAL", used ? value : "0"}});
        }
    }
    return v;
}

// F73's sixteen groups, the third with the value given.
TControlValues F73Tables(const std::string& value) {
    // The groups count from 1, so the value given lands in the third row and its refusal has to
    // say 第3行. The fifteen others hold "0" and pass.
    TControlValues v;
    for (int g = 1; g <= 16; ++g)
        v.Table("ClientDataSet1").push_back({{"Dxp", "组" + std::to_string(g)}, {"Val", g == 3 ? value : "0"}});
    return v;
}

// A valid row, spoiled one cell at a time through With. Choice cells hold a code, a colon and a
// text; the colon may be full width, as in "3：2400", or plain, as in "0:4位整数". There is no
// COMMPSWD cell, and the row passes without it: the password case has it as row 1 and expects row
// 2 to be named.
const TRow kF10Row = {{"IDX", "1"},
                      {"OWNER", "1"},
                      {"COMMPORT", "2"},
                      {"Commbuta", "3：2400"},
                      {"PROTTYPE", "30：DL/T645-2007"},
                      {"COMMADDR", "1"},
                      {"D0D1", "0:1位小数"},
                      {"D2D3", "0:4位整数"},
                      {"D4D7", "4"}};
// The F10 command opens TFA4F10_HexwellJiZhongQi, whose table takes this row, with terminal type
// 0, and TA4F10SetForm, which takes kF10Row, with type 3. Besides its columns the row carries its
// checked state under kRowChecked.
const TRow kMeterRow = {{"XuHao", "1"},         {"CeLiangDianHao", "1"}, {"TongXunSuLv", "3"}, {"DuanKouHao", "2"},
                        {"XieYi", "30"},        {"TongXunDiZhi", "9"},   {"TongXunMiMa", "0"}, {"FeiLvGeShu", "4"},
                        {"ZhengShuGeShu", "6"}, {"XiaoShuGeShu", "2"},   {"CJQDiZhi", "0"},    {"DaLeiHao", "0"},
                        {"XiaoLeiHao", "0"},    {kRowChecked, "1"}};
// Valid and checked as it stands, so the F63 case fails for its replaced No cell and for no other
// reason.
const TRow kF63Row = {{"No", "1"},        {"Type", "1"},   {"Address", "1"},  {"Constant", "1"},
                      {"Collector", "1"}, {"Port", "1"},   {"Flags", "0"},    {"Items", "1"},
                      {"Interval", "1"},  {"Digits", "1"}, {kRowChecked, "1"}};
// Shared by the table cases and the typing test below, which relies on PORT being the first column
// of the grid.
const TRow kF11Row = {{"PORT", "1"}, {"OWNER", "1"}, {"ATTR", "1:正向无功"}, {"MeterConst", "100"}};
// CMPKIND may be 0 or 1; one case puts 2 there, the first value past the range.
const TRow kF15Row = {{"cdzh", "1"},    {"IDX", "1"},   {"OWNER", "2"}, {"TIMERG", "0"},
                      {"CMPKIND", "0"}, {"DIFF1", "5"}, {"DIFF2", "10"}};
// IDX ties the member to its group in MastDataSet and is no row number: both members of a case
// carry "1", and the refusal speaks of the second row of 总加组1.
const TRow kF14Member = {{"IDX", "1"}, {"OWNER", "1"}, {"ZFDIR", "0:正向"}, {"OP", "0:加运算"}};
// The choice cells of this table part code and text with a hyphen, "0-无校验", where the F10 row has
// a colon. COMMUser and UerPwd are text and go out as GBK bytes.
const TRow kF204Row = {
    {"IDX", "1"},      {"OWNER", "1"},  {"COMMDataBits", "8"}, {"COMMParity", "0-无校验"}, {"COMMStopBits", "0-1位"},
    {"COMMUser", "u"}, {"UerPwd", "p"}, {"Closingday", "1"}};

// The row with one cell replaced.
TRow With(TRow row, const char* field, const char* text) {
    // The row came by value, so the shared constant keeps its text. A field the row lacks is
    // added, which is how kF10Row gets its COMMPSWD.
    row[field] = text;
    return row;
}

// Adds nothing to its base; it gives these tests their suite name along with the recorded frames
// and prompts of the fixture.
class TableCells : public RecordingEditorTest {};

}  // namespace

// Runs one commit for each case and compares the prompt, the frames and the form. The tables are
// read back inside the dialog step and compared after it, because a refusal has to leave the
// operator's text there to be corrected.
TEST_F(TableCells, EveryTableRefusesAWrongOrEmptyCellByItsRowAndColumnAndSendsNothing) {
    // One refusal to provoke. The members after Message have defaults, so a case ends at Message
    // unless it needs a terminal type.
    struct TCase {
        const char* Item;
        const char* Form;
        // The object name of the button that sends. It differs between forms: CommitButton, BtnOK,
        // btnOK, btnSet or ss.
        const char* Commit;
        // Plain fields set before the tables, for forms that need a count or an address besides
        // their rows.
        DialogScript::Fills Fills;
        // Holds the bad cell, and is also what the tables must still show after the refusal.
        TControlValues Typed;
        // The full prompt: the row counted from 1, the column's title, then the reason.
        std::string Message;
        int TermType = 0;
        // A dialog of another form: the form, and the button of it that opens the dialog.
        const char* Outer = nullptr;
        const char* OuterPress = nullptr;
    };
    // Many cases put a good row before the bad one, so a refusal naming row 2 also shows that row
    // 1 passed. Limits are crossed narrowly: 10000000 is one over 9999999, and 123456789 has nine
    // hex digits where FFFFFFFF has eight. Text is measured in GBK bytes: 密码1234 is 2 × 2 + 4 = 8
    // against 6, and an a with eight times 中 is 1 + 8 × 2 = 17 against 16.
    const TCase cases[] = {
        {"AFN4FN002",
         "TA4F2SetForm",
         "CommitButton",
         {},
         Tables({{"ZHJClientDataSet", {{{"IDX", "1"}}, {{"IDX", "a"}}}}}),
         "第2行“转发地址”：'a' 不是有效的整数值"},
        {"AFN4FN002",
         "TA4F2SetForm",
         "CommitButton",
         {},
         Tables({{"ZHJClientDataSet", {{{"IDX", "70000"}}}}}),
         "第1行“转发地址”：数值范围为0~65535"},
        {"AFN4FN010",
         "TA4F10SetForm",
         "CommitButton",
         {},
         Tables({{"MeterCfgClientDataSet", {kF10Row, With(kF10Row, "COMMPORT", "")}}}),
         "第2行“端口”：'' 不是有效的整数值",
         3},
        {"AFN4FN010",
         "TA4F10SetForm",
         "CommitButton",
         {},
         Tables({{"MeterCfgClientDataSet", {With(kF10Row, "PROTTYPE", "")}}}),
         "第1行“规约类型”：'' 不是有效的整数值",
         3},
        // A text cell goes as its GBK bytes or is refused: more bytes than its field, or a
        // character GBK lacks.
        {"AFN4FN010",
         "TA4F10SetForm",
         "CommitButton",
         {},
         Tables({{"MeterCfgClientDataSet", {kF10Row, With(kF10Row, "COMMPSWD", "密码1234")}}}),
         "第2行“通讯密码”：长度为8字节，最多6字节",
         3},
        {"AFN4FN010",
         "TFA4F10_HexwellJiZhongQi",
         "BtnOK",
         {},
         Tables({{"lvPeiZhiCanShu", {kMeterRow, With(kMeterRow, "DuanKouHao", "40")}}}),
         "第2行“端口号”：数值范围为0~31"},
        {"AFN4FN011",
         "TA4F11SetForm",
         "CommitButton",
         {},
         Tables({{"MaiChongConfigClientDataSet", {kF11Row, With(kF11Row, "PORT", "1a")}}}),
         "第2行“脉冲输入端口号”：'1a' 不是有效的整数值"},
        {"AFN4FN011",
         "TA4F11SetForm",
         "CommitButton",
         {},
         Tables({{"MaiChongConfigClientDataSet", {kF11Row, With(kF11Row, "MeterConst", "")}}}),
         "第2行“电表常数k”：'' 不是有效的整数值"},
        {"AFN4FN011",
         "TA4F11SetForm",
         "CommitButton",
         {},
         Tables({{"MaiChongConfigClientDataSet", {With(kF11Row, "ATTR", "")}}}),
         "第1行“脉冲属性”：'' 不是有效的整数值"},
        {"AFN4FN013",
         "TA4F13SetForm",
         "CommitButton",
         {},
         Tables({{"VolCurEmuClientDataSet", {{{"PORT", ""}, {"OWNER", "1"}, {"ATTR", "0:A相电压"}}}}}),
         "第1行“电压/电流模拟量输入端口号”：'' 不是有效的整数值"},
        {"AFN4FN013",
         "TA4F13SetForm",
         "CommitButton",
         {},
         Tables({{"VolCurEmuClientDataSet",
                  {{{"PORT", "1"}, {"OWNER", "1"}, {"ATTR", "0:A相电压"}},
                   {{"PORT", "2"}, {"OWNER", "300"}, {"ATTR", "3:A相电流"}}}}}),
         "第2行“所属测量点号”：数值范围为0~255"},
        {"AFN4FN014",
         "TA4F14SetForm",
         "CommitButton",
         {},
         Tables({{"MastDataSet", {{{"IDX", "1"}}, {{"IDX", ""}}}}}),
         "第2行“序号”：'' 不是有效的整数值"},
        {"AFN4FN014",
         "TA4F14SetForm",
         "CommitButton",
         {},
         Tables({{"MastDataSet", {{{"IDX", "1"}}}}, {"ItemDataSet", {kF14Member, With(kF14Member, "OWNER", "")}}}),
         "总加组1的第2行“测量点号”：'' 不是有效的整数值"},
        {"AFN4FN014",
         "TA4F14SetForm",
         "CommitButton",
         {},
         Tables({{"MastDataSet", {{{"IDX", "1"}}}}, {"ItemDataSet", {With(kF14Member, "ZFDIR", "")}}}),
         "总加组1的第1行“类型”：'' 不是有效的整数值"},
        {"AFN4FN015",
         "TA4F15SetForm",
         "CommitButton",
         {},
         Tables({{"YGENLimiteOutParaClientDataSet", {kF15Row, With(kF15Row, "DIFF2", "")}}}),
         "第2行“差动越限绝对偏差值”：'' 不是有效的整数值"},
        {"AFN4FN015",
         "TA4F15SetForm",
         "CommitButton",
         {},
         Tables({{"YGENLimiteOutParaClientDataSet", {With(kF15Row, "CMPKIND", "2")}}}),
         "第1行“对比方法”：数值范围为0~1"},
        {"AFN4FN204G",
         "TA4F204GSetForm",
         "CommitButton",
         {},
         Tables({{"MeterCfgClientDataSet204", {kF204Row, With(kF204Row, "Closingday", "x")}}}),
         "第2行“月结算日”：'x' 不是有效的整数值"},
        {"AFN4FN204G",
         "TA4F204GSetForm",
         "CommitButton",
         {},
         Tables({{"MeterCfgClientDataSet204", {With(kF204Row, "COMMUser", "用户😀")}}}),
         "第1行“通讯用户名”：字符“😀”(U+1F600)不能用GBK编码发送"},
        {"AFN4FN204G",
         "TA4F204GSetForm",
         "CommitButton",
         {},
         Tables({{"MeterCfgClientDataSet204", {kF204Row, With(kF204Row, "UerPwd", "a中中中中中中中中")}}}),
         "第2行“通讯密码”：长度为17字节，最多16字节"},
        {"AFN4FN022",
         "TA4F22SetForm",
         "CommitButton",
         {},
         Tables({{"tlFeiLv", {{{"Value", "1"}, {"Unit", "元"}}, {{"Value", "1.5"}, {"Unit", "元"}}}}}),
         "第2行“费率值”：'1.5' 不是有效的整数值"},
        {"AFN4FN022",
         "TA4F22SetForm",
         "CommitButton",
         {},
         Tables({{"tlFeiLv", {{{"Value", "10000000"}, {"Unit", "元"}}}}}),
         "第1行“费率值”：数值范围为-9999999~9999999"},
        {"AFN4FN031",
         "TA4F31SetForm",
         "CommitButton",
         {},
         Tables({{"tlAddrs", {{{"Address", "1"}}, {{"Address", "0000000000GG"}}}}}),
         "第2行“从节点附属节点地址”：'0000000000GG' 不是有效的整数值"},
        {"AFN4FN035",
         "TA4F35SetForm",
         "CommitButton",
         {},
         Tables({{"tlXuHao", {{{"XuHao", "1"}}, {{"XuHao", ""}}}}}),
         "第2行“电能表/交流采样装置序号”：非数值！"},
        {"AFN4FN089GB",
         "TAFN4F89SetFrm",
         "CommitButton",
         {},
         Tables({{"DsF89",
                  {{{"Idx", "1"}, {"Pt", "1"}, {"Address", "1"}, {"LineNo", "1"}, {"BoxNo", "1"}},
                   {{"Idx", "2"}, {"Pt", ""}, {"Address", "2"}, {"LineNo", "1"}, {"BoxNo", "1"}}}}}),
         "第2行“测量点”：'' 不是有效的整数值"},
        {"AFN4FN096GB",
         "TA4F96Frm",
         "CommitButton",
         {{"Num", "2"}},
         Tables({{"List", {{{"No", "1"}, {"Val", "3"}}, {{"No", "2"}, {"Val", ""}}}}}),
         "第2行“序号”：'' 不是有效的整数值"},
        {"AFN4FN801",
         "TFA4F801From",
         "btnOK",
         {},
         Tables({{"tlShiDuan", {{{"Start", "00:00"}, {"End", "01:00"}}, {{"Start", "02:00"}, {"End", "25:00"}}}}}),
         "第2行“结束时间”：'25:00' 不是有效的时间"},
        {"AFN4FN034",
         "TA4F34SetForm",
         "btnSet",
         {},
         Tables({{"tlParams",
                  {{{"Port", "1"}, {"Control", "C3"}, {"Baud", "9600"}},
                   {{"Port", "2"}, {"Control", "C3"}, {"Baud", ""}}}}})
             .Set("lCount", "2"),
         "第2行“通信速率”：'' 不是有效的整数值"},
        {"AFN4FN084",
         "TA4F84SetForm",
         "BtnOK",
         {},
         Tables({{"lvPeiZhiCanShu",
                  {{{"No", "1"},
                    {"Rate", "0"},
                    {"Port", "1"},
                    {"Protocol", "1"},
                    {"Address", ""},
                    {"Password", "0"},
                    {kRowChecked, "1"}}}}}),
         "第1行“通讯地址”：'' 不是有效的整数值"},
        {"AFN4FN037",
         "TA4F37SetForm",
         "btnSet",
         {},
         Tables({{"tlTerminal", {{{"Code", "9101"}, {"Address", "00001"}}, {{"Code", "91G1"}, {"Address", "1"}}}}}),
         "第2行“行政区划码”：'91G1' 不是有效的整数值"},
        {"AFN4FN038",
         "TA4F38SetFrm",
         "ss",
         {{"TypeNob", "0"}, {"GrpCnt", "2"}},
         Tables({{"List",
                  {{{"No", "1"}, {"Sub", "1"}, {"Count", "1"}, {"Flags", "01"}},
                   {{"No", "2"}, {"Sub", "2"}, {"Count", "1"}, {"Flags", "0G"}}}}}),
         "第2行“信息标志”：'0G' 不是有效的整数值"},
        {"AFN4FN041",
         "TA4F41SetForm",
         "CommitButton",
         {},
         F41Tables("x"),
         "方案1的第2行“功控定值”：'x' 不是有效的浮点数值"},
        {"AFN4FN059",
         "TA4F59SetForm",
         "CommitButton",
         {{"Limit3Edit", "1"}, {"Limit4Edit", "1"}},
         Tables({{"MeterErrClientDataSet", {{{"LIMIT1", "x"}, {"LIMIT2", "0"}}}}}),
         "第1行“电能量超差阈值”：'x' 不是有效的浮点数值"},
        {"AFN4FN073", "TCapacitorForm", "BtnOK", {}, F73Tables("x"), "第3行“补偿数值”：'x' 不是有效的浮点数值"},
        {"AFN4FN100",
         "TA4F100SetForm",
         "CommitButton",
         {},
         Tables({{"tlFeiLv", {{{"Value", "1.5"}}, {{"Value", "x"}}}}}),
         "第2行“阶梯值”：'x' 不是有效的浮点数值"},
        {"mniN1061",
         "TA4F106SetForm",
         "CommitButton",
         {},
         Tables({{"lstTrunkAddr",
                  {{{"Identifier", "00010000"}, {"Level", "01"}}, {{"Identifier", "123456789"}, {"Level", "01"}}}}}),
         "第2行“电能表数据标识”：数值范围为00000000~FFFFFFFF"},
        {"AFN4FN063",
         "TConfigAmmeterForm",
         "BtnOK",
         {},
         Tables({{"EmList", {kF63Row, With(kF63Row, "No", "x")}}}),
         "第2行“电表序号”：'x' 不是有效的整数值"},
        {"AFN10F009",
         "TA10F9SetForm",
         "CommitButton",
         {{"medtDestAddr", "1"}},
         Tables({{"tlTrunkAddr", {{{"TrunkAddr", "1"}}, {{"TrunkAddr", "x"}}}}}),
         "第2行“转发中继地址”：'x' 不是有效的整数值"},
        {"AFN10F010",
         "TA10F10SetForm",
         "CommitButton",
         {{"medtDestAddr", "1"}},
         Tables({{"tlTrunkAddr", {{{"TrunkAddr", "1"}}, {{"TrunkAddr", "1234567890123"}}}}}),
         "第2行“转发中继地址”：数值范围为0~999999999999"},
        {"AFN10F011",
         "TA10F11SetForm",
         "CommitButton",
         {{"medtDestAddr", "1"}},
         Tables({{"tlTrunkAddr", {{{"TrunkAddr", ""}}}}}),
         "第1行“转发中继地址”：'' 不是有效的整数值"},
    };
    for (const TCase& c : cases) {
        // The message tells the cases apart in a failure, since commands and forms repeat.
        SCOPED_TRACE(c.Message);
        // The frames and prompts are kept by the fixture and outlive a case; what an earlier case
        // left would be taken for this one's.
        sent.clear();
        prompt.calls.clear();
        // Set for each case, 0 included, so that the 3 of an F10 case does not reach the next one
        // and open the wrong form.
        Globals().CurTermType = c.TermType;
        bool open = false;
        TControlValues after;
        // Local to the case, so AllRun() below tells whether this case's form was really shown.
        DialogScript steps;
        if (c.Outer)
            steps.Then(c.Outer, [&](QDialog& d) {
                Press(d, c.OuterPress);
                d.reject();
            });
        steps.Then(c.Form, [&](QDialog& d) {
            // Plain fields go in before the tables, so the typed rows are in place at the press,
            // whatever a count such as Num or GrpCnt does to its list.
            for (const auto& [name, value] : c.Fills) SetControl(d, name, value);
            WriteControls(d, c.Typed);
            Press(d, c.Commit);
            // Asked straight after the press, while the form can still be reached; after Run it
            // may be gone.
            open = d.isVisible();
            after = ReadControls(d);
        });
        Run(c.Item);
        EXPECT_TRUE(steps.AllRun());
        // The whole text is compared, so the right reason with a wrong row or column title fails
        // too.
        EXPECT_EQ(prompt.onlyText(), c.Message);
        EXPECT_TRUE(sent.empty());
        EXPECT_TRUE(open);
        // Every typed cell is still there as it was typed.
        for (const auto& [table, rows] : c.Typed.Tables()) {
            const TRows& kept = after.Rows(table);
            // Ends the test when the sizes differ, as the loop below counts by the typed rows and
            // would read past the end of a shorter table.
            ASSERT_EQ(kept.size(), rows.size()) << table;
            // Compares the cells the case gave and no others, so columns the form fills by itself
            // do not matter.
            for (size_t r = 0; r < rows.size(); ++r)
                for (const auto& [field, text] : rows[r])
                    EXPECT_EQ(Cell(kept[r], field.c_str()), text) << table << " " << field;
        }
    }
}

// A letter typed into a number cell stays in the cell and is named when the table is sent.
TEST_F(TableCells, ALetterTypedIntoANumberCellStaysThereAndIsRefusedByName) {
    DialogScript steps;
    // The cases above write their cells straight into the table. This one goes through the grid's
    // own cell editor, where a filter on keys could drop the letter before the commit sees it.
    steps.Then("TA4F11SetForm", [&](QDialog& d) {
        auto* grid = Named<TDataSetGrid>(d, "DBGrid1");
        // One valid row, so the typed cell is the sole cause of the refusal.
        grid->SetRows({kF11Row});
        const QModelIndex cell = grid->DataSet()->index(0, 0);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        // The line edit is there while a cell is being edited, so it is looked up after edit().
        // ASSERT_NE leaves just this lambda, not the test.
        auto* editor = grid->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        // Selects the "1" already in the cell, so that the keys replace it instead of adding to
        // it.
        editor->selectAll();
        QTest::keyClicks(editor, "1a");
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate posts the commit of the edit; it is the one event waited for here.
        QCoreApplication::processEvents();
        // Checked before the press as well, to tell a letter lost in typing from one lost by the
        // commit.
        EXPECT_EQ(grid->DataSet()->item(0, 0)->text(), "1a");
        Press(d, "CommitButton");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(grid->DataSet()->item(0, 0)->text(), "1a");
    });
    Run("AFN4FN011");
    EXPECT_TRUE(steps.AllRun());
    EXPECT_EQ(prompt.onlyText(), "第1行“脉冲输入端口号”：'1a' 不是有效的整数值");
    EXPECT_TRUE(sent.empty());
}

// F112's rows are sent by no command of their own, but its build names a cell the same way.
TEST_F(TableCells, F112BuildNamesAnEmptyAddressCell) {
    // No form is opened; the values are made by hand. Row 1 is complete and the count agrees with
    // the two rows, so the empty address of row 2 is the one thing wrong.
    TControlValues v;
    v.Set("edtcount", "2");
    v.Table("dxTreeList1") = {{{"No", "1"}, {"Address", "000000000001"}, {"Asset", "1"}, {"State", "01"}},
                              {{"No", "2"}, {"Address", ""}, {"Asset", "1"}, {"State", "01"}}};
    auto unit = NewUnit<TAFN4_F112_Class>();
    try {
        // A try block instead of EXPECT_THROW, because the text of the refusal matters as well as
        // its type.
        BuildA4F112(v, *unit);
        // Reached when the build returns normally; without it the test would then pass with
        // nothing checked.
        ADD_FAILURE() << "no refusal";
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "第2行“电能表地址”：'' 不是有效的整数值");
    }
}
