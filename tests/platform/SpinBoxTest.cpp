// The spin edit of the control table (TSpinBox) offscreen: its arrows, keys and menu step it,
// typed keys go through the key filter, a paste by ctrl+V, shift+Insert, the menu's 粘贴 or a drop
// goes in whole and stays shown through focus-out and Enter, and the commit reads what it shows
// or refuses it naming the field, focused, its text kept.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <string>

#include "PubDef/Common/Errors.h"
#include "fakes/Clipboard.h"
#include "platform/PasteRule.h"
#include "fakes/DesktopStepEdit.h"
#include "fakes/Refusal.h"
#include "fakes/XDesktop.h"
#include "fakes/SafetyBound.h"
#include "platform/FormBuilder.h"
#include "platform/SpinBox.h"

namespace {

// A shown form with one spin edit and an edit to take the focus from it.
struct SpinForm {
    QDialog dialog;
    TSpinBox* spin = nullptr;
    QLineEdit* other = nullptr;

    SpinForm(int min, int max, int value) {
        auto* layout = new QVBoxLayout(&dialog);
        BuildControls(dialog, *layout,
                      {Ctl::Spin("rznedtMaxSession", QStringLiteral("终端最大连接数(个)："), min, max, value),
                       Ctl::Edit("Other", QStringLiteral("其它"))});
        spin = dialog.findChild<TSpinBox*>(QStringLiteral("rznedtMaxSession"));
        other = dialog.findChild<QLineEdit*>(QStringLiteral("Other"));
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, kSafetyBoundMs));
    }
    // The text typed over what the box holds.
    void Type(const QString& keys) {
        spin->setFocus();
        spin->selectAll();
        QTest::keyClick(spin, Qt::Key_Delete);
        QTest::keyClicks(spin, keys);
    }
};

}  // namespace

TEST(SpinBox, APasteStaysShownAndTheCommitTakesTheNumberItShowsOrRefusesItNamingTheField) {
    SpinForm f(1, 50, 10);
    const std::string range = "终端最大连接数(个)：数值范围为1~50";
    const struct {
        QString Pasted;
        std::string Refusal;  // none: Value is taken and the box shows Shows
        int Value;
        QString Shows;
    } cases[] = {
        {"99", range, 0, {}},
        {"0", range, 0, {}},
        {"-3", range, 0, {}},
        {"99999999999999999999", range, 0, {}},
        {"a", "终端最大连接数(个)：'a' 不是有效的整数值", 0, {}},
        {"2a", "终端最大连接数(个)：'2a' 不是有效的整数值", 0, {}},
        {"0x10", "终端最大连接数(个)：'0x10' 不是有效的整数值", 0, {}},
        // A line end inside (two cells) is named by its place, as the box does not show it.
        {"2\r\n5", "终端最大连接数(个)：第2个字符是回车符", 0, {}},
        // A cell's line end is left out at the paste, and blanks around a number are passed
        // over; the box then shows the number.
        {"25\r\n", "", 25, "25"},
        {"25\t", "", 25, "25"},
        {" 7 ", "", 7, "7"},
        {"007", "", 7, "7"},
        {"50", "", 50, "50"},
    };
    for (const TPasteWay way : kPasteWays)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(PasteWayName(way)) + " '" + c.Pasted.toStdString() + "'");
            f.spin->setValue(10);
            PasteBy(way, *f.spin, c.Pasted);
            // A cell's line end is left out at the paste.
            const QString held = OneLinePaste(c.Pasted);
            EXPECT_EQ(f.spin->Edit()->text(), held);
            // Enter and the focus leaving (OK takes it) leave it as it went in.
            QTest::keyClick(f.spin, Qt::Key_Return);
            f.other->setFocus();
            EXPECT_FALSE(f.spin->hasFocus());
            EXPECT_EQ(f.spin->Edit()->text(), held);

            const std::string refusal = Refusal([&] { ReadControls(f.dialog); });
            EXPECT_EQ(refusal, c.Refusal);
            if (!c.Refusal.empty()) {
                EXPECT_TRUE(f.spin->hasFocus());
                EXPECT_EQ(f.spin->Edit()->text(), held);
                EXPECT_EQ(f.spin->Number(), std::nullopt);
                EXPECT_EQ(Refusal([&] { f.spin->Value(); }), c.Refusal);
                continue;
            }
            EXPECT_EQ(f.spin->Edit()->text(), c.Shows);
            EXPECT_EQ(f.spin->Number(), c.Value);
            EXPECT_EQ(ReadControls(f.dialog).Int("rznedtMaxSession"), c.Value);
        }
}

// Typed keys put digits in, and '-' where the range takes negatives; the arrows, the up and down
// keys, page up and down and the menu's steps step from the number shown (a number past the range
// to its nearest end, a text that is none from the last number of the range shown); the box tells
// each new number of its range, and nothing else.
TEST(SpinBox, TypedKeysAreFilteredAndItStepsAsBefore) {
    SpinForm f(1, 50, 10);
    std::vector<int> told;
    QObject::connect(f.spin, &TSpinBox::valueChanged, [&told](int v) { told.push_back(v); });
    f.Type("");
    EXPECT_EQ(Refusal([&] { f.spin->Value(); }), "终端最大连接数(个)：'' 不是有效的整数值");
    f.Type("1a -.2");
    EXPECT_EQ(f.spin->Edit()->text(), "12");
    EXPECT_EQ(told, (std::vector<int>{1, 12}));

    QTest::keyClick(f.spin, Qt::Key_Up);
    EXPECT_EQ(f.spin->Edit()->text(), "13");
    QTest::keyClick(f.spin, Qt::Key_Down);
    QTest::keyClick(f.spin, Qt::Key_Down);
    EXPECT_EQ(f.spin->Edit()->text(), "11");
    QTest::keyClick(f.spin, Qt::Key_PageUp);
    EXPECT_EQ(f.spin->Edit()->text(), "21");
    // The up arrow, at the box's upper right.
    QTest::mouseClick(f.spin, Qt::LeftButton, {}, QPoint(f.spin->width() - 4, f.spin->height() / 4));
    EXPECT_EQ(f.spin->Edit()->text(), "22");
    f.spin->setValue(50);
    QTest::keyClick(f.spin, Qt::Key_Up);
    EXPECT_EQ(f.spin->Edit()->text(), "50");

    PasteBy(TPasteWay::CtrlV, *f.spin, "99");
    QTest::keyClick(f.spin, Qt::Key_Down);
    EXPECT_EQ(f.spin->Edit()->text(), "50");
    PasteBy(TPasteWay::CtrlV, *f.spin, "0");
    QTest::keyClick(f.spin, Qt::Key_Up);
    EXPECT_EQ(f.spin->Edit()->text(), "1");
    f.spin->setValue(20);
    PasteBy(TPasteWay::CtrlV, *f.spin, "a");
    QTest::keyClick(f.spin, Qt::Key_Up);
    EXPECT_EQ(f.spin->Edit()->text(), "21");

    // The box's menu: the edit's items and the steps, open without a loop of its own.
    PasteDetail::OpenMenu(*f.spin);
    QMenu* menu = nullptr;
    for (QMenu* m : f.spin->findChildren<QMenu*>())
        if (m->isVisible()) menu = m;
    ASSERT_NE(menu, nullptr);
    QAction* up = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QCoreApplication::translate("QAbstractSpinBox", "&Step up")) up = a;
    ASSERT_NE(up, nullptr);
    up->trigger();
    menu->close();
    EXPECT_EQ(f.spin->Edit()->text(), "22");
    EXPECT_EQ(told, (std::vector<int>{1, 12, 13, 12, 11, 21, 22, 50, 1, 20, 21, 22}));

    SpinForm negative(-10, 10, 0);
    negative.Type("-5a");
    EXPECT_EQ(negative.spin->Edit()->text(), "-5");
    EXPECT_EQ(negative.spin->Value(), -5);
}

// With the locale's group separators shown, the box reads what it shows and plain digits, and
// shows the number so; a separator elsewhere is no number.
TEST(SpinBox, GroupSeparatorsShownAreRead) {
    SpinForm f(0, 99999999, 2000);
    f.spin->setGroupSeparatorShown(true);
    const QString sep = f.spin->locale().groupSeparator();
    EXPECT_EQ(f.spin->Edit()->text(), "2" + sep + "000");
    EXPECT_EQ(f.spin->Value(), 2000);
    PasteBy(TPasteWay::CtrlV, *f.spin, "2500\r\n");
    EXPECT_EQ(f.spin->Value(), 2500);
    EXPECT_EQ(f.spin->Edit()->text(), "2" + sep + "500");
    const QString wrong = "2" + sep + "5" + sep + "00";
    PasteBy(TPasteWay::CtrlV, *f.spin, wrong);
    EXPECT_EQ(Refusal([&] { f.spin->Value(); }), "终端最大连接数(个)：'" + wrong.toStdString() + "' 不是有效的整数值");
    EXPECT_EQ(f.spin->Edit()->text(), wrong);
}

// Every spin edit of the program is a TSpinBox: no source names Qt's own spin boxes, which throw a
// paste they cannot read away for their last value.
TEST(SpinBox, NoSourceMakesQtsOwnSpinBox) {
    const QString root = QStringLiteral(TERMBENCH_SOURCE_DIR "/src/");
    const QRegularExpression qtSpin(QStringLiteral("\\bQ(Double)?SpinBox\\b"));
    int files = 0;
    QDirIterator it(root, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ++files;
        EXPECT_FALSE(QString::fromUtf8(file.readAll()).contains(qtSpin)) << file.fileName().mid(root.size()).toStdString();
    }
    EXPECT_GT(files, 100);
}

// On the X desktop, the operator's keys and mouse through the X server: ctrl+V, shift+Insert and
// the box's menu 粘贴 (the menu key, then P) paste whole into the box, a click on another field
// leaves the text as it went in, typed keys are filtered and the up key steps.
TEST(DesktopSpinBox, ThePasteKeysAndTheMenuPasteWholeAndAClickElsewhereLeavesIt) {
    if (!XDesktop()) GTEST_SKIP() << "offscreen no key comes through a window system: run under X";
    SpinForm f(1, 50, 10);
    ExpectDesktopStepEdit(*f.spin, *f.other, f.dialog, [&] { f.spin->setValue(10); },
                          {QStringLiteral("99"), QStringLiteral("1a -2"), QStringLiteral("12"), QStringLiteral("13")});
}
