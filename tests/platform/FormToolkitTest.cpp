// The form toolkit on real widgets (offscreen): bindings, grids, lists, pages, table files
// and confirmed sending.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <map>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Registry/RecordLayout.h"
#include "fakes/Clipboard.h"
#include "platform/PasteRule.h"
#include "fakes/FakeEditorHost.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/XDesktop.h"
#include "platform/ConfirmedSend.h"
#include "PubDef/Registry/RecordLayout.h"
#include "platform/FormBindings.h"
#include "platform/Dialogs.h"
#include "platform/FormBuilder.h"
#include "platform/KeyFilter.h"
#include "platform/TableFile.h"
#include "platform/WaitLoop.h"
#include "platform/DataSetGrid.h"
#include "platform/RadioGroupBox.h"
#include "platform/TreeList.h"
#include "platform/TypedFields.h"
#include "fakes/SafetyBound.h"

namespace {

// A form built from a control table.
struct Form {
    QDialog dialog;
    explicit Form(const std::vector<TControlDef>& defs) {
        auto* layout = new QVBoxLayout(&dialog);
        BuildControls(dialog, *layout, defs);
    }
    template <class T>
    T* Named(const char* name) {
        return dialog.findChild<T*>(QString::fromUtf8(name));
    }
};

// ---- flat form with bindings ---------------------------------------------------------------

struct Rec {
    int32_t Delay = 0;
    uint8_t Flags = 0;
    int Proxy = 0;
    TIPAddress Ip{};
    std::string Name;
};

TFormBindings<Rec> RecBindings() {
    TFormBindings<Rec> b;
    b.Int("DelayEdit", Member(&Rec::Delay), 0, 255, "延时")
        .Bits({"cb0", "cb1", nullptr, nullptr, nullptr, nullptr, nullptr, "cb7"}, Member(&Rec::Flags))
        .Enum("ProxyCombo", Member(&Rec::Proxy), {0, 3, 5})
        .Ip("IpEdit", MemberAs<TIPAddress>(&Rec::Ip))
        .Text("NameEdit", MemberAs<std::string>(&Rec::Name));
    return b;
}

std::vector<TControlDef> RecControls() {
    return {Ctl::Edit("DelayEdit", "延时"),
            Ctl::Check("cb0", "位0"),
            Ctl::Check("cb1", "位1"),
            Ctl::Check("cb7", "位7"),
            Ctl::Combo("ProxyCombo", "代理", {"无", "http", "socks"}),
            Ctl::Edit("IpEdit", "IP"),
            Ctl::Edit("NameEdit", "名称")};
}

TEST(FormBindings, FillShowsTheRecordAndCommitBuildsItBack) {
    Form f(RecControls());
    const TFormBindings<Rec> b = RecBindings();
    const Rec in{17, 0x83, 5, {192, 168, 1, 2}, "终端"};
    b.Fill(f.dialog, in);
    EXPECT_EQ(f.Named<QLineEdit>("DelayEdit")->text(), "17");
    EXPECT_TRUE(f.Named<QCheckBox>("cb0")->isChecked());
    EXPECT_TRUE(f.Named<QCheckBox>("cb1")->isChecked());
    EXPECT_TRUE(f.Named<QCheckBox>("cb7")->isChecked());
    EXPECT_EQ(f.Named<QComboBox>("ProxyCombo")->currentIndex(), 2);  // code 5
    EXPECT_EQ(f.Named<QLineEdit>("IpEdit")->text(), "192.168.1.2");

    f.Named<QLineEdit>("DelayEdit")->setText(" 200 ");
    f.Named<QCheckBox>("cb1")->setChecked(false);
    f.Named<QComboBox>("ProxyCombo")->setCurrentIndex(1);
    Rec out;
    b.Commit(f.dialog, out);
    EXPECT_EQ(out.Delay, 200);
    EXPECT_EQ(out.Flags, 0x81);  // bits without a box stay 0
    EXPECT_EQ(out.Proxy, 3);
    EXPECT_EQ(out.Ip, (TIPAddress{192, 168, 1, 2}));
    EXPECT_EQ(out.Name, "终端");

    // A value that no item stands for selects none, and none builds -1.
    Rec odd = in;
    odd.Proxy = 4;
    EXPECT_EQ(b.Show(odd).Index("ProxyCombo"), -1);
    b.Build(b.Show(odd), odd);
    EXPECT_EQ(odd.Proxy, -1);
}

TEST(FormBindings, AnAddressWithBlanksAroundItIsBuiltAsTheCheckPassedIt) {
    Form f(RecControls());
    const TFormBindings<Rec> b = RecBindings();
    b.Fill(f.dialog, Rec{});
    for (const auto& [text, want] : {std::pair{" 10.0.0.1 ", TIPAddress{10, 0, 0, 1}}, {"  ", TIPAddress{}}}) {
        f.Named<QLineEdit>("IpEdit")->setText(text);
        Rec out{};
        out.Ip = {9, 9, 9, 9};
        b.Commit(f.dialog, out);
        EXPECT_EQ(out.Ip, want) << text;
    }
}

TEST(FormBindings, TheFirstFailingCheckInBindingOrderAbandonsTheCommit) {
    struct Case {
        const char* delay;
        const char* ip;
        const char* message;
        const char* focus;
    } cases[] = {
        {"256", "1.2.3.4", "延时范围为0~255", "DelayEdit"},
        {"", "1.2.3.4", "请输入延时!", "DelayEdit"},
        {"12", "255.255.255.255", "IP地址设置不正确", "IpEdit"},
        {"x", "bad", "输入的数值不正确!", "DelayEdit"},  // only the first failure shows
    };
    for (const Case& c : cases) {
        Form f(RecControls());
        f.dialog.show();
        f.dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f.dialog, kSafetyBoundMs));
        const TFormBindings<Rec> b = RecBindings();
        f.Named<QLineEdit>("DelayEdit")->setText(c.delay);
        f.Named<QLineEdit>("IpEdit")->setText(c.ip);
        Rec out{1, 2, 3, {}, "kept"};
        RecordingPrompt prompt;
        EXPECT_THROW(b.Commit(f.dialog, out), SilentAbort) << c.message;
        EXPECT_EQ(prompt.onlyText(), c.message);
        EXPECT_EQ(QApplication::focusWidget(), f.Named<QWidget>(c.focus)) << c.message;
        EXPECT_EQ(out.Delay, 1);  // nothing built
        EXPECT_EQ(out.Name, "kept");
    }
}

// A record whose fields are reached by name.
inline constexpr auto NamedLayout = MakeLayout(Bin("A", 1), Bin("B", 1));
using NamedRec = TRecord<NamedLayout>;

TEST(FormBindings, NamedFieldsAndCustomChecksInTheirPlace) {
    Form f({Ctl::Edit("AEdit", "A"), Ctl::Edit("BEdit", "B")});
    std::vector<std::string> order;
    TFormBindings<NamedRec> b;
    b.Int("AEdit", Named<NamedRec>("A"), 0, 9)
        .Custom([&](QWidget&) { order.push_back("custom"); })
        .Int("BEdit", Named<NamedRec>("B"), 0, 9);
    NamedRec r;
    r.SetUint("A", 4);
    r.SetUint("B", 7);
    b.Fill(f.dialog, r);
    f.Named<QLineEdit>("BEdit")->setText("8");
    NamedRec out;
    b.Commit(f.dialog, out);
    EXPECT_EQ(out.Uint("A"), 4u);
    EXPECT_EQ(out.Uint("B"), 8u);
    EXPECT_EQ(order, std::vector<std::string>{"custom"});
}

// A record layout reached by field name.
inline constexpr auto kBoundLayout = MakeLayout(Bin("Day", 1), Bin("Word", 2).Times(2), Bits("Flags", 1));
using BoundRec = TRecord<kBoundLayout>;

TEST(FormBindings, LayoutFieldsByNameAndChecksOnTheValuesTheyAreBuiltFrom) {
    TFormBindings<BoundRec> b;
    b.Int("DayEdit", "Day", 1, 31, "日").OnBuild()
        .Number("WordEdit", "Word", 1, "字")
        .Enum("FlagCombo", FieldBit<BoundRec>("Flags", 2))
        .Number("RateEdit",
                TFormBindings<BoundRec>::TInt{[](const BoundRec&) { return int64_t{0}; }, [](BoundRec&, int64_t) {}},
                TFieldRange::Whole(0, 9), "率")
        .OnBuildOnly();
    const auto values = [](const char* day, const char* word, int flag, const char* rate) {
        TControlValues v;
        v.Set("DayEdit", day).Set("WordEdit", word).SetIndex("FlagCombo", flag).Set("RateEdit", rate);
        return v;
    };
    struct Case {
        TControlValues in;
        std::vector<uint8_t> bytes;  // empty: refused with message
        const char* message;
        bool box = true;  // refused by a check's box (else by the conversion error that names the field)
    } cases[] = {
        {values(" 7 ", " 65535 ", 1, "5"), {7, 0, 0, 0xFF, 0xFF, 0x04}, ""},  // blanks dropped
        {values("31", "2", 0, "0"), {31, 0, 0, 2, 0, 0}, ""},
        {values("32", "2", 1, "0"), {}, "日范围为1~31"},
        // A typed number its field does not hold is refused, never cut to its low bytes.
        {values("7", "65536", 1, "0"), {}, "字：数值范围为0~65535", false},
        {values("7", "2", 1, "x"), {}, "率：'x' 不是有效的整数值", false},  // checked on build only
    };
    for (const Case& c : cases) {
        RecordingPrompt prompt;
        BoundRec r;
        r.Reset();
        if (c.bytes.empty() && c.box) {
            EXPECT_THROW(b.Build(c.in, r), SilentAbort) << c.message;
            EXPECT_EQ(prompt.onlyText(), c.message);
            EXPECT_EQ(r.Uint("Day"), 0u);  // nothing built
        } else if (c.bytes.empty()) {
            try {
                b.Build(c.in, r);
                ADD_FAILURE() << c.message;
            } catch (const ConversionError& e) {
                EXPECT_EQ(std::string(e.what()), c.message);
            }
            EXPECT_EQ(r.Uint("Day"), 0u);  // nothing built
        } else {
            b.Build(c.in, r);
            EXPECT_EQ(std::vector<uint8_t>(r.Data(), r.Data() + r.Stored()), c.bytes);
            EXPECT_TRUE(prompt.calls.empty());
        }
    }
    // What the controls show: the numbers in decimal, the bit as item 0 or 1.
    BoundRec r;
    r.Reset();
    b.Build(values("9", "513", 1, "0"), r);
    const TControlValues shown = b.Show(r);
    EXPECT_EQ(shown.Text("DayEdit"), "9");
    EXPECT_EQ(shown.Text("WordEdit"), "513");
    EXPECT_EQ(shown.Index("FlagCombo"), 1);
    // On the form, a check OnBuildOnly does not run; a typed number is refused naming its field,
    // its edit focused and its text kept.
    Form f({Ctl::Edit("DayEdit", "日"), Ctl::Edit("WordEdit", "字"), Ctl::Combo("FlagCombo", "位", {"0", "1"}),
            Ctl::Edit("RateEdit", "率")});
    b.Fill(f.dialog, r);
    f.Named<QLineEdit>("RateEdit")->setText("x");
    EXPECT_NO_THROW(b.Check(f.dialog));
    f.dialog.show();
    f.dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.dialog, kSafetyBoundMs));
    f.Named<QLineEdit>("WordEdit")->setText("70000");
    RecordingPrompt prompt;
    EXPECT_THROW(b.Check(f.dialog), SilentAbort);
    EXPECT_EQ(prompt.onlyText(), "字：数值范围为0~65535");
    EXPECT_EQ(QApplication::focusWidget(), f.Named<QWidget>("WordEdit"));
    EXPECT_EQ(f.Named<QLineEdit>("WordEdit")->text(), "70000");
}

// A binding without a name of its own names its field as the label beside its edit reads.
TEST(FormBindings, ATypedNumberIsRefusedNamingTheLabelOfItsEdit) {
    Form f({Ctl::Edit("DayEdit", "日期：")});
    TFormBindings<BoundRec> b;
    b.Number("DayEdit", "Day");
    f.Named<QLineEdit>("DayEdit")->setText("256");
    RecordingPrompt prompt;
    EXPECT_THROW(b.Check(f.dialog), SilentAbort);
    EXPECT_EQ(prompt.onlyText(), "日期：数值范围为0~255");
    // The captions of a control table name the bindings built from values alone.
    b.Any().NameFrom({Ctl::Edit("DayEdit", "日期：")});
    BoundRec r;
    try {
        b.Build(TControlValues().Set("DayEdit", "-1"), r);
        ADD_FAILURE() << "-1 in a byte";
    } catch (const ConversionError& e) {
        EXPECT_EQ(std::string(e.what()), "日期：数值范围为0~255");
    }
}

// A field whose layout declares a format shows and takes the format's value; a plain number
// field its integer.
inline constexpr auto kFormattedLayout = MakeLayout(Fmt(5, "Coef"), Bin("Count", 2));
using FormattedRec = TRecord<kFormattedLayout>;

TEST(FormBindings, ALayoutFieldWithAFormatIsShownAndBuiltByItsFormat) {
    TFormBindings<FormattedRec> b;
    b.Number("CoefEdit", "Coef").Int("CountEdit", "Count", 0, 65535);
    FormattedRec r;
    TControlValues v;
    b.Build(v.Set("CoefEdit", "-12.5").Set("CountEdit", "300"), r);
    EXPECT_EQ(std::vector<uint8_t>(r.Data(), r.Data() + r.Stored()), (std::vector<uint8_t>{0x25, 0x81, 0x2C, 0x01}));
    const TControlValues shown = b.Show(r);
    EXPECT_EQ(shown.Text("CoefEdit"), "-12.5");
    EXPECT_EQ(shown.Text("CountEdit"), "300");
    EXPECT_THROW(b.Build(v.Set("CoefEdit", "1,5"), r), ConversionError);
    // A value past the format is refused whole, one that rounds into it is sent rounded.
    EXPECT_THROW(b.Build(v.Set("CoefEdit", "799.96"), r), ConversionError);
    b.Build(v.Set("CoefEdit", "-799.94"), r);
    EXPECT_EQ(b.Show(r).Text("CoefEdit"), "-799.9");
}

// ---- an edit's length ----------------------------------------------------------------------

// What is pasted or typed into an edit of the table stays whole, whatever its field's length;
// the reading for a commit refuses a longer text naming the field, the edit focused and its text
// kept, and reads a text at the length exactly.
TEST(EditLength, WhatIsPastedOrTypedStaysWholeAndIsRefusedPastTheLengthNamingTheField) {
    Form f({Ctl::Edit("APNEdit", "APN", {}, 16), Ctl::Group({}, 2), Ctl::Check("CheckBox3", "设备编号"),
            Ctl::Edit("edt1", {}, {}, 8), Ctl::EndGroup(), Ctl::Edit("Note", "备注")});
    f.dialog.show();
    QApplication::setActiveWindow(&f.dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.dialog, kSafetyBoundMs));
    const struct {
        const char* Edit;
        QString Text;
        std::string Refusal;  // none: read as it stands
    } cases[] = {
        {"APNEdit", "cmnet.sgcc.gd.apn", "APN：长度为17个字符，最多16个字符"},
        {"APNEdit", "cmnet.sgcc.gd.ap", ""},
        {"APNEdit", QString("中").repeated(17), "APN：长度为17个字符，最多16个字符"},
        {"APNEdit", QString("😀").repeated(16), ""},  // a character outside the BMP counts once
        {"edt1", "123456789", "设备编号：长度为9个字符，最多8个字符"},  // named by its box
        {"Note", QString("1").repeated(40000), ""},  // no length, and no cut at Qt's 32767
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Edit) + " " + c.Text.left(20).toStdString());
        for (QLineEdit* e : f.dialog.findChildren<QLineEdit*>()) e->clear();
        QLineEdit* edit = f.Named<QLineEdit>(c.Edit);
        PasteOver(*edit, c.Text);
        EXPECT_EQ(edit->text(), c.Text);
        f.Named<QLineEdit>("Note")->setFocus();
        if (c.Refusal.empty()) {
            EXPECT_EQ(ReadControls(f.dialog).Text(c.Edit), c.Text.toStdString());
            EXPECT_EQ(EditText(*edit), c.Text.toStdString());
            continue;
        }
        // Every reader of the edit for a commit refuses it alike.
        const std::vector<std::function<void()>> reads = {[&] { ReadControls(f.dialog); },
                                                          [&] { CheckFieldLengths(f.dialog); },
                                                          [&] { EditText(*edit); },
                                                          [&] { EditGbk(*edit, 64); },
                                                          [&] { EditWhole(*edit, TFieldRange::Whole(0, 9)); }};
        for (const auto& read : reads) {
            try {
                read();
                ADD_FAILURE() << "read past the length";
            } catch (const ConversionError& e) {
                EXPECT_EQ(std::string(e.what()), c.Refusal);
            }
            EXPECT_EQ(QApplication::focusWidget(), edit);
            EXPECT_EQ(edit->text(), c.Text);
        }
    }
    // Typed past the length, the keys stay too.
    QLineEdit* apn = f.Named<QLineEdit>("APNEdit");
    apn->clear();
    QTest::keyClicks(apn, "cmnet.sgcc.gd.apn");
    EXPECT_EQ(apn->text(), "cmnet.sgcc.gd.apn");
    EXPECT_THROW(ReadControls(f.dialog), ConversionError);
}

// The edits Qt makes for a cell of a grid or list and for an editable box take any length too.
TEST(EditLength, CellsAndEditableBoxesAreNotCutAtQtsLimit) {
    Form f({Ctl::Grid("Grid", "Rows", {{"A", "甲"}}), Ctl::Tree("List", {{"B", "乙"}}, false, true),
            Ctl::Combo("Box", "块", {"256"}).AsEditable()});
    auto* grid = f.Named<TDataSetGrid>("Grid");
    grid->SetRows({{{"A", "1"}}});
    auto* list = f.Named<TTreeList>("List");
    list->SetRows({{{"B", "1"}}});
    std::vector<QLineEdit*> edits{f.Named<QComboBox>("Box")->lineEdit()};
    for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{grid, list}) {
        const QModelIndex cell = view->model()->index(0, 0);
        QWidget* editor = view->itemDelegateForIndex(cell)->createEditor(view->viewport(), {}, cell);
        edits.push_back(qobject_cast<QLineEdit*>(editor));
    }
    for (QLineEdit* e : edits) {
        ASSERT_NE(e, nullptr);
        PasteOver(*e, QString("1").repeated(40000));
        EXPECT_EQ(e->text().size(), 40000);
    }
}

// No code gives an edit a Qt length or a mask, which cut what is pasted: a field's length is
// the toolkit's (SetFieldLength), and an edit or editable box made by hand is given its length
// (none, or its field's) there too, never left with Qt's 32767.
TEST(EditLength, OnlyTheToolkitSetsAnEditsQtLengthAndNoneMasksAnEdit) {
    int files = 0;
    QDirIterator it(QStringLiteral(TERMBENCH_SOURCE_DIR "/src"), {"*.h", "*.cpp"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        ++files;
        EXPECT_FALSE(text.contains("setInputMask(")) << path.toStdString();
        if (!path.endsWith("/src/platform/TypedFields.cpp")) {
            EXPECT_FALSE(text.contains("setMaxLength(")) << path.toStdString();
        }
        if (!path.endsWith("/src/platform/FormBuilder.cpp")) {
            EXPECT_FALSE(text.contains("setEditable(")) << path.toStdString() << ": Ctl::Combo(...).AsEditable()";
            if (text.contains("new QLineEdit")) {
                EXPECT_TRUE(text.contains("SetFieldLength(")) << path.toStdString();
            }
        }
    }
    EXPECT_GT(files, 100);
}

// ---- a key filter -----------------------------------------------------------------------------

// Typed keys the field does not take are dropped and told; control keys pass; a paste by ctrl+V,
// shift+Insert, the edit's menu or a drop goes in whole, whatever it holds, and nothing is told
// of it; an input method's commit loses what the field does not take.
TEST(KeyFilter, TypedKeysAreFilteredAndAPasteGoesInWhole) {
    Form f({Ctl::Edit("Code", "行政区码", "9101", 4), Ctl::Edit("Note", "备注")});
    QLineEdit* code = f.Named<QLineEdit>("Code");
    QString told;
    SetKeyFilter(*code, DigitKey, [&told](QChar c) { told += c; });
    f.dialog.show();
    QApplication::setActiveWindow(&f.dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.dialog, kSafetyBoundMs));

    code->clear();
    QTest::keyClicks(code, "9a1 -.02");
    EXPECT_EQ(code->text(), "9102");
    EXPECT_EQ(told, "a -.");
    QTest::keyClick(code, Qt::Key_Backspace);
    QTest::keyClick(code, Qt::Key_A, Qt::ControlModifier);  // select all: a control key
    QTest::keyClicks(code, "7");
    EXPECT_EQ(code->text(), "7");
    told.clear();

    for (const TPasteWay way : kPasteWays)
        for (const QString& pasted :
             {QString("9102\r\n"), QString("9102 "), QString("9102\t"), QString("91A2"), QString("12\n34")}) {
            SCOPED_TRACE(std::string(PasteWayName(way)) + " " + pasted.toStdString());
            code->setText("9101");
            PasteBy(way, *code, pasted);
            EXPECT_EQ(code->text(), OneLinePaste(pasted));
            EXPECT_TRUE(told.isEmpty());
        }

    code->clear();
    QInputMethodEvent commit;
    commit.setCommitString("9一1x");
    QApplication::sendEvent(code, &commit);
    EXPECT_EQ(code->text(), "91");
    EXPECT_EQ(told, "一x");

    // KeysOf takes the characters listed.
    QLineEdit* note = f.Named<QLineEdit>("Note");
    SetKeyFilter(*note, KeysOf("0123456789."));
    QTest::keyClicks(note, "192.168.l.5");
    EXPECT_EQ(note->text(), "192.168..5");
}

// On the X desktop, the operator's keys through the X server: ctrl+V, shift+Insert and the
// edit's menu 粘贴 (the menu key, then P) paste whole into an edit with a key filter (a cell's
// line end left out), and the keys he types are filtered.
TEST(DesktopKeyFilter, ThePasteKeysAndTheMenuPasteWholeAndTypedKeysAreFiltered) {
    if (!XDesktop()) GTEST_SKIP() << "offscreen no key comes through a window system: run under X";
    Form f({Ctl::Edit("Code", "行政区码", "9101", 4), Ctl::Edit("Note", "备注")});
    QLineEdit* code = f.Named<QLineEdit>("Code");
    SetKeyFilter(*code, DigitKey);
    f.dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.dialog, kSafetyBoundMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return XInputFocus() == f.dialog.winId(); }, kSafetyBoundMs));
    code->setFocus();
    const auto keys = [](QStringList args) {
        return QProcess::execute(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + args) == 0;
    };
    const QString pasted = QStringLiteral("9102\r\n");
    for (const char* paste : {"ctrl+v", "shift+Insert", "menu"}) {
        SCOPED_TRACE(paste);
        code->setText(QStringLiteral("9101"));
        code->selectAll();
        QApplication::clipboard()->setText(pasted);
        if (std::string_view(paste) == "menu") {
            ASSERT_TRUE(keys({QStringLiteral("Menu")}));
            ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, kSafetyBoundMs));
            ASSERT_TRUE(keys({QStringLiteral("p")}));
        } else {
            ASSERT_TRUE(keys({QString::fromLatin1(paste)}));
        }
        // Whole, but for the line end that ends it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return code->text() == QStringLiteral("9102"); }, kSafetyBoundMs))
            << code->text().toStdString();
    }
    code->clear();
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("9a1 -2")}), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return code->text() == QStringLiteral("912"); }, kSafetyBoundMs))
        << code->text().toStdString();
}

// No edit has a validator, which throws a paste away for the old value, and no code but the key
// filter handles a key aimed at an edit. The other key handlers of the program are listed here,
// with what their keys do: none is on an edit.
TEST(KeyFilter, NoEditHasAValidatorOrAKeyFilterOfItsOwn) {
    const std::map<QString, const char*> keyHandlers = {
        {"platform/KeyFilter.cpp", "the key filter of an edit"},
        {"platform/PasteRule.cpp", "the paste keys of every one-line edit leave out a paste's last line ends"},
        {"platform/ActionName.cpp", "notes the button a key presses, passing every key"},
        {"platform/Dialogs.cpp", "drops the input of a closed form"},
        {"platform/DataSetGrid.h", "a grid's row keys"},
        {"platform/FormBuilder.cpp", "a grid's row keys: Down on the last row, Insert, ctrl+Delete"},
        {"platform/DateEdit.h", "F4 and alt+down open a date's calendar, every other key passing"},
        {"platform/DateEdit.cpp", "F4 and alt+down open a date's calendar, every other key passing"},
        {"editors/UA4f10Set_HexwellJiZhongQi.cpp", "space ticks the selected rows of the list"},
        {"tools/Upgrade/SetTaskForm.cpp", "backspace in the list deletes its entry"},
        {"console/TermType.h", "Escape confirms the terminal type dialog"},
        {"console/TermType.cpp", "Escape confirms the terminal type dialog"},
    };
    const QString root = QStringLiteral(TERMBENCH_SOURCE_DIR "/src/");
    int files = 0;
    QDirIterator it(root, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        const QString unit = path.mid(root.size());
        ++files;
        EXPECT_FALSE(text.contains("Validator")) << unit.toStdString() << ": SetKeyFilter";
        const bool handlesKeys = text.contains("QEvent::KeyPress") || text.contains("QKeyEvent") ||
                                 text.contains("keyPressEvent") || text.contains("QEvent::InputMethod");
        EXPECT_EQ(handlesKeys, keyHandlers.count(unit) == 1) << unit.toStdString();
    }
    EXPECT_GT(files, 100);
}

// ---- grids ---------------------------------------------------------------------------------

TEST(DataSetGrid, APickListColumnIsEditedWithItsTexts) {
    Form f({Ctl::Grid("Grid", "ItemDataSet", {{"OWNER", "测量点号"}, {"ZFDIR", "类型", {"0:正向", "1:反向"}}})});
    auto* g = f.Named<TDataSetGrid>("Grid");
    g->SetRows({{{"OWNER", "1"}, {"ZFDIR", "0:正向"}}});
    const QModelIndex cell = g->DataSet()->index(0, 1);
    QAbstractItemDelegate* d = g->itemDelegateForColumn(1);
    ASSERT_NE(d, nullptr);
    std::unique_ptr<QWidget> editor(d->createEditor(g->viewport(), {}, cell));
    auto* combo = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), "1:反向");
    d->setEditorData(combo, cell);
    EXPECT_EQ(combo->currentIndex(), 0);
    combo->setCurrentIndex(1);
    d->setModelData(combo, g->DataSet(), cell);
    EXPECT_EQ(g->Rows()[0].at("ZFDIR"), "1:反向");
    EXPECT_EQ(g->itemDelegateForColumn(0), nullptr);  // a free column keeps the plain editor
}

TEST(DataSetGrid, LeadingNumberReadsTheCodeOfAPickListText) {
    const std::pair<const char*, int64_t> cases[] = {{"30：DL/T645-2007", 30}, {"1:反向", 1}, {"0", 0}, {"7:19200", 7}};
    for (const auto& [text, code] : cases) EXPECT_EQ(LeadingNumber(text), code) << text;
    EXPECT_THROW(LeadingNumber("正向"), ConversionError);
    EXPECT_THROW(LeadingNumber(""), ConversionError);
}

TEST(DataSetGrid, TheDetailShowsOnlyTheMembersOfTheSelectedMasterRow) {
    // The detail comes first in the table: linking waits until every grid exists.
    Form f({Ctl::Grid("ItemGrid", "ItemDataSet", {{"IDX", "序号"}, {"OWNER", "测量点号"}})
                .LinkedTo("MastGrid", "IDX", "IDX"),
            Ctl::Grid("MastGrid", "MastDataSet", {{"IDX", "序号"}})});
    auto* master = f.Named<TDataSetGrid>("MastGrid");
    auto* detail = f.Named<TDataSetGrid>("ItemGrid");
    TControlValues v;
    v.Table("MastDataSet") = {{{"IDX", "1"}}, {{"IDX", "2"}}};
    v.Table("ItemDataSet") = {
        {{"IDX", "1"}, {"OWNER", "5"}}, {{"IDX", "2"}, {"OWNER", "6"}}, {{"IDX", "1"}, {"OWNER", "7"}}};
    WriteControls(f.dialog, v);
    auto owners = [&] {
        std::vector<std::string> o;
        for (const auto& r : detail->VisibleRows()) o.push_back(r.at("OWNER"));
        return o;
    };
    EXPECT_TRUE(owners().empty());  // no group selected
    master->setCurrentIndex(master->DataSet()->index(0, 0));
    EXPECT_EQ(owners(), (std::vector<std::string>{"5", "7"}));
    master->setCurrentIndex(master->DataSet()->index(1, 0));
    EXPECT_EQ(owners(), std::vector<std::string>{"6"});

    // A new member belongs to the selected group; the table keeps every group's members.
    detail->AppendRow();
    EXPECT_EQ(detail->Rows().back().at("IDX"), "2");
    EXPECT_EQ(ReadControls(f.dialog).Rows("ItemDataSet").size(), 4u);
    EXPECT_EQ(detail->VisibleRows().size(), 2u);

    // Down on the last member shown adds one to the group, though rows of group 1 follow it.
    master->setCurrentIndex(master->DataSet()->index(0, 0));
    detail->setCurrentIndex(detail->DataSet()->index(2, 0));  // group 1's second member
    QTest::keyClick(detail, Qt::Key_Down);
    EXPECT_EQ(detail->Rows().size(), 5u);
    EXPECT_EQ(detail->Rows().back().at("IDX"), "1");
    EXPECT_EQ(detail->VisibleRows().size(), 3u);
}

TEST(DataSetGrid, GridsOverOneDataSetShowOneTableAndANavigatorMovesInIt) {
    Form f({Ctl::Pages("Pages"), Ctl::Page("1"), Ctl::Grid("Grid1", "Set", {{"A", "A"}}),
            Ctl::Navigator("Nav", "Grid1"), Ctl::Page("2"), Ctl::Grid("Grid2", "Set", {{"A", "A"}}),
            Ctl::EndPages()});
    auto* g1 = f.Named<TDataSetGrid>("Grid1");
    auto* g2 = f.Named<TDataSetGrid>("Grid2");
    EXPECT_EQ(g1->DataSet(), g2->DataSet());
    TControlValues v;
    v.Table("Set") = {{{"A", "1"}}, {{"A", "2"}}};
    WriteControls(f.dialog, v, TRowFill::Append);  // once, not once a grid
    EXPECT_EQ(ReadControls(f.dialog).Rows("Set").size(), 2u);

    const auto row = [g1] { return g1->currentIndex().row(); };
    Press(f.dialog, "NavLast");
    EXPECT_EQ(row(), 1);
    Press(f.dialog, "NavPrior");
    EXPECT_EQ(row(), 0);
    Press(f.dialog, "NavPrior");
    EXPECT_EQ(row(), 0);
    Press(f.dialog, "NavNext");
    EXPECT_EQ(row(), 1);
    Press(f.dialog, "NavNext");
    EXPECT_EQ(row(), 1);
    Press(f.dialog, "NavInsert");
    EXPECT_EQ(g2->DataSet()->rowCount(), 3);
    Press(f.dialog, "NavFirst");
    Press(f.dialog, "NavDelete");
    EXPECT_EQ(g1->Rows(), (TControlValues::TRows{{{"A", "2"}}, {{"A", ""}}}));
}

// ---- tree lists and appending fills --------------------------------------------------------

TEST(DataSetGrid, AFixedTableTakesRowsFromValuesButNoneFromTheOperator) {
    Form f({Ctl::Grid("Grid", "DS", {{"IDX", "序号"}})});
    auto* grid = f.Named<TDataSetGrid>("Grid");
    TControlValues v;
    v.Table("DS") = {{{"IDX", "1"}}, {{"IDX", "2"}}};
    WriteControls(f.dialog, v);
    grid->SetFixedRows(true);
    grid->setCurrentIndex(grid->model()->index(1, 0));
    grid->AppendRow();
    grid->InsertRow();
    grid->DeleteRow();
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(ReadControls(f.dialog).Rows("DS").size(), 2u);
    v.Table("DS").push_back({{"IDX", "3"}});
    WriteControls(f.dialog, v);  // an answer may reshape it
    EXPECT_EQ(ReadControls(f.dialog).Rows("DS").size(), 3u);
}

TEST(RadioGroup, ItsValueIsTheChosenItemAndAnIndexOutsideClearsIt) {
    Form f({Ctl::RadioGroup("Rg", "方式", {"甲", "乙", "丙"})});
    auto* rg = f.Named<TRadioGroupBox>("Rg");
    std::vector<int> clicks;
    QObject::connect(rg, &TRadioGroupBox::Clicked, [&](int i) { clicks.push_back(i); });
    EXPECT_EQ(ReadControls(f.dialog).Index("Rg"), -1);
    SetControl(f.dialog, "RgItem1", true);
    EXPECT_EQ(ReadControls(f.dialog).Index("Rg"), 1);
    EXPECT_EQ(clicks, std::vector<int>{1});
    WriteControls(f.dialog, TControlValues().SetIndex("Rg", 2));
    EXPECT_EQ(rg->ItemIndex(), 2);
    WriteControls(f.dialog, TControlValues().SetIndex("Rg", 5));
    EXPECT_EQ(rg->ItemIndex(), -1);
    EXPECT_EQ(clicks, std::vector<int>{1});  // only the operator's click
}

TEST(TreeList, AnswersAppendOrReplaceRowsAndTicksReadBack) {
    Form f({Ctl::Tree("tlShiDuan", {{"Start", "开始"}, {"End", "结束"}}, /*checkable=*/true)});
    auto* list = f.Named<TTreeList>("tlShiDuan");
    TControlValues answer;
    answer.Table("tlShiDuan") = {{{"Start", "00:00"}, {"End", "08:00"}}};
    WriteControls(f.dialog, answer, TRowFill::Append);
    answer.Table("tlShiDuan") = {{{"Start", "08:00"}, {"End", "12:00"}, {kRowChecked, "1"}}};
    WriteControls(f.dialog, answer, TRowFill::Append);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(1)->text(1), "12:00");

    const TControlValues::TRows rows = ReadControls(f.dialog).Rows("tlShiDuan");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at(kRowChecked), "0");
    EXPECT_EQ(rows[1].at(kRowChecked), "1");
    EXPECT_EQ(list->CheckedRows().size(), 1u);
    list->CheckAll(true);
    EXPECT_EQ(list->CheckedRows().size(), 2u);

    WriteControls(f.dialog, answer);  // replace
    EXPECT_EQ(list->topLevelItemCount(), 1);
}

TEST(TreeList, GridRowsAppendLikeAListsRows) {
    Form f({Ctl::Grid("Grid", "Set", {{"A", "A"}})});
    TControlValues v;
    v.Table("Set") = {{{"A", "1"}}};
    WriteControls(f.dialog, v, TRowFill::Append);
    WriteControls(f.dialog, v, TRowFill::Append);
    EXPECT_EQ(ReadControls(f.dialog).Rows("Set").size(), 2u);
}

// ---- memo and spin edit --------------------------------------------------------------------

TEST(MemoAndSpin, ValuesReadAndWriteAsTextsAndTheSpinKeepsItsRange) {
    Form f({Ctl::Memo("Memo1", "内容", "68\nAA"), Ctl::Spin("sedtComPort", "端口", 1, 31, 31)});
    TControlValues v = ReadControls(f.dialog);
    EXPECT_EQ(v.Text("Memo1"), "68\nAA");
    EXPECT_EQ(v.Int("sedtComPort"), 31);
    v.Set("Memo1", "16").SetInt("sedtComPort", 40);
    WriteControls(f.dialog, v);
    EXPECT_EQ(f.Named<QPlainTextEdit>("Memo1")->toPlainText(), "16");
    EXPECT_EQ(ReadControls(f.dialog).Int("sedtComPort"), 31);  // beyond the range: its maximum
    v.SetInt("sedtComPort", 2);
    WriteControls(f.dialog, v);
    EXPECT_EQ(ReadControls(f.dialog).Int("sedtComPort"), 2);
}

// ---- pages ---------------------------------------------------------------------------------

TEST(Pages, ControlsGoOntoTheirPagesAndPagesNest) {
    Form f({Ctl::Edit("Top", "上"), Ctl::Pages("PageCtrl"), Ctl::Page("组1", "TabSheet1"), Ctl::Edit("E1", "一"),
            Ctl::Page("组2", "TabSheet2"), Ctl::Pages("Sub"), Ctl::Page("子1"), Ctl::Check("C1", "选"),
            Ctl::Page("子2"), Ctl::Grid("G", "SubSet", {{"X", "X"}}), Ctl::EndPages(), Ctl::EndPages(),
            Ctl::Edit("Bottom", "下")});
    auto* pages = f.Named<QTabWidget>("PageCtrl");
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->tabText(1), "组2");
    EXPECT_TRUE(pages->widget(0)->isAncestorOf(f.Named<QWidget>("E1")));
    auto* sub = f.Named<QTabWidget>("Sub");
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(pages->widget(1)->isAncestorOf(sub));
    EXPECT_TRUE(sub->widget(1)->isAncestorOf(f.Named<QWidget>("G")));
    EXPECT_FALSE(pages->isAncestorOf(f.Named<QWidget>("Bottom")));

    TControlValues v;
    v.Set("E1", "x").SetChecked("C1", true);
    WriteControls(f.dialog, v);
    const TControlValues back = ReadControls(f.dialog);
    EXPECT_EQ(back.Text("E1"), "x");
    EXPECT_TRUE(back.Checked("C1"));
}

// ---- tables in files -----------------------------------------------------------------------

class TableFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string Path(const char* name) { return dir.filePath(name).toStdString(); }
    std::string Bytes(const std::string& path) {
        QFile f(QString::fromStdString(path));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll().toStdString();
    }
    void Put(const std::string& path, const std::string& bytes) {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
};

const char* const kTemplate =
    "<?xml version=\"1.0\" encoding=\"gb2312\"?>\n<root>\n<Heads>\n<col name=\"序号\"/>\n<col "
    "name=\"测量点号\"/>\n</Heads>\n<Rows></Rows>\n</root>\n";

TEST_F(TableFiles, XmlTablesAreWrittenInTheirDeclaredEncodingAndReadBack) {
    const std::string file = Path("t.xml");
    TableFile::SaveXml(file, kTemplate, {{"1", "终端"}, {"2", "3"}});
    const std::string bytes = Bytes(file);
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"gb2312\"?>", 0), 0u) << bytes;
    EXPECT_NE(bytes.find(Utf8ToGbk("<Cell>终端</Cell>")), std::string::npos) << bytes;
    EXPECT_NE(bytes.find(Utf8ToGbk("<col name=\"测量点号\"/>")), std::string::npos);  // heads kept
    EXPECT_EQ(TableFile::LoadXml(file), (TableFile::TTable{{"1", "终端"}, {"2", "3"}}));
    // A character GBK has no code for is kept as a reference, in a cell written or one read.
    TableFile::SaveXml(file, kTemplate, {{"\U0001F600终端"}, {"€"}});
    EXPECT_NE(Bytes(file).find("&#x1F600;" + Utf8ToGbk("终端")), std::string::npos) << Bytes(file);
    TableFile::SaveXml(file, kTemplate, TableFile::LoadXml(file));
    EXPECT_EQ(TableFile::LoadXml(file), (TableFile::TTable{{"\U0001F600终端"}, {"€"}}));

    // Saving again replaces the rows; reading ignores element names.
    TableFile::SaveXml(file, kTemplate, {{"9"}});
    EXPECT_EQ(TableFile::LoadXml(file), (TableFile::TTable{{"9"}}));
    Put(file, "<?xml version=\"1.0\"?><root><Heads/><Rows><a><x>1</x><y>2</y></a><b/></Rows></root>");
    EXPECT_EQ(TableFile::LoadXml(file), (TableFile::TTable{{"1", "2"}, {}}));
    Put(file, "<root><Heads/></root>");  // a table without rows
    EXPECT_TRUE(TableFile::LoadXml(file).empty());
    TableFile::SaveXml(file, kTemplate, {{"7"}});
    EXPECT_EQ(TableFile::LoadXml(file), (TableFile::TTable{{"7"}}));

    // A prefix nobody declared: the table reads as the save takes it, instead of being refused
    // on reading and then replaced on saving.
    Put(file, "<root><Heads><a:col name=\"x\"/></Heads><Rows><Row><b:Cell>1</b:Cell></Row></Rows></root>");
    EXPECT_EQ(TableFile::LoadXml(file), (TableFile::TTable{{"1"}}));
    TableFile::SaveXml(file, kTemplate, {{"2"}});
    EXPECT_EQ(TableFile::LoadXml(file), (TableFile::TTable{{"2"}}));
    EXPECT_NE(Bytes(file).find("<a:col name=\"x\"/>"), std::string::npos) << Bytes(file);
}

// A byte-order mark is a character like any other inside a cell, in either encoding; only the
// one a file begins with marks its encoding.
TEST_F(TableFiles, ACellBeginningWithAByteOrderMarkKeepsIt) {
    const std::string file = Path("t.xml");
    const std::string bom = "\xEF\xBB\xBF";
    const std::string rowsText = "<root><Heads/><Rows><Row><Cell>&#xFEFF;a</Cell><Cell>b&#xFEFF;</Cell></Row></Rows></root>";
    const TableFile::TTable rows{{bom + "a", "b" + bom}};
    for (const std::string& text : {bom + rowsText, "<?xml version=\"1.0\" encoding=\"gb2312\"?>" + rowsText}) {
        Put(file, text);
        ASSERT_EQ(TableFile::LoadXml(file), rows) << text;
        TableFile::SaveXml(file, kTemplate, rows);
        EXPECT_EQ(TableFile::LoadXml(file), rows) << Bytes(file);
        TableFile::SaveXml(file, kTemplate, {{bom}});
        EXPECT_EQ(TableFile::LoadXml(file), (TableFile::TTable{{bom}})) << Bytes(file);
    }
}

// A table file with processing instructions, comments and a document type reads, saves and
// reads again with the same rows. One that the document model would write back unreadable (a
// processing instruction's target that is no name, taken before "?>") or with a character no
// XML holds (a control byte, which the parsers take after such a target or a document type's
// name) is refused when read and never written over; rows holding such a character are not
// saved, and the file there stays.
TEST_F(TableFiles, WhatReadsIsSavedSoThatItReadsAgain) {
    const std::string rows = "<Rows><Row><Cell>1</Cell><Cell><![CDATA[a<b]]></Cell></Row></Rows>";
    const std::string gbk = "<?xml version=\"1.0\" encoding=\"gb2312\"?>";
    const struct {
        const char* name;
        std::string text;
        bool reads;
    } cases[] = {
        {"instructions and comments", "<?pi x?><!-- a --><root><?xm a?><Heads/><!-- b -->" + rows + "</root><?end?>", true},
        {"a document type", "<!DOCTYPE root [<!ENTITY e \"x\"><?pi?><!-- c -->]><root><Heads/>" + rows + "</root>", true},
        {"in GBK", gbk + "<root><?xm " + Utf8ToGbk("终端") + "?><Heads/>" + rows + "</root>", true},
        {"a control byte after an instruction's target", "<root><Heads/><?xm\x16?>" + rows + "</root>", false},
        {"one before the root", "<?xm\x01?><root><Heads/>" + rows + "</root>", false},
        {"one in GBK", gbk + "<root><Heads/>" + rows + "</root><?a\x1F?>", false},
        {"one after a document type's name", "<!DOCTYPE root\x02><root><Heads/>" + rows + "</root>", false},
        // Taken before "?>", a target that is no name is written back with a blank, and refused.
        {"an instruction's target that is no name", "<root><?x~?><Heads/>" + rows + "</root>", false},
    };
    const TableFile::TTable read{{"1", "a<b"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = Path("t.xml");
        Put(file, c.text);
        if (!c.reads) {
            try {
                TableFile::LoadXml(file);
                ADD_FAILURE();
            } catch (const TableFile::Error& e) {
                EXPECT_EQ(e.Kind, TableFile::Error::Unreadable) << e.what();
            }
            EXPECT_THROW(TableFile::SaveXml(file, kTemplate, read), TableFile::Error);
            EXPECT_EQ(Bytes(file), c.text);
            continue;
        }
        ASSERT_EQ(TableFile::LoadXml(file), read);
        TableFile::SaveXml(file, kTemplate, TableFile::LoadXml(file));
        EXPECT_EQ(TableFile::LoadXml(file), read) << Bytes(file);
        TableFile::SaveXml(file, kTemplate, {{"2"}});
        EXPECT_EQ(TableFile::LoadXml(file), (TableFile::TTable{{"2"}})) << Bytes(file);
    }
    // Rows with a control character: nothing written, a file there nor a new one.
    const std::string file = Path("t.xml"), fresh = Path("fresh.xml");
    Put(file, kTemplate);
    TableFile::SaveXml(file, kTemplate, {{"2"}});
    const std::string before = Bytes(file);
    for (const std::string& cell : {std::string("a\x01"), std::string("\x1B[0m"), std::string("b\xEF\xBF\xBF")}) {
        SCOPED_TRACE(cell);
        for (const std::string& f : {file, fresh}) {
            try {
                TableFile::SaveXml(f, kTemplate, {{"1", cell}});
                ADD_FAILURE();
            } catch (const TableFile::Error& e) {
                EXPECT_EQ(e.Kind, TableFile::Error::Unwritable) << e.what();
            }
        }
        EXPECT_EQ(Bytes(file), before);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(fresh)));
    }
}

TEST_F(TableFiles, BadXmlFilesAreReportedByKind) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    const std::pair<std::string, TableFile::Error::TKind> cases[] = {
        {"not xml at all", TableFile::Error::Unreadable},
        {"<root><Rows/></root>", TableFile::Error::NoHeads},
        {"<root><Heads/><Rows><Row><Cell>1</Cell></Row></Rows>", TableFile::Error::Unreadable},
        // A document type inside the root: read as rows it was, and the save refused it.
        {"<root><Heads/><Rows><!DOCTYPE r [<!ENTITY e \"x\">]><Row><Cell>1</Cell></Row></Rows></root>",
         TableFile::Error::Unreadable},
        // Bytes that are not what the declaration names: never read with replacement characters.
        {"<?xml version=\"1.0\" encoding=\"gb2312\"?><root><Heads><col name=\"号\"/></Heads></root>",
         TableFile::Error::WrongEncoding},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><Heads><col name=\"" + Utf8ToGbk("终端") + "\"/></Heads></root>",
         TableFile::Error::WrongEncoding},
        {"<root><Heads><col name=\"" + Utf8ToGbk("终端") + "\"/></Heads></root>", TableFile::Error::WrongEncoding},
        {std::string("\xFF\xFE<\0r\0/\0>\0", 10), TableFile::Error::WrongEncoding},
        // Deeper than any table: refused at the limit, not parsed to the end.
        {"<?xml version=\"1.0\"?><root><Heads/><Rows><Row><Cell>" + deep, TableFile::Error::TooDeep},
    };
    for (const auto& [text, kind] : cases) {
        SCOPED_TRACE(text.substr(0, 80));
        const std::string file = Path("bad.xml");
        Put(file, text);
        try {
            TableFile::LoadXml(file);
            ADD_FAILURE();
        } catch (const TableFile::Error& e) {
            EXPECT_EQ(e.Kind, kind) << e.what();
        }
        // Nor is it written over (a table without heads is one a save may fill).
        if (kind == TableFile::Error::NoHeads) continue;
        EXPECT_THROW(TableFile::SaveXml(file, kTemplate, {{"1"}}), TableFile::Error);
        EXPECT_EQ(Bytes(file), text);
    }
    // A file that does not load is not overwritten by a save.
    const std::string file = Path("keep.xml");
    Put(file, "garbage");
    EXPECT_THROW(TableFile::SaveXml(file, kTemplate, {{"1"}}), TableFile::Error);
    EXPECT_EQ(Bytes(file), "garbage");
    EXPECT_THROW(TableFile::LoadXml(Path("missing.xml")), TableFile::Error);
}

TEST_F(TableFiles, SpreadsheetRowsEndAtTheFirstEmptyFirstCell) {
    const std::string file = Path("t.xlsx");
    TableFile::SaveXlsx(file, {"序号", "通讯地址"}, {{"1", "000000000012"}, {"2", "", "x"}, {"", "lost"}, {"4"}});
    // Row 3 of the table has an empty first cell: reading stops there; a row ends at its first
    // empty cell.
    EXPECT_EQ(TableFile::LoadXlsx(file), (TableFile::TTable{{"1", "000000000012"}, {"2"}}));
    EXPECT_THROW(TableFile::LoadXlsx(Path("none.xlsx")), TableFile::Error);
}

TEST_F(TableFiles, GridRowsGoToCellsByFieldOrder) {
    const std::vector<std::string> fields{"IDX", "OWNER"};
    const TControlValues::TRows rows{{{"IDX", "1"}, {"OWNER", "5"}}, {{"OWNER", "6"}}};
    const TableFile::TTable cells = TableFile::ToCells(rows, fields);
    EXPECT_EQ(cells, (TableFile::TTable{{"1", "5"}, {"", "6"}}));
    const TControlValues::TRows back = TableFile::FromCells({{"1", "5"}, {"2"}}, fields);
    EXPECT_EQ(back[1], (TControlValues::TRow{{"IDX", "2"}}));  // a short row leaves fields out
}

// ---- confirmed sending ---------------------------------------------------------------------

class ConfirmedSend : public ::testing::Test {
protected:
    void SetUp() override { SetWaitClockSpeed(50); }
    void TearDown() override { SetWaitClockSpeed(1); }

    static std::vector<TSendFrameStream> Frames(int n) {
        std::vector<TSendFrameStream> frames(n);
        for (int i = 0; i < n; ++i) {
            frames[i].SetPosition(18);
            frames[i].WriteByte(static_cast<uint8_t>(i + 1));
        }
        return frames;
    }
    std::vector<int> SentMarks() const {
        std::vector<int> m;
        for (const auto& s : host.sent) m.push_back(s.data.empty() ? 0 : s.data[0]);
        return m;
    }
    // An AFN 00H F1 confirmation of terminal 1234-a2 on a connection, as the reply dispatch
    // hands it over.
    void Answer(uint16_t a2 = 1, uint64_t socket = 0) {
        TBasciFrameStream f;
        f.SetPosition(18);
        f.WriteByte(0);
        f.SetA1Low(0x34);
        f.SetA1High(0x12);
        f.GetHeadArea()[9] = static_cast<uint8_t>(a2);
        f.GetHeadArea()[10] = static_cast<uint8_t>(a2 >> 8);
        host.replies.Publish({0x00, 1, f, 0, nullptr, nullptr, TReplyStage::Handled, socket});
    }
    // The terminal confirms a frame on the message loop, once its send is done, unless told
    // not to.
    void Confirm(std::function<bool(const FakeEditorHost::Sent&, size_t)> when) {
        host.onSend = [this, when](const FakeEditorHost::Sent& s) {
            if (when(s, host.sent.size())) QTimer::singleShot(0, [this] { Answer(); });
        };
    }
    // The terminal has confirmed the frame by the time its send returns.
    void ConfirmAtOnce(std::function<bool(size_t)> when) {
        host.onSend = [this, when](const FakeEditorHost::Sent&) {
            if (when(host.sent.size())) Answer();
        };
    }
    TConfirmedSender Sender() { return TConfirmedSender(host, 0x00, 1, host.TakeTarget(), "下发"); }

    FakeEditorHost host;
};

TEST_F(ConfirmedSend, EachFrameGoesAfterTheOneBeforeWasConfirmed) {
    Confirm([](const auto&, size_t) { return true; });
    TConfirmedSender sender = Sender();
    sender.WaitMs = 10 * 60 * 1000;  // only a safety net: every wait ends on its confirmation
    std::vector<std::pair<size_t, size_t>> progress;
    sender.Progress = [&](size_t done, size_t total) { progress.push_back({done, total}); };
    const auto r = sender.Run(Frames(3), 0x04, 10, 0);
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Confirmed, 3u);
    EXPECT_EQ(SentMarks(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(host.sent[0].afn, 0x04);
    EXPECT_EQ(host.sent[0].fn, 10);
    EXPECT_EQ(progress, (std::vector<std::pair<size_t, size_t>>{{1, 3}, {2, 3}, {3, 3}}));
}

TEST_F(ConfirmedSend, AnUnconfirmedFrameIsResentFromItsCopyThenTheRunEnds) {
    struct Case {
        size_t confirmAtSend;  // the send (1-based) that the terminal confirms; 0 never
        std::vector<int> marks;
        long failed;
    } cases[] = {
        {0, {1, 1, 1}, 0},           // first send and two resends, then the run ends
        {3, {1, 1, 1, 2, 2, 2}, 1},  // the last resend of frame 1 is confirmed
        {2, {1, 1, 2, 2, 2}, 1},
    };
    for (const Case& c : cases) {
        host.sent.clear();
        // A confirmation already there is seen however slowly the wait starts; the others
        // are waited for in vain, so their waits may be short.
        ConfirmAtOnce([&](size_t n) { return n == c.confirmAtSend; });
        TConfirmedSender sender = Sender();
        sender.WaitMs = 1000;
        const auto r = sender.Run(Frames(2), 0x04, 10, 0);
        EXPECT_EQ(SentMarks(), c.marks) << c.confirmAtSend;
        EXPECT_EQ(r.Failed, c.failed);
        EXPECT_FALSE(r.Ok());
    }
}

TEST_F(ConfirmedSend, AFormShowsTheRunOnItsBarAndItsStopButtonEndsIt) {
    Form f({Ctl::Progress("pbSend"), Ctl::Button("BitBtn1", "停止")});
    auto* bar = f.Named<QProgressBar>("pbSend");
    TConfirmedSender sender = Sender();
    sender.WaitMs = -1;  // would wait for ever
    QObject::connect(f.Named<QPushButton>("BitBtn1"), &QPushButton::clicked, [&] { sender.Stop(); });
    sender.Progress = [&](size_t done, size_t total) {
        bar->setMaximum(static_cast<int>(total));
        bar->setValue(static_cast<int>(done));
    };
    // The first frame is confirmed; while the second waits, the operator presses stop.
    host.onSend = [&](const FakeEditorHost::Sent&) {
        if (host.sent.size() == 1)
            QTimer::singleShot(5, [&] { Answer(); });
        else
            QTimer::singleShot(5, [&] { f.Named<QPushButton>("BitBtn1")->click(); });
    };
    const auto r = sender.Run(Frames(3), 0x04, 10, 0);
    EXPECT_TRUE(r.Stopped);
    EXPECT_EQ(r.Confirmed, 1u);
    EXPECT_EQ(SentMarks(), (std::vector<int>{1, 2}));
    EXPECT_EQ(bar->value(), 1);
    EXPECT_EQ(bar->maximum(), 3);
}

// A run whose terminal has left the list ends before its next frame: no wait, no resend, no
// further frame, and one message says why the run stopped.
TEST_F(ConfirmedSend, ARunWhoseTerminalHasLeftTheListEndsBeforeItsNextFrame) {
    RecordingPrompt prompt;
    TConfirmedSender sender = Sender();
    sender.WaitMs = 1000;  // a wait in vain would end, then resend
    // The first frame is confirmed; then the terminal leaves the list.
    ConfirmAtOnce([](size_t n) { return n == 1; });
    sender.Progress = [&](size_t, size_t) { host.listed = false; };
    const auto r = sender.Run(Frames(3), 0x04, 10, 0);
    EXPECT_TRUE(r.Stopped);
    EXPECT_TRUE(r.Gone);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Confirmed, 1u);
    EXPECT_EQ(SentMarks(), (std::vector<int>{1}));
    EXPECT_EQ(host.refused, 0);
    EXPECT_EQ(prompt.onlyText(), "终端1234-0001已不在列表中，下发已停止。");
}

// A run ends at its first frame that did not go (the terminal offline, the port not open): no
// wait and no resend of it, nothing after it, and one message naming why and the run in place of
// what the send told.
TEST_F(ConfirmedSend, ARunEndsAtItsFirstFrameThatDidNotGoToldOnce) {
    RecordingPrompt prompt;
    TConfirmedSender sender = Sender();
    sender.WaitMs = 1000;  // a wait in vain would end, then resend
    // The first frame is confirmed; then the terminal goes offline.
    ConfirmAtOnce([](size_t n) { return n == 1; });
    sender.Progress = [&](size_t, size_t) {
        host.goes = false;
        host.notSentWhy = "终端不在线！！！";
    };
    const auto r = sender.Run(Frames(3), 0x04, 10, 0);
    EXPECT_TRUE(r.Stopped);
    EXPECT_FALSE(r.Gone);
    EXPECT_EQ(r.NotSent, "终端不在线！！！");
    EXPECT_EQ(r.Confirmed, 1u);
    EXPECT_EQ(SentMarks(), (std::vector<int>{1}));
    EXPECT_EQ(host.sentTo.size(), 2u);  // the first frame, and the second that did not go
    EXPECT_EQ(prompt.onlyText(), "终端不在线，下发已停止。");
}

// Only the answer of the terminal the command took confirms a frame: another address, or its
// address on another connection, leaves it unconfirmed. Every frame and resend goes to that
// terminal, whatever is selected meanwhile.
TEST_F(ConfirmedSend, OnlyTheAnswerOfTheCommandsTerminalConfirms) {
    const struct {
        const char* what;
        uint16_t a2;
        uint64_t socket;
        bool confirms;
    } cases[] = {
        {"another terminal", 2, 7, false},
        {"its address on another connection", 1, 8, false},
        {"its own answer", 1, 7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.sent.clear();
        host.sentTo.clear();
        host.target = {1, "1234-0001", 0x34, 0x12, 1, 7};
        TConfirmedSender sender = Sender();
        sender.WaitMs = 0;  // the answer comes inside the send: no time passes
        host.onSend = [&](const FakeEditorHost::Sent&) {
            host.target = {2, "1234-0002", 0x34, 0x12, 2, 7};  // another terminal selected meanwhile
            Answer(c.a2, c.socket);
        };
        const auto r = sender.Run(Frames(2), 0x04, 10, 0);
        EXPECT_EQ(r.Ok(), c.confirms);
        EXPECT_EQ(SentMarks(), c.confirms ? (std::vector<int>{1, 2}) : (std::vector<int>{1, 1, 1}));
        for (const TSendTarget& to : host.sentTo) EXPECT_EQ(to.Entry, 1u);
    }
}

// A run started while another wait runs (a second press of its own 下发) sends no frame at
// all: the refusal comes before the first one, and its box names the run that goes on.
TEST_F(ConfirmedSend, ARunInsideAnotherWaitSendsNothing) {
    RecordingPrompt prompt;
    TConfirmedSender sender = Sender();
    int done = 0;
    QTimer::singleShot(0, [&] {
        EXPECT_THROW(sender.Run(Frames(2), 0x04, 10, 0), SilentAbort);
        done = 1;
    });
    EXPECT_EQ(WaitFlag(done, 60000, "电能表配置设置"), 0);
    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(prompt.onlyText(), "电能表配置设置尚未结束，请等它结束后再试。");
}

}  // namespace
