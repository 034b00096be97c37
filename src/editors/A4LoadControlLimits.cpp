// The flat limit editors of A4LoadControlSets.h: factory-rest control (F42), business-stop
// control (F44) and monthly energy control (F46), each bound to the fields of its unit.
#include "editors/A4LoadControlSets.h"

#include <string>

#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "editors/FlatEditor.h"

QPointer<TFlatForm<TAFN4_F42Item_Class>> A4F42SetForm;

namespace {

using namespace Ctl;

std::string Name(const char* prefix, int n) { return prefix + IntToStr(n); }

// The total-add group at the top of the form, checked first.
TFlatPoint GroupPoint() {
    return {.Label = QStringLiteral("总加组"), .Min = 1, .Max = 64, .CheckName = QStringLiteral("总加组"),
            .Checked = true, .First = true};
}

// F42: the start hour and minute write one A.19 field; box n is weekday bit n.
TFlatEditor<TAFN4_F42Item_Class> F42() {
    using U = TAFN4_F42Item_Class;
    TFlatEditor<U> d;
    d.Form = "TA4F42SetForm";
    d.Caption = QStringLiteral("厂休功控参数");
    d.Controls = {Edit("LimitValEdit", QStringLiteral("厂休控定值")),
                  Group(QStringLiteral("限电起始时间"), 2),
                  Edit("HourEdit", QStringLiteral("时")),
                  Edit("MinEdit", QStringLiteral("分")),
                  EndGroup(),
                  Edit("DelayTimeEdit", QStringLiteral("限电持续时间")),
                  Group(QStringLiteral("每周限电日"), 7)};
    const QStringList days = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("四"),
                              QStringLiteral("五"), QStringLiteral("六"), QStringLiteral("日")};
    for (int n = 1; n <= 7; ++n) d.Controls.push_back(Check(Name("CheckBox", n).c_str(), days[n - 1]));
    d.Controls.push_back(EndGroup());
    d.Fields.Number("LimitValEdit", "Limit")
        .Int("HourEdit", FormatPart<TDataFormat19Class, &TDataFormat19Rec::Hour, U>("Start"), 0, 23)
        .Int("MinEdit", FormatPart<TDataFormat19Class, &TDataFormat19Rec::Minute, U>("Start"), 0, 59)
        .Int("DelayTimeEdit", "HalfHours", 1, 48)
        .Bits({nullptr, "CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5", "CheckBox6", "CheckBox7"},
              FieldNumber<U>("Weekdays"));
    d.Point = GroupPoint();
    return d;
}

// F44: each date's year, month and day write one A.20 field; the year shows with two digits, as
// the form takes it back. The limit is checked when the unit is built.
TFlatEditor<TAFN4_F44Item_Class> F44() {
    using U = TAFN4_F44Item_Class;
    TFlatEditor<U> d;
    d.Form = "TA4F44SetForm";
    d.Caption = QStringLiteral("营业报停控参数");
    const QString init = QStringLiteral("11");
    d.Controls = {Edit("LimitValEdit", QStringLiteral("报停控功率定值")), Group(QStringLiteral("报停起始时间"), 3),
                  Edit("YearEdit1", QStringLiteral("年"), init), Edit("MonEdit1", QStringLiteral("月"), init),
                  Edit("DayEdit1", QStringLiteral("日"), init), Group(QStringLiteral("报停结束时间"), 3),
                  Edit("YearEdit2", QStringLiteral("年"), init), Edit("MonEdit2", QStringLiteral("月"), init),
                  Edit("DayEdit2", QStringLiteral("日"), init), EndGroup()};
    d.Fields.Number("LimitValEdit", "Limit").OnBuildOnly();
    const struct {
        TFormatNameOf_t<U, TDataFormat20Class> field;
        std::string n;
    } dates[] = {{"StartDate", "1"}, {"EndDate", "2"}};
    for (const auto& [field, n] : dates)
        d.Fields.Int(("YearEdit" + n).c_str(), FormatPart<TDataFormat20Class, &TDataFormat20Rec::Year, U>(field), 0, 99)
            .Int(("MonEdit" + n).c_str(), FormatPart<TDataFormat20Class, &TDataFormat20Rec::Month, U>(field), 1, 12)
            .Int(("DayEdit" + n).c_str(), FormatPart<TDataFormat20Class, &TDataFormat20Rec::Day, U>(field), 1, 31);
    d.Point = GroupPoint();
    return d;
}

// F46: the unit flag (RadioButton1: 0) and the value write one A.3 field, the direction
// (ComboBox1) and the ratio one A.4 field; A.4 holds 0..79, 80 and above would set its direction
// bit. Both numbers are checked again when the unit is built.
TFlatEditor<TAFN4_F46Item_Class> F46() {
    using U = TAFN4_F46Item_Class;
    TFlatEditor<U> d;
    d.Form = "TA4F46SetForm";
    d.Caption = QStringLiteral("月电量控定值");
    d.Controls = {Edit("DelayTimeEdit", QStringLiteral("月电量控定值")), Group(QStringLiteral("单位"), 2),
                  Radio("RadioButton1", LoadUnitItems()[0], true), Radio("RadioButton2", LoadUnitItems()[1]), EndGroup(),
                  Edit("RatioEdit", QStringLiteral("报警门限值系数")),
                  Combo("ComboBox1", QString(), {QStringLiteral("上浮"), QStringLiteral("下浮")})};
    const auto flag = FormatPart<TDataFormat03Class, &TDataFormat03Rec::UnitFlag, U>("Limit");
    d.Fields.Check("RadioButton1", {[flag](const U& u) { return flag.Get(&u) == 0; },
                                    [flag](U& u, bool on) { flag.Set(&u, on ? 0 : 1); }})
        .Check("RadioButton2", {[flag](const U& u) { return flag.Get(&u) != 0; }, [](U&, bool) {}})
        .Enum("ComboBox1", A4Direction<U>("AlarmCoefficient"))
        .Int("DelayTimeEdit", FormatPart<TDataFormat03Class, &TDataFormat03Rec::Value, U>("Limit"), 1, 2147483647)
        .OnBuild()
        .Int("RatioEdit", FormatPart<TDataFormat04Class, &TDataFormat04Rec::Value, U>("AlarmCoefficient"), 0, 79,
             QStringLiteral("系数"))
        .OnBuild();
    d.Point = GroupPoint();
    return d;
}

[[maybe_unused]] const bool registered =
    RegisterFlatEditor(F42(), &A4F42SetForm) && RegisterFlatEditor(F44()) && RegisterFlatEditor(F46());

}  // namespace
