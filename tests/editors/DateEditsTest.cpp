// The date and time edits of the forms the menus reach, offscreen: a text pasted into one by
// ctrl+V, shift+Insert, the menu's 粘贴 or a drop is refused on OK naming the field, the form open,
// the edit focused, its text kept and nothing sent; or taken as the edit then shows it, the value
// alone, and sent as that value is.
#include <QDialog>
#include <QTest>
#include <functional>

#include "editors/A4TaskSets.h"
#include "editors/A5ControlForms.h"
#include "editors/ACF248S.h"
#include "editors/QueryInput.h"
#include "fakes/Clipboard.h"
#include "fakes/HexText.h"
#include "fakes/RecordingEditorHost.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"

namespace {

class DateEdits : public RecordingEditorTest {
protected:
    // What the form sent, or gave its caller, once `in` had run in it and pressed its OK.
    using TInForm = std::function<void(QDialog&)>;
    using TRun = std::function<std::vector<std::string>(DateEdits&, const TInForm&)>;

    // A form opened by its menu item; what went is the frames it sent.
    static TRun Menu(const char* item, const char* form, std::function<void(QDialog&)> prepare = {}) {
        return [=](DateEdits& t, const TInForm& in) {
            t.sent.clear();
            t.script.Then(form, [&](QDialog& d) {
                if (prepare) prepare(d);
                in(d);
            });
            t.Run(item);
            std::vector<std::string> went;
            for (const TSent& s : t.sent) went.push_back(s.Data);
            return went;
        };
    }
    // A view that stays open and sends by its own button.
    template <class TForm>
    static TRun View() {
        return [](DateEdits& t, const TInForm& in) {
            t.sent.clear();
            TForm view(nullptr);
            view.show();
            in(view);
            std::vector<std::string> went;
            for (const TSent& s : t.sent) went.push_back(s.Data);
            return went;
        };
    }
    // A dialog its caller runs and reads once it is accepted.
    template <class TForm>
    static TRun Asked(std::function<std::string(const TForm&)> read) {
        return [=](DateEdits& t, const TInForm& in) {
            TForm form;
            t.script.Then(form.objectName(), in);
            if (Dialogs::exec(form) != QDialog::Accepted) return std::vector<std::string>{};
            return std::vector<std::string>{read(form)};
        };
    }
};

template <size_t N>
std::string Tag(const std::array<uint8_t, N>& tag) {
    return Hex(tag.data(), N);
}

}  // namespace

TEST_F(DateEdits, APasteIsRefusedOnOkNamingTheFieldOrSentAsTheEditShowsIt) {
    const TRun f31 = Menu("AFN5FN031", "TA5F31SetForm", [](QDialog& d) { SetControl(d, "CheckBox1", false); });
    const TRun f65 = Menu("AFN4FN065", "TA4F65SetForm");
    const TRun daily = View<TADF248SForm>();
    const TRun day = Asked<TInputDateForm>([](const auto& f) { return Tag(f.DayTag) + "/" + Tag(f.MonthTag); });
    const TRun task = Asked<TInputDate15Frm>([](const auto& f) { return Tag(f.TimeTag); });
    const TRun curve = Asked<TInputDataForm>([](const auto& f) { return Tag(f.StartTime); });
    const TRun span = Asked<TReadEmInfoForm>([](const auto& f) {
        return f.SpanBegin.toString(Qt::ISODate).toStdString() + "/" + f.SpanEnd.toString(Qt::ISODate).toStdString();
    });
    const struct {
        const char* Form;
        TRun Run;
        const char* Edit;
        const char* Label;
        const char* Commit;
    } edits[] = {
        {"TA5F31SetForm", f31, "DateTimePicker1", "日期", "CommitButton"},
        {"TA5F31SetForm", f31, "DateTimePicker2", "时间", "CommitButton"},
        {"TA4F65SetForm", f65, "DateTimePicker1", "发送基准时间", "CommitButton"},
        {"TA4F65SetForm", f65, "DateTimePicker2", "发送基准时间", "CommitButton"},
        {"TADF248SForm", daily, "DateTimePicker1", "起始时间", "btnQuery"},
        {"TInputDateForm", day, "DateTimePicker1", "日期", "BtnOK"},
        {"TInputDate15Frm", task, "Date", "日期", "BtnOK"},
        {"TInputDate15Frm", task, "time", "时间", "BtnOK"},
        {"TInputDataForm", curve, "BeginDate", "起始日期", "BtnOK"},
        {"TInputDataForm", curve, "BeginTime", "起始时间", "BtnOK"},
        {"TReadEmInfoForm", span, "BeginDate", "起始日期", "BtnOK"},
        {"TReadEmInfoForm", span, "BeginTime", "起始时间", "BtnOK"},
        {"TReadEmInfoForm", span, "EndDate", "结束日期", "BtnOK"},
        {"TReadEmInfoForm", span, "EndTime", "结束时间", "BtnOK"},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(std::string(e.Form) + " " + e.Edit);
        const auto field = [&](QDialog& d) { return d.findChild<TDateTimeEdit*>(QString::fromLatin1(e.Edit)); };
        const auto isDate = [&](QDialog& d) { return qobject_cast<TDateEdit*>(field(d)) != nullptr; };
        // The value each good paste gives, set as a fill sets it: what the paste must send.
        const auto setTo = [&](QDialog& d) {
            if (auto* date = qobject_cast<TDateEdit*>(field(d)))
                date->setDate(QDate(2026, 12, 18));
            else
                qobject_cast<TTimeEdit*>(field(d))->setTime(QTime(9, 8, 7));
        };
        const std::vector<std::string> expected = e.Run(*this, [&](QDialog& d) {
            ASSERT_NE(field(d), nullptr);
            // The other edits of the form hold fixed values, as the pastes below find them.
            for (TDateEdit* date : d.findChildren<TDateEdit*>()) date->setDate(QDate(2026, 12, 18));
            for (TTimeEdit* time : d.findChildren<TTimeEdit*>()) time->setTime(QTime(9, 8, 7));
            setTo(d);
            Press(d, e.Commit);
        });
        ASSERT_FALSE(expected.empty());
        ASSERT_TRUE(prompt.calls.empty()) << prompt.calls[0].text;

        for (const TPasteWay way : kPasteWays)
            for (const bool good : {false, true}) {
                SCOPED_TRACE(std::string(PasteWayName(way)) + (good ? " good" : " bad"));
                prompt.calls.clear();
                QString pasted, kept;
                bool open = false, focused = false;
                const std::vector<std::string> went = e.Run(*this, [&](QDialog& d) {
                    for (TDateEdit* date : d.findChildren<TDateEdit*>()) date->setDate(QDate(2026, 12, 18));
                    for (TTimeEdit* time : d.findChildren<TTimeEdit*>()) time->setTime(QTime(9, 8, 7));
                    if (isDate(d))
                        pasted = good ? QStringLiteral("2026-12-18\r\n") : QStringLiteral("2026-13-45");
                    else
                        pasted = good ? QStringLiteral("09:08:07\r\n") : QStringLiteral("24:00:00");
                    PasteBy(way, *field(d), pasted);
                    // OK takes the focus from the edit, as a click on it does.
                    d.findChild<QWidget*>(QString::fromLatin1(e.Commit))->setFocus();
                    Press(d, e.Commit);
                    open = d.isVisible();
                    kept = field(d)->Edit()->text();
                    // The form's focus, whether or not its window is the active one.
                    focused = d.focusWidget() == field(d) || d.focusWidget() == field(d)->Edit();
                });
                if (good) {
                    EXPECT_TRUE(prompt.calls.empty()) << prompt.calls[0].text;
                    EXPECT_EQ(went, expected);
                    EXPECT_EQ(kept, pasted.trimmed());
                    continue;
                }
                ASSERT_EQ(prompt.calls.size(), 1u);
                const std::string kind = pasted.contains(u'-') ? "日期" : "时间";
                EXPECT_EQ(prompt.calls[0].text,
                          std::string(e.Label) + "：'" + pasted.toStdString() + "' 不是有效的" + kind);
                EXPECT_TRUE(went.empty());
                EXPECT_TRUE(open);
                EXPECT_TRUE(focused);
                EXPECT_EQ(kept, pasted);
            }
    }
}
