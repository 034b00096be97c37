// The flat load-control editors: the sliding time and turns of a total-add group (F43, F45,
// F48), the alarm time of a control turn (F49) and the terminal's sound-alarm hours,
// power-keeping time, voltage-step coefficient and parameter version (F57, F58, F206, F222).
#include "PubDef/AFN04/PubA4FrmG6.h"
#include "PubDef/AFN04/PubA4FrmG7.h"
#include "PubDef/AFN04/PubA4FrmG8.h"
#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "PubDef/AFN04/TAFN4_F219_Class.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "editors/FlatEditor.h"

namespace {

using namespace Ctl;

// ControlEdit "总加组" 1..64, checked first and queried for that group.
TFlatPoint GroupPoint() {
    // No range is given here, so it comes from the defaults of TFlatPoint; the F49 entry below
    // sets its own Max of 8.
    return {.Label = QStringLiteral("总加组"), .CheckName = QStringLiteral("总加组"), .Checked = true, .First = true};
}

// Eight turn boxes "第1轮次开关" ... in a group titled caption, box n bit n-1 of the turns.
template <class U>
TFlatEditor<U> Turns(const char* form, const QString& caption, const QString& group) {
    // F45 and F48 share this description and differ only in unit type, form name and texts. The
    // unit type must have a field named Turns.
    TFlatEditor<U> d{.Form = form, .Caption = caption, .Point = GroupPoint()};
    d.Controls.push_back(Group(group, 2));
    for (int n = 1; n <= 8; ++n)
        d.Controls.push_back(Check(("CheckBox" + IntToStr(n)).c_str(), QStringLiteral("第%1轮次开关").arg(n)));
    d.Controls.push_back(EndGroup());
    // The position in the list decides the bit, so the order must not change: CheckBox1 is bit 0
    // and CheckBox8 bit 7. Turns 1 and 3 checked give 0x05. The names must match those made in the
    // loop above.
    d.Fields.Bits({"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5", "CheckBox6", "CheckBox7",
                   "CheckBox8"},
                  FieldNumber<U>("Turns"));
    return d;
}

// Makes one box for each hour of the day and binds it to that hour's flag in the unit through a
// getter and setter pair, where the turn boxes use a bit list.
TFlatEditor<TAFN4_F57_Class> F57() {
    using U = TAFN4_F57_Class;
    TFlatEditor<U> d{.Form = "TA4F57SetForm", .Caption = QStringLiteral("终端声音告警允许∕禁止设置")};
    d.Controls.push_back(Group(QStringLiteral("终端参数A4F57"), 4, false, "GroupBox14"));
    for (int h = 0; h < 24; ++h) {
        // Box names count from 1 but hours from 0: AlmEnCheckBox1 covers hour 0 and
        // AlmEnCheckBox24 covers hour 23, captioned 23.00-24.00.
        const std::string box = "AlmEnCheckBox" + IntToStr(h + 1);
        d.Controls.push_back(Check(box.c_str(), QString::fromStdString(Format("%2d.00-%2d.00", h, h + 1))));
        // The hour is captured by value because these functions run long after the loop has ended;
        // a reference to h would dangle.
        d.Fields.Check(box.c_str(), {[h](const U& u) { return u.GetHourFlag(h); },
                                     [h](U& u, bool on) { u.SetHourFlag(h, on); }});
    }
    d.Controls.push_back(EndGroup());
    return d;
}

// The registrations run from left to right at program start, and the && stops at the first one
// that returns false, leaving the later editors unregistered. Int fields carry their range here,
// such as 1 to 60 for the sliding time, while the Number fields of F206 and F222 name none. F222
// is further limited by its terminal type condition.
[[maybe_unused]] const bool registered =
    RegisterFlatEditor<TAFN4_F43Item_Class>({
        .Form = "TA4F43SetForm",
        .Caption = QStringLiteral("功率控制的功率计算滑差时间"),
        .Controls = {Edit("DelayTimeEdit", QStringLiteral("功率控制的功率计算滑差时间"), QStringLiteral("5"))},
        .Fields = TFormBindings<TAFN4_F43Item_Class>().Int("DelayTimeEdit", "SlidingMinutes", 1, 60),
        .Point = GroupPoint(),
    }) &&
    RegisterFlatEditor(Turns<TAFN4_F45Item_Class>("TA4F45SetForm", QStringLiteral("功控轮次设定"),
                                                  QStringLiteral("功控轮次标志位"))) &&
    RegisterFlatEditor(Turns<TAFN4_F48Item_Class>("TA4F48SetForm", QStringLiteral("电控轮次设定"),
                                                  QStringLiteral("电功控轮次标志位"))) &&
    RegisterFlatEditor<TAFN4_F49_Class>({
        .Form = "TA4F49SetForm",
        .Caption = QStringLiteral("功控告警时间"),
        .Controls = {Edit("IntvEdit", QStringLiteral("告警时间")), Label("", QStringLiteral("分钟"))},
        .Fields = TFormBindings<TAFN4_F49_Class>().Int("IntvEdit", "Minutes", 0, 255).OnBuild(),
        .Point = TFlatPoint{.Label = QStringLiteral("控制轮次"),
                            .Max = 8,
                            .CheckName = QStringLiteral("控制轮次"),
                            .Checked = true,
                            .First = true},
    }) &&
    RegisterFlatEditor(F57()) &&
    RegisterFlatEditor<TAFN4_F58_Class>({
        .Form = "TA4F58SetForm",
        .Caption = QStringLiteral("终端自动保电参数"),
        .Controls = {Edit("AEdit", QStringLiteral("允许与主站连续无通信时间"), QStringLiteral("10"))},
        .Fields = TFormBindings<TAFN4_F58_Class>().Int("AEdit", "Permitted", 0, 255).OnBuild(),
    }) &&
    RegisterFlatEditor<TAFN4_F206_Class>({
        .Form = "TA4F206SetForm",
        .Caption = QStringLiteral("终端保安定值"),
        .Controls = {Edit("BAValueEdit", QStringLiteral("电压突变系数"), QStringLiteral("1"))},
        .Fields = TFormBindings<TAFN4_F206_Class>().Number("BAValueEdit", "Coefficient"),
        .MenuItems = {"N2061"},
    }) &&
    RegisterFlatEditor<TAFN4_F222_Class>({
        .Form = "TA4F222SetForm",
        .Caption = QStringLiteral("参数版本"),
        .Controls = {Edit("Edtversion", QStringLiteral("参数版本号"), QStringLiteral("0"))},
        .Fields = TFormBindings<TAFN4_F222_Class>().Number("Edtversion", "Version"),
        .ForTermType = TermTypes::NotVavodo,
    });

}  // namespace
