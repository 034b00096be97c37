/*
 * Offers the four task types and turns the chosen one into the data unit of AFN 10H F13. Commit
 * leaves the unit in DataUnit, where the registered FormDataUnit builder picks it up.
 */
#include "editors/A10F13Set.h"

#include "editors/A10Relays.h"
#include "editors/EditorEntry.h"

QPointer<TA10F13SetForm> A10F13SetForm;

TA10F13SetForm::TA10F13SetForm(QWidget* owner)
    : TEditorForm(owner, "TA10F13SetForm", QStringLiteral("转发主站直接对电表的遥控送电命令"), 13, ForwardButtons()) {
    Build({Ctl::Combo("cbRemotControlFlag", QStringLiteral("任务类型"),
                      {QStringLiteral("0：身份认证任务"), QStringLiteral("1：电表对时任务"),
                       QStringLiteral("2：费率电价调整任务"), QStringLiteral("3：阶梯电价调整任务")})});
}

void TA10F13SetForm::Commit() {
    auto unit = NewUnit<TAFN10_F13_Class>();
    // An empty choice is -1, which the cast would turn into a huge number, so it counts as type 0.
    unit->Req.SetUint("TaskType", static_cast<uint64_t>(std::max(Values().Index("cbRemotControlFlag"), 0)));
    DataUnit = std::move(unit);
}

namespace {
[[maybe_unused]] const bool registered = RegisterEditor<TA10F13SetForm, TAFN10_F13_Class>({
    .MenuItems = {"AFN10F013"},
    .Afn = 0x10,
    .Fn = 13,
    .Form = &A10F13SetForm,
    .Build = FormDataUnit<TA10F13SetForm>(),
});
}  // namespace
