// A paste into any one-line edit (a text or number edit, a spin, date or time edit, an editable
// combo box, a table cell's editor) by the paste keys, the edit's menu or a drop leaves out the
// line ends at its very end, as a spreadsheet cell copies one; a line end or a tab inside it stays,
// for OK to refuse naming it. A memo keeps its lines. On an X desktop, the same with the operator's
// keys, menu and the X selection's middle click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <string>

#include "fakes/Clipboard.h"
#include "fakes/SafetyBound.h"
#include "fakes/XDesktop.h"
#include "platform/DateEdit.h"
#include "platform/PasteRule.h"
#include "platform/SpinBox.h"

namespace {

// A shown form with one edit of each kind.
struct PasteForm {
    QDialog dialog;
    QLineEdit* text = new QLineEdit;
    QLineEdit* number = new QLineEdit;
    TSpinBox* spin = new TSpinBox;
    TDateEdit* date = new TDateEdit(QDate(2026, 12, 1));
    TTimeEdit* time = new TTimeEdit(QTime(8, 0));
    QComboBox* combo = new QComboBox;
    QTableWidget* table = new QTableWidget(1, 1);
    QPlainTextEdit* memo = new QPlainTextEdit;

    PasteForm() {
        auto* layout = new QVBoxLayout(&dialog);
        spin->setRange(0, 99);
        combo->setEditable(true);
        table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("1")));
        for (QWidget* w : std::initializer_list<QWidget*>{text, number, spin, date, time, combo, table, memo})
            layout->addWidget(w);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, kSafetyBoundMs));
    }

    // The editor of the table's cell, opened as a double click opens it.
    QLineEdit* CellEditor() {
        table->editItem(table->item(0, 0));
        return table->viewport()->findChild<QLineEdit*>();
    }
};

// The ends a spreadsheet's cell or a line of text copies, and texts with a line end or tab inside.
struct TPasteCase {
    QString Suffix;
    bool LeftOut;  // else the edit holds the paste as it went
};
const TPasteCase kCases[] = {{QStringLiteral("\r\n"), true},   {QStringLiteral("\n"), true},
                             {QStringLiteral("\r"), true},     {QStringLiteral("\r\n\r\n"), true},
                             {QStringLiteral("\r\n1"), false}, {QStringLiteral("\t1"), false},
                             {QStringLiteral("\t"), false}};

}  // namespace

TEST(PasteRule, OneLinePasteLeavesOutTheLineEndsAtItsVeryEndOnly) {
    const struct {
        QString Pasted, Taken;
    } cases[] = {{"cmnet\r\n", "cmnet"}, {"cmnet\n", "cmnet"},     {"cmnet\r", "cmnet"},     {"\r\n", ""},
                 {"a\r\nb", "a\r\nb"},   {"a\tb\r\n", "a\tb"},     {"cmnet \r\n", "cmnet "}, {"", ""},
                 {"a\n\t", "a\n\t"},     {"9102\r\n\r\n", "9102"}, {"\r\n9102", "\r\n9102"}};
    for (const auto& c : cases) EXPECT_EQ(OneLinePaste(c.Pasted), c.Taken) << c.Pasted.toStdString();
}

TEST(PasteRule, EveryOneLineEditTakesAPasteWithoutTheLineEndsThatEndIt) {
    PasteForm f;
    struct TKind {
        const char* Name;
        QString Base;
        std::function<void(TPasteWay, const QString&)> Paste;
        std::function<QString()> Shows;
    };
    const auto edit = [](QLineEdit* e) { return [e](TPasteWay way, const QString& t) { PasteBy(way, *e, t); }; };
    const auto box = [](QAbstractSpinBox* b) { return [b](TPasteWay way, const QString& t) { PasteBy(way, *b, t); }; };
    QLineEdit* cell = f.CellEditor();
    ASSERT_NE(cell, nullptr);
    const TKind kinds[] = {
        {"text", QStringLiteral("cmnet"), edit(f.text), [&] { return f.text->text(); }},
        {"number", QStringLiteral("25"), edit(f.number), [&] { return f.number->text(); }},
        {"spin", QStringLiteral("25"), box(f.spin), [&] { return f.spin->Edit()->text(); }},
        {"date", QStringLiteral("2026-12-18"), box(f.date), [&] { return f.date->Edit()->text(); }},
        {"time", QStringLiteral("09:08:07"), box(f.time), [&] { return f.time->Edit()->text(); }},
        {"combo", QStringLiteral("cmnet"), edit(f.combo->lineEdit()), [&] { return f.combo->lineEdit()->text(); }},
        {"cell", QStringLiteral("12"), edit(cell), [&] { return cell->text(); }},
    };
    for (const TKind& k : kinds)
        for (const TPasteWay way : kPasteWays)
            for (const TPasteCase& c : kCases) {
                SCOPED_TRACE(std::string(k.Name) + " " + PasteWayName(way) + " " + c.Suffix.toStdString());
                k.Paste(way, k.Base + c.Suffix);
                EXPECT_EQ(k.Shows(), c.LeftOut ? k.Base : k.Base + c.Suffix);
            }
}

// Pasted over part of what an edit holds, the paste's line ends are left out where it goes, and
// the text after it stays.
TEST(PasteRule, APasteInsideATextLeavesOutItsOwnLineEndsOnly) {
    PasteForm f;
    f.text->setText(QStringLiteral("ab"));
    f.text->setFocus();
    f.text->setCursorPosition(1);
    QApplication::clipboard()->setText(QStringLiteral("XY\r\n"));
    QTest::keyClick(f.text, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.text->text(), QStringLiteral("aXYb"));
    EXPECT_EQ(f.text->cursorPosition(), 3);
    // Undone as one paste.
    f.text->undo();
    EXPECT_EQ(f.text->text(), QStringLiteral("ab"));
    // A read-only edit takes none.
    f.text->setReadOnly(true);
    QTest::keyClick(f.text, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.text->text(), QStringLiteral("ab"));
}

TEST(PasteRule, AMemoKeepsItsLines) {
    PasteForm f;
    for (const char* way : {"ctrl+V", "shift+Insert", "paste"}) {
        SCOPED_TRACE(way);
        f.memo->clear();
        f.memo->setFocus();
        QApplication::clipboard()->setText(QStringLiteral("第一行\r\n第二行\r\n"));
        if (std::string(way) == "ctrl+V")
            QTest::keyClick(f.memo, Qt::Key_V, Qt::ControlModifier);
        else if (std::string(way) == "shift+Insert")
            QTest::keyClick(f.memo, Qt::Key_Insert, Qt::ShiftModifier);
        else
            f.memo->paste();
        EXPECT_EQ(f.memo->toPlainText(), QStringLiteral("第一行\n第二行\n"));
    }
}

// On the X desktop, the operator's paste keys, the edit's menu (the menu key, then P) and the X
// selection's middle click leave out a cell's line end in an edit and in a spin edit.
TEST(DesktopPasteRule, TheOperatorsPastesLeaveOutACellsLineEnd) {
    if (!XDesktop()) GTEST_SKIP() << "offscreen no key comes through a window system: run under X";
    PasteForm f;
    ASSERT_TRUE(QTest::qWaitFor([&] { return XInputFocus() == f.dialog.winId(); }, kDesktopSafetyMs));
    const auto keys = [](const QString& key) {
        return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), key}) == 0;
    };
    struct {
        const char* Name;
        QWidget* Field;
        QLineEdit* Edit;
        QString Base;
    } const fields[] = {{"text", f.text, f.text, QStringLiteral("cmnet")},
                        {"spin", f.spin, f.spin->Edit(), QStringLiteral("25")}};
    for (const auto& field : fields)
        for (const char* way : {"ctrl+v", "shift+Insert", "menu", "middle"}) {
            SCOPED_TRACE(std::string(field.Name) + " " + way);
            field.Edit->clear();
            field.Field->setFocus();
            const QString pasted = field.Base + QStringLiteral("\r\n");
            if (std::string(way) == "middle") {
                ASSERT_TRUE(QApplication::clipboard()->supportsSelection());
                QApplication::clipboard()->setText(pasted, QClipboard::Selection);
                const QPoint at = field.Edit->mapToGlobal(field.Edit->rect().center());
                ASSERT_TRUE(QTest::qWaitFor([&] { return ShownAt(*field.Edit, at); }, kDesktopSafetyMs));
                ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                            {QStringLiteral("mousemove"), QString::number(at.x()),
                                             QString::number(at.y()), QStringLiteral("click"), QStringLiteral("2")}),
                          0);
            } else {
                QApplication::clipboard()->setText(pasted);
                if (std::string(way) == "menu") {
                    ASSERT_TRUE(keys(QStringLiteral("Menu")));
                    ASSERT_TRUE(
                        QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, kDesktopSafetyMs));
                    ASSERT_TRUE(keys(QStringLiteral("p")));
                } else {
                    ASSERT_TRUE(keys(QString::fromLatin1(way)));
                }
            }
            EXPECT_TRUE(QTest::qWaitFor([&] { return !field.Edit->text().isEmpty(); }, kDesktopSafetyMs));
            EXPECT_EQ(field.Edit->text(), field.Base);
        }
}
