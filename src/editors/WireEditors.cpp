/*
 * Start-up wiring that runs once per main window. Menu commands come first, then the host and the
 * send engine's dialogs, and last the forms that are created at start and need the host already
 * bound. The dialog hooks stay in the send engine after this code returns; they capture only the
 * window pointer, so they may be called only while the window lives.
 */
#include "editors/WireEditors.h"

#include <memory>

#include "console/MenuTable.h"
#include "console/ToolOpeners.h"
#include "console/UnitMain.h"
#include "editors/A5ControlForms.h"
#include "editors/A5MeterForms.h"
#include "editors/A6Commands.h"
#include "editors/AEEventForms.h"
#include "editors/EditorBase.h"
#include "editors/EditorEntry.h"
#include "editors/Get_F38Frm.h"
#include "editors/QueryInput.h"
#include "editors/QueryCommands.h"
#include "platform/Dialogs.h"

namespace {
// The query dialogs the send engine asks through its hooks; each is created, shown modally
// and freed, and gives nothing when cancelled.
void WireQueryDialogs(TMainForm& window) {
    TSendHooks& h = window.SendEngine().Hooks;
    QWidget* owner = &window;
    // Every hook returns nullopt on cancel and copies the result out before the dialog is freed at
    // the end of the call.
    h.InputPn = [owner](uint8_t kind, bool oneNumber) -> std::optional<TPnInput> {
        std::unique_ptr<TInputPnForm> form(new TInputPnForm(owner, kind));
        form->OneNumber = oneNumber;
        if (Dialogs::exec(*form) != QDialog::Accepted) return std::nullopt;
        return TPnInput{form->PnList, form->Pn, form->SendMode()};
    };
    h.InputTimeTag = [owner](uint8_t kind) -> std::optional<std::vector<uint8_t>> {
        // Kind 5 has a dialog of its own. The other kinds share one, where kind 3 takes its day
        // tag and anything else its month tag.
        if (kind == 5) {
            std::unique_ptr<TInputDate15Frm> form(new TInputDate15Frm(owner));
            InputDate15Frm = form.get();
            if (Dialogs::exec(*form) != QDialog::Accepted) return std::nullopt;
            return std::vector<uint8_t>(form->TimeTag.begin(), form->TimeTag.end());
        }
        std::unique_ptr<TInputDateForm> form(new TInputDateForm(owner));
        if (Dialogs::exec(*form) != QDialog::Accepted) return std::nullopt;
        if (kind == 3) return std::vector<uint8_t>(form->DayTag.begin(), form->DayTag.end());
        return std::vector<uint8_t>(form->MonthTag.begin(), form->MonthTag.end());
    };
    h.InputCurveTag = [owner]() -> std::optional<std::array<uint8_t, 7>> {
        std::unique_ptr<TInputDataForm> form(new TInputDataForm(owner));
        if (Dialogs::exec(*form) != QDialog::Accepted) return std::nullopt;
        std::array<uint8_t, 7> tag{};
        // The start time goes to the front of the tag first; density and points then take the last
        // two of its seven bytes.
        std::copy(form->StartTime.begin(), form->StartTime.end(), tag.begin());
        tag[5] = form->Density;
        tag[6] = form->Points;
        return tag;
    };
}
}  // namespace

void WireEditors(TMainForm& window) {
    // The four registrations fill one handler table, so the refresh has to follow them for the
    // window to see their commands.
    RegisterEditorCommands(MenuHandlers());
    RegisterControlCommands(MenuHandlers());
    RegisterDataConfigCommands(MenuHandlers());
    RegisterQueryCommands(MenuHandlers());
    window.RefreshMenuHandlers();
    BindEditorHost(window.Console(), &window);
    WireQueryDialogs(window);
    WireTimeTagWait(window);
    // After the host: the start-up forms subscribe to their answers.
    CreateStartupEditors();
    CreateStartupControlForms(&window);
    CreateStartupMeterForms(&window);
    CreateStartupEventForms(&window);
    WireSecurity(window);
    CreateStartupToolForms(window);
}
