// The editors' edits with a key filter (digits only are typed), offscreen: what the operator
// pastes there by ctrl+V, shift+Insert, the edit's menu 粘贴 or a drop goes in whole, and OK sends
// what the edit shows or refuses it naming the field, the form open with what was pasted; never
// the value the edit held before. Typed keys are still filtered.
#include <QLineEdit>
#include <QTest>
#include <QTreeWidgetItem>
#include <functional>
#include <string>

#include "fakes/Clipboard.h"
#include "platform/PasteRule.h"
#include "fakes/RecordingEditorHost.h"
#include "platform/TreeList.h"

namespace {

class KeyFilteredEdits : public RecordingEditorTest {};

struct TEditorOfEdit {
    const char* Item;
    const char* Form;
    DialogScript::Fills Before;  // the other fields, valid
    const char* Edit;
    const char* Commit;
};

const TEditorOfEdit kMeterIndex{"AFN5FN040", "TA5F40Form", {{"Ind", "1"}, {"PW", "12345678"}}, "Ind", "CommitButton"};
const TEditorOfEdit kMeterPassword{"AFN5FN040", "TA5F40Form", {{"Ind", "1"}, {"PW", "00112233"}}, "PW", "CommitButton"};
const TEditorOfEdit kReadingPort{"AFN4FN090GB",
                                 "TA4F90GBSetFrm",
                                 {{"PortNo", "2"}, {"OutTim", "1"}, {"WaTim", "1"}, {"ReSnCunt", "1"}},
                                 "PortNo",
                                 "Button1"};
const TEditorOfEdit kKeyUsers{"AFN4FN096GB", "TA4F96Frm", {{"Num", "1"}}, "Num", "CommitButton"};

// F96's list filled from the count pasted, each key user's number given.
void FillKeyUsers(QDialog& d) {
    Press(d, "btnFill");
    TTreeList& list = *Named<TTreeList>(d, "List");
    for (int r = 0; r < list.topLevelItemCount(); ++r) list.topLevelItem(r)->setText(2, QString::number(7 + r));
}

}  // namespace

TEST_F(KeyFilteredEdits, EveryWayOfPastingGoesInWholeAndOkSendsWhatTheEditShowsOrRefusesItNamingTheField) {
    const struct {
        const TEditorOfEdit& Editor;
        QString Pasted;
        std::string Refusal;  // the start of the refusal; none: Sent goes
        TSent Sent;
        std::function<void(QDialog&)> Then;  // after the paste, before OK
    } cases[] = {
        // 电表序号 1: the pasted 2 goes, not the 1 it held.
        {kMeterIndex, "2\r\n", "", {0x05, 40, 0, "02 00 00 12 34 56 78"}, {}},
        {kMeterIndex, "2 ", "", {0x05, 40, 0, "02 00 00 12 34 56 78"}, {}},
        {kMeterIndex, "2\t", "", {0x05, 40, 0, "02 00 00 12 34 56 78"}, {}},
        {kMeterIndex, "2a", "电表序号：'2a' 不是有效的整数值", {}, {}},
        {kMeterIndex, "12\r\n3", "电表序号：第3个字符是回车符", {}, {}},
        // 密码 remembered as 00112233: the pasted one goes or is refused, never the remembered.
        {kMeterPassword, "12345678", "", {0x05, 40, 0, "01 00 00 12 34 56 78"}, {}},
        {kMeterPassword, "1234567A", "", {0x05, 40, 0, "01 00 00 12 34 56 7A"}, {}},
        {kMeterPassword, "1234567\t", "密码：'1234567' 不是成对的十六进制数字", {}, {}},
        {kMeterPassword, "12345678\r\n", "", {0x05, 40, 0, "01 00 00 12 34 56 78"}, {}},
        {kMeterPassword, "1234\r\n5678", "密码：第5个字符是回车符", {}, {}},
        {kMeterPassword, "12345678 ", "密码：最后一个字符是空格", {}, {}},
        // The port of 终端集中抄表通信参数, with its three neighbours in one box.
        {kReadingPort, "5\r\n", "", {0x04, 90, 0, "05 00 01 01 01"}, {}},
        {kReadingPort, "5 ", "", {0x04, 90, 0, "05 00 01 01 01"}, {}},
        {kReadingPort, "5\t", "", {0x04, 90, 0, "05 00 01 01 01"}, {}},
        {kReadingPort, "5a", "终端集中抄表通信端口号：输入的数值不正确!", {}, {}},
        {kReadingPort, "1\r\n2", "终端集中抄表通信端口号：第2个字符是回车符", {}, {}},
        // 重点户个数, filled into the list and sent.
        {kKeyUsers, "2\r\n", "", {0x04, 96, 0, "02 07 00 08 00"}, FillKeyUsers},
        {kKeyUsers, "2\t", "", {0x04, 96, 0, "02 07 00 08 00"}, FillKeyUsers},
        {kKeyUsers, "2a", "重点户个数：'2a' 不是有效的整数值", {}, FillKeyUsers},
        {kKeyUsers, "2a", "重点户个数：输入的数值不正确!", {}, {}},
    };
    for (const TPasteWay way : kPasteWays)
        for (const auto& c : cases) {
            const TEditorOfEdit& e = c.Editor;
            SCOPED_TRACE(std::string(PasteWayName(way)) + " " + e.Form + "/" + e.Edit + " " + c.Pasted.toStdString());
            sent.clear();
            prompt.calls.clear();
            QString held, kept;
            bool open = false;
            script.Then(e.Form, [&](QDialog& d) {
                for (const auto& [name, value] : e.Before) SetControl(d, name, value);
                QLineEdit& edit = *Named<QLineEdit>(d, e.Edit);
                PasteBy(way, edit, c.Pasted);
                held = edit.text();
                if (c.Then) c.Then(d);
                Press(d, e.Commit);
                open = d.isVisible();
                kept = edit.text();
                if (open) d.reject();
            });
            Run(e.Item);
            EXPECT_TRUE(script.AllRun());
            // A cell's line end is left out at the paste.
            EXPECT_EQ(held, OneLinePaste(c.Pasted));
            if (c.Refusal.empty()) {
                EXPECT_TRUE(prompt.calls.empty()) << prompt.calls.front().text;
                EXPECT_EQ(sent, std::vector<TSent>{c.Sent});
                continue;
            }
            ASSERT_FALSE(prompt.calls.empty());
            EXPECT_TRUE(prompt.calls.front().text.starts_with(c.Refusal)) << prompt.calls.front().text;
            EXPECT_TRUE(open);
            EXPECT_EQ(kept, held);
            EXPECT_TRUE(sent.empty());
        }
}

TEST_F(KeyFilteredEdits, TypedKeysAreStillFiltered) {
    for (const TEditorOfEdit* e : {&kMeterIndex, &kMeterPassword, &kReadingPort, &kKeyUsers}) {
        SCOPED_TRACE(std::string(e->Form) + "/" + e->Edit);
        QString typed;
        script.Then(e->Form, [&](QDialog& d) {
            QLineEdit& edit = *Named<QLineEdit>(d, e->Edit);
            edit.clear();
            QTest::keyClicks(&edit, "1a -.2");
            typed = edit.text();
            d.reject();
        });
        Run(e->Item);
        EXPECT_EQ(typed, "12");
    }
}
