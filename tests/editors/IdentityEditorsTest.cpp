// The identity text editors (name, run code, APNs, SIM and asset numbers, RS485 roles) and the
// extended concentrator editors, offscreen: opened by their menu commands, answered by a
// dialog script, their frames taken by a recording host; answers filled by terminal type.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "PubDef/Common/Format.h"
#include "PubDef/Common/Globals.h"
#include "editors/A4F208Set.h"
#include "editors/A4F219Set.h"
#include "editors/A4F224CORSet.h"
#include "editors/A4F88Set.h"
#include "editors/EditorEntry.h"
#include "fakes/RecordingEditorHost.h"
#include "fakes/RecordingPrompt.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

namespace {

// The fifteen readings of F205 at "0", with the fills given over them.
DialogScript::Fills Readings(const DialogScript::Fills& over) {
    // The first reading has no number in its control name, so it stands outside the loop; with 1
    // to 14 that makes fifteen.
    DialogScript::Fills fills{{"PreValueEdit", "0"}};
    for (int i = 1; i <= 14; ++i) fills.push_back({QStringLiteral("PreValue%1Edit").arg(i), "0"});
    // The overriding fills go behind the zeros instead of replacing them. Fills are applied in
    // order, so the later value of the same control wins; put in front, they would be reset to
    // "0".
    fills.insert(fills.end(), over.begin(), over.end());
    return fills;
}

// Gives these tests their suite name. State and helpers such as sent, prompt, linkChecks and Reply
// come from the recording base.
class IdentityEditors : public RecordingEditorTest {};

}  // namespace

TEST_F(IdentityEditors, EachEditorSendsItsFieldsByteForByte) {
    // Exactly the 30 bytes of the F197 field, so no padding is left and the whole text must appear
    // backwards, from "33" for the last character to "41" for the first.
    const std::string name30 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
    std::string name30Reversed;
    for (int i = 29; i >= 0; --i) name30Reversed += (name30Reversed.empty() ? "" : " ") + Format("%.2X", name30[i]);
    // Decimal-coded fields put their low pair first: F211 sends 500 as 00 05 00 00, and F205 marks
    // a negative reading in the top digit, so -12 is 12 00 00 10. Binary numbers put the low byte
    // first: 1000 is E8 03 in F212, 300 is 2C 01 in F216. F226 sends 1.5 as the four-byte float 00
    // 00 C0 3F. Bit fields count from the low bit: ports 1 and 8 of F210 give 81, but trace box 1
    // is bit 1, hence 02. Short texts are padded, with FF in F88 and with zeros in the others.
    const std::vector<TSendCase> cases = {
        {"AFN4FN088", "TA4F88SetForm", {{"edtData", "0102"}, {"edtControlEdit", "5"}}, "btnSet",
         {4, 88, 5, "02 01 " + Times("FF", 13)}},
        {"N1971", "TA4F197SetForm", {{"xzqhEdit", "AB"}}, "CommitButton", {4, 197, 0, Times("00", 28) + " 42 41"}},
        // Texts that fill their field (longer ones are refused: TypedTextsTest).
        {"N1971", "TA4F197SetForm", {{"xzqhEdit", QString::fromStdString(name30)}}, "CommitButton",
         {4, 197, 0, name30Reversed}},
        {"N199APN1", "TA4F199SetForm", {{"xzqhEdit", "A中中中中中中中"}, {"edt2", "cmnet"}}, "CommitButton",
         {4, 199, 0,
          "41 " + Times("D6 D0", 7) + " 00 " + Times("00", 32) + " 63 6D 6E 65 74 " + Times("00", 11)}},
        {"N1981", "TA4F198SetForm", {{"xzqhEdit", "R1"}}, "CommitButton", {4, 198, 0, "52 31 " + Times("00", 18)}},
        {"AFN4FN243", "TA4F243SetForm", {{"EdtSIMNo", "1234"}}, "CommitButton", {4, 243, 0, "00 00 00 00 00 00 12 34"}},
        {"mniN152sim1", "TA4F152SetForm", {{"xzqhEdit", "3800138000123456"}}, "CommitButton",
         {4, 152, 0, "38 00 13 80 00 12 34 56"}},
        {"mniN1514851", "TA4F151SetForm", {{"cbb1", "1-交采被抄口"}, {"cbb2", "1-上传口"}}, "CommitButton",
         {4, 151, 0, "03"}},
        {"mniN1514851", "TA4F151SetForm", {}, "CommitButton", {4, 151, 0, "00"}},
        {"AFN4FN219", "TA4F219SetForm", {{"edtData", "Z9"}}, "btnSet", {4, 219, 0, "5A 39 " + Times("00", 30)}},
        {"AFN4FN202", "TA4F202SetForm",
         {{"CVPOccerEdit", "1"}, {"CVPResumeEdit", "2"}, {"HMOccerEdit", "3"}, {"HMResumeEdit", "4"},
          {"CVPOverOccerEdit", "5"}, {"CVPOverResumeEdit", "6"}, {"StopFastOccerEdit", "7"},
          {"StopFastResumeEdit", "255"}},
         "CommitButton", {4, 202, 0, "01 02 03 04 05 06 07 FF"}},
        {"AFN4FN203", "TA4F203SetForm",
         {{"CbFormat2Proc", "1-过Varnel台体"}, {"CbFormalVer", "1-是"}, {"DTPowerOnTime", "2024-03-05 14:07"}},
         "CommitButton", {4, 203, 0, "01 01 07 14 05 03 24"}},
        {"AFN4FN204", "TA4F204SetForm", {{"CbDataBits", "8位"}, {"CbParity", 2}, {"RbFalse", true}, {"ControlEdit", "3"}},
         "CommitButton",
         {4, 204, 3,
          "01 08 02 00 55 73 65 72 " + Times("00", 12) + " 54 71 7A 76 " + Times("00", 12) + " 01 00"}},
        {"AFN4FN205", "TA4F205SetForm", Readings({{"PreValueEdit", "-12"}, {"PreValue14Edit", "1234567"}, {"ControlEdit", "2"}}),
         "CommitButton",
         {4, 205, 2, "12 00 00 10 " + Times("00 00 00 00", 13) + " 67 45 23 01"}},
        {"AFN4FN208", "TA4F208SetForm", {{"CbMastChan", "FF-无效"}}, "CommitButton", {4, 208, 0, "FF 02 00 00 05 00"}},
        {"AFN4FN208", "TA4F208SetForm", {{"CbMastChan", "9-级联"}, {"CbUpMsgAddTd", 1}}, "CommitButton",
         {4, 208, 0, "09 02 00 00 05 01"}},
        {"AFN4FN210", "TA4F210SetForm", {{"CBPort1", "1-脉冲量输入"}, {"CBPort8", "1-脉冲量输入"}}, "CommitButton",
         {4, 210, 0, "81"}},
        {"AFN4FN211", "TA4F211SetForm", {{"PowerValueEdit", "500"}, {"ControlEdit", "2"}}, "CommitButton",
         {4, 211, 2, "00 05 00 00"}},
        {"AFN4FN212", "TA4F212SetForm", {{"AddCycleEdit", "5"}, {"TurnTimeEdit", "1000"}}, "CommitButton",
         {4, 212, 0, "05 E8 03"}},
        {"AFN4FN215", "TA4F215SetForm",
         {{"RatingCurrentEdit", "1.5"}, {"StartupVolageEdit", "60"}, {"ResumeVolageEdit", "70"},
          {"StartupCurrentEdit", "5"}},
         "CommitButton", {4, 215, 0, "15 00 3C 46 05"}},
        {"AFN4FN216", "TA4F216SetForm", {{"JoinCycleEdit", "3"}, {"JoinAddr1Edit", "300"}, {"JoinAddr2Edit", "0"}, {"JoinAddr3Edit", "0"},
          {"JoinAddr4Edit", "0"}, {"JoinAddr5Edit", "0"}, {"JoinAddr6Edit", "0"}, {"JoinAddr7Edit", "0"},
          {"JoinAddr8Edit", "0"}},
         "CommitButton",
         {4, 216, 0, "01 03 06 00 00 2C 01 " + Times("00 00 00 00", 7)}},
        {"AFN4FN218", "TA4F218SetForm", {{"EdtmanufactoryName", "A B"}, {"cbRs232defFun", 1}}, "CommitButton",
         {4, 218, 0, "00 00 01 00 41 00 42 " + Times("00", 18) + " " + Times("00", 279)}},
        {"AFN4FN219COR", "TA4F219CORSetForm",
         {{"edtpsw", " 1234 "}, {"edtlcdtime", "5"}, {"edtinttime", "0"}, {"edt1", "0"}, {"edt2", "0"}, {"edt3", "30"},
          {"Edit1", "12"}, {"Edit2", "99"}},
         "CommitButton",
         {4, 219, 0, "31 32 33 34 00 00 00 00 05 00 00 00 1E 00 0C 63 00"}},
        {"AFN4FN224COR", "TA4F224CORSetForm", {{"ACTCheckBox1", true}}, "CommitButton", {4, 224, 0, "02 00 00 00"}},
        {"AFN4FN224COR", "TA4F224CORSetForm", {{"ACTCheckBox31", true}}, "CommitButton", {4, 224, 0, "00 00 00 80"}},
        {"AFN4FN225COR", "TA4F225CORSetForm", {{"xzqhEdit", " 3 "}, {"AddrEdit", " 258"}}, "CommitButton",
         {4, 225, 3, "02 01"}},
        {"AFN4FN226COR", "TA4F226CORSetForm",
         {{"edtpsw", "1.5"}, {"edtlcdtime", "16909060"}, {"edtinttime", "1"}, {"edt1", "2"}, {"edt2", "3"},
          {"edt3", "4"}, {"Edit1", "5"}, {"Edit2", "6"}},
         "CommitButton", {4, 226, 0, "00 00 C0 3F 04 03 02 01 01 02 03 04 05 06"}},
    };
    RunSendCases(cases);
    // The asset number, the LCD, trace and pulse-port settings go without the link check.
    EXPECT_EQ(linkChecks, static_cast<int>(cases.size()) - 6);
}

TEST_F(IdentityEditors, AnOddAssetNumberGetsAnFInFrontAndOddPairsStayFF) {
    DialogScript script;
    script.Then("TA4F88SetForm", [&](QDialog& d) {
        EXPECT_EQ(Named<QLineEdit>(d, "edtControlEdit")->text(), "0");
        // The blanks are trimmed first and the F is added to the three digits left, giving F123.
        // Its pairs go out reversed as 23 F1, followed by 13 bytes of FF to fill the 15.
        SetControl(d, "edtData", " 123 ");
        Press(d, "btnSet");
        // The completed number is written back to the edit. It is read inside the action because
        // the form is gone after the run.
        EXPECT_EQ(Named<QLineEdit>(d, "edtData")->text(), "F123");
    });
    Run("AFN4FN088");
    EXPECT_EQ(sent, (std::vector<TSent>{{4, 88, 0, "23 F1 " + Times("FF", 13)}}));
    EXPECT_TRUE(A4F88SetForm.isNull());
}

TEST_F(IdentityEditors, CommitChecksAndConversionsSendNothing) {
    struct Case {
        const char* item;
        const char* form;
        DialogScript::Fills fills;
        std::string message;
        // Cases that name no button press this one; the F88 editor calls its own btnSet.
        const char* button = "CommitButton";
    };
    // Values are chosen just past a limit: 21 bytes for a name of 20, 256 for a byte, eight digits
    // for a reading of seven, 17 digits for a SIM number of 16. The hex fields report the bad
    // pair, 'G4' or 'ZZ', and not the whole text. February 30 fails as a date, while 1999 is a
    // real date that the two-digit year of the frame could not tell from 2099.
    const std::vector<Case> cases = {
        {"AFN4FN218", "TA4F218SetForm", {{"EdtmanufactoryName", "ABCDEFGHIJKLMNOPQRSTU"}}, "厂家名称超过指定长度!"},
        // Ten two-byte characters and a letter: 21 bytes.
        {"AFN4FN218", "TA4F218SetForm", {{"EdtproductName", "中中中中中中中中中中A"}}, "产品名称超过指定长度!"},
        // A reading is a whole number of seven digits, refused naming the reading.
        {"AFN4FN205", "TA4F205SetForm", Readings({{"PreValue3Edit", "1.5"}}), "第3费率：'1.5' 不是有效的整数值"},
        {"AFN4FN205", "TA4F205SetForm", Readings({{"PreValue3Edit", ""}}), "第3费率：'' 不是有效的整数值"},
        {"AFN4FN205", "TA4F205SetForm", Readings({{"PreValue3Edit", "x"}}), "第3费率：'x' 不是有效的整数值"},
        {"AFN4FN205", "TA4F205SetForm", Readings({{"PreValue3Edit", "-10000000"}}),
         "第3费率：数值范围为-9999999~9999999"},
        {"AFN4FN202",
         "TA4F202SetForm",
         {{"CVPOccerEdit", "256"}},
         "判断电流回路异常、电压回路异常、相序异常发生时间（分）：数值范围为0~255"},
        {"AFN4FN243", "TA4F243SetForm", {{"EdtSIMNo", "12G4"}}, "sim卡号码：'G4' 不是有效的整数值"},
        {"AFN4FN088", "TA4F88SetForm", {{"edtData", "01ZZ"}}, "电能表资产编号：'ZZ' 不是有效的整数值", "btnSet"},
        // A seventeenth digit is refused, not dropped.
        {"mniN152sim1", "TA4F152SetForm", {{"xzqhEdit", "99138001380001234"}}, "sim卡号码：至多16位"},
        // A time refused naming its field; a year the frame's two digits do not carry too.
        {"AFN4FN203",
         "TA4F203SetForm",
         {{"DTPowerOnTime", "2024-02-30 10:00"}},
         "系统来电时间或来电计数器满刷新的新时间：'2024-02-30 10:00' 不是有效的日期时间"},
        {"AFN4FN203",
         "TA4F203SetForm",
         {{"DTPowerOnTime", "2024-03-05 14:07\n"}},
         "系统来电时间或来电计数器满刷新的新时间：最后一个字符是换行符"},
        {"AFN4FN203",
         "TA4F203SetForm",
         {{"DTPowerOnTime", "1999-03-05 14:07"}},
         "系统来电时间或来电计数器满刷新的新时间：年份范围为2000~2099"},
    };
    for (const Case& c : cases) {
        // onlyText is about a single box, so those of the case before have to go.
        prompt.calls.clear();
        DialogScript script;
        script.Then(c.form, [&](QDialog& d) {
            for (const auto& [name, value] : c.fills) SetControl(d, name, value);
            Press(d, c.button);
            // Some refusals leave the form open and some do not, so it is rejected just when it is
            // still visible; otherwise Run would wait for it.
            if (d.isVisible()) d.reject();  // the form's own check kept it open
        });
        Run(c.item);
        EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join("; ").toStdString();
        EXPECT_EQ(prompt.onlyText(), c.message) << c.item;
    }
    // The list was emptied for each case, so this looks at the box of the last one, a refused
    // conversion: it has no title, unlike the F218 length check in the next test.
    EXPECT_EQ(prompt.calls[0].title, "");
    // sent is not cleared in the loop, so this one check covers all the cases.
    EXPECT_TRUE(sent.empty());
}

TEST_F(IdentityEditors, F218NameTooLongIsAnErrorBoxTitledAttention) {
    DialogScript script;
    script.Then("TA4F218SetForm", [&](QDialog& d) {
        SetControl(d, "EdtmanufactoryName", "ABCDEFGHIJKLMNOPQRSTU");
        Press(d, "CommitButton");
        ASSERT_EQ(prompt.calls.size(), 1u);
        EXPECT_EQ(prompt.calls[0].title, "注意");
        EXPECT_EQ(prompt.calls[0].icon, UiPrompt::Icon::Error);
        // The focus moves to the refused edit, so the user can correct it straight away in the
        // form that stays open.
        EXPECT_EQ(d.focusWidget(), Named<QLineEdit>(d, "EdtmanufactoryName"));
        EXPECT_TRUE(d.isVisible());
        d.reject();
    });
    Run("AFN4FN218");
    EXPECT_TRUE(sent.empty());
}

TEST_F(IdentityEditors, QueryButtonsAskAsTheirFormsSay) {
    struct Case {
        const char* item;
        const char* form;
        DialogScript::Fills fills;
        const char* button;
        TSent expected;
    };
    // The last column tells where the point comes from: F204, F205, F223 and F225 ask for the one
    // typed into their field. 65535 is the largest value a 16-bit Pn can hold and has to pass
    // unchanged.
    const std::vector<Case> cases = {
        {"AFN4FN088", "TA4F88SetForm", {}, "btnQuery", {0x0A, 88, 2, "query"}},
        {"N1981", "TA4F198SetForm", {}, "QueryButton", {0x0A, 198, 0, "query"}},
        {"AFN4FN204", "TA4F204SetForm", {{"ControlEdit", "70"}}, "QueryButton", {0x0A, 204, 70, "request"}},
        {"AFN4FN205", "TA4F205SetForm", {{"ControlEdit", "64"}}, "QueryButton", {0x0A, 205, 64, "request"}},
        {"AFN4FN223COR", "TA4F223CORSetForm", {{"xzqhEdit", "65535"}}, "QueryButton", {0x0A, 223, 65535, "request"}},
        {"AFN4FN225COR", "TA4F225CORSetForm", {{"xzqhEdit", "4"}}, "QueryButton", {0x0A, 225, 4, "request"}},
    };
    for (const Case& c : cases) {
        sent.clear();
        DialogScript script;
        script.Then(c.form, [&](QDialog& d) {
            for (const auto& [name, value] : c.fills) SetControl(d, name, value);
            Press(d, c.button);
            // A query leaves the form open for its answer, so the script has to close it.
            d.reject();
        });
        Run(c.item);
        // Comparing the whole list also proves that one press asks once.
        EXPECT_EQ(sent, (std::vector<TSent>{c.expected})) << c.item;
    }
    // The point checks send nothing.
    sent.clear();
    DialogScript script;
    script.Then("TA4F225CORSetForm", [&](QDialog& d) {
        // One above the four pulse ports. The boxes were not cleared after the queries above, so a
        // single box here also means that those raised none.
        SetControl(d, "xzqhEdit", "5");
        Press(d, "QueryButton");
        d.reject();
    });
    Run("AFN4FN225COR");
    EXPECT_EQ(prompt.onlyText(), "脉冲端口号范围为1~4");
    EXPECT_TRUE(sent.empty());
}

TEST_F(IdentityEditors, QueryOnlyFormSendsNothingAndShowsItsAnswer) {
    // The extended F223 editor takes its answers under terminal type 1, so the type is set before
    // the reply arrives.
    Globals().CurTermType = 1;
    DialogScript script;
    script.Then("TA4F223CORSetForm", [&](QDialog& d) {
        EXPECT_FALSE(Named<QPushButton>(d, "CommitButton")->isEnabled());
        EXPECT_FALSE(Named<QLineEdit>(d, "AddrEdit")->isEnabled());
        // 2C 01 is low byte first: 012C hex is 300. The edit is filled although it is disabled for
        // typing.
        Reply(223, {0x2C, 0x01});
        EXPECT_EQ(Named<QLineEdit>(d, "AddrEdit")->text(), "300");
        // Closing with accept instead of reject shows that an accepted query-only form still sends
        // nothing and does not look at the link.
        d.accept();
    });
    Run("AFN4FN223COR");
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(linkChecks, 0);
}

TEST_F(IdentityEditors, AnswersFillTheOpenEditorOfTheirTerminalType) {
    // Under the Vavodo edition F219 fills the LCD editor, not the asset-number editor.
    Globals().CurTermType = 1;
    DialogScript script;
    script.Then("TA4F219SetForm", [&](QDialog& d) {
        // The 32 bytes of the asset number, zero behind the text; the zeros are not shown, so 'Q'
        // alone comes back.
        std::vector<uint8_t> asset(32, 0);
        asset[0] = 'Q';
        Reply(219, asset);
        EXPECT_EQ(Named<QLineEdit>(d, "edtData")->text(), "");
        // The type changes while the form is open and the same answer now arrives. Which editor an
        // answer goes to is therefore settled when it comes in, not when the form was opened.
        Globals().CurTermType = 0;
        Reply(219, asset);
        EXPECT_EQ(Named<QLineEdit>(d, "edtData")->text(), "Q");
        d.reject();
    });
    Run("AFN4FN219");

    // One answer with the edits and combo boxes it must fill. Controls that are not listed are not
    // checked.
    struct Case {
        int termType;
        const char* item;
        const char* form;
        uint16_t fn;
        std::vector<uint8_t> answer;
        std::vector<std::pair<const char*, QString>> edits;
        std::vector<std::pair<const char*, int>> combos;
    };
    // The reverse of the sending cases. F243 keeps its leading zeros while F152 drops them and
    // shows 138000; F88 shows its FF filling as part of the number. F151 with 02 sets the second
    // box, so that one is bit 1. In F215 the bytes 25 01 are tenths, 12.5. In F226 the bytes 01 00
    // 00 80 must read as the unsigned 2147483649; a signed reading would turn negative.
    const std::vector<Case> cases = {
        {0, "AFN4FN243", "TA4F243SetForm", 243, std::vector<uint8_t>(8, 0), {{"EdtSIMNo", "0000000000000000"}}, {}},
        {0, "mniN152sim1", "TA4F152SetForm", 152, {0, 0, 0, 0, 0, 0x13, 0x80, 0}, {{"xzqhEdit", "138000"}}, {}},
        {0, "AFN4FN088", "TA4F88SetForm", 88, {0x23, 0xF1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         {{"edtData", "FFFFFFFFFFFFFFFFFFFFFFFFFFF123"}}, {}},
        // The name comes back the way it went out.
        {0, "N1971", "TA4F197SetForm", 197, [] { std::vector<uint8_t> n(30, 0); n[28] = 'B', n[29] = 'A'; return n; }(),
         {{"xzqhEdit", "AB"}}, {}},
        {0, "mniN1514851", "TA4F151SetForm", 151, {0x02}, {}, {{"cbb1", 0}, {"cbb2", 1}}},
        {1, "AFN4FN208", "TA4F208SetForm", 208, {0xFF, 3, 1, 2, 7, 1}, {{"EdtShutdownDelay", "7"}},
         {{"CbMastChan", 4}, {"CbRs232Params", 3}, {"CbRs232defFun", 1}, {"CbRs485defFun", 2}, {"CbUpMsgAddTd", 1}}},
        // A channel code of no item selects none.
        {1, "AFN4FN208", "TA4F208SetForm", 208, {6, 0, 0, 0, 0, 0}, {}, {{"CbMastChan", -1}}},
        {1, "AFN4FN203", "TA4F203SetForm", 203, {1, 0, 0x07, 0x14, 0x05, 0x03, 0x24},
         {{"DTPowerOnTime", "2024-03-05 14:07"}}, {{"CbFormat2Proc", 1}, {"CbFormalVer", 0}}},
        {1, "AFN4FN204", "TA4F204SetForm", 204,
         [] {
             // Laid out as F204 is sent: user name from byte 4 and password from byte 20, 16 bytes
             // each, then the day count at 36 and the flag at 37. Seven data bits select item 2,
             // as the list starts at 5.
             std::vector<uint8_t> u(38, 0);
             u[0] = 2, u[1] = 7, u[4] = 'u', u[20] = 'p', u[36] = 15, u[37] = 0;
             return u;
         }(),
         {{"EdtMPNum", "2"}, {"EdtUserName", "u"}, {"EdtUserPwd", "p"}, {"EdtMonCountDay", "15"}},
         {{"CbDataBits", 2}}},
        // No data for the rated current: an empty field.
        {1, "AFN4FN215", "TA4F215SetForm", 215, {0xEE, 0xEE, 60, 70, 5},
         {{"RatingCurrentEdit", ""}, {"StartupVolageEdit", "60"}}, {}},
        {1, "AFN4FN215", "TA4F215SetForm", 215, {0x25, 0x01, 60, 70, 5}, {{"RatingCurrentEdit", "12.5"}}, {}},
        {0, "AFN4FN212", "TA4F212SetForm", 212, {5, 0xE8, 0x03}, {{"TurnTimeEdit", "1000"}}, {}},
        {0, "AFN4FN216", "TA4F216SetForm", 216,
         [] {
             // Three leading bytes and eight groups of four make 35. The address is the low-first
             // number in the last two bytes of its group, so bytes 5 and 6 belong to the first
             // address and 2C 01 reads as 300.
             std::vector<uint8_t> u(35, 0);
             u[0] = 1, u[2] = 7, u[5] = 0x2C, u[6] = 0x01;
             return u;
         }(),
         {{"JoinAddr1Edit", "300"}, {"JoinAddr2Edit", "0"}}, {{"CBBaudRate", 7}}},
        {0, "AFN4FN218", "TA4F218SetForm", 218,
         [] {
             // Byte 24 is the last of the maker's 21 and byte 25 the first of the product's, so Z
             // and P prove the border between the two. Zeros inside a name are skipped: A, 0, B
             // and the later Z show as ABZ.
             std::vector<uint8_t> u(304, 0);
             u[4] = 'A', u[6] = 'B', u[24] = 'Z', u[25] = 'P', u[45] = 'Q';
             return u;
         }(),
         {{"EdtmanufactoryName", "ABZ"}, {"EdtproductName", "PQ"}}, {}},
        {1, "AFN4FN226COR", "TA4F226CORSetForm", 226, {0xCD, 0xCC, 0x8C, 0x3F, 1, 0, 0, 0x80, 9, 0, 0, 0, 0, 0},
         {{"edtpsw", "1.1"}, {"edtlcdtime", "2147483649"}, {"edtinttime", "9"}}, {}},
    };
    for (const Case& c : cases) {
        // Set before Run, because the same Fn can belong to different editors under different
        // types and the answer is matched by the type in force.
        Globals().CurTermType = c.termType;
        DialogScript s;
        s.Then(c.form, [&](QDialog& d) {
            // The answer has to come while the form is open, since it is the open editor that is
            // filled and its controls are read right after.
            Reply(c.fn, c.answer);
            // The item and control name are printed on failure, as many cases share this line.
            for (const auto& [name, text] : c.edits) EXPECT_EQ(Named<QLineEdit>(d, name)->text(), text) << c.item << name;
            for (const auto& [name, index] : c.combos)
                EXPECT_EQ(Named<QComboBox>(d, name)->currentIndex(), index) << c.item << name;
            d.reject();
        });
        Run(c.item);
        EXPECT_TRUE(s.AllRun()) << c.item;
    }
}

TEST_F(IdentityEditors, TraceBoxesFollowSelectAllAndAnswersLeaveBitZeroUnread) {
    // The trace editor takes F224 answers under type 1; with another type the replies below would
    // not be meant for it.
    Globals().CurTermType = 1;
    DialogScript script;
    script.Then("TA4F224CORSetForm", [&](QDialog& d) {
        EXPECT_EQ(Named<QCheckBox>(d, "cbSelectAllACT")->text(), "全选");
        SetControl(d, "cbSelectAllACT", true);
        // The boxes run from 1 to 31, each standing for the bit of its own number; bit 0 has no
        // box.
        for (int n = 1; n <= 31; ++n)
            EXPECT_TRUE(Named<QCheckBox>(d, ("ACTCheckBox" + std::to_string(n)).c_str())->isChecked()) << n;
        SetControl(d, "cbSelectAllACT", false);
        EXPECT_FALSE(Named<QCheckBox>(d, "ACTCheckBox17")->isChecked());
        // Just bit 0 is set, so no box may turn on. A mapping shifted by one would check box 1
        // here.
        Reply(224, {0x01, 0x00, 0x00, 0x00});
        for (int n = 1; n <= 31; ++n)
            EXPECT_FALSE(Named<QCheckBox>(d, ("ACTCheckBox" + std::to_string(n)).c_str())->isChecked()) << n;
        // 02 in the first byte is bit 1 and 80 in the last is bit 31, the two ends of the range.
        Reply(224, {0x02, 0x00, 0x00, 0x80});
        EXPECT_TRUE(Named<QCheckBox>(d, "ACTCheckBox1")->isChecked());
        EXPECT_TRUE(Named<QCheckBox>(d, "ACTCheckBox31")->isChecked());
        // Taking away box 1 after the answer leaves bit 31 alone, so the frame is 00 00 00 80: the
        // commit reads the boxes as they stand and not the bytes of the answer.
        SetControl(d, "ACTCheckBox1", false);
        Press(d, "CommitButton");
    });
    Run("AFN4FN224COR");
    EXPECT_EQ(sent, (std::vector<TSent>{{4, 224, 0, "00 00 00 80"}}));
}

TEST_F(IdentityEditors, TheMeterPasswordPresetComesFromTheSettings) {
    // Written before Run, so that the value is already in the settings when the form opens and
    // fills its preset.
    IniFile(dir.path().toStdString() + "/Config.INI").WriteString("Vavodo", "MeterPassword", "Kx12");
    DialogScript script;
    script.Then("TA4F204SetForm", [&](QDialog& d) {
        EXPECT_EQ(Named<QLineEdit>(d, "EdtUserPwd")->text(), "Kx12");
        // The user name has no entry written here and keeps its own preset, so the setting changes
        // the password field alone.
        EXPECT_EQ(Named<QLineEdit>(d, "EdtUserName")->text(), "User");
        EXPECT_TRUE(Named<QRadioButton>(d, "RbTrue")->isChecked());
        d.reject();
    });
    Run("AFN4FN204");
    EXPECT_TRUE(script.AllRun());
}
