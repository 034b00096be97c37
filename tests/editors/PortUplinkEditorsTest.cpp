// The port, cascade, data-configuration, uplink and terminal address editors, offscreen: opened
// by their menu commands, answered by a dialog script, their frames taken by a recording host;
// answers filled through the reply subscriptions.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "PubDef/Common/Format.h"
#include "PubDef/Common/Globals.h"
#include "console/MenuTable.h"
#include "editors/A4AddressForms.h"
#include "editors/A4F222newSet.h"
#include "editors/A4F34Set.h"
#include "editors/A4F37Set.h"
#include "editors/A4F38Set.h"
#include "editors/A4F84Set.h"
#include "editors/A4UplinkForms.h"
#include "editors/EditorEntry.h"
#include "editors/Flag.h"
#include "editors/Get_F38Frm.h"
#include "fakes/RecordingEditorHost.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/TypedOnOk.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/ProgramDir.h"
#include "platform/TreeList.h"

namespace {

// Ticks the rows of a check list whose first column reads one of texts.
void Tick(TTreeList& list, const QStringList& texts) {
    // Only adds ticks: rows already ticked stay so, and a text that matches no row is passed over
    // without a failure.
    for (int r = 0; r < list.topLevelItemCount(); ++r)
        if (texts.contains(list.topLevelItem(r)->text(0))) list.topLevelItem(r)->setCheckState(0, Qt::Checked);
}

// Gives the ticked texts in row order, not in the order they were ticked, so expected lists must
// follow the rows. A partly checked row does not count.
QStringList Ticked(const TTreeList& list) {
    QStringList out;
    for (int r = 0; r < list.topLevelItemCount(); ++r)
        if (list.topLevelItem(r)->checkState(0) == Qt::Checked) out << list.topLevelItem(r)->text(0);
    return out;
}

// The sent frames and the prompt's calls pile up for as long as a test runs, so a test that opens
// editors in a loop clears the ones it compares on each pass.
class PortUplinkEditors : public RecordingEditorTest {};

}  // namespace

// A case names the menu item, the form, the fills, the button and the expected frame as AFN, Fn,
// Pn and data in hex. Numbers go low byte first, but in two codings: in F63 the 371 travels by its
// digits as 71 03, while the 1234 is binary, 04D2H, and travels as D2 04. One form can serve
// several items with different codings: the address 10 typed in TA4F201SetForm leaves as 10 00 for
// F201 and F89, but as 0A 00 for F250.
TEST_F(PortUplinkEditors, EachEditorSendsItsFieldsByteForByte) {
    // Choices are packed by the number before their colon. In F90 the 6 of 9600 fills the top
    // three bits and the 3 of 8 data bits the low two: C0H + 03H = C3H. In F8 UDP gives 80H, the 1
    // of TWorkMd 10H and the 3 of CWorkMd 03H, together 93H; the hours are one bit each over the
    // last three bytes, so C1 is 01 in the first and C24 is 80 in the third. In F227 thirty
    // letters and one two-byte character make exactly 32 bytes, while the shorter texts are padded
    // with zeros to 32 and 20.
    const std::vector<TSendCase> cases = {
        // 9600 baud, one stop bit, no parity, even, 8 data bits: C3H.
        {"AFN4FN090GB", "TA4F90GBSetFrm",
         {{"PortNo", "2"}, {"OutTim", "10"}, {"WaTim", "5"}, {"ReSnCunt", "3"}, {"Baud", "6:9600"}, {"Dat", "3:8位"}},
         "Button1", {4, 90, 0, "02 C3 0A 05 03"}},
        {"AFN4FN008", "TAF_8SetFrm",
         {{"WorkMd", "1:UDP"}, {"TWorkMd", QStringLiteral("1:客户机模式")}, {"CWorkMd", QStringLiteral("3:时段在线模式")},
          {"C1", QStringLiteral("1:允许")}, {"C24", QStringLiteral("1:允许")}},
         "CommitButton", {4, 8, 0, "93 00 00 00 00 01 00 80"}},
        {"AFN4FN063G", "TA4F63GSetForm", {{"XzEdit", "371"}, {"AddEdit", "1234"}}, "CommitButton",
         {4, 63, 0, "71 03 D2 04"}},
        {"AFN4FN201", "TA4F201SetForm", {{"xzqhEdit", "1234"}, {"AddrEdit", "10"}}, "CommitButton",
         {4, 201, 0, "34 12 10 00"}},
        {"AFN4FN250", "TA4F201SetForm", {{"xzqhEdit", "1234"}, {"AddrEdit", "10"}}, "CommitButton",
         {4, 250, 0, "34 12 0A 00"}},
        {"AFN4FN089COR", "TA4F201SetForm", {{"xzqhEdit", "1234"}, {"AddrEdit", "10"}}, "CommitButton",
         {4, 89, 0, "34 12 10 00"}},
        {"AFN4FN240", "TA4F240SetForm", {{"xzqhmEdit", "3701"}, {"AddrEdit", "0001"}}, "CommitButton",
         {4, 240, 0, "01 37 01 00"}},
        {"AFN4FN224", "TA4F224SetForm",
         {{"xzqhEdit", "1234"}, {"AddrEdit", "1"}, {"cbbPowerStyleComboBox", QStringLiteral("三相四线")}},
         "CommitButton", {4, 224, 0, "34 12 01 00 04"}},
        {"AFN4FN085_QV", "TA4F85CORSetForm", {{"Edit1", "1234"}, {"xzqhEdit", "3701"}, {"AddrEdit", "1234"}},
         "CommitButton", {4, 85, 0, "34 12 01 37 D2 04"}},
        {"AFN4FN036", "TA4F63FrmFK", {{"VolEdit", " 1000 "}}, "CommitButton", {4, 36, 0, "E8 03 00 00"}},
        {"AFN4FN036", "TA4F63FrmFK", {{"VolEdit", "4294967295"}}, "CommitButton", {4, 36, 0, "FF FF FF FF"}},
        {"AFN4FN090COR", "TA4F90CORSetForm", {{"xzqhEdit", "5"}, {"ComboBox1", QStringLiteral("255：保持不变")}},
         "CommitButton", {4, 90, 0, "05 FF"}},
        {"AFN4FN220WJ", "TA4F220WJSetForm", {{"cbbRTB", "PPPoE"}}, "CommitButton", {4, 220, 0, "02"}},
        {"AFN4FN062V", "TVLanWorkForm",
         {{"RgWorkType", QStringLiteral("被动激活模式")}, {"EdtStep", "300"}, {"EdtTimes", "3"}, {"EdtStopTime", "10"}},
         "CommitButton", {4, 62, 0, "02 2C 01 03 0A"}},
        {"AFN4FN089QV", "TA4F89Set_QV", {{"cbType", "4 ETHERNET"}}, "CommitButton", {4, 89, 0, "04"}},
        {"AFN4FN069", "TTA4F69SetForm", {{"RetialNumberEdit", "5"}}, "CommitButton", {4, 69, 0, "05"}},
        // The switch editors: the radio button writes the edit.
        {"AFN4FN064G", "TA4F64GSetForm", {}, "CommitButton", {4, 64, 0, "01"}},
        {"AFN4FN064G", "TA4F64GSetForm", {{"TCPRadio", true}}, "CommitButton", {4, 64, 0, "00"}},
        {"AFN4FN070", "TA4F70SetForm", {{"RadioText", true}}, "CommitButton", {4, 70, 0, "01"}},
        {"AFN4FN071", "TA4F71SetForm", {{"RadioUnNeed", true}}, "CommitButton", {4, 71, 0, "00"}},
        {"AFN4FN077", "TA4F77SetForm", {{"NeedQZCheckEdit", "0"}}, "CommitButton", {4, 77, 0, "00"}},
        {"AFN4FN078", "TA4F78SetForm", {}, "CommitButton", {4, 78, 0, "01"}},
        {"AFN4FN079", "TA4F79SetForm", {{"RadioUnNeed", true}}, "CommitButton", {4, 79, 0, "00"}},
        // A text that fills its field to the last byte, a two-byte character last (a longer one
        // is refused: TypedTextsTest).
        {"AFN4FN227COR", "TA4F227CORSetForm",
         {{"AddrEdit", " 1 "}, {"Edit1", "2"}, {"EdtUser", QString(30, 'u') + QStringLiteral("中")}, {"EdtPassword", "pw"},
          {"Edit2", QStringLiteral("备用")}},
         "CommitButton",
         {4, 227, 0,
          "01 02 " + Times("75", 30) + " D6 D0 70 77 " + Times("00", 30) + " B1 B8 D3 C3 " + Times("00", 16)}},
    };
    RunSendCases(cases);
    // F224 and F227 go without the link check.
    EXPECT_EQ(linkChecks, static_cast<int>(cases.size()) - 2);
}

// The form is filled and committed as an operator would do it, and both outcomes are checked: the
// text of the message and that no frame left.
TEST_F(PortUplinkEditors, ChecksRefuseWithTheirMessagesAndSendNothing) {
    struct Case {
        const char* item;
        const char* form;
        DialogScript::Fills fills;
        const char* commit;
        std::string message;
    };
    // Most numbers lie just outside their range: port 0 under 1, and 256, 65536, 10000 and
    // 4294967296 one above their maximum. The last one pairs with 4294967295, which the send test
    // sees leave as FF FF FF FF. 37a is no number at all and gets a message of its own instead of
    // the range.
    const std::vector<Case> cases = {
        {"AFN4FN090GB",
         "TA4F90GBSetFrm",
         {{"PortNo", "0"}, {"OutTim", "1"}, {"WaTim", "1"}, {"ReSnCunt", "1"}},
         "Button1",
         "终端集中抄表通信端口号范围为1~31"},
        {"AFN4FN036", "TA4F63FrmFK", {{"VolEdit", "4294967296"}}, "CommitButton", "数据不能超过0~4294967295"},
        {"AFN4FN063G", "TA4F63GSetForm", {{"XzEdit", "37a"}, {"AddEdit", "1"}}, "CommitButton", "数据不合法"},
        {"AFN4FN063G", "TA4F63GSetForm", {{"XzEdit", "10000"}, {"AddEdit", "1"}}, "CommitButton", "数值范围为0~9999"},
        {"AFN4FN008", "TAF_8SetFrm", {{"RcInt", "65536"}}, "CommitButton", "数值范围为0~65535"},
        {"AFN4FN090COR", "TA4F90CORSetForm", {{"xzqhEdit", "256"}}, "CommitButton", "数值范围为0~255"},
        {"AFN4FN069", "TTA4F69SetForm", {{"RetialNumberEdit", "256"}}, "CommitButton", "数值范围为0~255"},
    };
    for (const Case& c : cases) {
        prompt.calls.clear();
        sent.clear();
        DialogScript script;
        script.Then(c.form, [&](QDialog& d) {
            for (const auto& [name, value] : c.fills) SetControl(d, name, value);
            Press(d, c.commit);
            // A refused commit leaves the form open, and it has to be closed for Run to return.
            // Had the commit been accepted, the form would be closed already and the checks below
            // would fail.
            if (d.isVisible()) d.reject();
        });
        Run(c.item);
        EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join("; ").toStdString();
        EXPECT_EQ(prompt.onlyText(), c.message) << c.item;
        EXPECT_TRUE(sent.empty()) << c.item;
    }
}

// The switch editors check what the edit shows on OK, not while the operator types: every key
// lands (a box came on the first key that was not 0 or 1, and the edit was reset under the
// operator's hands), "0" or "1" typed ticks its button, OK refuses any other text naming the
// edit, focused, with the form open and the text kept, and sends the digit once put right.
TEST_F(PortUplinkEditors, SwitchEditorsCheckTheirEditOnOkNotWhileTyping) {
    struct Case {
        const char* item;
        const char* form;
        const char* edit;
        const char* typed;
        std::string refusal;
        const char* corrected;
        const char* button;  // the radio button the corrected digit ticks
        TSent sent;
    };
    // Two kinds of refusal are covered. 2, 10, 7 and -1 are integers outside 0~1 and get the range
    // message; 1x and the empty text are not integers and get the other one, which quotes what was
    // typed. The corrected digit is 0 except for F70, where 1 ticks RadioText.
    const Case cases[] = {
        {"AFN4FN071", "TA4F71SetForm", "NeedSendMessageEdit", "2", "是否需要短信主动上送：数值范围为0~1", "0",
         "RadioUnNeed", {4, 71, 0, "00"}},
        {"AFN4FN077", "TA4F77SetForm", "NeedQZCheckEdit", "1x", "是否需要Dorvan密码校验：'1x' 不是有效的整数值", "0",
         "RadioUnNeed", {4, 77, 0, "00"}},
        {"AFN4FN078", "TA4F78SetForm", "NeedFlashEdit", "10", "是否需要Flash文件：数值范围为0~1", "0", "RadioUnNeed",
         {4, 78, 0, "00"}},
        {"AFN4FN079", "TA4F79SetForm", "NeedSetEdit", "", "调试模式/非调试模式设置：'' 不是有效的整数值", "0",
         "RadioUnNeed", {4, 79, 0, "00"}},
        {"AFN4FN064G", "TA4F64GSetForm", "TUEdit", "7", "TCP/UDP：数值范围为0~1", "0", "TCPRadio", {4, 64, 0, "00"}},
        {"AFN4FN070", "TA4F70SetForm", "SMSModalEdit", "-1", "SMS模式：数值范围为0~1", "1", "RadioText",
         {4, 70, 0, "01"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        prompt.calls.clear();
        sent.clear();
        // Declared outside the handler, as the form has closed by the time the checks after Run
        // read them.
        bool ticked = false;
        TTypedOnOk typed;
        DialogScript script;
        script.Then(c.form, [&](QDialog& d) {
            auto* edit = Named<QLineEdit>(d, c.edit);
            typed = TypeAndPress(d, *edit, QString::fromUtf8(c.typed), "CommitButton", prompt);
            Retype(*edit, QString::fromUtf8(c.corrected));
            // Read before the second OK, which closes the form. The button must follow from the
            // typing alone, as nothing clicks it.
            ticked = Named<QRadioButton>(d, c.button)->isChecked();
            Press(d, "CommitButton");
        });
        Run(c.item);
        EXPECT_TRUE(script.AllRun());
        ExpectRefusedAndKept(typed, QString::fromUtf8(c.typed));
        // Read after both presses, so the accepted one must not have added a message of its own.
        EXPECT_EQ(prompt.onlyText(), c.refusal);
        EXPECT_TRUE(ticked);
        // Exactly one frame: the refused press sent nothing and the corrected one sent once.
        EXPECT_EQ(sent, std::vector<TSent>{c.sent});
    }
}

// The seventh byte holds the number of rows, with bit 7 set when CbMain is not ticked. Two rows
// thus give 02 when cascading and 82 when not.
TEST_F(PortUplinkEditors, CascadeRowsTravelAsBcdCodesAndTheFlagCountsThem) {
    for (bool cascading : {true, false}) {
        sent.clear();
        DialogScript script;
        script.Then("TA4F37SetForm", [&](QDialog& d) {
            // The opener chose 9600, 1, no parity, 8.
            EXPECT_EQ(Named<QComboBox>(d, "cbbaud")->currentText(), "9600");
            EXPECT_EQ(Named<QComboBox>(d, "cbbitnum")->currentText(), "8");
            SetControl(d, "CbMain", cascading);
            // Pressed twice without any typing, so the table holds two equal rows with the preset
            // values; duplicates are accepted and both are sent.
            Press(d, "btnAdd");
            Press(d, "btnAdd");
            EXPECT_EQ(Named<QLabel>(d, "lCount")->text(), "2");
            Press(d, "btnSet");
        });
        Run("AFN4FN037");
        ASSERT_EQ(sent.size(), 1u);
        // The leading 01 is the port and C3 the line settings. Each row is the code 9101 as 01 91
        // and the address 1 as 01 00, both low byte first.
        EXPECT_EQ(sent[0], (TSent{4, 37, 0,
                                  std::string("01 C3 0A 0A 03 01 ") + (cascading ? "02" : "82") +
                                      " 01 91 01 00 01 91 01 00"}));
    }
}

// Covers the two port tables: first the bytes of a row entered through the item dialog, then the
// limit of 31 rows on forms filled directly.
TEST_F(PortUplinkEditors, TablesRefuseTheirThirtySecondRowAndSendTheirRows) {
    // F84: a row through the item dialog, ticked by "全选"; with nothing ticked the count is 0.
    for (bool tick : {true, false}) {
        sent.clear();
        DialogScript script;
        // The item dialog opens inside the press of BtnAdd, so the second step of the script runs
        // while this first handler is still waiting. The steps have to be queued in the order the
        // dialogs open.
        script.Then("TA4F84SetForm", [&](QDialog& d) {
                  Press(d, "BtnAdd");
                  // Comes after BtnAdd, because the row has to be in the list before it can be
                  // ticked.
                  if (tick) SetControl(d, "CheckBox1", true);
                  Press(d, "BtnOK");
              })
            .Then("TA4F84ItemSetForm", {{"tbXuHao", "1"},
                                        {"cbTongXunSuLv", "9600"},
                                        {"tbDuanKouHao", "2"},
                                        {"cbTongXunXieYi", "DL/T645-2007"},
                                        {"tbTongXunDiZhi", "123456789012"}},
                  "BtnOK");
        Run("AFN4FN084");
        EXPECT_TRUE(script.AllRun());
        EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join("; ").toStdString();
        // When nothing was sent, the first message shown to the operator usually tells why, so it
        // is added to the failure.
        ASSERT_EQ(sent.size(), 1u) << (prompt.calls.empty() ? "" : prompt.calls[0].text);
        // The first byte is the count of ticked rows and the second the row's number. C2H is 6 for
        // 9600 in the top three bits plus port 2, and 1E stands for the chosen protocol. The
        // address 123456789012 travels as digit pairs from the last to the first, 12 90 78 56 34
        // 12, and six zero bytes end the row. An unticked row is left out completely, so just 00
        // remains.
        EXPECT_EQ(sent[0], (TSent{4, 84, 0, tick ? "01 01 C2 1E 12 90 78 56 34 12 " + Times("00", 6) : "00"}));
    }
    // Checked before the F34 part, so it speaks only for the two F84 sends.
    EXPECT_EQ(linkChecks, 0);

    // F34: a port through TFParam (9600 and 8 data bits preset).
    sent.clear();
    {
        DialogScript script;
        script.Then("TA4F34SetForm", [&](QDialog& d) {
                  Press(d, "btnAdd");
                  EXPECT_EQ(Named<QLabel>(d, "lCount")->text(), "1");
                  Press(d, "btnSet");
              })
            .Then("TFParam", {{"edtport", "2"}, {"edtbps", "9600"}}, "btnOK");
        Run("AFN4FN034");
    }
    // One row: port 2, C3 for the line settings, then the speed as a number of four bytes, low
    // byte first. 9600 is 2580H, hence 80 25 00 00.
    EXPECT_EQ(sent, (std::vector<TSent>{{4, 34, 0, "01 02 C3 80 25 00 00"}}));

    // 31 rows refuse another one; 30 take one more.
    for (int rows : {31, 30}) {
        prompt.calls.clear();
        // The rows are all alike, so only their number can decide whether another one is taken.
        // Both tables get the same rows.
        TControlValues::TRows table(static_cast<size_t>(rows), {{"No", "1"}, {"Port", "1"}, {"Control", "C3"}, {"Baud", "0"}});
        TA4F84SetForm f84;
        // The values are set on the form itself, without the menu and its opener, which spares
        // pressing the add button 31 times.
        f84.SetValues(TControlValues().Merge([&] {
            TControlValues v;
            v.Table("lvPeiZhiCanShu") = table;
            return v;
        }()));
        TA4F34SetForm f34;
        TControlValues v34;
        v34.Table("tlParams") = table;
        f34.SetValues(v34);
        DialogScript script;
        if (rows == 30) {
            // Answers are queued only for 30 rows. With 31 the refusal has to come before an item
            // dialog opens, so the script stays empty.
            script.Then("TA4F84ItemSetForm", {}, "BtnOK").Then("TFParam", {}, "btnOK");
        }
        // The click handlers are called directly, since neither form is being run as a dialog
        // here.
        RunGuarded([&] { f84.BtnAddClick(); });
        RunGuarded([&] { f34.btnAddClick(); });
        EXPECT_TRUE(script.AllRun());
        if (rows == 31) {
            // One message from each form.
            EXPECT_EQ(prompt.calls.size(), 2u);
            EXPECT_EQ(prompt.calls.at(0).text, "最大支持31个通讯端口参数！");
        } else {
            EXPECT_TRUE(prompt.calls.empty());
        }
        // Both passes end at 31 rows: 31 with the addition refused, or 30 with one added.
        EXPECT_EQ(ReadControls(f84).Rows("lvPeiZhiCanShu").size(), 31u);
        EXPECT_EQ(ReadControls(f34).Rows("tlParams").size(), 31u);
    }
}

// A number out of range must leave the item dialog open, so that the operator can correct it
// without entering the rest again.
TEST_F(PortUplinkEditors, ItemDialogsKeepOutOfRangeNumbers) {
    struct Case {
        const char* item;
        const char* table;
        const char* add;
        const char* dialog;
        DialogScript::Fills fills;
        const char* ok;
        std::string message;
    };
    // The two limits differ: 31 is already too high for the row number of F84, while a port may be
    // 31 and is refused at 0 and at 32.
    const std::vector<Case> cases = {
        {"AFN4FN084", "TA4F84SetForm", "BtnAdd", "TA4F84ItemSetForm", {{"tbXuHao", "31"}}, "BtnOK", "序号值超出范围！"},
        {"AFN4FN084", "TA4F84SetForm", "BtnAdd", "TA4F84ItemSetForm", {{"tbDuanKouHao", "0"}}, "BtnOK", "端口号超出范围！"},
        {"AFN4FN034", "TA4F34SetForm", "btnAdd", "TFParam", {{"edtport", "32"}}, "btnOK", "端口号范围：1-31"},
    };
    for (const Case& c : cases) {
        prompt.calls.clear();
        DialogScript script;
        // The press returns only after the item dialog, answered by the next step, has closed.
        script.Then(c.table, [&](QDialog& d) { Press(d, c.add); })
            .Then(c.dialog, [&](QDialog& d) {
                for (const auto& [name, value] : c.fills) SetControl(d, name, value);
                Press(d, c.ok);
                EXPECT_TRUE(d.isVisible());
                // The refusal left the dialog open, so it is closed by hand to let the press of
                // the add button return.
                d.reject();
            });
        Run(c.item);
        EXPECT_EQ(prompt.onlyText(), c.message);
    }
    // Nothing clears the list of frames between the cases, so this one check covers them all.
    EXPECT_TRUE(sent.empty());
}

// The text is hex, two digits for each group of eight items, lowest group first. Item n sets bit
// (n-1) % 8 of byte (n-1) / 8: 1 and 9 are both bit 0, of the first and second byte, giving 0101,
// while 8 is bit 7 of the first, giving 80. The text ends with the byte of the highest item, so no
// items give an empty text.
TEST_F(PortUplinkEditors, FlagTextsOfPickedItems) {
    EXPECT_EQ(FnsFlagText({1, 9}), "0101");
    EXPECT_EQ(FnsFlagText({8}), "80");
    EXPECT_EQ(FnsFlagText({}), "");
    EXPECT_EQ(FlagTextFns("0101"), (std::set<int>{1, 9}));
    EXPECT_EQ(FlagTextFns("80"), (std::set<int>{8}));
}

// One form serves both items and only the Fn of the frame tells them apart, so the same steps run
// for each.
TEST_F(PortUplinkEditors, DataConfigurationGroupsArePickedByNameAndSentUnderTheItemsFn) {
    for (const char* item : {"AFN4FN038", "AFN4FN039"}) {
        sent.clear();
        DialogScript script;
        script.Then("TA4F38SetFrm", [&](QDialog& d) {
                  auto& f = static_cast<TA4F38SetFrm&>(d);
                  SetControl(d, "GrpCnt", "1");
                  d.findChild<QAction*>("N1")->trigger();
                  TControlValues v;
                  // The row starts with two flag bytes, so the check list has ticks to show and
                  // the count has a value to change from.
                  v.Table("List") = {{{"No", "1"}, {"Sub", "3"}, {"Count", "2"}, {"Flags", "0101"}}};
                  f.SetValues(v);
                  // Makes the row current, as the flag button has to know which group it is to
                  // edit.
                  f.List()->setCurrentItem(f.List()->topLevelItem(0));
                  Press(d, "FlagButton");
                  // Picking item 8 alone replaces 0101 with the single byte 80, and the count must
                  // drop from 2 to 1 with it. Were it left at 2, the frame would announce one flag
                  // byte too many.
                  const auto row = ReadControls(d).Rows("List").at(0);
                  EXPECT_EQ(row.at("Count"), "1");
                  EXPECT_EQ(row.at("Flags"), "80");
                  Press(d, "ss");
              })
            .Then("TFlagFrm", [&](QDialog& d) {
                auto& list = *static_cast<TFlagFrm&>(d).ListVw;
                // Reopened on "0101": F1 and F9 ticked.
                EXPECT_EQ(Ticked(list), (QStringList{"001", "009"}));
                // Everything is unticked first because Tick only adds; otherwise items 1 and 9
                // would stay picked.
                for (int r = 0; r < list.topLevelItemCount(); ++r) list.topLevelItem(r)->setCheckState(0, Qt::Unchecked);
                Tick(list, {"008"});
                Press(d, "Button1");
            });
        Run(item);
        EXPECT_TRUE(script.AllRun());
        ASSERT_EQ(sent.size(), 1u);
        // item[8] is the last digit of the menu name, 8 or 9, and gives Fn 38 or 39. The data are
        // the class 0, one group, its subclass 3, one flag byte and the flags 80.
        EXPECT_EQ(sent[0], (TSent{4, static_cast<uint16_t>(item[8] == '8' ? 38 : 39), 0, "00 01 03 01 80"}));
    }
}

// Neither a table without rows nor a row with gaps may be sent.
TEST_F(PortUplinkEditors, DataConfigurationRefusesEmptyAndIncompleteGroups) {
    struct Case {
        TControlValues::TRows rows;
        std::string message;
    };
    // In the second case both the count and the flags are empty, but the message names only the
    // count: the check stops at the first gap. Rows are numbered from 1 in the message.
    const std::vector<Case> cases = {
        {{}, "请添加组！"},
        {{{{"No", "1"}, {"Sub", "3"}, {"Count", ""}, {"Flags", ""}}}, "第1行“信息组数”：请输入完整数据!!!"},
    };
    for (const Case& c : cases) {
        prompt.calls.clear();
        DialogScript script;
        script.Then("TA4F38SetFrm", [&](QDialog& d) {
            TControlValues v;
            v.Table("List") = c.rows;
            // Goes through the base class, as filling the controls needs nothing of the particular
            // form.
            static_cast<TEditorForm&>(d).SetValues(v);
            Press(d, "ss");
            if (d.isVisible()) d.reject();
        });
        Run("AFN4FN038");
        EXPECT_EQ(prompt.onlyText(), c.message);
    }
    EXPECT_TRUE(sent.empty());
}

// What the picked flags are written with is checked before the check list opens (the ticks were
// made, then refused and lost): the editor names what it refuses, stays open with what was typed,
// shows no check list and sends nothing; put right, the items ticked go out.
TEST_F(PortUplinkEditors, DataConfigurationChecksTheRowBeforeTheCheckListOpens) {
    struct Case {
        const char* typeNob;
        const char* grpCnt;
        const char* sub;
        const char* flags;
        const char* refusal;
    };
    // The first two cases concern the fields above the table, where a single blank counts as
    // empty. The other two concern the row and name its number and column: a missing subclass, and
    // flags that cannot be read because G is no hex digit.
    const Case cases[] = {
        {"", "1", "3", "", "输入用户分类号和组数！"},
        {"0", " ", "3", "", "输入用户分类号和组数！"},
        {"0", "1", "", "", "第1行“用户小类号”：输入电表分类号和信息组数！"},
        {"0", "1", "3", "0G", "第1行“信息标志”：'0G' 不是有效的整数值"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        prompt.calls.clear();
        sent.clear();
        bool open = false;
        TControlValues kept;
        std::string refusal;
        QStringList shownMeanwhile;
        DialogScript script;
        script
            .Then("TA4F38SetFrm",
                  [&](QDialog& d) {
                      auto& f = static_cast<TA4F38SetFrm&>(d);
                      // Used for the bad values and again for the good ones. The rows are replaced
                      // each time, so the current row is chosen anew afterwards.
                      const auto fill = [&](const char* typeNob, const char* grpCnt, const char* sub, const char* flags) {
                          TControlValues v;
                          v.Set("TypeNob", typeNob).Set("GrpCnt", grpCnt);
                          v.Table("List") = {{{"No", "1"}, {"Sub", sub}, {"Count", "1"}, {"Flags", flags}}};
                          f.SetValues(v);
                          f.List()->setCurrentItem(f.List()->topLevelItem(0));
                      };
                      fill(c.typeNob, c.grpCnt, c.sub, c.flags);
                      Press(d, "FlagButton");
                      // All that describes the refusal is taken here, before the good values
                      // overwrite the controls and the second press opens the check list.
                      open = d.isVisible();
                      refusal = prompt.onlyText();
                      // A copy, because the list of shown dialogs goes on growing and will hold
                      // TFlagFrm by the end of the run.
                      shownMeanwhile = script.shown;
                      kept = ReadControls(d);
                      fill("0", "1", "3", "");
                      Press(d, "FlagButton");
                      Press(d, "ss");
                  })
            .Then("TFlagFrm", [&](QDialog& d) {
                Tick(*static_cast<TFlagFrm&>(d).ListVw, {"001", "009"});
                Press(d, "Button1");
            });
        Run("AFN4FN038");
        EXPECT_TRUE(script.AllRun());
        EXPECT_TRUE(open);
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_EQ(shownMeanwhile, QStringList{"TA4F38SetFrm"});
        // Compared with exactly what was entered, so even the single blank must not have been
        // trimmed away.
        EXPECT_EQ(kept.Text("TypeNob"), c.typeNob);
        EXPECT_EQ(kept.Text("GrpCnt"), c.grpCnt);
        // Fatal, since the next two lines index the first row.
        ASSERT_EQ(kept.Rows("List").size(), 1u);
        EXPECT_EQ(kept.Rows("List")[0].at("Sub"), c.sub);
        EXPECT_EQ(kept.Rows("List")[0].at("Flags"), c.flags);
        // Items 1 and 9 make the flags 01 01, so the count sent is 2 although the row was filled
        // with 1: picking the items rewrites it.
        EXPECT_EQ(sent, (std::vector<TSent>{{0x04, 38, 0, "00 01 03 02 01 01"}}));
    }
}

// The dialog runs once with both subclasses present and once with the second left empty.
TEST_F(PortUplinkEditors, DataConfigurationQueriesCarryTheSubclasses) {
    // Filled only to look up which handler belongs to the row; it is never called through this
    // table.
    TMenuHandlers handlers;
    RegisterDataConfigCommands(handlers);
    for (const bool complete : {true, false}) {
        sent.clear();
        prompt.calls.clear();
        DialogScript script;
        script.Then("TGetFrm_38", [&](QDialog& d) {
            SetControl(d, "YH", "2");
            SetControl(d, "Grp", "2");
            d.findChild<QAction*>("N1")->trigger();
            TControlValues v;
            v.Table("List38") = {{{"No", "1"}, {"Sub", "5"}}, {{"No", "2"}, {"Sub", complete ? "6" : ""}}};
            WriteControls(d, v);
            // Accepting closes the dialog, while a refusal leaves it open; its controls can be
            // read in either case until the handler returns.
            Press(d, "Button1");
            // Refused, the dialog keeps what was typed.
            EXPECT_EQ(d.isVisible(), !complete);
            EXPECT_EQ(ReadControls(d).Rows("List38"), v.Rows("List38"));
        });
        const TMenuRow* row = FindMenuRow("AFNAFN039");
        // Fatal, because the row is dereferenced from here on.
        ASSERT_NE(row, nullptr);
        // The row's handler is the data-configuration one, which runs RunDataConfigRow (a
        // handler needs the main window, which this fixture does not build).
        EXPECT_EQ(handlers.SourceOf(*row).Way, TMenuHandlers::TWay::ForRows);
        EXPECT_EQ(handlers.SourceOf(*row).Key, "dataconfig");
        RunGuarded([&] { RunDataConfigRow(*row); });
        if (complete) {
            // The two values typed as 2 come first, then the subclass of each row in order, 05 and
            // 06.
            EXPECT_EQ(sent, (std::vector<TSent>{{0x0A, 39, 0, "02 02 05 06"}}));
        } else {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(prompt.onlyText(), "第2行“用户小类号”：请输入完整数据!!!");
        }
    }
}

// Each reply is delivered inside the dialog's handler, while the form is open and can take it.
// Except for the F222 editor the forms are closed with reject, so that only their filling is
// tested and nothing is sent.
TEST_F(PortUplinkEditors, AnswersFillTheOpenEditor) {
    // F89 and F201 answers fill the same controls, whichever item opened the editor.
    {
        DialogScript script;
        script.Then("TA4F201SetForm", [&](QDialog& d) {
            // Both fields arrive low byte first and are shown as four hex digits, so 10 00 becomes
            // 0010 and AB 00 below becomes 00AB. This holds although the item that opened the
            // form, F250, sends its address as a decimal number.
            Reply(89, {0x34, 0x12, 0x10, 0x00});
            EXPECT_EQ(Named<QLineEdit>(d, "xzqhEdit")->text(), "1234");
            EXPECT_EQ(Named<QLineEdit>(d, "AddrEdit")->text(), "0010");
            Reply(201, {0x01, 0x37, 0xAB, 0x00});
            EXPECT_EQ(Named<QLineEdit>(d, "xzqhEdit")->text(), "3701");
            EXPECT_EQ(Named<QLineEdit>(d, "AddrEdit")->text(), "00AB");
            d.reject();
        });
        Run("AFN4FN250");
    }
    // An F222 answer of the Vavodo edition ticks its items and unticks none.
    Globals().CurTermType = 1;
    {
        DialogScript script;
        script.Then("TA4F222newSetFrm", [&](QDialog& d) {
            auto& list = *static_cast<TA4F222newSetFrm&>(d).ListVw();
            Tick(list, {"001"});
            // Here item n is bit n % 8 of byte n / 8, counted from 0, so item 8 is bit 0 of the
            // second byte. This differs from FnsFlagText, where item 8 is bit 7 of the first.
            std::vector<uint8_t> map(32, 0);
            map[1] = 0x01;  // F8
            Reply(222, map);
            EXPECT_EQ(Ticked(list), (QStringList{"001", "008"}));
            Press(d, "Button1");
        });
        Run("N2221");
        // Item 1, ticked by hand, is bit 1 of the first byte, 02, and item 8 from the answer is 01
        // in the second. Both have to be in the frame for the answer to have been merged with the
        // earlier tick.
        EXPECT_EQ(sent.back(), (TSent{4, 222, 0, "02 01 " + Times("00", 30)}));
    }
    // The globals outlive the test, so the terminal type is put back before other editors are
    // opened.
    Globals().CurTermType = 0;
    // Cascade: the flag, the low three bits as the count, codes in hex.
    {
        DialogScript script;
        script.Then("TA4F37SetForm", [&](QDialog& d) {
            // 81H has bit 7 set, which means not cascading, and a count of 1 in its low bits. The
            // row that follows is 01 91, code 9101, and 2C 01, which is 012CH or 300.
            Reply(37, {0x02, 0xC3, 0x0A, 0x0A, 0x03, 0x01, 0x81, 0x01, 0x91, 0x2C, 0x01});
            const TControlValues v = ReadControls(d);
            EXPECT_FALSE(v.Checked("CbMain"));
            EXPECT_EQ(Named<QLabel>(d, "lCount")->text(), "1");
            EXPECT_EQ(v.Text("edtPort"), "2");
            EXPECT_EQ(v.Rows("tlTerminal"), (TControlValues::TRows{{{"Code", "9101"}, {"Address", "300"}}}));
            d.reject();
        });
        Run("AFN4FN037");
    }
    // F36 and F252 answers fill the traffic threshold.
    {
        DialogScript script;
        script.Then("TA4F63FrmFK", [&](QDialog& d) {
            Reply(36, {0xE8, 0x03, 0x00, 0x00});
            EXPECT_EQ(Named<QLineEdit>(d, "VolEdit")->text(), "1000");
            // The largest value has to be read as unsigned; as a signed number it would show as
            // -1.
            Reply(252, {0xFF, 0xFF, 0xFF, 0xFF});
            EXPECT_EQ(Named<QLineEdit>(d, "VolEdit")->text(), "4294967295");
            d.reject();
        });
        Run("AFN4FN036");
    }
    // The switch editors: a value other than 0 and 1 ticks neither button of F64.
    {
        DialogScript script;
        script.Then("TA4F64GSetForm", [&](QDialog& d) {
            // Ticks TCP first, so the next answer has a tick to clear and the check that neither
            // button is ticked proves something.
            Reply(64, {0x00});
            EXPECT_TRUE(Named<QRadioButton>(d, "TCPRadio")->isChecked());
            Reply(64, {0x05});
            EXPECT_EQ(Named<QLineEdit>(d, "TUEdit")->text(), "5");
            EXPECT_FALSE(Named<QRadioButton>(d, "TCPRadio")->isChecked());
            EXPECT_FALSE(Named<QRadioButton>(d, "UDPRadio")->isChecked());
            d.reject();
        });
        Run("AFN4FN064G");
    }
    EXPECT_TRUE(prompt.calls.empty());
    // The F222 frame is the only one this test may leave behind.
    EXPECT_TRUE(sent.empty() || sent.back().Fn == 222);
}

// The filler works on a widget built here with the object names it looks for, so the real
// production form is not needed.
TEST_F(PortUplinkEditors, AddressAnswersFillTheProductionFormByItsDecimalChoice) {
    QWidget produce;
    produce.setObjectName("TProduceForm");
    auto* layout = new QVBoxLayout(&produce);
    auto* memo = new QPlainTextEdit(&produce);
    memo->setObjectName("InfoMemo");
    auto* code = new QLineEdit(&produce);
    code->setObjectName("XzqhEdit");
    auto* address = new QLineEdit(&produce);
    address->setObjectName("RtuAddrEdit");
    auto* rb10 = new QRadioButton("10进制", &produce);
    rb10->setObjectName("rb10");
    // Left without an object name: the filler has to decide by rb10 alone.
    auto* rb16 = new QRadioButton("16进制", &produce);
    // Checked at the start so that rb10 is off for the first answer, which must then show the
    // address in hex.
    rb16->setChecked(true);
    for (QWidget* w : {static_cast<QWidget*>(memo), static_cast<QWidget*>(code), static_cast<QWidget*>(address),
                       static_cast<QWidget*>(rb10), static_cast<QWidget*>(rb16)})
        layout->addWidget(w);
    // Has to come before the replies, which would otherwise find nobody to take them.
    SubscribeProduceFills(replies, produce);
    produce.show();
    Reply(201, {0x34, 0x12, 0x10, 0x00});
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("接收：终端地址参数"));
    EXPECT_EQ(code->text(), "1234");
    EXPECT_EQ(address->text(), "0010");
    // The two buttons share a parent and so exclude each other: checking this one unchecks rb16.
    // The choice is made after the subscription, so it must be read at each answer.
    rb10->setChecked(true);
    Reply(89, {0x34, 0x12, 0x10, 0x00});
    // The same bytes as before, 10 00, are 0010H and now read as the decimal 16.
    EXPECT_EQ(address->text(), "16");
}
