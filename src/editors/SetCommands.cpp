/*
 * Ties menu items to the editors and queries they start. Each set click function hands
 * RunSetCommand a form variable, an AFN with its Fn and a builder for the data unit; RunSetCommand
 * comes back to CommandPn for the point number before it sends. RegisterSetCommands enters these
 * functions and the query handler under their menu item names, so the menu dispatch reaches them
 * by name.
 */
#include "editors/SetCommands.h"

#include <QLineEdit>

#include "PubDef/Common/SysUtils.h"
#include "console/MenuTable.h"
#include "editors/A4F12Set.h"
#include "editors/A4F1Set.h"
#include "editors/A4F2Set.h"
#include "editors/A4F3Set.h"
#include "editors/A4F4Set.h"
#include "editors/A4F5Set.h"
#include "editors/A4F6Set.h"
#include "editors/A4F7Set.h"
#include "editors/A4F8Set.h"
#include "editors/AA4F1Set.h"
#include "editors/AA4F2Set.h"
#include "editors/AA4F3Set.h"
#include "editors/QueryInput.h"
#include "editors/frm04F16.h"

// RunSetCommand tests for an empty result only with PnDialog and dereferences the result of the
// other sources unchecked. A new source that can return nothing needs such a test there too.
std::optional<uint16_t> CommandPn(TEditorForm& form, const TSetCommand& command) {
    switch (command.PnSource) {
        case TPnSource::None:
            return 0;
        case TPnSource::ControlEdit:
            return form.PointPn();
        case TPnSource::FormPn:
            return form.Pn;
        // RunSetCommand keeps this answer and does not call again, so the operator is asked once
        // per command.
        case TPnSource::PnDialog: {
            TInputPnForm dialog(EditorHost().MainWindow.data(), 3);
            if (Dialogs::exec(dialog) != QDialog::Accepted) return std::nullopt;
            return dialog.Pn;
        }
        case TPnSource::NamedEdit:
            return static_cast<uint16_t>(
                StrToInt(form.EditNamed(QString::fromUtf8(command.PnEdit))->text().toStdString()));
    }
    // Each enumerator returns inside the switch; this serves only a value outside the enumeration.
    return 0;
}

// The braces set just Afn and Fn, so PnSource stays None (Pn 0) and LinkCheck stays on.
// UnitFromValues takes the unit type from the signature of the build function.
void AFN4FN001Click() { RunSetCommand(A4F1SetForm, {0x04, 1}, UnitFromValues<TA4F1SetForm>(BuildA4F1)); }
void AFN4FN002Click() { RunSetCommand(A4F2SetForm, {0x04, 2}, UnitFromValues<TA4F2SetForm>(BuildA4F2)); }
void AFN4FN003Click() { RunSetCommand(A4F3SetForm, {0x04, 3}, UnitFromValues<TA4F3SetForm>(BuildA4F3)); }
void AFN4FN004Click() { RunSetCommand(A4F4SetForm, {0x04, 4}, UnitFromValues<TA4F4SetForm>(BuildA4F4)); }
void AFN4FN005Click() { RunSetCommand(A4F5SetForm, {0x04, 5}, UnitFromValues<TA4F5SetForm>(BuildA4F5)); }
void AFN4FN006Click() { RunSetCommand(A4F6SetForm, {0x04, 6}, UnitFromValues<TA4F6SetForm>(BuildA4F6)); }
// The unit comes from the form itself: its DataUnit must be set by the time OK is accepted, or the
// assertion in FormDataUnit fails.
void AFN4FN007Click() { RunSetCommand(A4F7SetForm, {0x04, 7}, FormDataUnit<TA4F7SetForm>()); }
// Fn 9 is edited in the A4F8 form; the number sent is the one in the braces, not the one in the
// form's name.
void AFN4FN009Click() { RunSetCommand(A4F8SetForm, {0x04, 9}, UnitFromValues<TA4F8SetForm>(BuildA4F8)); }
void AFN4FN012Click() { RunSetCommand(A4F12SetForm, {0x04, 12}, UnitFromValues<TA4F12SetForm>(BuildA4F12)); }

void AFN4FN016Click() {
    // The form type is spelled out because it cannot be deduced from a lambda, only from a ready
    // std::function. The unit is filled from the form's Account instead of its control values.
    RunSetCommand<TVLanUserForm>(VLanUserForm, {0x04, 16}, [](TVLanUserForm& form, TSendFrameStream& stream) {
        auto unit = TAFN4_ItemBasic_Class::Create<TAFN4_F16_Class>();
        BuildA4F16(form.Account, *unit);
        unit->WriteToStream(stream, 0);
    });
}

void AFNA4FN001Click() { RunSetCommand(AA4F1SetForm, {0xA4, 1}, UnitFromValues<TAA4F1SetForm>(BuildAA4F1)); }
void AFNA4FN002Click() { RunSetCommand(AA4F2SetForm, {0xA4, 2}, UnitFromValues<TAA4F2SetForm>(BuildAA4F2)); }
void AFNA4FN003Click() { RunSetCommand(AA4F3SetForm, {0xA4, 3}, UnitFromValues<TAA4F3SetForm>(BuildAA4F3)); }

void QueryParamClick(const TMenuRow& row) {
    if (EditorHost().QueryFn)
        EditorHost().QueryFn(static_cast<uint8_t>(row.Afn), static_cast<uint16_t>(row.Fn),
                             static_cast<uint8_t>(row.PnKind));
}

void RegisterSetCommands(TMenuHandlers& handlers) {
    using TClick = void (*)();
    static const std::pair<const char*, TClick> sets[] = {
        {"AFN4FN001", AFN4FN001Click},   {"AFN4FN002", AFN4FN002Click},   {"AFN4FN003", AFN4FN003Click},
        {"AFN4FN004", AFN4FN004Click},   {"AFN4FN005", AFN4FN005Click},   {"AFN4FN006", AFN4FN006Click},
        {"AFN4FN007", AFN4FN007Click},   {"AFN4FN009", AFN4FN009Click},   {"AFN4FN012", AFN4FN012Click},
        {"AFN4FN016", AFN4FN016Click},   {"AFNA4FN001", AFNA4FN001Click}, {"AFNA4FN002", AFNA4FN002Click},
        {"AFNA4FN003", AFNA4FN003Click},
    };
    // A set handler ignores the menu row, since its AFN and Fn are fixed in the click function;
    // the query handler below takes both from the row.
    for (const auto& [name, click] : sets) handlers.SetByName(name, [click](TMainForm&, const TMenuRow&) { click(); });
    for (const char* name : {"AFNAFN001", "AFNAFN002", "AFNAFN003", "AFNAFN004", "AFNAFN005", "AFNAFN006", "AFNAFN007",
                             "AFNAFN009", "AFNAFN012", "AFNAFN016"})
        handlers.SetByName(name, [](TMainForm&, const TMenuRow& row) { QueryParamClick(row); });
}
