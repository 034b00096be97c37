/*
 * Turns what the operator types into data units for home-terminal functions 90 to 95 and for the
 * terminal's position, and turns answers back into form contents. The Build... functions check the
 * control values and encode them into a unit's record, and the ...Values functions do the reverse
 * for the editors that show answers. Most forms share a commit that builds the unit into DataUnit
 * and then stores the number from edtPn as Pn; F95 and the position editor build from the control
 * values through their registration instead. The static registrations at the end tie each form,
 * unit and menu item together.
 */
#include "editors/A4HomeTerminal.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <utility>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "editors/EditorEntry.h"
#include "platform/InputChecks.h"
#include "platform/TypedFields.h"

// Each registration below receives the address of its pointer here. A QPointer becomes null by
// itself when its form is destroyed, so a closed form leaves no dangling pointer.
QPointer<TA4F90SetForm> A4F90SetForm;
QPointer<TA4F91SetForm> A4F91SetForm;
QPointer<TA4F92SetForm> A4F92SetForm;
QPointer<TA4F93SetForm> A4F93SetForm;
QPointer<TA4F94SetForm> A4F94SetForm;
QPointer<TA4F95SetForm> A4F95SetForm;
QPointer<TA4F91CORSetForm> A4F91CORSetForm;

namespace {

// Used both to show today's date in the F94 form and to parse the field again, so the initial text
// must stay readable by the parser.
constexpr const char* kDateFormat = "yyyy-MM-dd";


// A counted text field of length bytes into the record, its length field first; the text's
// bytes from the first, the rest zero.
template <class TRec>
void SetText(TRec& rec, typename TRec::TName lengthField, typename TRec::TTextName textField, size_t length,
             const TGbkText& text) {
    // The length is passed apart from the text because the two may differ: F91 to F93 send the
    // typed length, for example 10 for a text of 6 bytes, while F95 sends the size of the text
    // itself.
    rec.SetUint(lengthField, length);
    rec.SetGbk(textField, text);
}

// The text of a counted field, up to its first zero byte.
template <class TRec>
std::string GetText(const TRec& rec, typename TRec::TName textField) {
    // The GBK bytes are gathered first and converted once at the end, because a Chinese character
    // takes two bytes and cannot be converted byte by byte. Stopping at zero is correct for GBK,
    // whose second bytes are never zero. The length field of the record is not consulted.
    std::string bytes;
    for (size_t i = 0; i < rec.Loaded(textField); ++i) {
        const auto b = static_cast<char>(rec.Uint(textField, i));
        if (b == 0) break;
        bytes += b;
    }
    return GbkToUtf8(bytes);
}

}  // namespace

// ---- the common part -----------------------------------------------------------------------

THomeTerminalForm::THomeTerminalForm(QWidget* owner, const char* className, const QString& caption, uint16_t fn)
    : TEditorForm(owner, className, caption, fn) {
    // The derived constructors call Build again for their own controls, so edtPn exists before
    // them and QueryButtonClick and Commit can rely on it in every home-terminal form.
    Build({Ctl::Edit("edtPn", QStringLiteral("入户终端号"), QStringLiteral("0"))});
}

// Sends a query for the number now in the edit, without storing it in Pn. An empty edit gets its
// own message before EditPn parses the text. With no SendRequest handler set in the host, the
// checks still run but nothing is sent.
void THomeTerminalForm::QueryButtonClick() {
    QLineEdit* edit = EditNamed(QStringLiteral("edtPn"));
    const std::string text = Trim(edit->text().toStdString());
    ShowCheckError(text.empty(), QStringLiteral("请输入入户终端号！"), edit);
    const uint16_t pn = EditPn(*edit);
    if (EditorHost().SendRequest) EditorHost().SendRequest(0x0A, Fn, pn);
}

// The order matters: the controls and the number are read first, the unit is built next, and Pn is
// stored last. When BuildDataUnit throws on a refused value, Pn keeps its former number and still
// belongs to the former unit.
void THomeTerminalForm::Commit() {
    const TControlValues v = Values();
    const uint16_t pn = EditPn(*EditNamed(QStringLiteral("edtPn")));
    BuildDataUnit(v);
    Pn = pn;
}

// ---- F90 -----------------------------------------------------------------------------------

TA4F90SetForm::TA4F90SetForm(QWidget* owner) : THomeTerminalForm(owner, "TA4F90SetForm", QStringLiteral("入户终端基本参数"), 90) {
    using namespace Ctl;
    Build({Edit("edtMP", QStringLiteral("测量点号"), QStringLiteral("0000"), 4),
           Edit("edtAddr", QStringLiteral("入户终端地址"), QStringLiteral("000000000000"), 12)});
}

// The point is checked against the range of its own record field, the address against 12 decimal
// digits. The address needs 64 bits on its way to the encoder, since 999999999999 is far above the
// 32-bit limit of 4294967295.
void BuildA4F90(const TControlValues& v, TAFN4_F90_Class& unit) {
    unit.Rec.SetValue("Point", static_cast<double>(EditWhole(v, "edtMP", unit.Rec.Range("Point"), "测量点号")));
    unit.Rec.Encode<TDataFormat12Class>(
        "Address", static_cast<uint64_t>(EditWhole(v, "edtAddr", TFieldRange::OfDigits(12), "入户终端地址")));
}

// The unit is moved into DataUnit only after it is filled, so a refused value leaves the previous
// DataUnit in place.
void TA4F90SetForm::BuildDataUnit(const TControlValues& v) {
    auto unit = NewUnit<TAFN4_F90_Class>();
    BuildA4F90(v, *unit);
    DataUnit = std::move(unit);
}

// ---- F91 to F93 ----------------------------------------------------------------------------

namespace {
// The captions of the two texts of F91, F92 and F93; each length is captioned by its text's caption
// and "长度".
std::pair<std::string, std::string> TwoTextLabels(uint16_t fn) {
    // Both the form's captions and the labels in the refusals come from here, so the operator
    // reads the same name in each. A number other than 91 or 92 gets the F93 pair.
    if (fn == 91) return {"户号", "户名"};
    if (fn == 92) return {"联系人", "联系电话"};
    return {"用电地址", "电表资产号"};
}
}  // namespace

TTwoTextsForm::TTwoTextsForm(QWidget* owner, const char* className, const QString& caption, uint16_t fn)
    : THomeTerminalForm(owner, className, caption, fn) {
    using namespace Ctl;
    // The control names are the same in all three forms; only the captions follow fn.
    // BuildTwoTexts and TwoTextsValues depend on these names.
    const auto [first, second] = TwoTextLabels(fn);
    const QString label1 = QString::fromStdString(first), label2 = QString::fromStdString(second);
    Build({Edit("edtUserIDLen", label1 + QStringLiteral("长度"), QStringLiteral("0")), Edit("edtUserID", label1),
           Edit("edtUserNameLen", label2 + QStringLiteral("长度"), QStringLiteral("0")), Edit("edtUserName", label2)});
}

template <class TUnit>
void BuildTwoTexts(const TControlValues& v, TUnit& unit) {
    // The length byte says how many bytes go out: the text is filled with zeros to it, or
    // refused when it is longer.
    const auto text = [&v](const char* lengthEdit, const char* textEdit, const std::string& label) {
        // The length is read before the text because it is the limit the text is checked against.
        // With length 6, a name of two Chinese characters (4 bytes in GBK) goes out with two zero
        // bytes after it; with length 3 it is refused.
        const auto length = static_cast<size_t>(EditWhole(v, lengthEdit, TFieldRange::OfBytes(1), label + "长度"));
        return std::pair{length, NamedField(label, [&] {
                             // A control character is refused where the edit holds it, around the text too.
                             RefuseControlChars(v.Text(textEdit));
                             // Trimming comes after the control character check, since it could
                             // otherwise remove such a character from the ends unnoticed.
                             return TypedGbk(TrimmedText(v, textEdit), length);
                         })};
    };
    // The unit's Key supplies the function number for the labels, so the template needs no
    // separate argument. Both pairs are read and checked before the first SetText, which means
    // that a refused second text leaves the record untouched.
    const auto [label1, label2] = TwoTextLabels(static_cast<uint16_t>(TUnit::Key));
    const auto [length1, first] = text("edtUserIDLen", "edtUserID", label1);
    const auto [length2, second] = text("edtUserNameLen", "edtUserName", label2);
    SetText(unit.Rec, "Length1", "Text1", length1, first);
    SetText(unit.Rec, "Length2", "Text2", length2, second);
}

// Shows the length as the answer gave it, even where the text ends earlier at a zero byte. A
// commit straight after the answer therefore sends the same length again.
template <class TUnit>
TControlValues TwoTextsValues(const TUnit& unit, uint16_t pn) {
    TControlValues v;
    v.SetInt("edtPn", pn)
        .Set("edtUserIDLen", unit.Rec.Text("Length1"))
        .Set("edtUserID", GetText(unit.Rec, "Text1"))
        .Set("edtUserNameLen", unit.Rec.Text("Length2"))
        .Set("edtUserName", GetText(unit.Rec, "Text2"));
    return v;
}

// The header only declares these templates, so callers in other sources link against the
// instantiations listed here. TwoTextsValues has none for F91, whose registration fills no answer;
// giving F91 a fill from outside this source would need one.
template void BuildTwoTexts(const TControlValues&, TAFN4_F91_Class&);
template void BuildTwoTexts(const TControlValues&, TAFN4_F92_Class&);
template void BuildTwoTexts(const TControlValues&, TAFN4_F93_Class&);
template TControlValues TwoTextsValues(const TAFN4_F92_Class&, uint16_t);
template TControlValues TwoTextsValues(const TAFN4_F93_Class&, uint16_t);

TA4F91SetForm::TA4F91SetForm(QWidget* owner)
    : TTwoTextsForm(owner, "TA4F91SetForm", QStringLiteral("入户终端用户基本信息"), 91) {}
TA4F92SetForm::TA4F92SetForm(QWidget* owner)
    : TTwoTextsForm(owner, "TA4F92SetForm", QStringLiteral("入户终端用户联系信息"), 92) {}
TA4F93SetForm::TA4F93SetForm(QWidget* owner)
    : TTwoTextsForm(owner, "TA4F93SetForm", QStringLiteral("入户终端用户用电信息"), 93) {}

namespace {
// Hands back a complete unit or throws, so the three overrides below replace DataUnit only on
// success.
template <class TUnit>
std::unique_ptr<TUnit> TwoTextsUnit(const TControlValues& v) {
    auto unit = NewUnit<TUnit>();
    BuildTwoTexts(v, *unit);
    return unit;
}
}  // namespace

void TA4F91SetForm::BuildDataUnit(const TControlValues& v) { DataUnit = TwoTextsUnit<TAFN4_F91_Class>(v); }
void TA4F92SetForm::BuildDataUnit(const TControlValues& v) { DataUnit = TwoTextsUnit<TAFN4_F92_Class>(v); }
void TA4F93SetForm::BuildDataUnit(const TControlValues& v) { DataUnit = TwoTextsUnit<TAFN4_F93_Class>(v); }

// ---- F94 -----------------------------------------------------------------------------------

TA4F94SetForm::TA4F94SetForm(QWidget* owner) : THomeTerminalForm(owner, "TA4F94SetForm", QStringLiteral("日零点剩余电量"), 94) {
    using namespace Ctl;
    Build({Edit("dtTd_d", QStringLiteral("日零点剩余电量数据时标"),
                QDate::currentDate().toString(QString::fromLatin1(kDateFormat))),
           Combo("cbFlag", QStringLiteral("电量电费标志"), {QStringLiteral("电量"), QStringLiteral("电费")}),
           Combo("cbUnits", QString(), {QStringLiteral("kWh"), QStringLiteral("元")}),
           Edit("edtResidue", QStringLiteral("日零点剩余电量（费）"), QStringLiteral("0000000"))});
    // The unit box is disabled for the operator and follows the flag box by index: 0 is energy in
    // kWh, 1 is money in 元. The item order of the two boxes must therefore stay the same.
    auto* flag = findChild<QComboBox*>(QStringLiteral("cbFlag"));
    auto* units = findChild<QComboBox*>(QStringLiteral("cbUnits"));
    units->setEnabled(false);
    connect(flag, &QComboBox::currentIndexChanged, units, &QComboBox::setCurrentIndex);
}

// Writes the date, the flag and the amount. The flag byte comes from cbFlag and the unit inside
// the amount from cbUnits; they agree because the form couples the two boxes, not because of a
// check here.
void BuildA4F94(const TControlValues& v, TAFN4_F94_Class& unit) {
    const std::string text = TrimmedText(v, "dtTd_d");
    const QDate d = QDate::fromString(QString::fromStdString(text), QString::fromLatin1(kDateFormat));
    // The exception is thrown inside NamedField so that the refusal is tied to the caption of the
    // date field, as for the other values.
    if (!d.isValid())
        NamedField("日零点剩余电量数据时标", [&] { throw InvalidValue(v.Text("dtTd_d"), text, TValueKind::Date); });
    // A.20 receives a two-digit year, so 2024-03-05 is encoded as 24, 3, 5 and the century is
    // dropped.
    unit.Rec.Encode<TDataFormat20Class>("Date", {static_cast<uint8_t>(d.year() % 100), static_cast<uint8_t>(d.month()),
                                                 static_cast<uint8_t>(d.day())});
    unit.Rec.SetUint("Flag", static_cast<uint8_t>(v.Index("cbFlag")));
    // The amount may be negative, so the range is symmetric around zero, up to the largest value
    // the format declares.
    const TFieldRange a3 = TFieldRange::Whole(-TDataFormat03Class::MaxValue, TDataFormat03Class::MaxValue);
    const auto remaining = static_cast<int32_t>(EditWhole(v, "edtResidue", a3, "日零点剩余电量（费）"));
    unit.Rec.Encode<TDataFormat03Class>("Remaining", {remaining, static_cast<uint32_t>(v.Index("cbUnits"))});
}

TControlValues A4F94Values(const TAFN4_F94_Class& unit, uint16_t pn) {
    TControlValues v;
    v.SetInt("edtPn", pn);
    // A tag that is no date leaves the field as it was.
    if (const auto d = TDataFormat20Class::ToVariant(unit.Rec.Ptr("Date")))
        v.Set("dtTd_d", TDataFormat20Class::ToVariantOrEmpty(unit.Rec.Ptr("Date")));
    // Any nonzero flag counts as 1, which keeps the index within the two items. Both boxes are set
    // from this flag; the unit decoded with the amount is not used.
    const int flag = unit.Rec.Uint("Flag") != 0 ? 1 : 0;
    const TDataFormat03Rec value = unit.Rec.Decode<TDataFormat03Class>("Remaining");
    v.SetIndex("cbFlag", flag).SetIndex("cbUnits", flag).SetInt("edtResidue", value.Value);
    return v;
}

void TA4F94SetForm::BuildDataUnit(const TControlValues& v) {
    auto unit = NewUnit<TAFN4_F94_Class>();
    BuildA4F94(v, *unit);
    DataUnit = std::move(unit);
}

// ---- F95 -----------------------------------------------------------------------------------

namespace {
// A number from 0 to 7, after the number check of the field.
TFieldCheck NibbleCheck(const char* edit, const char* message) {
    // The lambda keeps the two pointers and not copies of the strings, so they must outlive the
    // form's checks; the string literals passed below do. A value such as 8 fits the half byte
    // that BuildA4F95 accepts, so this check is what holds the form to 0 to 7.
    return CustomCheck([edit, message](TEditorForm& f) {
        QLineEdit* e = f.EditNamed(QString::fromUtf8(edit));
        int32_t value = 0;
        CheckIntEdit(e, value, 0, -1, QString(), true);
        ShowCheckError(value < 0 || value > 7, QString::fromUtf8(message), e);
    });
}
}  // namespace

TA4F95SetForm::TA4F95SetForm(QWidget* owner) : THomeTerminalForm(owner, "TA4F95SetForm", QStringLiteral("入户终端中文信息"), 95) {
    using namespace Ctl;
    Build({Edit("MesKindEdit", QStringLiteral("中文信息级别"), QStringLiteral("1")),
           Edit("MesCodeEdit", QStringLiteral("中文信息编号"), QStringLiteral("1")),
           Memo("Memo1", QStringLiteral("汉字信息"))});
    // These run as form checks, apart from the ranges in BuildA4F95, which also apply to control
    // values that come from elsewhere.
    Checks = {NibbleCheck("MesKindEdit", "中文信息种类范围为0~7"), NibbleCheck("MesCodeEdit", "中文信息种类编号为0~7")};
}

void BuildA4F95(const TControlValues& v, TAFN4_F95_Class& unit) {
    // Each a half byte (the form allows 0 to 7).
    const TFieldRange nibble = TFieldRange::Whole(0, 15);
    // Level and number are set through the unit's own methods rather than as record fields, as
    // each takes only half a byte.
    unit.SetMessageLevel(static_cast<int>(EditWhole(v, "MesKindEdit", nibble, "中文信息级别")));
    unit.SetMessageNo(static_cast<int>(EditWhole(v, "MesCodeEdit", nibble, "中文信息编号")));
    // The unit holds 100 bytes of text: a longer one is refused. The memo's lines go out as the
    // operator typed them, each line end a line feed.
    const TGbkText text = NamedField("汉字信息", [&] { return TypedGbkLines(v.Text("Memo1"), 100); });
    // The length is the byte count after conversion, not the number of characters: 50 Chinese
    // characters of two bytes each already fill the 100 bytes. An empty memo gives length 0.
    SetText(unit.Rec, "Length", "Text", text.size(), text);
}

// The text ends at its first zero byte, whatever the length field says. The pn passed in is the
// form's own, so edtPn keeps the number of the last commit.
TControlValues A4F95Values(const TAFN4_F95_Class& unit, uint16_t pn) {
    TControlValues v;
    v.SetInt("edtPn", pn)
        .SetInt("MesKindEdit", unit.GetMessageLevel())
        .SetInt("MesCodeEdit", unit.GetMessageNo())
        .Set("Memo1", GetText(unit.Rec, "Text"));
    return v;
}

// ---- F91 COR -------------------------------------------------------------------------------

TA4F91CORSetForm::TA4F91CORSetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F91CORSetForm", QStringLiteral("终端地理位置信息"), 91) {
    using namespace Ctl;
    // The control names do not tell which angle they serve: xzqhEdit, Edit2 and Edit4 are the
    // longitude, AddrEdit, Edit1 and Edit3 the latitude. There is no edtPn, since this form does
    // not derive from THomeTerminalForm.
    Build({Group(QStringLiteral("经度"), 4), Combo("ComboBox1", QString(), {QStringLiteral("东经"), QStringLiteral("西经")}),
           Edit("xzqhEdit", QStringLiteral("度"), QStringLiteral("0")), Edit("Edit2", QStringLiteral("分"), QStringLiteral("0")),
           Edit("Edit4", QStringLiteral("秒"), QStringLiteral("0")), Group(QStringLiteral("纬度"), 4),
           Combo("ComboBox2", QString(), {QStringLiteral("北纬"), QStringLiteral("南纬")}),
           Edit("AddrEdit", QStringLiteral("度"), QStringLiteral("0")), Edit("Edit1", QStringLiteral("分"), QStringLiteral("0")),
           Edit("Edit3", QStringLiteral("秒"), QStringLiteral("0")), EndGroup()});
}

namespace {
// Links one angle field of the record with the five things needed to read or show it: the caption
// for refusals, the box for the side, and the three edits.
struct TAngleControls {
    TFormatFieldName<Afn4F91CORLayout, TDataFormat28Class> Field;
    const char* Caption;
    const char* Side;
    const char* Degrees;
    const char* Minutes;
    const char* Seconds;
};
// Building and showing both loop over this table, so the two directions cannot drift apart. The
// names must match those given to the controls in the constructor.
constexpr TAngleControls kAngles[] = {{"Longitude", "经度", "ComboBox1", "xzqhEdit", "Edit2", "Edit4"},
                                      {"Latitude", "纬度", "ComboBox2", "AddrEdit", "Edit1", "Edit3"}};
}  // namespace

namespace {
// The seconds of an A.28 angle: 0 to 99.99, kept to two decimals as the format rounds them.
float AngleSeconds(const TControlValues& v, const char* edit, const std::string& label) {
    return NamedField(label, [&] {
        const auto s = static_cast<float>(StrToFloat(TrimmedText(v, edit)));
        const double x = static_cast<double>(s);
        // The limit is tested on the rounded hundredths, since a value just below 100 could still
        // round up to it: 99.994 gives 9999 and passes, 99.996 gives 10000 and is refused. The
        // finite test comes first, so that NaN and infinity never reach Round.
        if (!(std::isfinite(x) && x >= 0 && Round(x * 100) <= 9999)) throw ConversionError("数值范围为0~99.99");
        return s;
    });
}
}  // namespace

void BuildA4F91COR(const TControlValues& v, TAFN4_F91COR_Class& unit) {
    for (const TAngleControls& a : kAngles) {
        // A.28 holds degrees 0 to 999 and minutes 0 to 99.
        const std::string side = a.Caption;
        TDataFormat28Rec rec;
        const int64_t degrees = EditWhole(v, a.Degrees, TFieldRange::Whole(0, 999), side + "（度）");
        // The side travels as the top bit of the degrees. The largest value, 999, needs only ten
        // bits, so the bit is free: 116 degrees west becomes 0x8074, and 116 east stays 0x0074.
        rec.Degrees = static_cast<uint16_t>(degrees | (v.Index(a.Side) == 1 ? 0x8000 : 0));
        rec.Minutes = static_cast<uint8_t>(EditWhole(v, a.Minutes, TFieldRange::OfDigits(2), side + "（分）"));
        rec.Seconds = AngleSeconds(v, a.Seconds, side + "（秒）");
        unit.Rec.Encode<TDataFormat28Class>(a.Field, rec);
    }
}

TControlValues A4F91CORValues(const TAFN4_F91COR_Class& unit) {
    TControlValues v;
    for (const TAngleControls& a : kAngles) {
        // The side is read from the raw bytes of the field, where it is the top bit of the fifth
        // byte, and not from the decoded degrees.
        const uint8_t* p = unit.Rec.Ptr(a.Field);
        const TDataFormat28Rec rec = unit.Rec.Decode<TDataFormat28Class>(a.Field);
        // West or south; the other side leaves the choice as it is.
        if (p[4] & 0x80) v.SetIndex(a.Side, 1);
        // The mask removes the high four bits, the side among them, and still leaves room for 999
        // (0x3E7). The seconds are shown with two decimals, so 5.5 appears as 5.50.
        v.SetInt(a.Degrees, rec.Degrees & 0x0FFF)
            .SetInt(a.Minutes, rec.Minutes)
            .Set(a.Seconds, Format("%2.2f", static_cast<double>(rec.Seconds)));
    }
    return v;
}

// ---- the entries ---------------------------------------------------------------------------

namespace {

// Adapts a function that returns control values to the fill form that also receives the answer's
// Pn. TForm is named by the caller, while TUnit is deduced from the function pointer.
template <class TForm, class TUnit>
auto WithPn(TControlValues (*values)(const TUnit&, uint16_t)) {
    // The answer's Pn becomes the form's own, which it shows.
    return [values](TForm& f, const TUnit& u, uint16_t pn) {
        f.Pn = pn;
        f.SetValues(values(u, pn));
    };
}

// Initializing the constant performs the registration at program start; the value itself is not
// used. FormPn and FormDataUnit rely on what Commit left in the form, its Pn and DataUnit. No fill
// is given, so this editor and F91 only build.
[[maybe_unused]] const bool f90 = RegisterEditor<TA4F90SetForm, TAFN4_F90_Class>({
    .MenuItems = {"AFN4FN090HT"},
    .Fn = 90,
    .Form = &A4F90SetForm,
    .Pn = TPnSource::FormPn,
    .Build = FormDataUnit<TA4F90SetForm>(),
});

[[maybe_unused]] const bool f91 = RegisterEditor<TA4F91SetForm, TAFN4_F91_Class>({
    .MenuItems = {"AFN4FN091HT"},
    .Fn = 91,
    .Form = &A4F91SetForm,
    .Pn = TPnSource::FormPn,
    .Build = FormDataUnit<TA4F91SetForm>(),
});

// F92, F93 and F94 set LinkCheck to false and fill through WithPn, so an answer also replaces the
// number in the form.
[[maybe_unused]] const bool f92 = RegisterEditor<TA4F92SetForm, TAFN4_F92_Class>({
    .MenuItems = {"AFN4FN092"},
    .Fn = 92,
    .Form = &A4F92SetForm,
    .Pn = TPnSource::FormPn,
    .LinkCheck = false,
    .Build = FormDataUnit<TA4F92SetForm>(),
    .FillPn = WithPn<TA4F92SetForm>(&TwoTextsValues<TAFN4_F92_Class>),
});

[[maybe_unused]] const bool f93 = RegisterEditor<TA4F93SetForm, TAFN4_F93_Class>({
    .MenuItems = {"AFN4FN093"},
    .Fn = 93,
    .Form = &A4F93SetForm,
    .Pn = TPnSource::FormPn,
    .LinkCheck = false,
    .Build = FormDataUnit<TA4F93SetForm>(),
    .FillPn = WithPn<TA4F93SetForm>(&TwoTextsValues<TAFN4_F93_Class>),
});

[[maybe_unused]] const bool f94 = RegisterEditor<TA4F94SetForm, TAFN4_F94_Class>({
    .MenuItems = {"AFN4FN094"},
    .Fn = 94,
    .Form = &A4F94SetForm,
    .Pn = TPnSource::FormPn,
    .LinkCheck = false,
    .Build = FormDataUnit<TA4F94SetForm>(),
    .FillPn = WithPn<TA4F94SetForm>(&A4F94Values),
});

// The answer shows the form's own Pn (that of its last commit).
[[maybe_unused]] const bool f95 = RegisterEditor<TA4F95SetForm, TAFN4_F95_Class>({
    .MenuItems = {"AFN4FN095"},
    .Fn = 95,
    .Form = &A4F95SetForm,
    .Pn = TPnSource::FormPn,
    .Build = UnitFromValues<TA4F95SetForm>(BuildA4F95),
    .Fill = [](TA4F95SetForm& f, const TAFN4_F95_Class& u) { f.SetValues(A4F95Values(u, f.Pn)); },
});

// Has the same Fn 91 as the home-terminal user editor, so the menu item, form and unit type
// distinguish the two. No Pn source is set, as the form has no number field of its own.
[[maybe_unused]] const bool f91cor = RegisterEditor<TA4F91CORSetForm, TAFN4_F91COR_Class>({
    .MenuItems = {"AFN4FN091COR"},
    .Fn = 91,
    .Form = &A4F91CORSetForm,
    .Build = UnitFromValues<TA4F91CORSetForm>(BuildA4F91COR),
    .Fill = FillFromValues<TA4F91CORSetForm>(A4F91CORValues),
});

}  // namespace
