/*
 * Builds the remote trip or closing permission for a meter and registers its form for AFN 10H F10.
 * On commit the base form passes the control values through BuildRemote to BuildA10F10, which
 * picks the flag.
 */
#include "editors/A10F10Set.h"

#include "editors/EditorEntry.h"

QPointer<TA10F10SetForm> A10F10SetForm;

TA10F10SetForm::TA10F10SetForm(QWidget* owner)
    : TA10RemoteSetForm(owner, "TA10F10SetForm", QStringLiteral("转发主站直接对电表的遥控跳闸/允许合闸命令"), 10,
                        {QStringLiteral("跳闸"), QStringLiteral("允许合闸")}) {}

void TA10F10SetForm::BuildRemote(const TControlValues& v, TAFN10_F10_Class& unit) const { BuildA10F10(v, unit); }

void BuildA10F10(const TControlValues& v, TAFN10_F10_Class& unit) {
    // The flag hangs on the item's position alone, so reordering the constructor's list would swap
    // the two commands.
    BuildRemoteRequest(v, unit.Req, v.Index("cbRemotControlFlag") == 1 ? 0x55 : 0xAA);
}

namespace {
[[maybe_unused]] const bool registered = RegisterEditor<TA10F10SetForm, TAFN10_F10_Class>({
    .MenuItems = {"AFN10F010"},
    .Afn = 0x10,
    .Fn = 10,
    .Form = &A10F10SetForm,
    .Build = FormDataUnit<TA10F10SetForm>(),
});
}  // namespace
