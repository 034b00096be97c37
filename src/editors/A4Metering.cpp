/*
 * Defines the editor forms for clock and meter-reading settings, pre-reading times, curve freeze
 * density and data grading (F64, F104 to F107, F241, F242). Constructors lay out named controls,
 * and build functions look values up by those same names and write them to a data unit, or for
 * F104 straight to the stream. Where a registration has a Fill, it takes an answer back to the
 * controls. F104 to F107 also send their own query, using the number typed in one of their edits
 * as the point. The constants at the end tie menu item, Fn, form and callbacks together during
 * static initialisation.
 */
#include "editors/A4Metering.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "editors/A4CentralReading.h"
#include "editors/EditorEntry.h"
#include "editors/TableCells.h"
#include "editors/EditorLists.h"
#include "platform/InputChecks.h"
#include "platform/TypedFields.h"
#include "platform/UiPrompt.h"

QPointer<TA4F241SetForm> A4F241SetForm;
QPointer<TA4F242SetForm> A4F242SetForm;
QPointer<TSetBeginTimeForm> SetBeginTimeForm;
QPointer<TA4F104SetForm> A4F104SetForm;
QPointer<TA4F105SetForm> A4F105SetForm;
QPointer<TA4F106SetForm> A4F106SetForm;
QPointer<TA4F107SetForm> A4F107SetForm;

namespace {

// A field whose typed decimal number travels as BCD ("23" is 23H), within its range: two digits
// at most.
struct TBcdField {
    // The name of the control on the form; the check looks the edit up by it, and BcdByte reads
    // the value by it.
    const char* Edit;
    const char* Label;  // as the label beside the edit reads
    // Both limits are inclusive and decimal. They must stay within 0 to 99, or the number no
    // longer fits the two digits of a byte.
    int64_t Min, Max;
    const char* Field;  // of the data unit
};

// The fields of F241 for a frequency: the start day only weekly (1~7) or monthly (1~31).
std::vector<TBcdField> F241Fields(int frequency) {
    std::vector<TBcdField> fields;
    // Any other frequency, including -1 for no choice, leaves the day out of the list, so it is
    // neither checked nor written through this list.
    if (frequency == 1 || frequency == 2)
        fields.push_back({"EdtBegin", "对时开始时间", 1, frequency == 1 ? 7 : 31, "Day"});
    // The order of the list is the order of checking, so with several wrong edits the first one
    // listed is the one refused.
    fields.push_back({"EdtBegHour", "对时开始小时", 0, 23, "Hour"});
    fields.push_back({"EdtBegMinute", "对时开始分钟", 0, 59, "Minute"});
    fields.push_back({"EdtIntervalMinute", "报警误差间隔分钟", 1, 99, "AlarmMinutes"});
    return fields;
}
// The form's check and BuildA4F242 share this entry, which keeps the range tested on OK and the
// range tested on building the same.
const TBcdField kF242Delay = {"EdtDelayMinute", "抄表延时分钟数", 1, 60, "DelayMinutes"};

// OK's check of the fields: each within its range, else refused naming it, the edit focused.
TFieldCheck BcdCheck(std::vector<TBcdField> (*fields)(const TEditorForm&)) {
    // The list is asked for each time the check runs, not when the form is built, so F241 is
    // judged by the frequency chosen at that moment.
    return CustomCheck([fields](TEditorForm& form) {
        for (const TBcdField& f : fields(form)) {
            QLineEdit* edit = form.EditNamed(QString::fromUtf8(f.Edit));
            // The number read is thrown away; what counts is whether EditWhole refuses it. The
            // value to send is read again in BcdByte.
            FocusRefused(*edit, [&] { return EditWhole(*edit, TFieldRange::Whole(f.Min, f.Max)); });
        }
    });
}

// The field's number as its BCD byte, refused naming the field outside its range.
uint64_t BcdByte(const TControlValues& v, const TBcdField& f) {
    const int64_t n = EditWhole(v, f.Edit, TFieldRange::Whole(f.Min, f.Max), f.Label);
    // The tens digit goes to the high half of the byte and the units digit to the low half: 23
    // gives 2 * 16 + 3 = 35, which is 23H. This holds only up to 99; 100 would come out as A0H.
    return static_cast<uint64_t>(n / 10 * 16 + n % 10);
}
// A BCD byte as the digits it holds, so that it is sent again as it came.
std::string BcdText(uint64_t b) { return Format("%X", static_cast<unsigned>(b)); }

// The request of the form's Fn for the point in a field of the form.
void RequestForEdit(TEditorForm& f, const char* edit) {
    const uint16_t pn = EditPn(*f.EditNamed(QString::fromUtf8(edit)));
    // The host's callback may be unset, and then nothing is sent. The request carries the form's
    // current Fn, which the Preset of these editors sets.
    if (EditorHost().SendRequest) EditorHost().SendRequest(0x0A, f.Fn, pn);
}

TButtonNames F241Buttons() {
    return {"BtnSet", QStringLiteral("设置(&O)"), "BtnCancel", QStringLiteral("取消(&C)"), "BtnSearch",
            QStringLiteral("查询(&Q)")};
}

}  // namespace

// ---- F241 ----------------------------------------------------------------------------------

TA4F241SetForm::TA4F241SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F241SetForm", QStringLiteral("终端对电表对时机制的参数"), 241, F241Buttons()) {
    using namespace Ctl;
    // The frequency sent is the position in this combo, so the items must stay in the order of the
    // numbers they begin with.
    Build({Combo("CbFrequency", QStringLiteral("对时频率"),
                 {QStringLiteral("0-每日对时一次"), QStringLiteral("1-每周对时一次"), QStringLiteral("2-每月对时一次")}),
           Edit("EdtBegin", QStringLiteral("对时开始时间"), QStringLiteral("0")), Label("LbBegin", QString()),
           Edit("EdtBegHour", QStringLiteral("对时开始小时"), QStringLiteral("4")),
           Label("", QStringLiteral("请输入0~23之间的数字")),
           Edit("EdtBegMinute", QStringLiteral("对时开始分钟"), QStringLiteral("5")),
           Label("", QStringLiteral("请输入0~59之间的数字")),
           Edit("EdtIntervalMinute", QStringLiteral("报警误差间隔分钟"), QStringLiteral("3")),
           // Its digits travel as BCD: a byte holds two of them.
           Label("", QStringLiteral("请输入1~99之间的数字"))});
    // FrequencyChanged runs only on a change, so the disabled day edit that belongs to the daily
    // choice has to be set up by hand.
    EditNamed(QStringLiteral("EdtBegin"))->setEnabled(false);
    // Build has to come first, because the combo looked up here exists only after it.
    connect(findChild<QComboBox*>(QStringLiteral("CbFrequency")), &QComboBox::currentIndexChanged, this,
            [this](int i) { FrequencyChanged(i); });
    Checks = {BcdCheck([](const TEditorForm& f) {
        return F241Fields(f.findChild<QComboBox*>(QStringLiteral("CbFrequency"))->currentIndex());
    })};
}

void TA4F241SetForm::FrequencyChanged(int index) {
    QLineEdit* begin = EditNamed(QStringLiteral("EdtBegin"));
    auto* hint = findChild<QLabel*>(QStringLiteral("LbBegin"));
    // Only weekly and monthly settings have a start day the operator may type.
    begin->setEnabled(index == 1 || index == 2);
    // The day is reset on each change of frequency, so 31 typed for a month can't linger when the
    // week is chosen. What was typed before is lost, which also matters for the order of calls in
    // this editor's Fill.
    begin->setText(index == 1 || index == 2 ? QStringLiteral("1") : QStringLiteral("0"));
    hint->setText(index == 1   ? QStringLiteral("请输入1~7之间的数字")
                  : index == 2 ? QStringLiteral("请输入1~31之间的数字")
                               : QString());
}

void BuildA4F241(const TControlValues& v, TAFN4_F241_Class& unit) {
    // Two paths write the day, and exactly one runs. For a daily setting the text is read as
    // hexadecimal digits, the reverse of BcdText, so a 15H from an answer goes out as 15H again.
    const int frequency = v.Index("CbFrequency");
    unit.Rec.SetUint("Frequency", static_cast<uint8_t>(frequency));
    // Daily, the start day is no field of the operator's (disabled): it goes as it shows, the
    // answer's byte or 0.
    if (frequency != 1 && frequency != 2)
        unit.Rec.SetUint("Day", static_cast<uint64_t>(EditWhole(v, "EdtBegin", TFieldRange::OfHexDigits(2), "对时开始时间")));
    // A weekly or monthly day comes through this list, with its range checked and its digits
    // packed: day 31 is written as 31H. The field name is a run-time value here, so Rec.Field has
    // to turn it into a field first.
    for (const TBcdField& f : F241Fields(frequency)) unit.Rec.SetUint(unit.Rec.Field(f.Field), BcdByte(v, f));
}

// ---- F242 ----------------------------------------------------------------------------------

TA4F242SetForm::TA4F242SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F242SetForm", QStringLiteral("终端对电表抄表机制的参数"), 242) {
    using namespace Ctl;
    Build({Edit("EdtDelayMinute", QStringLiteral("抄表延时分钟数"), QStringLiteral("5")),
           Label("", QStringLiteral("请输入1~60之间的数字"))});
    // The lambda captures nothing, which lets it pass as the plain function pointer BcdCheck
    // expects. The form is ignored, as the range doesn't depend on it.
    Checks = {BcdCheck([](const TEditorForm&) { return std::vector<TBcdField>{kF242Delay}; })};
}

void BuildA4F242(const TControlValues& v, TAFN4_F242_Class& unit) {
    unit.Rec.SetUint(unit.Rec.Field(kF242Delay.Field), BcdByte(v, kF242Delay));
}

// ---- F64 -----------------------------------------------------------------------------------

TSetBeginTimeForm::TSetBeginTimeForm(QWidget* owner)
    : TEditorForm(owner, "TSetBeginTimeForm", QStringLiteral("集中器每天预抄开始时间"), 64) {
    using namespace Ctl;
    Build({Group(QStringLiteral("开始时间"), 2), Spin("EdtHour", QStringLiteral("时"), 0, 23, 0),
           Spin("EdtMin", QStringLiteral("分"), 0, 59, 0), Group(QStringLiteral("结束时间"), 2),
           Spin("EndHour", QStringLiteral("时"), 0, 23, 0), Spin("EndMin", QStringLiteral("分"), 0, 59, 0), EndGroup()});
}

// The spins already hold hours to 0 to 23 and minutes to 0 to 59. Unlike F241 and F242, the plain
// number is passed on and the field makes the digits; sending it through BcdByte as well would
// convert twice and turn 23 into 35.
void BuildA4F64(const TControlValues& v, TAFN4_F64_Class& unit) {
    // Bcd fields: the decimal value goes out as its digits.
    unit.Rec.SetUint("StartHour", static_cast<uint64_t>(TrimmedInt(v, "EdtHour")));
    unit.Rec.SetUint("StartMinute", static_cast<uint64_t>(TrimmedInt(v, "EdtMin")));
    unit.Rec.SetUint("StopHour", static_cast<uint64_t>(TrimmedInt(v, "EndHour")));
    unit.Rec.SetUint("StopMinute", static_cast<uint64_t>(TrimmedInt(v, "EndMin")));
}

// ---- F104 to F107 --------------------------------------------------------------------------

TA4F104SetForm::TA4F104SetForm(QWidget* owner) : TEditorForm(owner, "TA4F104SetForm", QStringLiteral("曲线冻结密度"), 104) {
    using namespace Ctl;
    // In this form edt2 holds the point and edt1 the density, while in F105 to F107 edt1 is the
    // edit used as the point. The name given to the query and the PnEdit of the registration must
    // both follow this.
    Build({Edit("edt2", QStringLiteral("测量点号"), QStringLiteral("1")),
           Edit("xzqhEdit", QStringLiteral("曲线Fn代号"), QStringLiteral("0")),
           Edit("edt1", QStringLiteral("冻结密度"), QStringLiteral("0"))});
}
void TA4F104SetForm::QueryButtonClick() { RequestForEdit(*this, "edt2"); }

TA4F105SetForm::TA4F105SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F105SetForm", QStringLiteral("电能表数据分级归类参数"), 105) {
    using namespace Ctl;
    Build({Edit("edt1", QStringLiteral("测量点号"), QStringLiteral("1")),
           Edit("xzqhEdit", QStringLiteral("事件分级类号"), QStringLiteral("0"))});
}
void TA4F105SetForm::QueryButtonClick() { RequestForEdit(*this, "edt1"); }

namespace {
// The list on the form and the row reader in BuildA4F106 use the same columns, so the keys match
// on both sides.
const TTableColumns& F106Columns() {
    static const TTableColumns columns = {{"Identifier", QStringLiteral("电能表数据标识")},
                                          {"Level", QStringLiteral("电能表数据等级")}};
    return columns;
}
const TListButtons& F106Buttons() {
    // Names the list, its two buttons and its count label, with the text for the count and the
    // starting cells of a row. The zeros have the full 8 and 2 digits that BuildA4F106 reads as
    // hexadecimal. Being static, the description outlives every form connected to it.
    static const TListButtons b{"lstTrunkAddr", "btn1", "btn2", "lblCount", [](int n) { return QString::number(n); },
                                {{"Identifier", "00000000"}, {"Level", "00"}}, nullptr};
    return b;
}
}  // namespace

TA4F106SetForm::TA4F106SetForm(QWidget* owner) : TEditorForm(owner, "TA4F106SetForm", QStringLiteral("电能表数据分级参数"), 106) {
    using namespace Ctl;
    // The number in edt1 is not written to the data unit: it serves as the point, both in the
    // query and, through PnEdit, in the set command.
    Build({Edit("edt1", QStringLiteral("数据分级类号"), QStringLiteral("1")),
           Tree("lstTrunkAddr", F106Columns(), false, true), Label("", QStringLiteral("个数：")),
           Label("lblCount", QStringLiteral("0")), Button("btn1", QStringLiteral("添加")),
           Button("btn2", QStringLiteral("删除"))});
    // This must follow Build, which creates the list, buttons and label that the description
    // names.
    ConnectListButtons(*this, F106Buttons());
}
void TA4F106SetForm::QueryButtonClick() { RequestForEdit(*this, "edt1"); }

void TA4F106SetForm::ShowAnswer(const TAFN4_F106_Class& unit) {
    // The number of rows comes from the items actually loaded, not from the Count field of the
    // answer. Identifiers are padded to 8 digits and levels to 2, so a level of 10 shows as 0A.
    TControlValues v;
    auto& rows = v.Table("lstTrunkAddr");
    // The level as hexadecimal digits, the way the commit reads it.
    for (size_t i = 0; i < unit.Rec.Loaded("Item"); ++i)
        rows.push_back({{"Identifier", IntToHex(unit.Rec.Uint("Identifier", i), 8)},
                        {"Level", IntToHex(unit.Rec.Uint("Level", i), 2)}});
    WriteControls(*this, v);
    // The label has to be refreshed after the rows are written, since it shows how many the list
    // holds.
    RefreshCount(*this, F106Buttons());
}

void BuildA4F106(const TControlValues& v, TAFN4_F106_Class& unit) {
    const auto& rows = v.Rows("lstTrunkAddr");
    // The count is taken from the rows themselves and not from the label, so it agrees with the
    // items written below. An empty list gives a count of 0 and no items.
    unit.Rec.SetUint("Count", rows.size());
    for (const TTableRow& row : TableRows(rows, F106Columns())) {
        // Both cells are read as hexadecimal, matching ShowAnswer: a level typed as 10 is sent as
        // 10H, which is 16. The row's index is also its place in the unit.
        unit.Rec.SetUint("Identifier", row.Hex("Identifier", 8), row.Index());
        unit.Rec.SetUint("Level", row.Hex("Level", 2), row.Index());
    }
}

TA4F107SetForm::TA4F107SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F107SetForm", QStringLiteral("电能表数据分级周期参数"), 107) {
    using namespace Ctl;
    // As in F106, edt1 is the point of the frame and not a field of the unit; only the value and
    // its unit are written there.
    Build({Edit("edt1", QStringLiteral("数据等级号"), QStringLiteral("1")),
           Edit("xzqhEdit", QStringLiteral("周期数值"), QStringLiteral("0")),
           Edit("Edit1", QStringLiteral("周期单位"), QStringLiteral("0"))});
}
void TA4F107SetForm::QueryButtonClick() { RequestForEdit(*this, "edt1"); }

// ---- the entries ---------------------------------------------------------------------------

namespace {

template <class TForm>
std::function<void(TForm&)> SetFn(uint16_t fn) {
    // The number is captured by value, so the returned function stays valid after SetFn has ended.
    return [fn](TForm& f) { f.Fn = fn; };
}

[[maybe_unused]] const bool f241 = RegisterEditor<TA4F241SetForm, TAFN4_F241_Class>({
    .MenuItems = {"AFN4FN241"},
    .Fn = 241,
    .Form = &A4F241SetForm,
    .Build = UnitFromValues<TA4F241SetForm>(BuildA4F241),
    .Fill =
        [](TA4F241SetForm& f, const TAFN4_F241_Class& u) {
            // The frequency needs a call of its own, ahead of the others. Changing the combo runs
            // FrequencyChanged, which overwrites the day with 1 or 0; the second call then puts
            // the day from the answer in its place.
            f.SetValues(TControlValues().SetIndex("CbFrequency", static_cast<int>(u.Rec.Uint("Frequency"))));
            // The bytes are shown by their hexadecimal digits, which for BCD are the decimal
            // number: 23H shows as 23, and 05H as 5 without its leading zero.
            f.SetValues(TControlValues()
                            .Set("EdtBegin", BcdText(u.Rec.Uint("Day")))
                            .Set("EdtBegHour", BcdText(u.Rec.Uint("Hour")))
                            .Set("EdtBegMinute", BcdText(u.Rec.Uint("Minute")))
                            .Set("EdtIntervalMinute", BcdText(u.Rec.Uint("AlarmMinutes"))));
        },
});

[[maybe_unused]] const bool f242 = RegisterEditor<TA4F242SetForm, TAFN4_F242_Class>({
    .MenuItems = {"AFN4FN242"},
    .Fn = 242,
    .Form = &A4F242SetForm,
    .Build = UnitFromValues<TA4F242SetForm>(BuildA4F242),
    .Fill =
        [](TA4F242SetForm& f, const TAFN4_F242_Class& u) {
            // The delay comes back through BcdText, the reverse of the packing in BcdByte, so 45H
            // shows as 45.
            f.SetValues(TControlValues().Set("EdtDelayMinute", BcdText(u.Rec.Uint("DelayMinutes"))));
        },
});

[[maybe_unused]] const bool f64 = RegisterEditor<TSetBeginTimeForm, TAFN4_F64_Class>({
    .MenuItems = {"AFN4FN064BT"},
    .Fn = 64,
    .Form = &SetBeginTimeForm,
    .Build = UnitFromValues<TSetBeginTimeForm>(BuildA4F64),
});

[[maybe_unused]] const bool f104 = RegisterEditor<TA4F104SetForm, TAFN4_F104_Class>({
    .MenuItems = {"mniN1041"},
    .Fn = 104,
    .Form = &A4F104SetForm,
    .Pn = TPnSource::NamedEdit,
    .PnEdit = "edt2",
    // Two bytes straight into the stream.
    .Build =
        [](TA4F104SetForm& f, TSendFrameStream& s) {
            // One snapshot of the controls serves both bytes.
            const TControlValues v = f.Values();
            const TFieldRange byte = TFieldRange::OfBytes(1);
            const auto fn = static_cast<uint8_t>(EditWhole(v, "xzqhEdit", byte, "曲线Fn代号"));
            // Both numbers are read and checked before the first byte is written, so a refused
            // density doesn't leave a lone Fn code in the stream. The range is one byte, so the
            // casts lose nothing.
            const auto density = static_cast<uint8_t>(EditWhole(v, "edt1", byte, "冻结密度"));
            // The order of the two writes is the layout of the data: first the curve's Fn code,
            // then the density.
            s.WriteByte(fn);
            s.WriteByte(density);
        },
    .Preset = SetFn<TA4F104SetForm>(104),
    .AtStartup = true,
});

[[maybe_unused]] const bool f105 = RegisterEditor<TA4F105SetForm, TAFN4_F105_Class>({
    .MenuItems = {"mniN1051"},
    .Fn = 105,
    .Form = &A4F105SetForm,
    .Pn = TPnSource::NamedEdit,
    .PnEdit = "edt1",
    .Build = UnitFromValues<TA4F105SetForm>(+[](const TControlValues& v, TAFN4_F105_Class& u) {
        // The edit named edt1 is left out on purpose of the unit, as PnEdit already sends it as
        // the point. The plus sign before the lambda makes it a function pointer, from which the
        // unit's type can be deduced.
        PutEdit(u.Rec, "ClassNo", v, "xzqhEdit", "事件分级类号");
    }),
    .Preset = SetFn<TA4F105SetForm>(105),
    .Fill = [](TA4F105SetForm& f, const TAFN4_F105_Class& u) {
        // The field's own text goes into the edit, and the point the operator typed is left as it
        // is.
        f.SetValues(TControlValues().Set("xzqhEdit", u.Rec.Text("ClassNo")));
    },
    .AtStartup = true,
});

// Fill goes through ShowAnswer and not a bare SetValues, because the count label has to be brought
// up to date along with the list.
[[maybe_unused]] const bool f106 = RegisterEditor<TA4F106SetForm, TAFN4_F106_Class>({
    .MenuItems = {"mniN1061"},
    .Fn = 106,
    .Form = &A4F106SetForm,
    .Pn = TPnSource::NamedEdit,
    .PnEdit = "edt1",
    .Build = UnitFromValues<TA4F106SetForm>(BuildA4F106),
    .Preset = SetFn<TA4F106SetForm>(106),
    .Fill = [](TA4F106SetForm& f, const TAFN4_F106_Class& u) { f.ShowAnswer(u); },
    .AtStartup = true,
});

[[maybe_unused]] const bool f107 = RegisterEditor<TA4F107SetForm, TAFN4_F107_Class>({
    .MenuItems = {"mniN1071"},
    .Fn = 107,
    .Form = &A4F107SetForm,
    .Pn = TPnSource::NamedEdit,
    .PnEdit = "edt1",
    .Build = UnitFromValues<TA4F107SetForm>(+[](const TControlValues& v, TAFN4_F107_Class& u) {
        // Value and unit are separate fields, each refused under its own caption if its text
        // doesn't fit.
        PutEdit(u.Rec, "Value", v, "xzqhEdit", "周期数值");
        PutEdit(u.Rec, "Unit", v, "Edit1", "周期单位");
    }),
    .Preset = SetFn<TA4F107SetForm>(107),
    .Fill = [](TA4F107SetForm& f, const TAFN4_F107_Class& u) {
        // Both edits are set in one call, which works here because neither change resets the
        // other, unlike the frequency and day of F241.
        f.SetValues(TControlValues().Set("xzqhEdit", u.Rec.Text("Value")).Set("Edit1", u.Rec.Text("Unit")));
    },
    .AtStartup = true,
});

}  // namespace
