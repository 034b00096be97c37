// The editors' spin edits (F64's times, the port of the forwarding forms F9 to F11), offscreen: a
// text pasted by ctrl+V, shift+Insert, the box's menu 粘贴 or a drop stays in the box as it went
// in, and OK sends the number the box shows or refuses it naming the field, the form open, the box
// focused with what was pasted, nothing sent. Typed letters are still dropped.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>
#include <utility>

#include "editors/EditorBase.h"
#include "fakes/Clipboard.h"
#include "platform/PasteRule.h"
#include "fakes/RecordingEditorHost.h"
#include "platform/SpinBox.h"

namespace {

class SpinEdits : public RecordingEditorTest {};

struct TSpinOfEditor {
    const char* Item;
    const char* Form;
    DialogScript::Fills Before;  // the other fields, valid
    const char* Spin;
    std::string Label;
    int Min, Max;
    int Taken;   // pasted with a line end or a tab after it, it goes
    TSent Sent;  // the frame then sent
};

// The port of a forwarding form, 1~31, pasted as 25.
TSpinOfEditor Port(const char* item, const char* form, DialogScript::Fills before, TSent sent) {
    return {item, form, std::move(before), "sedtComPort", "终端通信端口号", 1, 31, 25, std::move(sent)};
}

const TSpinOfEditor kSpins[] = {
    {"AFN4FN064BT", "TSetBeginTimeForm", {}, "EdtHour", "时", 0, 23, 12, {0x04, 64, 0, "12 00 00 00"}},
    {"AFN4FN064BT", "TSetBeginTimeForm", {}, "EdtMin", "分", 0, 59, 12, {0x04, 64, 0, "00 12 00 00"}},
    {"AFN4FN064BT", "TSetBeginTimeForm", {}, "EndHour", "时", 0, 23, 12, {0x04, 64, 0, "00 00 12 00"}},
    {"AFN4FN064BT", "TSetBeginTimeForm", {}, "EndMin", "分", 0, 59, 12, {0x04, 64, 0, "00 00 00 12"}},
    Port("AFN10F009", "TA10F9SetForm", {{"medtDestAddr", "1"}}, {0x10, 9, 0, "19 00 01 00 00 00 00 00 01 00 00 01 00"}),
    Port("AFN10F010", "TA10F10SetForm", {}, {0x10, 10, 0, "19 00 00 00 00 00 00 00 AA 00"}),
    Port("AFN10F011", "TA10F11SetForm", {{"edtPWDDatas", "90"}}, {0x10, 11, 0, "19 00 00 00 00 00 00 00 FF 02 09 00"}),
};

}  // namespace

TEST_F(SpinEdits, EveryWayOfPastingStaysInTheBoxAndOkSendsWhatItShowsOrRefusesItNamingTheField) {
    for (const TPasteWay way : kPasteWays)
        for (const TSpinOfEditor& s : kSpins) {
            const std::string range = s.Label + "：数值范围为" + std::to_string(s.Min) + "~" + std::to_string(s.Max);
            const QString taken = QString::number(s.Taken);
            const struct {
                QString Pasted;
                std::string Refusal;  // none: Sent goes and the box shows the number alone
            } cases[] = {
                {QString::number(s.Max + 1), range},
                {QString::number(s.Min - 1), range},
                {"a", s.Label + "：'a' 不是有效的整数值"},
                {taken + "\r\n", ""},
                {taken + "\t", ""},
                // Two cells: the line end between them is named, as the box does not show it.
                {taken + "\r\n1", s.Label + "：第3个字符是回车符"},
            };
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(PasteWayName(way)) + " " + s.Form + "/" + s.Spin + " '" +
                             c.Pasted.toStdString() + "'");
                sent.clear();
                prompt.calls.clear();
                QString held, kept;
                bool open = false, focused = false;
                script.Then(s.Form, [&](QDialog& d) {
                    for (const auto& [name, value] : s.Before) SetControl(d, name, value);
                    TSpinBox& box = *Named<TSpinBox>(d, s.Spin);
                    PasteBy(way, box, c.Pasted);
                    held = box.Edit()->text();
                    // OK as the operator clicks it: the focus leaves the box first.
                    QPushButton& ok = *qobject_cast<TEditorForm*>(&d)->CommitButton;
                    ok.setFocus();
                    Press(d, ok.objectName());
                    open = d.isVisible();
                    kept = box.Edit()->text();
                    focused = d.focusWidget() == &box;
                    if (open) d.reject();
                });
                Run(s.Item);
                EXPECT_TRUE(script.AllRun());
                // A cell's line end is left out as it is pasted.
                EXPECT_EQ(held, OneLinePaste(c.Pasted));
                if (c.Refusal.empty()) {
                    EXPECT_TRUE(prompt.calls.empty()) << prompt.calls.front().text;
                    EXPECT_EQ(sent, std::vector<TSent>{s.Sent});
                    EXPECT_EQ(kept, taken);
                    continue;
                }
                ASSERT_FALSE(prompt.calls.empty());
                EXPECT_EQ(prompt.calls.front().text, c.Refusal);
                EXPECT_TRUE(open);
                EXPECT_TRUE(focused);
                EXPECT_EQ(kept, held);
                EXPECT_TRUE(sent.empty());
            }
        }
}

TEST_F(SpinEdits, TypedKeysAreStillFilteredAndTheArrowsStep) {
    for (const TSpinOfEditor& s : kSpins) {
        SCOPED_TRACE(std::string(s.Form) + "/" + s.Spin);
        QString typed, stepped;
        script.Then(s.Form, [&](QDialog& d) {
            TSpinBox& box = *Named<TSpinBox>(d, s.Spin);
            box.selectAll();
            QTest::keyClick(&box, Qt::Key_Delete);
            QTest::keyClicks(&box, "1a -.2");
            typed = box.Edit()->text();
            QTest::keyClick(&box, Qt::Key_Up);
            stepped = box.Edit()->text();
            d.reject();
        });
        Run(s.Item);
        EXPECT_EQ(typed, "12");
        EXPECT_EQ(stepped, "13");
    }
}
