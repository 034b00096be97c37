// Typed text that travels as GBK goes out as typed or is refused: a character GBK cannot hold, or
// a text whose bytes pass its field, is refused on OK naming the field, nothing is sent and the
// form stays open with what was typed. One row per text field of the editors; the tables' text
// cells are in TableCellsTest, the tools' fields in tests/tools.
#include <QString>
#include <string>
#include <vector>

#include "fakes/Clipboard.h"
#include "fakes/RecordingEditorHost.h"

namespace {

// n times 中: 2n bytes.
QString Zhong(int n) { return QString(n, QChar(0x4E2D)); }

struct TTextField {
    const char* Item;
    const char* Form;
    const char* Edit;
    // The text with a character GBK lacks, and the refusal.
    QString Stranger;
    std::string StrangerRefusal;
    // A text one byte or more past the field, and the refusal (a form's own message where it
    // has one for the length).
    QString Long;
    std::string LongRefusal;
    const char* Commit = "CommitButton";
    // What else the form needs to send.
    DialogScript::Fills Fills = {};
};

class TypedTexts : public RecordingEditorTest {};

}  // namespace

TEST_F(TypedTexts, EveryGbkTextFieldRefusesWhatItCannotSendWholeNamingTheField) {
    const QString a = QStringLiteral("a");
    const std::vector<TTextField> fields = {
        {"AFN5FN032", "TA5F32SetForm", "Memo1", QStringLiteral("停电😀"),
         "信息内容：字符“😀”(U+1F600)不能用GBK编码发送", a + Zhong(120), "信息内容：长度为241字节，最多200字节"},
        {"AFN5FN088", "TA5F88SetForm", "Memo1", QStringLiteral("AT+™"), "AT指令：字符“™”(U+2122)不能用GBK编码发送",
         a + Zhong(128), "AT指令：长度为257字节，最多255字节"},
        {"AFN4FN016", "TVLanUserForm", "EdtUser", QStringLiteral("한국"),
         "虚拟专网用户名：字符“한”(U+D55C)不能用GBK编码发送", a + Zhong(16), "虚拟专网用户名：长度为33字节，最多32字节",
         "BtnOK"},
        {"AFN4FN016", "TVLanUserForm", "EdtPassword", QStringLiteral("١٢٣"),
         "虚拟专网密码：字符“١”(U+0661)不能用GBK编码发送", a + Zhong(16), "虚拟专网密码：长度为33字节，最多32字节", "BtnOK"},
        {"AFN4FN003", "TA4F3SetForm", "APNEdit", QStringLiteral("𠀀"), "APN：字符“𠀀”(U+20000)不能用GBK编码发送",
         a + Zhong(8), "APN：长度为17字节，最多16字节", "CommitButton", {{"MastPortEdit", "21"}, {"BackPortEdit", "21"}}},
        {"AFN4FN007", "TA4F7SetForm", "edtUserName", QStringLiteral("u😀"), "用户名：字符“😀”(U+1F600)不能用GBK编码发送",
         QStringLiteral("abc"), "输入的用户名和定义的长度不一致", "CommitButton",
         {{"edtProxyPortEdit", "0"}, {"edtUserNameLen", "2"}, {"edtPWDLen", "0"}, {"edtListeningPort", "0"}}},
        {"AFN4FN029", "TA4F29SetForm", "edtDisNum", QStringLiteral("1™"), "显示号：字符“™”(U+2122)不能用GBK编码发送",
         a + Zhong(6), "显示号：长度为13字节，最多12字节", "btnSet"},
        {"N1621", "TA4F162SetForm", "edt1", QStringLiteral("한"), "设备编号：字符“한”(U+D55C)不能用GBK编码发送",
         a + Zhong(4), "设备编号：长度为9字节，最多8字节"},
        {"N1971", "TA4F197SetForm", "xzqhEdit", QStringLiteral("终端😀"), "终端名称：字符“😀”(U+1F600)不能用GBK编码发送",
         a + Zhong(15), "终端名称：长度为31字节，最多30字节"},
        {"N1981", "TA4F198SetForm", "xzqhEdit", QStringLiteral("١"), "终端运行标识码：字符“١”(U+0661)不能用GBK编码发送",
         a + Zhong(10), "终端运行标识码：长度为21字节，最多20字节"},
        {"N199APN1", "TA4F199SetForm", "edt2", QStringLiteral("cm𠀀"), "APN4：字符“𠀀”(U+20000)不能用GBK编码发送",
         a + Zhong(8), "APN4：长度为17字节，最多16字节"},
        {"AFN4FN204", "TA4F204SetForm", "EdtUserPwd", QStringLiteral("p™"),
         "电能表通讯密码：字符“™”(U+2122)不能用GBK编码发送", a + Zhong(8), "电能表通讯密码：长度为17字节，最多16字节",
         "CommitButton", {{"ControlEdit", "3"}}},
        {"AFN4FN218", "TA4F218SetForm", "EdtproductName", QStringLiteral("한국"),
         "产品名称：字符“한”(U+D55C)不能用GBK编码发送", a + Zhong(10), "产品名称超过指定长度!"},
        {"AFN4FN219", "TA4F219SetForm", "edtData", QStringLiteral("Z😀"), "资产表号：字符“😀”(U+1F600)不能用GBK编码发送",
         a + Zhong(16), "资产表号：长度为33字节，最多32字节", "btnSet"},
        {"AFN4FN219COR", "TA4F219CORSetForm", "edtpsw", QStringLiteral("١٢٣"),
         "lcd密码：字符“١”(U+0661)不能用GBK编码发送", a + Zhong(4), "lcd密码：长度为9字节，最多8字节", "CommitButton",
         {{"edtlcdtime", "1"}, {"edtinttime", "1"}, {"edt1", "1"}, {"edt2", "1"}, {"edt3", "1"}, {"Edit1", "1"},
          {"Edit2", "1"}}},
        {"AFN4FN227COR", "TA4F227CORSetForm", "EdtUser", QStringLiteral("𠀀"),
         "虚拟专网用户名：字符“𠀀”(U+20000)不能用GBK编码发送", a + Zhong(16), "虚拟专网用户名：长度为33字节，最多32字节"},
        {"AFN4FN227COR", "TA4F227CORSetForm", "Edit2", QStringLiteral("™"), "备用：字符“™”(U+2122)不能用GBK编码发送",
         a + Zhong(10), "备用：长度为21字节，最多20字节"},
        {"AFN4FN091HT", "TA4F91SetForm", "edtUserID", QStringLiteral("户😀"), "户号：字符“😀”(U+1F600)不能用GBK编码发送",
         QStringLiteral("abc"), "户号：长度为3字节，最多2字节", "CommitButton", {{"edtUserIDLen", "2"}}},
        {"AFN4FN092", "TA4F92SetForm", "edtUserName", QStringLiteral("١١٠"),
         "联系电话：字符“١”(U+0661)不能用GBK编码发送", Zhong(2), "联系电话：长度为4字节，最多3字节", "CommitButton",
         {{"edtUserNameLen", "3"}}},
        {"AFN4FN095", "TA4F95SetForm", "Memo1", QStringLiteral("한국"), "汉字信息：字符“한”(U+D55C)不能用GBK编码发送",
         a + Zhong(50), "汉字信息：长度为101字节，最多100字节"},
    };
    for (const TTextField& f : fields) {
        for (const auto& [text, refusal] : {std::pair{f.Stranger, f.StrangerRefusal}, std::pair{f.Long, f.LongRefusal}}) {
            SCOPED_TRACE(std::string(f.Item) + " " + f.Edit + " " + text.toStdString());
            sent.clear();
            prompt.calls.clear();
            bool open = false;
            QString kept;
            DialogScript steps;
            steps.Then(f.Form, [&](QDialog& d) {
                for (const auto& [name, value] : f.Fills) SetControl(d, name, value);
                SetControl(d, f.Edit, text);
                Press(d, f.Commit);
                open = d.isVisible();
                kept = QString::fromStdString(ReadControls(d).Text(f.Edit));
                if (open) d.reject();
            });
            Run(f.Item);
            EXPECT_TRUE(steps.AllRun());
            EXPECT_EQ(prompt.onlyText(), refusal);
            EXPECT_TRUE(open);
            EXPECT_EQ(kept, text);
            EXPECT_TRUE(sent.empty());
        }
    }
}

// An APN pasted into F3's editor, as the operator pastes it, stays whole in its edit: past its 16
// characters OK refuses it naming APN, the form open with what was pasted, and no AFN 04H F3 goes
// (cut, it would switch the terminal to an APN nobody typed); at 16 it goes exactly.
TEST_F(TypedTexts, AnApnPastedIntoF3GoesWholeOrNotAtAll) {
    const std::string apn16 = "cmnet.sgcc.gd.ap";
    std::vector<uint8_t> unit = {0, 0, 0, 0, 21, 0, 0, 0, 0, 0, 21, 0};
    unit.insert(unit.end(), apn16.begin(), apn16.end());
    const struct {
        QString Pasted;
        std::string Refusal;  // none: it goes
    } cases[] = {{QStringLiteral("cmnet.sgcc.gd.apn"), "APN：长度为17个字符，最多16个字符"},
                 {QString::fromStdString(apn16), ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pasted.toStdString());
        sent.clear();
        prompt.calls.clear();
        bool open = false;
        QString kept;
        DialogScript steps;
        steps.Then("TA4F3SetForm", [&](QDialog& d) {
            SetControl(d, "MastPortEdit", "21");
            SetControl(d, "BackPortEdit", "21");
            auto* edit = d.findChild<QLineEdit*>("APNEdit");
            PasteOver(*edit, c.Pasted);
            Press(d, "CommitButton");
            open = d.isVisible();
            kept = edit->text();
            if (open) d.reject();
        });
        Run("AFN4FN003");
        EXPECT_TRUE(steps.AllRun());
        EXPECT_EQ(kept, c.Pasted);
        if (c.Refusal.empty()) {
            EXPECT_TRUE(prompt.calls.empty());
            EXPECT_EQ(sent, (std::vector<TSent>{{0x04, 3, 0, Hex(unit)}}));
        } else {
            EXPECT_EQ(prompt.onlyText(), c.Refusal);
            EXPECT_TRUE(open);
            EXPECT_TRUE(sent.empty());
        }
    }
}

// What GBK holds goes out as it always did: whole, and a field's last byte may be a trail byte.
TEST_F(TypedTexts, TextsGbkHoldsGoWhole) {
    const std::vector<TSendCase> cases = {
        {"AFN5FN032", "TA5F32SetForm", {{"Memo1", QStringLiteral("李堃€")}}, "CommitButton", {5, 32, 0, "00 05 C0 EE 88 D2 80"}},
        // 200 bytes fill the message.
        {"AFN5FN032", "TA5F32SetForm", {{"Memo1", Zhong(100)}}, "CommitButton",
         {5, 32, 0, "00 C8 " + Times("D6 D0", 100)}},
        {"AFN4FN016", "TVLanUserForm", {{"EdtUser", QStringLiteral("喆镕é")}, {"EdtPassword", Zhong(16)}}, "BtnOK",
         {4, 16, 0, "86 B4 E9 46 A8 A6 " + Times("00", 26) + " " + Times("D6 D0", 16)}},
        {"N1981", "TA4F198SetForm", {{"xzqhEdit", QStringLiteral("李堃")}}, "CommitButton",
         {4, 198, 0, "C0 EE 88 D2 " + Times("00", 16)}},
    };
    RunSendCases(cases);
}
