/*
 * Builds the remote power-on for a meter and registers its form for AFN 10H F11. The base form
 * lays out the controls and calls BuildRemote on commit; BuildA10F11 adds the flag, and the shared
 * helper fills the port, relays, destination and password.
 */
#include "editors/A10F11Set.h"

#include "editors/EditorEntry.h"

QPointer<TA10F11SetForm> A10F11SetForm;

TA10F11SetForm::TA10F11SetForm(QWidget* owner)
    : TA10RemoteSetForm(owner, "TA10F11SetForm", QStringLiteral("转发主站直接对电表的遥控送电命令"), 11,
                        {QStringLiteral("遥控送电")}) {}

void TA10F11SetForm::BuildRemote(const TControlValues& v, TAFN10_F11_Class& unit) const { BuildA10F11(v, unit); }

void BuildA10F11(const TControlValues& v, TAFN10_F11_Class& unit) {
    // The unit's own flag stays when no item is chosen.
    BuildRemoteRequest(v, unit.Req, v.Index("cbRemotControlFlag") == 0 ? 0xFF : unit.Req.Uint("Flag"));
}

namespace {
[[maybe_unused]] const bool registered = RegisterEditor<TA10F11SetForm, TAFN10_F11_Class>({
    .MenuItems = {"AFN10F011"},
    .Afn = 0x10,
    .Fn = 11,
    .Form = &A10F11SetForm,
    .Build = FormDataUnit<TA10F11SetForm>(),
});
}  // namespace
