// The date and time edits of the forms the menus reach, offscreen: a text pasted into one by
// ctrl+V, shift+Insert, the menu's 粘贴 or a drop is refused on OK naming the field, the form open,
// the edit focused, its text kept and nothing sent; or taken as the edit then shows it, the value
// alone, and sent as that value is.
#include <QDialog>
#include <QTest>
#include <array>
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

// A date or time that is none, and its refusal naming the field.
QString Bad(bool date) { return date ? QStringLiteral("2026-13-45") : QStringLiteral("24:00:00"); }
std::string BadRefusal(const std::string& label, const QString& bad) {
    const bool date = bad.contains(u'-');
    return label + "：'" + bad.toStdString() + "' 不是有效的" +
           (date ? "日期，请按yyyy-MM-dd输入，如2026-01-05" : "时间，请按HH:mm:ss输入，如08:05:00");
}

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
                        pasted = good ? QStringLiteral("2026-12-18\r\n") : Bad(true);
                    else
                        pasted = good ? QStringLiteral("09:08:07\r\n") : Bad(false);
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
                EXPECT_EQ(prompt.calls[0].text, BadRefusal(e.Label, pasted));
                EXPECT_TRUE(went.empty());
                EXPECT_TRUE(open);
                EXPECT_TRUE(focused);
                EXPECT_EQ(kept, pasted);
            }
    }
}

// A form checks its date and time fields on OK in the order they stand: with a value that is none
// in each, OK names the first (the upper one, or the left one of a row), and once that one is put
// right, the next; a field above them before them, one below them after them.
TEST_F(DateEdits, AFormNamesTheFirstOfItsRefusedFieldsInTheOrderTheyStand) {
    const auto nothing = [](const auto&) { return std::string(); };
    const struct {
        const char* Form;
        TRun Run;
        std::vector<std::pair<const char*, const char*>> Fields;  // edit and label, as they stand
        const char* Commit;
        // An edit above them and one below, each given a bad value and named so.
        std::array<const char*, 3> Above = {};  // edit, bad value, good value
        std::string AboveRefusal = {};
        std::array<const char*, 2> Below = {};  // edit, bad value
        std::string BelowRefusal = {};
    } forms[] = {
        {"TInputDate15Frm", Asked<TInputDate15Frm>(nothing), {{"Date", "日期"}, {"time", "时间"}}, "BtnOK"},
        {"TInputDataForm",
         Asked<TInputDataForm>(nothing),
         {{"BeginDate", "起始日期"}, {"BeginTime", "起始时间"}},
         "BtnOK",
         {},
         {},
         {"EdtPoint", "256"},
         "点数：数值范围为0~255"},
        {"TReadEmInfoForm",
         Asked<TReadEmInfoForm>(nothing),
         {{"BeginDate", "起始日期"}, {"BeginTime", "起始时间"}, {"EndDate", "结束日期"}, {"EndTime", "结束时间"}},
         "BtnOK"},
        {"TA5F31SetForm",
         Menu("AFN5FN031", "TA5F31SetForm", [](QDialog& d) { SetControl(d, "CheckBox1", false); }),
         {{"DateTimePicker1", "日期"}, {"DateTimePicker2", "时间"}},
         "CommitButton"},
        // The base time stands between the period and the ratio.
        {"TA4F65SetForm",
         Menu("AFN4FN065", "TA4F65SetForm"),
         {{"DateTimePicker1", "发送基准时间"}, {"DateTimePicker2", "发送基准时间"}},
         "CommitButton",
         {"CycleValueEdit", "64", "15"},
         "发送周期范围为1~63",
         {"REdit", "256"},
         "抽取倍率范围为0~255"},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.Form);
        prompt.calls.clear();
        const std::vector<std::string> went = form.Run(*this, [&](QDialog& d) {
            const auto field = [&](const char* name) { return d.findChild<QWidget*>(QString::fromLatin1(name)); };
            const auto edit = [&](const char* name) { return qobject_cast<TDateTimeEdit*>(field(name)); };
            const auto press = [&] {
                prompt.calls.clear();
                Press(d, form.Commit);
                EXPECT_TRUE(d.isVisible());
                return prompt.calls.size() == 1 ? prompt.calls[0].text : std::string("no single refusal");
            };
            // As they stand on the form: row by row, each row from the left.
            std::vector<const char*> standing;
            if (form.Above[0]) standing.push_back(form.Above[0]);
            for (const auto& [name, label] : form.Fields) standing.push_back(name);
            if (form.Below[0]) standing.push_back(form.Below[0]);
            for (size_t i = 1; i < standing.size(); ++i) {
                ASSERT_NE(field(standing[i - 1]), nullptr) << standing[i - 1];
                ASSERT_NE(field(standing[i]), nullptr) << standing[i];
                const QPoint upper = field(standing[i - 1])->mapTo(&d, QPoint(0, 0));
                const QPoint lower = field(standing[i])->mapTo(&d, QPoint(0, 0));
                EXPECT_TRUE(upper.y() < lower.y() || (upper.y() == lower.y() && upper.x() < lower.x()))
                    << standing[i - 1] << " before " << standing[i];
            }
            if (form.Above[0]) SetControl(d, form.Above[0], form.Above[1]);
            if (form.Below[0]) SetControl(d, form.Below[0], form.Below[1]);
            for (const auto& [name, label] : form.Fields)
                PasteBy(TPasteWay::CtrlV, *edit(name), Bad(qobject_cast<TDateEdit*>(edit(name)) != nullptr));
            if (form.Above[0]) {
                EXPECT_EQ(press(), form.AboveRefusal);
                SetControl(d, form.Above[0], form.Above[2]);
            }
            for (const auto& [name, label] : form.Fields) {
                SCOPED_TRACE(name);
                EXPECT_EQ(press(), BadRefusal(label, edit(name)->Edit()->text()));
                // Put right, the next field's turn.
                if (auto* date = qobject_cast<TDateEdit*>(edit(name)))
                    date->setDate(QDate(2026, 12, 18));
                else
                    qobject_cast<TTimeEdit*>(edit(name))->setTime(QTime(9, 8, 7));
            }
            if (form.Below[0]) {
                EXPECT_EQ(press(), form.BelowRefusal);
            }
        });
        EXPECT_TRUE(went.empty());
    }
}
