#pragma once
// The parameter set commands of the menus "设置参数(&4)" and "补抄参数指令", and the query
// commands of "查询参数(&A)" for the same parameters.
//
// Every set command runs one sequence (RunSetCommand): the editor opened into its form
// variable and shown modally; on OK the front-end link checked, the Pn taken from its source,
// the data unit built into a new frame stream and the frame sent; the editor freed and its
// variable cleared in every case. A command is then one line:
//
//   void AFN4FN001Click() { RunSetCommand(A4F1SetForm, {0x04, 1}, UnitFromValues<TA4F1SetForm>(BuildA4F1)); }
#include <QPointer>
#include <functional>
#include <optional>
#include <string>

#include "PubDef/Frame/PubFrmDef.h"
#include "editors/EditorBase.h"

struct TMenuRow;
class TMenuHandlers;

// Where the Pn of the frame comes from.
enum class TPnSource {
    None,         // Pn 0
    ControlEdit,  // the editor's ControlEdit; "65535" written into it first with "全体信息点"
    FormPn,       // the editor's Pn member
    PnDialog,     // TInputPnForm of kind 3 ("直流模拟量点号") after the editor's OK; Cancel sends nothing
    NamedEdit     // a decimal number in the edit named PnEdit
};

struct TSetCommand {
    uint8_t Afn = 0x04;
    uint16_t Fn = 0;
    TPnSource PnSource = TPnSource::None;
    bool LinkCheck = true;
    const char* PnEdit = "";
};

template <class TForm>
using TBuildUnit = std::function<void(TForm& form, TSendFrameStream& stream)>;

// The Pn of the source; nothing for a cancelled Pn dialog.
std::optional<uint16_t> CommandPn(TEditorForm& form, const TSetCommand& command);

template <class TForm>
void RunSetCommand(QPointer<TForm>& var, const TSetCommand& command, const TBuildUnit<TForm>& build,
                   const std::function<void(TForm&)>& preset = {}) {
    OpenEditor<TForm>(var, preset, [&](TForm& form) {
        // The point dialog comes right after the editor, before anything is checked or built.
        std::optional<uint16_t> dialogPn;
        if (command.PnSource == TPnSource::PnDialog) {
            dialogPn = CommandPn(form, command);
            if (!dialogPn) return;
        }
        if (command.LinkCheck && EditorHost().CheckFrontLink) EditorHost().CheckFrontLink();
        std::optional<uint16_t> pn = dialogPn;
        if (!pn) pn = CommandPn(form, command);
        TSendFrameStream stream;
        build(form, stream);
        if (EditorHost().SendFrame) EditorHost().SendFrame(stream, command.Afn, command.Fn, *pn);
    });
}

// Way 1: a fresh data unit of TUnit filled from the form's values, written with Pn 0.
template <class TForm, class TUnit>
TBuildUnit<TForm> UnitFromValues(void (*fill)(const TControlValues&, TUnit&)) {
    return [fill](TForm& form, TSendFrameStream& stream) {
        auto unit = TAFN4_ItemBasic_Class::Create<TUnit>();
        fill(form.Values(), *unit);
        unit->WriteToStream(stream, 0);
    };
}

// Way 2: the data unit the form built on commit.
template <class TForm>
TBuildUnit<TForm> FormDataUnit() {
    return [](TForm& form, TSendFrameStream& stream) {
        TB_ASSERT(form.DataUnit != nullptr, std::string(form.objectName().toStdString()) + " built no data unit");
        form.DataUnit->WriteToStream(stream, 0);
    };
}

// Set commands ("设置参数(&4)" 组1, 组2).
void AFN4FN001Click();
void AFN4FN002Click();
void AFN4FN003Click();
void AFN4FN004Click();
void AFN4FN005Click();
void AFN4FN006Click();
void AFN4FN007Click();
void AFN4FN009Click();
void AFN4FN012Click();
void AFN4FN016Click();
// "补抄参数指令": AFN A4H.
void AFNA4FN001Click();
void AFNA4FN002Click();
void AFNA4FN003Click();
// A plain query item of "查询参数(&A)": QueryFn with the item's AFN, Fn and Pn kind.
void QueryParamClick(const TMenuRow& row);

// The handlers above into the menu dispatch, by item name (AFN4FN001 ..., AFNA4FN001 ...,
// and the query items AFNAFN001 ... of the same Fn).
void RegisterSetCommands(TMenuHandlers& handlers);
