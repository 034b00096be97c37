/*
 * Edits the Vavodo edition's supplementary communication settings and converts them to and from
 * the F208 record. Most combo boxes are sent as their item index, but the channel has gaps in its
 * codes and is translated in both directions. After the dialog closes, AfterA4F208 may act on the
 * main window, depending on the confirmed RS232 function.
 */
#include "editors/A4F208Set.h"

#include "console/UnitMain.h"
#include "editors/EditorEntry.h"
#include "platform/TypedFields.h"
#include "platform/WaitLoop.h"

QPointer<TA4F208SetForm> A4F208SetForm;

namespace {
// Indexed by the items of CbMastChan, so both must keep the same order: item 3, "9-级联", is sent as
// 9. A4F208Values holds the inverse mapping and has to change along with this table.
constexpr uint8_t kChannelCodes[5] = {0, 1, 4, 9, 0xFF};
}

TA4F208SetForm::TA4F208SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F208SetForm", QStringLiteral("通讯类增补参数配置"), 208) {
    using namespace Ctl;
    Build({Combo("CbMastChan", QStringLiteral("主站首选信道类型"),
                 {QStringLiteral("0-SMS"), QStringLiteral("1-Gprs/Cdma"), QStringLiteral("4-Ethernet"),
                  QStringLiteral("9-级联"), QStringLiteral("FF-无效")},
                 1),
           Combo("CbRs232Params", QStringLiteral("本地串口通讯波特率"),
                 {QStringLiteral("1200"), QStringLiteral("2400"), QStringLiteral("9600"), QStringLiteral("115200")}, 2),
           Combo("CbRs232defFun", QStringLiteral("Rs232功能"), {QStringLiteral("0-通讯(376.1)"), QStringLiteral("1-调试")}),
           Combo("CbRs485defFun", QStringLiteral("485-D功能"),
                 {QStringLiteral("0-主动抄表"), QStringLiteral("1-被抄(376.1)"), QStringLiteral("2-被抄(07)")}),
           Edit("EdtShutdownDelay", QStringLiteral("掉电后关机的延时时间(分钟)"), QStringLiteral("5")),
           Combo("CbUpMsgAddTd", QStringLiteral("上行报文是否附加时标"), {QStringLiteral("0-不加"), QStringLiteral("1-加")})});
}

void BuildA4F208(const TControlValues& v, TAFN4_F208_Class& unit) {
    const int channel = v.Index("CbMastChan");
    // The range test guards the array access; an index outside the five items, including a
    // negative one for no selection, goes out as 0xFF, the code of "FF-无效".
    unit.Rec.SetUint("Channel", channel >= 0 && channel < 5 ? kChannelCodes[channel] : 0xFF);
    // The position in the list is sent, not the rate: 9600 goes as 2.
    unit.Rec.SetUint("Baud", static_cast<uint8_t>(v.Index("CbRs232Params")));
    unit.Rec.SetUint("Rs232", static_cast<uint8_t>(v.Index("CbRs232defFun")));
    unit.Rec.SetUint("Port485D", static_cast<uint8_t>(v.Index("CbRs485defFun")));
    PutEdit(unit.Rec, "ShutDownDelay", v, "EdtShutdownDelay", "掉电后关机的延时时间(分钟)");
    unit.Rec.SetUint("TimeTag", static_cast<uint8_t>(v.Index("CbUpMsgAddTd")));
}

TControlValues A4F208Values(const TAFN4_F208_Class& unit) {
    int channel = static_cast<int>(unit.Rec.Uint("Channel"));
    // Turns the code back into an item: 4 becomes 2, 9 becomes 3 and 0xFF becomes 4, while 0 and 1
    // are already their own positions.
    channel = channel == 4 ? 2 : channel == 9 ? 3 : channel == 0xFF ? 4 : channel;
    TControlValues v;
    v.SetIndex("CbMastChan", channel)
        .SetIndex("CbRs232Params", static_cast<int>(unit.Rec.Uint("Baud")))
        .SetIndex("CbRs232defFun", static_cast<int>(unit.Rec.Uint("Rs232")))
        .SetIndex("CbRs485defFun", static_cast<int>(unit.Rec.Uint("Port485D")))
        .SetInt("EdtShutdownDelay", static_cast<int64_t>(unit.Rec.Uint("ShutDownDelay")))
        .SetIndex("CbUpMsgAddTd", static_cast<int>(unit.Rec.Uint("TimeTag")));
    return v;
}

// Called once the dialog has closed; a null pointer means there are no confirmed values to act on.
void AfterA4F208(const TControlValues* confirmed) {
    // Stands before the tests, so the wait takes place even when nothing follows.
    Delay(100, "通讯类增补参数配置");
    auto* main = qobject_cast<TMainForm*>(EditorHost().MainWindow.data());
    // The cast gives null when the main window is gone or is not a TMainForm. Beyond that, just
    // item 1 of the RS232 function, "1-调试", leads on.
    if (!main || !confirmed || confirmed->Index("CbRs232defFun") != 1) return;
    // N2Click runs solely while SerialOpen is 1, so a port in another state is left alone.
    if (main->Channels().SerialOpen == 1) main->N2Click();
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

// AfterClose is what connects AfterA4F208 to the dialog; the conversion functions themselves never
// call it.
[[maybe_unused]] const bool registered = RegisterEditor<TA4F208SetForm, TAFN4_F208_Class>({
    .MenuItems = {"AFN4FN208"},
    .Fn = 208,
    .Form = &A4F208SetForm,
    .Build = UnitFromValues<TA4F208SetForm>(BuildA4F208),
    .Fill = FillFromValues<TA4F208SetForm>(A4F208Values),
    .ForTermType = TermTypes::Vavodo,
    .AfterClose = AfterA4F208,
});
}  // namespace
