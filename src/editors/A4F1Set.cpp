/*
 * Edits the terminal's communication parameters and converts them to and from an F1 unit. Plain
 * values are copied between an edit and a record field, while the retry count, time-out and three
 * confirmation flags go through the unit's own accessors. An answer can fill two forms: A4F1Values
 * serves the editor, and ProduceA4F1 reuses its result for the production form, so both show the
 * same values.
 */
#include "editors/A4F1Set.h"

#include "editors/EditorEntry.h"
#include "platform/TypedFields.h"

QPointer<TA4F1SetForm> A4F1SetForm;

TA4F1SetForm::TA4F1SetForm(QWidget* owner) : TEditorForm(owner, "TA4F1SetForm", QStringLiteral("终端通信参数设置"), 1) {
    using namespace Ctl;
    Build({
        Edit("RTSEdit", QStringLiteral("终端数传机延时时间RTS")),
        Edit("SendDelayEdit", QStringLiteral("作为启动站允许发送传输延时时间")),
        Edit("TimeOutEdit", QStringLiteral("终端等待从动站响应的超时时间")),
        Edit("RetryNumEdit", QStringLiteral("超时重发次数")),
        Group(QStringLiteral("需要主站确认的通信服务的标志"), 3),
        Check("cb1type", QStringLiteral("1类数据自动上报")),
        Check("cb2type", QStringLiteral("2类数据自动上报")),
        Check("cb3type", QStringLiteral("3类数据自动上报")),
        EndGroup(),
        Edit("HeartCycleEdit", QStringLiteral("心跳周期")),
    });
    // The limits for retries and time-out appear again in BuildA4F1 and have to be changed
    // together with it.
    Checks = {IntCheck("RTSEdit", 0, 255), IntCheck("SendDelayEdit", 0, 255), IntCheck("RetryNumEdit", 0, 3),
              IntCheck("TimeOutEdit", 0, 4095), IntCheck("HeartCycleEdit", 0, 255)};
}

void BuildA4F1(const TControlValues& v, TAFN4_F1_Class& unit) {
    PutEdit(unit.Rec, "Rts", v, "RTSEdit", "终端数传机延时时间RTS");
    PutEdit(unit.Rec, "SendDelay", v, "SendDelayEdit", "作为启动站允许发送传输延时时间");
    // The retries take bits 12 and 13 of the word, the time-out its low twelve.
    unit.SetRetryCount(static_cast<int>(EditWhole(v, "RetryNumEdit", TFieldRange::Whole(0, 3), "超时重发次数")));
    unit.SetTimeout(
        static_cast<int>(EditWhole(v, "TimeOutEdit", TFieldRange::Whole(0, 4095), "终端等待从动站响应的超时时间")));
    unit.SetConfirmClass1(v.Checked("cb1type"));
    unit.SetConfirmClass2(v.Checked("cb2type"));
    unit.SetConfirmClass3(v.Checked("cb3type"));
    PutEdit(unit.Rec, "Heartbeat", v, "HeartCycleEdit", "心跳周期");
}

TControlValues A4F1Values(const TAFN4_F1_Class& unit) {
    TControlValues v;
    // The calls are chained on v and use the control names of the constructor, which must match
    // them letter for letter.
    v.SetInt("RTSEdit", unit.Rec.Int("Rts"))
        .SetInt("SendDelayEdit", unit.Rec.Int("SendDelay"))
        .SetInt("TimeOutEdit", unit.GetTimeout())
        .SetInt("RetryNumEdit", unit.GetRetryCount())
        .SetChecked("cb1type", unit.GetConfirmClass1())
        .SetChecked("cb2type", unit.GetConfirmClass2())
        .SetChecked("cb3type", unit.GetConfirmClass3())
        .SetInt("HeartCycleEdit", unit.Rec.Int("Heartbeat"));
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {
// The production form names its boxes cb1Type ... cb3Type.
TProduceFill ProduceA4F1(const TAFN4_F1_Class& unit) {
    // Starting from the editor's values keeps the unpacking of the unit in one place; a control
    // added there still has to be listed below to reach the production form.
    const TControlValues v = A4F1Values(unit);
    TProduceFill p;
    for (const char* n : {"1", "2", "3"})
        p.Values.Set(std::string("cb") + n + "Type", v.Text(std::string("cb") + n + "type"));
    // These edits have the same names on both forms, so their text is copied under an unchanged
    // key.
    for (const char* n : {"RTSEdit", "SendDelayEdit", "TimeOutEdit", "RetryNumEdit", "HeartCycleEdit"})
        p.Values.Set(n, v.Text(n));
    p.MemoAfter = {"接收：参数F1返回"};
    return p;
}

[[maybe_unused]] const bool registered = RegisterEditor<TA4F1SetForm, TAFN4_F1_Class>({
    .MenuItems = {"AFN4FN001"},
    .Fn = 1,
    .Form = &A4F1SetForm,
    .Build = UnitFromValues<TA4F1SetForm>(BuildA4F1),
    .Fill = FillFromValues<TA4F1SetForm>(A4F1Values),
    .Produce = ProduceA4F1,
});
}  // namespace
