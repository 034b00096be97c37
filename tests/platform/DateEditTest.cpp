// The date and time edits of the forms (TDateEdit, TTimeEdit) offscreen: a paste by ctrl+V,
// shift+Insert, the menu's 粘贴 or a drop goes in whole and stays shown through Enter and focus-out,
// and the commit reads what the edit shows or refuses it naming the field, focused, its text kept;
// typed keys go through the key filter, the arrows step the section under the cursor, and a date's
// calendar sets the day chosen; on an X desktop, the same with the operator's paste keys and menu.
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
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <string>
#include <string_view>

#include "PubDef/Common/Errors.h"
#include "fakes/Clipboard.h"
#include "fakes/DesktopStepEdit.h"
#include "fakes/Refusal.h"
#include "fakes/XDesktop.h"
#include "fakes/SafetyBound.h"
#include "platform/DateEdit.h"

namespace {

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
        {true, "2026-13-45", "起始日期：'2026-13-45' 不是有效的日期", {}},
        {true, "2026-02-29", "起始日期：'2026-02-29' 不是有效的日期", {}},
        {true, "abc", "起始日期：'abc' 不是有效的日期", {}},
        {true, "2026-12", "起始日期：'2026-12' 不是有效的日期", {}},
        {true, "2026-1-5", "起始日期：'2026-1-5' 不是有效的日期", {}},
        {true, "2026-12-18\r\n2026-12-19", "起始日期：'2026-12-18\r\n2026-12-19' 不是有效的日期", {}},
        // A frame carries the year in two digits.
        {true, "1999-12-31", "起始日期：年份范围为2000~2099", {}},
        {true, "2100-01-01", "起始日期：年份范围为2000~2099", {}},
        {true, "2026-12-18", "", "2026-12-18"},
        {true, "2026-12-18\r\n", "", "2026-12-18"},
        {true, " 2024-02-29\t", "", "2024-02-29"},
        {false, "25:00:00", "起始时间：'25:00:00' 不是有效的时间", {}},
        {false, "12:60:00", "起始时间：'12:60:00' 不是有效的时间", {}},
        {false, "8:05", "起始时间：'8:05' 不是有效的时间", {}},
        {false, "abc", "起始时间：'abc' 不是有效的时间", {}},
        {false, "23:59:59\r\n", "", "23:59:59"},
        {false, "00:00:00", "", "00:00:00"},
    };
    for (const TPasteWay way : kPasteWays)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(PasteWayName(way)) + " '" + c.Pasted.toStdString() + "'");
            f.date->setDate(QDate(2026, 12, 1));
            f.time->setTime(QTime(8, 0));
            TDateTimeEdit& edit = c.Date ? static_cast<TDateTimeEdit&>(*f.date) : *f.time;
            PasteBy(way, edit, c.Pasted);
            EXPECT_EQ(edit.Edit()->text(), c.Pasted);
            // Enter and the focus leaving (OK takes it) leave it as it went in.
            QTest::keyClick(&edit, Qt::Key_Return);
            f.other->setFocus();
            EXPECT_FALSE(edit.hasFocus());
            EXPECT_EQ(edit.Edit()->text(), c.Pasted);

            const auto read = [&] { c.Date ? static_cast<void>(f.date->Date()) : static_cast<void>(f.time->Time()); };
            EXPECT_EQ(Refusal(read), c.Refusal);
            if (!c.Refusal.empty()) {
                EXPECT_TRUE(edit.hasFocus());
                EXPECT_EQ(edit.Edit()->text(), c.Pasted);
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

// Typed keys put digits and the format's separator in; the up and down keys, page up and down and
// the arrows step the section the cursor is in, within its range (a day within its month), from
// the value shown, or from the last valid one when the text is none.
TEST(DateEdit, TypedKeysAreFilteredAndTheArrowsStepTheSectionUnderTheCursor) {
    DateForm f;
    f.date->setFocus();
    f.date->selectAll();
    QTest::keyClick(f.date, Qt::Key_Delete);
    QTest::keyClicks(f.date, "2024a-01/-31:");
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
    QTest::keyClicks(f.time, "23-:5a9:58");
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
