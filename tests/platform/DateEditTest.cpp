// The date and time edits of the forms (TDateEdit, TTimeEdit) offscreen: a paste by ctrl+V,
// shift+Insert, the menu's 粘贴 or a drop goes in whole (but for a cell's line end) and stays shown
// through Enter and focus-out, and the commit reads what the edit shows, in its own form or another
// common one, or refuses it naming the field and the form wanted, focused, its text kept; typed
// keys go over the section under the cursor and move on as a date picker's do, a key not taken
// shows the form wanted, the arrows step the section under the cursor, and a date's calendar opens
// whole on the screen and sets the day chosen; on an X desktop, the same with the operator's paste
// keys, menu, mouse and typed keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PubDef/Common/Errors.h"
#include "fakes/Clipboard.h"
#include "fakes/DesktopStepEdit.h"
#include "fakes/Refusal.h"
#include "fakes/XDesktop.h"
#include "fakes/SafetyBound.h"
#include "platform/DateEdit.h"
#include "platform/PasteRule.h"

namespace {

const std::string kDateHint = "，请按yyyy-MM-dd输入，如2026-01-05";
const std::string kTimeHint = "，请按HH:mm:ss输入，如08:05:00";

// A shown form with a date named by the label beside it, a time named by its accessible name and
// an edit to take the focus from them.
struct DateForm {
    QDialog dialog;
    TDateEdit* date = new TDateEdit(QDate(2026, 12, 1));
    TTimeEdit* time = new TTimeEdit(QTime(8, 0));
    QLineEdit* other = new QLineEdit;

    DateForm() {
        auto* layout = new QVBoxLayout(&dialog);
        auto* label = new QLabel(QStringLiteral("起始日期："));
        label->setBuddy(date);
        time->setAccessibleName(QStringLiteral("起始时间"));
        for (QWidget* w : std::initializer_list<QWidget*>{label, date, time, other}) layout->addWidget(w);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, kSafetyBoundMs));
    }
};

}  // namespace

TEST(DateEdit, APasteStaysShownAndTheCommitTakesTheValueItShowsOrRefusesItNamingTheField) {
    DateForm f;
    const struct {
        bool Date;  // else the time
        QString Pasted;
        std::string Refusal;  // none: taken, and the edit shows Shows
        QString Shows;
    } cases[] = {
        {true, "2026-13-45", "起始日期：'2026-13-45' 不是有效的日期" + kDateHint, {}},
        {true, "2026-02-29", "起始日期：'2026-02-29' 不是有效的日期" + kDateHint, {}},
        {true, "abc", "起始日期：'abc' 不是有效的日期" + kDateHint, {}},
        {true, "2026-12", "起始日期：'2026-12' 不是有效的日期" + kDateHint, {}},
        {true, "2026-12/18", "起始日期：'2026-12/18' 不是有效的日期" + kDateHint, {}},
        {true, "26-12-18", "起始日期：'26-12-18' 不是有效的日期" + kDateHint, {}},
        {true, "2026-012-18", "起始日期：'2026-012-18' 不是有效的日期" + kDateHint, {}},
        {true, "2026 12 18", "起始日期：'2026 12 18' 不是有效的日期" + kDateHint, {}},
        // Two cells of a table: the line end or tab between them named at its place in the edit.
        {true, "2026-12-18\r\n2026-12-19", "起始日期：第11个字符是回车符", {}},
        {true, "\t2026-12-18\t2026-12-19", "起始日期：第12个字符是制表符", {}},
        // A frame carries the year in two digits.
        {true, "1999-12-31", "起始日期：年份范围为2000~2099", {}},
        {true, "2100-01-01", "起始日期：年份范围为2000~2099", {}},
        {true, "2100/1/1", "起始日期：年份范围为2000~2099", {}},
        {true, "2026-12-18", "", "2026-12-18"},
        {true, "2026-12-18\r\n", "", "2026-12-18"},
        {true, " 2024-02-29\t", "", "2024-02-29"},
        // Plainly a date in another common form.
        {true, "2026/12/18", "", "2026-12-18"},
        {true, "2026.12.18", "", "2026-12-18"},
        {true, "2026-1-5", "", "2026-01-05"},
        {true, "2026年1月5日", "", "2026-01-05"},
        {true, "20261218", "", "2026-12-18"},
        {true, "2026/12/18\r\n", "", "2026-12-18"},
        {false, "25:00:00", "起始时间：'25:00:00' 不是有效的时间" + kTimeHint, {}},
        {false, "12:60:00", "起始时间：'12:60:00' 不是有效的时间" + kTimeHint, {}},
        {false, "8:5", "起始时间：'8:5' 不是有效的时间" + kTimeHint, {}},
        {false, "abc", "起始时间：'abc' 不是有效的时间" + kTimeHint, {}},
        {false, "08:05\t08:06", "起始时间：第6个字符是制表符", {}},
        {false, "23:59:59\r\n", "", "23:59:59"},
        {false, "00:00:00", "", "00:00:00"},
        {false, "8:05", "", "08:05:00"},
        {false, "8:05:07", "", "08:05:07"},
        {false, "08:05", "", "08:05:00"},
        {false, "080507", "", "08:05:07"},
        {false, "0805", "起始时间：'0805' 不是有效的时间" + kTimeHint, {}},
    };
    for (const TPasteWay way : kPasteWays)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(PasteWayName(way)) + " '" + c.Pasted.toStdString() + "'");
            f.date->setDate(QDate(2026, 12, 1));
            f.time->setTime(QTime(8, 0));
            TDateTimeEdit& edit = c.Date ? static_cast<TDateTimeEdit&>(*f.date) : *f.time;
            PasteBy(way, edit, c.Pasted);
            // A cell's line end is left out at the paste.
            const QString held = OneLinePaste(c.Pasted);
            EXPECT_EQ(edit.Edit()->text(), held);
            // Enter and the focus leaving (OK takes it) leave it as it went in.
            QTest::keyClick(&edit, Qt::Key_Return);
            f.other->setFocus();
            EXPECT_FALSE(edit.hasFocus());
            EXPECT_EQ(edit.Edit()->text(), held);

            // A handler that follows the keys reads the value, and leaves the text as it is.
            const QString shown = edit.Edit()->text();
            EXPECT_EQ(c.Date ? f.date->Shown().has_value() : f.time->Shown().has_value(), c.Refusal.empty());
            EXPECT_EQ(edit.Edit()->text(), shown);
            const auto read = [&] { c.Date ? static_cast<void>(f.date->Date()) : static_cast<void>(f.time->Time()); };
            EXPECT_EQ(Refusal(read), c.Refusal);
            if (!c.Refusal.empty()) {
                EXPECT_TRUE(edit.hasFocus());
                EXPECT_EQ(edit.Edit()->text(), held);
                EXPECT_FALSE(c.Date ? f.date->Shown().has_value() : f.time->Shown().has_value());
                continue;
            }
            EXPECT_EQ(edit.Edit()->text(), c.Shows);
            if (c.Date)
                EXPECT_EQ(f.date->Date(), QDate::fromString(c.Shows, Qt::ISODate));
            else
                EXPECT_EQ(f.time->Time(), QTime::fromString(c.Shows, Qt::ISODate));
        }
}

// The up and down keys, page up and down and the arrows step the section the cursor is in, within
// its range (a day within its month), from the value shown, or from the last valid one when the
// text is none.
TEST(DateEdit, TheArrowsAndKeysStepTheSectionUnderTheCursor) {
    DateForm f;
    f.date->setFocus();
    f.date->selectAll();
    QTest::keyClick(f.date, Qt::Key_Delete);
    QTest::keyClicks(f.date, "2024/1/31");
    EXPECT_EQ(f.date->Edit()->text(), "2024-01-31");
    QTest::keyClick(f.date, Qt::Key_Up);  // the day, where the cursor is
    EXPECT_EQ(f.date->Edit()->text(), "2024-01-31");
    QTest::keyClick(f.date, Qt::Key_Down);
    EXPECT_EQ(f.date->Edit()->text(), "2024-01-30");
    f.date->Edit()->setCursorPosition(6);  // the month: the day keeps within February
    QTest::keyClick(f.date, Qt::Key_Up);
    EXPECT_EQ(f.date->Edit()->text(), "2024-02-29");
    f.date->Edit()->setCursorPosition(1);
    QTest::keyClick(f.date, Qt::Key_PageUp);
    EXPECT_EQ(f.date->Edit()->text(), "2034-02-28");
    f.date->setDate(QDate(2099, 12, 31));
    f.date->Edit()->setCursorPosition(0);
    QTest::keyClick(f.date, Qt::Key_Up);
    EXPECT_EQ(f.date->Edit()->text(), "2099-12-31");
    // A pasted year past the range steps to its end; a text that is no date from the last date.
    PasteBy(TPasteWay::CtrlV, *f.date, "2150-06-15");
    QTest::keyClick(f.date, Qt::Key_Down);
    EXPECT_EQ(f.date->Edit()->text(), "2099-06-15");
    PasteBy(TPasteWay::CtrlV, *f.date, "abc");  // the cursor on the year
    QTest::keyClick(f.date, Qt::Key_Down);
    EXPECT_EQ(f.date->Edit()->text(), "2098-06-15");

    f.time->setFocus();
    f.time->selectAll();
    QTest::keyClick(f.time, Qt::Key_Delete);
    QTest::keyClicks(f.time, "23:59:58");
    EXPECT_EQ(f.time->Edit()->text(), "23:59:58");
    QTest::keyClick(f.time, Qt::Key_Up);
    QTest::keyClick(f.time, Qt::Key_Up);
    EXPECT_EQ(f.time->Edit()->text(), "23:59:59");
    f.time->Edit()->setCursorPosition(0);
    QTest::keyClick(f.time, Qt::Key_Down);
    EXPECT_EQ(f.time->Edit()->text(), "22:59:59");
    // The up arrow, at the edit's upper right, steps the hour the cursor is on.
    QTest::mouseClick(f.time, Qt::LeftButton, {}, QPoint(f.time->width() - 4, f.time->height() / 4));
    EXPECT_EQ(f.time->Edit()->text(), "23:59:59");
    EXPECT_EQ(f.time->Time(), QTime(23, 59, 59));
}

namespace {
// Where a click at the cursor place `at` of the edit's text lands, in the edit's coordinates.
QPoint PlaceOf(const TDateTimeEdit& edit, int at) {
    QLineEdit* line = edit.Edit();
    const int kept = line->cursorPosition();
    line->setCursorPosition(at);
    const QPoint place = line->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    line->setCursorPosition(kept);
    return place;
}

// Keys typed into a date or time edit: after a click at a place of its text (none: the whole
// text selected), from the value it shows.
struct TTypedCase {
    bool Date;  // else the time
    QString From;
    int ClickAt;  // -1: the whole text selected
    QString Typed;
    QString Shows;
};

const TTypedCase kTypedCases[] = {
    // A digit goes over the section under the cursor, and the cursor moves on once it is full.
    {true, "2026-12-25", 6, "09", "2026-09-25"},
    {true, "2026-12-25", 5, "1", "2026-01-25"},
    {true, "2026-12-25", 2, "2031", "2031-12-25"},
    {true, "2026-12-25", 9, "07", "2026-12-07"},
    {true, "2026-12-25", 9, "7", "2026-12-07"},   // no day starts with 7 and goes on
    {true, "2026-12-25", 6, "23", "2026-02-03"},  // a month starting with 2: on to the day
    {true, "2026-12-25", 6, "11", "2026-11-25"},
    {true, "2026-12-25", 0, "203", "0203-12-25"},  // shown as typed so far
    // A separator finishes the section typed so far and moves on, unless it filled by itself.
    {true, "2026-12-25", 6, "1-5", "2026-01-05"},
    {true, "2026-12-25", 6, "1/5", "2026-01-05"},
    {true, "2026-12-25", 6, "-5", "2026-12-05"},
    {true, "2026-12-25", 0, "2027-", "2027-12-25"},
    {true, "2026-12-25", 0, "2027-3", "2027-03-25"},
    {true, "2026-12-25", 0, "2027--3", "2027-12-03"},
    {true, "2024-03-01", -1, "2026/12/18", "2026-12-18"},
    {true, "2024-03-01", -1, "20261218", "2026-12-18"},
    {true, "2024-03-01", -1, "2026-1-5", "2026-01-05"},
    {true, "2024-03-01", -1, "2026.1.5", "2026-01-05"},
    {true, "2024-03-01", 0, "2026/12/18", "2026-12-18"},
    // Pasted near the form, or left so by a backspace: a section not yet full goes on.
    {true, "2026/1/5", 6, "2", "2026-12-05"},
    {true, "2026/1/5", 2, "2031", "2031-01-05"},
    {true, "2026-12-2", 9, "5", "2026-12-25"},
    {true, "abc", 1, "2031", "2031-12-25"},  // from the last valid date
    {false, "00:00:00", 4, "45", "00:45:00"},
    {false, "00:00:00", 1, "08", "08:00:00"},
    {false, "00:00:00", 7, "30", "00:00:30"},
    {false, "00:00:00", 7, "6", "00:00:06"},
    {false, "00:00:00", 1, "34", "03:04:00"},  // an hour starting with 3: on to the minutes
    {false, "00:00:00", 4, "7.3", "00:07:03"},
    {false, "00:00:00", 0, "8:05", "08:05:00"},
    {false, "00:00:00", 0, "12:30:15", "12:30:15"},
    {false, "00:00:00", -1, "123015", "12:30:15"},
    {false, "00:00:00", -1, "1:2:3", "01:02:03"},
    {false, "00:00:00", -1, "23-59-58", "23:59:58"},
};
}  // namespace

TEST(DateEdit, ADigitGoesOverTheSectionUnderTheCursorAndASeparatorMovesOn) {
    DateForm f;
    for (const TTypedCase& c : kTypedCases) {
        SCOPED_TRACE((c.Date ? "date " : "time ") + c.From.toStdString() + " at " + std::to_string(c.ClickAt) + " '" +
                     c.Typed.toStdString() + "'");
        TDateTimeEdit& edit = c.Date ? static_cast<TDateTimeEdit&>(*f.date) : *f.time;
        f.other->setFocus();
        PasteBy(TPasteWay::CtrlV, edit, c.From);
        f.other->setFocus();
        if (c.ClickAt < 0) {
            edit.setFocus();
            edit.selectAll();
        } else {
            QTest::mouseClick(edit.Edit(), Qt::LeftButton, {}, PlaceOf(edit, c.ClickAt));
            ASSERT_EQ(edit.Edit()->cursorPosition(), c.ClickAt);
        }
        QTest::keyClicks(&edit, c.Typed);
        EXPECT_EQ(edit.Edit()->text(), c.Shows);
    }
    // What was typed is what OK takes.
    PasteBy(TPasteWay::CtrlV, *f.date, "2026-12-25");
    QTest::mouseClick(f.date->Edit(), Qt::LeftButton, {}, PlaceOf(*f.date, 6));
    QTest::keyClicks(f.date, "0918");
    EXPECT_EQ(f.date->Date(), QDate(2026, 9, 18));
    // A year typed short is shown as typed and refused, not taken for another.
    f.date->setFocus();
    f.date->selectAll();
    QTest::keyClicks(f.date, "26-1-5");
    EXPECT_EQ(f.date->Edit()->text(), "0026-01-05");
    EXPECT_EQ(Refusal([&] { f.date->Date(); }), "起始日期：年份范围为2000~2099");
}

// A key the edit does not take puts nothing in and shows the form wanted in a tip under the edit,
// on the screen, without taking the focus; the tip goes once the text changes or the focus leaves.
TEST(DateEdit, AKeyNotTakenShowsTheFormWanted) {
    DateForm f;
    const struct {
        TDateTimeEdit* Edit;
        const char* Key;
        QString Form;
    } cases[] = {
        {f.date, "a", "请按yyyy-MM-dd输入，如2026-01-05"},
        {f.date, " ", "请按yyyy-MM-dd输入，如2026-01-05"},
        {f.time, "x", "请按HH:mm:ss输入，如08:05:00"},
        {f.time, ",", "请按HH:mm:ss输入，如08:05:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Key);
        TDateTimeEdit& edit = *c.Edit;
        edit.setFocus();
        edit.Edit()->setCursorPosition(1);
        const QString before = edit.Edit()->text();
        QTest::keyClicks(&edit, c.Key);
        EXPECT_EQ(edit.Edit()->text(), before);
        auto* tip = edit.findChild<QLabel*>(QStringLiteral("FormTip"));
        ASSERT_NE(tip, nullptr);
        EXPECT_TRUE(tip->isVisible());
        EXPECT_EQ(tip->text(), c.Form);
        EXPECT_TRUE(tip->screen()->availableGeometry().contains(tip->frameGeometry()));
        EXPECT_TRUE(edit.hasFocus());
        // A key the edit takes changes the text, and the tip goes.
        QTest::keyClicks(&edit, "1");
        EXPECT_FALSE(tip->isVisible());
        QTest::keyClicks(&edit, c.Key);
        EXPECT_TRUE(tip->isVisible());
        f.other->setFocus();
        EXPECT_FALSE(tip->isVisible());
    }
}

// A date with a calendar opens it by its arrow or F4 on the date shown; the day chosen is the
// date's, and the calendar closes.
TEST(DateEdit, TheCalendarSetsTheDayChosen) {
    DateForm f;
    f.date->setCalendarPopup(true);
    f.date->setDate(QDate(2026, 12, 18));
    QTest::mouseClick(f.date, Qt::LeftButton, {}, QPoint(f.date->width() - 4, f.date->height() / 2));
    QCalendarWidget* calendar = f.date->Calendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 12, 18));
    auto* days = calendar->findChild<QTableView*>();
    ASSERT_NE(days, nullptr);
    QTest::keyClick(days, Qt::Key_Right);
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_EQ(f.date->Calendar(), nullptr);
    EXPECT_EQ(f.date->Edit()->text(), "2026-12-19");

    PasteBy(TPasteWay::CtrlV, *f.date, "2026-13-45");
    QTest::keyClick(f.date, Qt::Key_F4);
    ASSERT_NE(f.date->Calendar(), nullptr);
    // Closed without a choice, the date keeps what was pasted.
    QTest::keyClick(f.date->Calendar()->findChild<QTableView*>(), Qt::Key_Escape);
    EXPECT_EQ(f.date->Calendar(), nullptr);
    EXPECT_EQ(f.date->Edit()->text(), "2026-13-45");
    // The keys still step the day.
    PasteBy(TPasteWay::CtrlV, *f.date, "2026-12-19");
    QTest::keyClick(f.date, Qt::Key_Up);
    EXPECT_EQ(f.date->Edit()->text(), "2026-12-20");
}

namespace {

// Opens f's calendar (open) with its dialog at the screen's bottom, 40 and 120 px above it, at its
// top, at its right edge and past its left edge (where a window system lets a window go), and
// checks where it shows (shown, the calendar's rectangle on the screen): whole on the edit's screen,
// beside the edit, not over it, where the screen has room; then closes it (Escape).
void ExpectTheCalendarWholeOnTheScreen(DateForm& f, bool pastTheLeftEdge, const std::function<bool()>& open,
                                       const std::function<QRect(const QWidget&)>& shown,
                                       const std::function<bool()>& escape) {
    f.date->setCalendarPopup(true);
    const QRect screen = f.dialog.screen()->availableGeometry();
    const QSize window = f.dialog.frameGeometry().size();
    std::vector<std::pair<const char*, QPoint>> places = {
        {"at the bottom", {screen.left() + 10, screen.bottom() + 1 - window.height()}},
        {"40 px above the bottom", {screen.left() + 10, screen.bottom() + 1 - 40 - window.height()}},
        {"120 px above the bottom", {screen.left() + 10, screen.bottom() + 1 - 120 - window.height()}},
        {"at the top", {screen.left() + 10, screen.top()}},
        {"at the right edge", {screen.right() + 1 - window.width(), screen.top() + 10}},
    };
    if (pastTheLeftEdge) places.push_back({"past the left edge", {screen.left() - window.width() / 2, screen.top() + 10}});
    for (const auto& [where, at] : places) {
        SCOPED_TRACE(where);
        f.dialog.move(at);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.dialog.frameGeometry().topLeft() == at; }, kDesktopSafetyMs));
        ASSERT_TRUE(open());
        QCalendarWidget* calendar = f.date->Calendar();
        ASSERT_NE(calendar, nullptr);
        const QRect rect = shown(*calendar);
        EXPECT_TRUE(screen.contains(rect)) << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
        const QRect edit(f.date->mapToGlobal(QPoint(0, 0)), f.date->size());
        if (screen.contains(edit)) {
            EXPECT_FALSE(rect.intersects(edit));
        }
        ASSERT_TRUE(escape());
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.date->Calendar() == nullptr; }, kDesktopSafetyMs));
    }
}

}  // namespace

// The calendar opens whole on the edit's screen: below the edit, above it where the screen has no
// room below, within the screen's right and left edges.
TEST(DateEdit, TheCalendarOpensWholeOnTheScreen) {
    DateForm f;
    ExpectTheCalendarWholeOnTheScreen(
        f, true,
        [&] {
            f.date->setFocus();
            QTest::keyClick(f.date, Qt::Key_F4);
            return f.date->Calendar() != nullptr;
        },
        [](const QWidget& calendar) { return calendar.frameGeometry(); },
        [&] {
            QTest::keyClick(f.date->Calendar()->findChild<QTableView*>(), Qt::Key_Escape);
            return true;
        });
}

// Every date or time edit of the program is a TDateEdit or TTimeEdit: no source names Qt's own,
// which throw a paste they cannot read away for their last value.
TEST(DateEdit, NoSourceMakesQtsOwnDateOrTimeEdit) {
    const QString root = QStringLiteral(TERMBENCH_SOURCE_DIR "/src/");
    const QRegularExpression qtEdit(QStringLiteral("\\bQ(Date|Time|DateTime)Edit\\b"));
    int files = 0;
    QDirIterator it(root, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ++files;
        EXPECT_FALSE(QString::fromUtf8(file.readAll()).contains(qtEdit))
            << file.fileName().mid(root.size()).toStdString();
    }
    EXPECT_GT(files, 100);
}

// On the X desktop, the operator's keys and mouse through the X server: ctrl+V, shift+Insert and
// the edit's menu 粘贴 (the menu key, then P) paste whole into a date, a click on another field
// leaves the text as it went in, typed keys are filtered and the up key steps the day.
TEST(DesktopDateEdit, ThePasteKeysAndTheMenuPasteWholeAndAClickElsewhereLeavesIt) {
    if (!XDesktop()) GTEST_SKIP() << "offscreen no key comes through a window system: run under X";
    DateForm f;
    ExpectDesktopStepEdit(*f.date, *f.other, f.dialog, [&] { f.date->setDate(QDate(2026, 12, 1)); },
                          {QStringLiteral("2026-13-45"), QStringLiteral("2026a-12/-18"), QStringLiteral("2026-12-18"),
                           QStringLiteral("2026-12-19")});
}

// On the X desktop, the calendar opened by a click on the arrow with the operator's mouse shows
// whole on the screen, beside the edit, where the X server puts it.
TEST(DesktopDateEdit, TheCalendarOpenedByAClickShowsWholeOnTheScreen) {
    if (!XDesktop()) GTEST_SKIP() << "offscreen no window is placed by a window system: run under X";
    DateForm f;
    const auto xdotool = [](const QStringList& args) {
        return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
    };
    ExpectTheCalendarWholeOnTheScreen(
        f, false,
        [&] {
            const QPoint arrow = f.date->mapToGlobal(QPoint(f.date->width() - 4, f.date->height() / 2));
            return QTest::qWaitFor([&] { return ShownAt(*f.date, arrow); }, kDesktopSafetyMs) &&
                   xdotool({QStringLiteral("mousemove"), QString::number(arrow.x()), QString::number(arrow.y()),
                            QStringLiteral("click"), QStringLiteral("1")}) &&
                   QTest::qWaitFor([&] { return f.date->Calendar() && OnTheDesktop(*f.date->Calendar()); },
                                   kDesktopSafetyMs);
        },
        [](const QWidget& calendar) { return XScreenRect(calendar); },
        [&] { return xdotool({QStringLiteral("key"), QStringLiteral("Escape")}); });
}

// On the X desktop, the operator's mouse and keys through the X server: a click into each part of
// a date and a time and the digits and separators typed there give the date or time meant, and a
// letter shows the form wanted.
TEST(DesktopDateTyping, AClickIntoAPartAndTheDigitsTypedGiveTheDateOrTimeMeant) {
    if (!XDesktop()) GTEST_SKIP() << "offscreen no key comes through a window system: run under X";
    DateForm f;
    ASSERT_TRUE(QTest::qWaitFor([&] { return XInputFocus() == f.dialog.winId(); }, kDesktopSafetyMs));
    const auto xdotool = [](const QStringList& args) {
        return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
    };
    const auto clickAt = [&](TDateTimeEdit& edit, int at) {
        const QPoint place = edit.Edit()->mapToGlobal(PlaceOf(edit, at));
        if (!QTest::qWaitFor([&] { return ShownAt(edit, place); }, kDesktopSafetyMs)) return false;
        return xdotool({QStringLiteral("mousemove"), QString::number(place.x()), QString::number(place.y()),
                        QStringLiteral("click"), QStringLiteral("1")}) &&
               QTest::qWaitFor([&] { return edit.hasFocus() && edit.Edit()->cursorPosition() == at; },
                               kDesktopSafetyMs);
    };
    const TTypedCase cases[] = {
        {true, "2026-12-25", 6, "09", "2026-09-25"},
        {true, "2026-12-25", 2, "2031", "2031-12-25"},
        {true, "2026-12-25", 9, "7", "2026-12-07"},
        {true, "2026-12-25", 6, "1/5", "2026-01-05"},
        {true, "2024-03-01", -1, "2026/12/18", "2026-12-18"},
        {false, "00:00:00", 1, "8:05", "08:05:00"},
        {false, "00:00:00", 4, "45", "00:45:00"},
        {false, "00:00:00", 7, "30", "00:00:30"},
    };
    for (const TTypedCase& c : cases) {
        SCOPED_TRACE((c.Date ? "date " : "time ") + c.From.toStdString() + " at " + std::to_string(c.ClickAt) + " '" +
                     c.Typed.toStdString() + "'");
        TDateTimeEdit& edit = c.Date ? static_cast<TDateTimeEdit&>(*f.date) : *f.time;
        ASSERT_TRUE(ClickWithTheMouse(*f.other));
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.other->hasFocus(); }, kDesktopSafetyMs));
        PasteBy(TPasteWay::CtrlV, edit, c.From);
        ASSERT_EQ(edit.Edit()->text(), c.From);
        if (c.ClickAt < 0) {
            ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")}));
            ASSERT_TRUE(QTest::qWaitFor([&] { return edit.Edit()->selectedText() == c.From; }, kDesktopSafetyMs));
        } else {
            ASSERT_TRUE(clickAt(edit, c.ClickAt));
        }
        ASSERT_TRUE(xdotool({QStringLiteral("type"), c.Typed}));
        EXPECT_TRUE(QTest::qWaitFor([&] { return edit.Edit()->text() == c.Shows; }, kDesktopSafetyMs))
            << edit.Edit()->text().toStdString();
    }
    // A letter: the tip says the form wanted, and the text stays.
    ASSERT_TRUE(clickAt(*f.date, 6));
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("a")}));
    auto tip = [&] { return f.date->findChild<QLabel*>(QStringLiteral("FormTip")); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return tip() && tip()->isVisible(); }, kDesktopSafetyMs));
    ASSERT_NE(tip(), nullptr);
    EXPECT_EQ(tip()->text(), QStringLiteral("请按yyyy-MM-dd输入，如2026-01-05"));
    EXPECT_EQ(f.date->Edit()->text(), "2026-12-18");
    EXPECT_TRUE(f.date->hasFocus());
}
