/*
 * Edits two selections and a power-on time, and converts them to and from the F203 data unit. The
 * form holds the controls, while BuildA4F203 and A4F203Values work on control values and never
 * touch the widgets. The registration at the end wraps both functions for sending and for showing
 * an answer, and ties them to the shared form pointer.
 */
#include "editors/A4F203Set.h"

#include <QDateTime>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "editors/EditorEntry.h"

// A QPointer turns null by itself when the form is destroyed, so it has to be tested before each
// use.
QPointer<TA4F203SetForm> A4F203SetForm;

namespace {
// Shared by the initial text, the parser and the display of an answer, so a change here keeps the
// three in step. Without an AM/PM mark, hh is the 24-hour clock.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm");
}

TA4F203SetForm::TA4F203SetForm(QWidget* owner) : TEditorForm(owner, "TA4F203SetForm", QStringLiteral("扩展参数"), 203) {
    using namespace Ctl;
    // The build sends the item index of each combo box, so the items must stay in the order of the
    // numbers they begin with.
    Build({Combo("CbFormat2Proc", QStringLiteral("数据格式2处理"),
                 {QStringLiteral("0-按标准规约"), QStringLiteral("1-过Varnel台体")}),
           Combo("CbFormalVer", QStringLiteral("是否为正式发布版本"), {QStringLiteral("0-不是"), QStringLiteral("1-是")}),
           Edit("DTPowerOnTime", QStringLiteral("系统来电时间或来电计数器满刷新的新时间"),
                QDateTime::currentDateTime().toString(kTimeFormat))});
}

void BuildA4F203(const TControlValues& v, TAFN4_F203_Class& unit) {
    // The frame carries the year in two digits: a year past 2000~2099 would go as another.
    const QDateTime t = NamedField("系统来电时间或来电计数器满刷新的新时间", [&] {
        const std::string text = v.Text("DTPowerOnTime");
        RefuseControlChars(text);
        const QDateTime read = QDateTime::fromString(QString::fromStdString(text), kTimeFormat);
        if (!read.isValid()) throw InvalidValue(text, TValueKind::DateTime);
        if (read.date().year() < 2000 || read.date().year() > 2099) throw ConversionError("年份范围为2000~2099");
        return read;
    });
    // Reached after the time has passed its checks, so a refused time leaves the unit unwritten.
    unit.Rec.SetUint("Format2", static_cast<uint8_t>(v.Index("CbFormat2Proc")));
    unit.Rec.SetUint("Release", static_cast<uint8_t>(v.Index("CbFormalVer")));
    // The values are listed from year to minute: 2024-03-05 14:07 becomes 24, 3, 5, 14, 7.
    unit.Rec.Encode<TDataFormat15Class>(
        "PowerOnTime", {static_cast<uint8_t>(t.date().year() % 100), static_cast<uint8_t>(t.date().month()),
                        static_cast<uint8_t>(t.date().day()), static_cast<uint8_t>(t.time().hour()),
                        static_cast<uint8_t>(t.time().minute())});
}

TControlValues A4F203Values(const TAFN4_F203_Class& unit) {
    const TDataFormat15Rec r = unit.Rec.Decode<TDataFormat15Class>("PowerOnTime");
    // Restores the century the build removed, so year 24 is 2024 again. A month of 0 or a 31
    // February gives an invalid date, which the check below catches.
    const QDateTime t(QDate(2000 + r.Year, r.Month, r.Day), QTime(r.Hour, r.Minute));
    TControlValues v;
    v.SetIndex("CbFormat2Proc", static_cast<int>(unit.Rec.Uint("Format2")))
        .SetIndex("CbFormalVer", static_cast<int>(unit.Rec.Uint("Release")));
    // A time that is no date leaves the field as it was.
    if (t.isValid()) v.Set("DTPowerOnTime", t.toString(kTimeFormat).toStdString());
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

[[maybe_unused]] const bool registered = RegisterEditor<TA4F203SetForm, TAFN4_F203_Class>({
    .MenuItems = {"AFN4FN203"},
    .Fn = 203,
    .Form = &A4F203SetForm,
    .Build = UnitFromValues<TA4F203SetForm>(BuildA4F203),
    .Fill = FillFromValues<TA4F203SetForm>(A4F203Values),
    .ForTermType = TermTypes::Vavodo,
});
}  // namespace
