#pragma once
// One entry per editor Fn, in the editor's own file. The entry names the menu items that open
// the editor, the AFN (04H or A4H) and Fn it sets, its form and form variable, where the Pn
// comes from, how the data unit is built from the form and how an answer fills the form (and
// the production set-up form, where the Fn has such a fill). From it follow:
//   - the set command of its menu items: the editor opened modally into its variable; on OK
//     the link checked, the Pn taken from its source, the data unit built and the frame sent;
//     the editor freed and its variable cleared in every case;
//   - the query item of the same Fn in "查询参数(&A)", enabled with the entry;
//   - the answer fill: while the form is open it is subscribed for the answer of its Fn
//     (AFN 0AH, or AAH for A4H), over the loaded data unit;
//   - the enabling of its menu items.
//
//   const bool registered = RegisterEditor<TA4F5SetForm, TAFN4_F5_Class>({
//       .MenuItems = {"AFN4FN005"}, .Fn = 5, .Form = &A4F5SetForm,
//       .Build = UnitFromValues<TA4F5SetForm>(BuildA4F5), .Fill = FillFromValues<TA4F5SetForm>(A4F5Values)});
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PubDef/Common/Globals.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "PubDef/Receive/ReplySubscriptions.h"
#include "console/ReplyDispatch.h"
#include "editors/EditorBase.h"

class QWidget;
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
    // The link is checked before the editor opens, not after its OK.
    bool LinkCheckFirst = false;
};

template <class TForm>
using TBuildUnit = std::function<void(TForm& form, TSendFrameStream& stream)>;

// The Pn of the source; nothing for a cancelled Pn dialog.
std::optional<uint16_t> CommandPn(TEditorForm& form, const TSetCommand& command);

template <class TForm>
void RunSetCommand(QPointer<TForm>& var, const TSetCommand& command, const TBuildUnit<TForm>& build,
                   const std::function<void(TForm&)>& preset = {}) {
    if (command.LinkCheckFirst && EditorHost().CheckFrontLink) EditorHost().CheckFrontLink();
    OpenEditor<TForm>(var, preset, [&](TForm& form) {
        // The point dialog comes right after the editor, before anything is checked or built.
        std::optional<uint16_t> dialogPn;
        if (command.PnSource == TPnSource::PnDialog) {
            dialogPn = CommandPn(form, command);
            if (!dialogPn) return;
        }
        if (command.LinkCheck && !command.LinkCheckFirst && EditorHost().CheckFrontLink)
            EditorHost().CheckFrontLink();
        std::optional<uint16_t> pn = dialogPn;
        if (!pn) pn = CommandPn(form, command);
        TSendFrameStream stream;
        build(form, stream);
        if (EditorHost().SendFrame) EditorHost().SendFrame(stream, command.Afn, command.Fn, *pn);
    });
}

// Build way 1: a fresh data unit of TUnit filled from the form's values, written with Pn 0.
template <class TForm, class TUnit>
TBuildUnit<TForm> UnitFromValues(void (*fill)(const TControlValues&, TUnit&)) {
    return [fill](TForm& form, TSendFrameStream& stream) {
        auto unit = TAFN4_ItemBasic_Class::Create<TUnit>();
        fill(form.Values(), *unit);
        unit->WriteToStream(stream, 0);
    };
}

// Build way 2: the data unit the form built on commit.
template <class TForm>
TBuildUnit<TForm> FormDataUnit() {
    return [](TForm& form, TSendFrameStream& stream) {
        TB_ASSERT(form.DataUnit != nullptr, std::string(form.objectName().toStdString()) + " built no data unit");
        form.DataUnit->WriteToStream(stream, 0);
    };
}

// The answer's data unit as values of the form's controls.
template <class TForm, class TUnit>
std::function<void(TForm&, const TUnit&)> FillFromValues(TControlValues (*values)(const TUnit&)) {
    return [values](TForm& form, const TUnit& unit) { form.SetValues(values(unit)); };
}

// The production set-up form, filled by the answers of the Fn that have a production fill
// while it is showing. Controls are written by name (WriteControls); Memo lines are appended
// to its memo InfoMemo.
struct TProduceFill {
    TControlValues Values;
    std::vector<std::string> MemoBefore;
    std::vector<std::string> MemoAfter;
};

// The type-free entry the commands, the query items and the tests work from.
struct TEditorEntry {
    std::vector<std::string> MenuItems;
    uint8_t Afn = 0x04;
    uint16_t Fn = 0;
    // The set command of the menu items.
    std::function<void()> Run;
    // The form made into its variable (owner: the main window) and subscribed to its answers;
    // the caller owns it and frees it, which clears the variable.
    std::function<std::unique_ptr<TEditorForm>()> Open;
    // The data unit of an open form into a stream (after its commit, for forms that build
    // on commit).
    std::function<void(TEditorForm&, TSendFrameStream&)> Build;
    // The bytes of the entry's data unit as a new object of its class has them.
    std::function<std::vector<uint8_t>()> DefaultUnit;
    // The production form's fill of an answer; empty for the Fn without one.
    std::function<TProduceFill(const TReplyEvent&)> Produce;
    // Whether answers fill the open form.
    bool Fills = false;
    // The terminal types the entry serves (null: all): its menu items open its form and
    // answers fill it only while CurTermType is one of them. Two entries may share an AFN and
    // Fn, or a menu item, when both name their types.
    bool (*ForTermType)(int TermType) = nullptr;

    bool Serves(int termType) const { return !ForTermType || ForTermType(termType); }

    // The AFN of the answers and queries: 0AH, or AAH for A4H.
    uint8_t AnswerAfn() const { return Afn == 0xA4 ? 0xAA : 0x0A; }
};

// Terminal-type choices of entries that share an Fn with a variant of another type.
namespace TermTypes {
inline bool Vavodo(int termType) { return termType == 1; }
inline bool NotVavodo(int termType) { return termType != 1; }
}  // namespace TermTypes

template <class TForm, class TUnit>
struct TEditorSpec {
    std::vector<std::string> MenuItems;
    uint8_t Afn = 0x04;
    uint16_t Fn = 0;
    QPointer<TForm>* Form = nullptr;
    TPnSource Pn = TPnSource::None;
    bool LinkCheck = true;
    const char* PnEdit = "";
    TBuildUnit<TForm> Build = {};
    std::function<void(TForm&, const TUnit&)> Fill = {};
    std::function<TProduceFill(const TUnit&)> Produce = {};
    // Run on the new form before it is shown (item lists, defaults, globals the Fn needs).
    std::function<void(TForm&)> Preset = {};
    bool (*ForTermType)(int TermType) = nullptr;
    bool LinkCheckFirst = false;
};

// Adds an entry; false when an entry for its AFN and Fn, or one of its menu items, exists.
bool AddEditorEntry(TEditorEntry entry);

template <class TForm, class TUnit>
bool RegisterEditor(TEditorSpec<TForm, TUnit> spec) {
    TEditorEntry e;
    e.MenuItems = spec.MenuItems;
    e.Afn = spec.Afn;
    e.Fn = spec.Fn;
    const uint8_t answerAfn = spec.Afn == 0xA4 ? 0xAA : 0x0A;
    QPointer<TForm>* var = spec.Form;
    auto fill = spec.Fill;
    auto forType = spec.ForTermType;
    e.Fills = static_cast<bool>(fill);
    e.ForTermType = forType;
    // The preset, then the answer fill, subscribed for as long as the form exists.
    auto subscribe = [answerAfn, fn = spec.Fn, fill, forType, preset = spec.Preset](TForm& form) {
        if (preset) preset(form);
        if (!EditorHost().Replies || !fill) return;
        TForm* f = &form;
        SubscribeWhileOpen(*EditorHost().Replies, form, answerAfn, fn,
                           Typed<TUnit>([f, fill, forType](const TUnit& unit, const TReplyEvent&) {
                               if (!forType || forType(Globals().CurTermType)) fill(*f, unit);
                           }));
    };
    const TSetCommand command{spec.Afn, spec.Fn, spec.Pn, spec.LinkCheck, spec.PnEdit, spec.LinkCheckFirst};
    auto build = spec.Build;
    e.Run = [var, command, build, subscribe] { RunSetCommand<TForm>(*var, command, build, subscribe); };
    e.Open = [var, subscribe]() -> std::unique_ptr<TEditorForm> {
        auto form = std::make_unique<TForm>(EditorHost().MainWindow.data());
        *var = form.get();
        subscribe(*form);
        return form;
    };
    e.Build = [build](TEditorForm& form, TSendFrameStream& stream) { build(static_cast<TForm&>(form), stream); };
    e.DefaultUnit = [] {
        auto unit = TAFN4_ItemBasic_Class::Create<TUnit>();
        TSendFrameStream s;
        unit->WriteToStream(s, 0);
        return std::vector<uint8_t>(s.Memory() + 18, s.Memory() + s.Size());
    };
    if (spec.Produce)
        e.Produce = [produce = spec.Produce](const TReplyEvent& event) {
            TProduceFill out;
            Typed<TUnit>([&](const TUnit& unit, const TReplyEvent&) { out = produce(unit); })(event);
            return out;
        };
    return AddEditorEntry(std::move(e));
}

// Every entry, by AFN and Fn.
std::vector<const TEditorEntry*> EditorEntries();
// Of several entries for one AFN and Fn or one menu item, the one that serves the current
// terminal type, else the first.
const TEditorEntry* FindEditor(uint8_t afn, uint16_t fn);
const TEditorEntry* FindEditorByMenuItem(const std::string& name);

// The set commands of the entries' menu items, the query items of "查询参数(&A)" for the
// entries' Fn (QueryFn with the item's AFN, Fn and Pn kind) and the counted-table queries,
// into the menu dispatch.
void RegisterEditorCommands(TMenuHandlers& handlers);

// The production set-up form's fills: every entry with one is subscribed for as long as the
// form exists and writes into it while it is showing.
void SubscribeProduceFills(TReplySubscriptions& replies, QWidget& produceForm);
