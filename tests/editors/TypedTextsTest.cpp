// Typed text that travels as GBK goes out as typed or is refused: a character GBK cannot hold, a
// control character (a line end, tab or NUL pasted with it) or a text whose bytes pass its field,
// is refused on OK naming the field, nothing is sent and the form stays open with what was typed. One row per text
// field of the editors; the tables' text cells are in TableCellsTest, the tools' fields in tests/tools.
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QString>
#include <QTest>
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
        std::vector<std::pair<QString, std::string>> texts = {{f.Stranger, f.StrangerRefusal}, {f.Long, f.LongRefusal}};
        // A line end, a tab or a NUL pasted with a text into an edit of one line: refused naming the
        // field and the character (a memo's lines are in MemoLinesGoAsTheyShow).
        const std::string label = f.StrangerRefusal.substr(0, f.StrangerRefusal.find("："));
        if (std::string(f.Edit) != "Memo1")
            for (const auto& [suffix, name] :
                 {std::pair{QStringLiteral("\r\n"), "回车符"}, std::pair{QStringLiteral("\n"), "换行符"},
                  std::pair{QStringLiteral("\t"), "制表符"}, std::pair{QString(QChar(0)), "空字符"}})
                texts.emplace_back(QStringLiteral("x") + suffix,
                                   label + (suffix.size() == 2 ? "：第2个字符是" : "：最后一个字符是") + name);
        for (const auto& [text, refusal] : texts) {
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

// An APN pasted from a spreadsheet's cell into F3's editor: the cell's line end is left out at the
// paste and the APN goes exactly as it shows. A tab inside it (two cells), which the edit does not
// show, is refused naming it, the APN focused with the tab selected whatever box came before (a bad
// address refused first): one Backspace, and OK sends what the edit then shows.
TEST_F(TypedTexts, AnApnPastedFromACellGoesAsItShowsAndARefusedTabIsOneKeyAway) {
    const auto unit = [](const std::string& apn) {
        std::vector<uint8_t> u = {0, 0, 0, 0, 21, 0, 0, 0, 0, 0, 21, 0};
        u.insert(u.end(), apn.begin(), apn.end());
        u.resize(12 + 16);
        return Hex(u);
    };
    for (const TPasteWay way : kPasteWays) {
        SCOPED_TRACE(PasteWayName(way));
        sent.clear();
        prompt.calls.clear();
        std::vector<std::string> said;
        QString selected;
        bool focused = false;
        DialogScript steps;
        steps.Then("TA4F3SetForm", [&](QDialog& d) {
            SetControl(d, "MastPortEdit", "21");
            SetControl(d, "BackPortEdit", "21");
            auto* apn = d.findChild<QLineEdit*>("APNEdit");
            PasteBy(way, *apn, QStringLiteral("cmnet\r\n"));
            EXPECT_EQ(apn->text(), QStringLiteral("cmnet"));
            SetControl(d, "MastIPEdit", "1.2.3");
            PasteBy(way, *apn, QStringLiteral("cm\tnet"));
            Press(d, "CommitButton");
            SetControl(d, "MastIPEdit", "");
            Press(d, "CommitButton");
            for (const auto& c : prompt.calls) said.push_back(c.text);
            focused = d.focusWidget() == apn;
            selected = apn->selectedText();
            QTest::keyClick(apn, Qt::Key_Backspace);
            prompt.calls.clear();
            Press(d, "CommitButton");
        });
        Run("AFN4FN003");
        EXPECT_TRUE(steps.AllRun());
        EXPECT_EQ(said, (std::vector<std::string>{"IP地址设置不正确", "APN：第3个字符是制表符"}));
        EXPECT_TRUE(focused);
        EXPECT_EQ(selected, QStringLiteral("\t"));
        EXPECT_TRUE(prompt.calls.empty());
        EXPECT_EQ(sent, (std::vector<TSent>{{0x04, 3, 0, unit("cmnet")}}));
    }
}

// A memo whose lines go out (F32's 信息内容, F95's 汉字信息), pasted into as the operator pastes: its
// line ends go as line feeds, one per line the memo shows (a CR pasted makes a new line there and
// goes as one); a tab or a NUL is refused naming the field, the memo kept and nothing sent. F88's
// AT command joins its lines, as it always did, and refuses a tab the same way.
TEST_F(TypedTexts, MemoLinesGoAsTheyShow) {
    struct TMemo {
        const char* Item;
        const char* Form;
        std::string Label;
        std::string Head;  // the unit's bytes before the text, its length byte last but one
    };
    const TMemo memos[] = {{"AFN5FN032", "TA5F32SetForm", "信息内容", "00"},
                           {"AFN4FN095", "TA4F95SetForm", "汉字信息", "11"}};
    const struct {
        QString Pasted;
        std::string Sent;  // the text's bytes with their length byte; else the refusal's ending
    } cases[] = {
        {QStringLiteral("第一行\n第二行"), "0D B5 DA D2 BB D0 D0 0A B5 DA B6 FE D0 D0"},
        {QStringLiteral("a\r\nb\r\n"), "04 61 0A 62 0A"},
        {QStringLiteral("a\rb"), "03 61 0A 62"},
        {QStringLiteral("a\tb"), "：第2个字符是制表符"},
        {QStringLiteral("a\nb") + QChar(0), "：最后一个字符是空字符"},
        {QStringLiteral("a\n\x1B\n"), "：第3个字符是控制字符(U+001B)"},
    };
    for (const TMemo& m : memos)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(m.Item) + " " + testing::PrintToString(c.Pasted.toStdString()));
            sent.clear();
            prompt.calls.clear();
            bool open = false, focused = false;
            QString selected;
            DialogScript steps;
            steps.Then(m.Form, [&](QDialog& d) {
                auto* memo = d.findChild<QPlainTextEdit*>("Memo1");
                QApplication::clipboard()->setText(c.Pasted);
                memo->selectAll();
                memo->paste();
                Press(d, "CommitButton");
                open = d.isVisible();
                focused = d.focusWidget() == memo;
                selected = memo->textCursor().selectedText();
                if (open) d.reject();
            });
            Run(m.Item);
            EXPECT_TRUE(steps.AllRun());
            if (c.Sent.starts_with("：")) {
                EXPECT_EQ(prompt.onlyText(), m.Label + c.Sent);
                EXPECT_TRUE(open);
                EXPECT_TRUE(sent.empty());
                // The character refused, which the memo does not show, is one key away.
                EXPECT_TRUE(focused);
                EXPECT_EQ(selected.size(), 1);
                EXPECT_EQ(selected.front().category(), QChar::Other_Control);
            } else {
                EXPECT_TRUE(prompt.calls.empty()) << prompt.calls[0].text;
                ASSERT_EQ(sent.size(), 1u);
                EXPECT_EQ(sent[0].Data, m.Head + " " + c.Sent);
            }
        }
    // F88 sends its lines joined; a tab in a line is refused.
    for (const auto& [pasted, result] :
         {std::pair{QStringLiteral("AT\r\n+CSQ\n"), std::string("06 41 54 2B 43 53 51")},
          std::pair{QStringLiteral("AT\n+C\tSQ"), std::string("AT指令：第6个字符是制表符")}}) {
        SCOPED_TRACE(result);
        sent.clear();
        prompt.calls.clear();
        DialogScript steps;
        steps.Then("TA5F88SetForm", [&](QDialog& d) {
            QApplication::clipboard()->setText(pasted);
            d.findChild<QPlainTextEdit*>("Memo1")->paste();
            Press(d, "CommitButton");
            if (d.isVisible()) d.reject();
        });
        Run("AFN5FN088");
        if (sent.empty()) {
            EXPECT_EQ(prompt.onlyText(), result);
        } else {
            EXPECT_EQ(sent[0].Data, result);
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
