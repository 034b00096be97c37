#pragma once
// One entry per editor Fn, in the editor's own file. The entry names the menu items that open
// the editor, the AFN (04H or A4H, or a command AFN such as 10H) and Fn it sets, its form and form variable, where the Pn
// comes from, how the data unit is built from the form and how an answer fills the form (and
// the production set-up form, where the Fn has such a fill). From it follow:
//   - the set command of its menu items: the editor opened modally into its variable; on OK
//     the link checked, the Pn taken from its source, the data unit built and the frame sent
//     to the terminal selected when the command was chosen (whatever frames that came while
//     the editor was open selected); the editor freed and its variable cleared in every case;
//   - the query item of the same Fn in "查询参数(&A)", enabled with the entry;
//   - the answer fill: while the form is open it is subscribed for the answer of its Fn
//     (AFN 0AH, or AAH for A4H), over the loaded data unit;
//   - the enabling of its menu items.
// A form that sends by itself has no Build: its command only shows and frees it.
// What the command reads of the confirmed form (the Pn, the unit Build makes, or the entry's
// Check where it sends by Send) is read once more as the form is about to accept, so a check or
// conversion that fails keeps the form open with what was typed.
//
//   const bool registered = RegisterEditor<TA4F1SetForm, TAFN4_F1_Class>({
//       .MenuItems = {"AFN4FN001"}, .Fn = 1, .Form = &A4F1SetForm,
//       .Build = UnitFromValues<TA4F1SetForm>(BuildA4F1), .Fill = FillFromValues<TA4F1SetForm>(A4F1Values)});
//
// A flat editor (FlatEditor.h) makes its entry from its declaration.
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "PubDef/Receive/ReplySubscriptions.h"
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
    // The link is checked before the form is shown rather than after its OK.
    bool LinkCheckFirst = false;
};

template <class TForm>
using TBuildUnit = std::function<void(TForm& form, TSendFrameStream& stream)>;

// A new data unit through its family's constructor, and its data unit into a stream: requests
// with EncodeDataUnit, parameter units their item 0, control units their record.
template <class TUnit>
std::unique_ptr<TUnit> NewUnit() {
    return TUnit::template Create<TUnit>();
}
template <class TUnit>
void WriteUnit(TUnit& unit, TMemoryStream& stream) {
    if constexpr (requires { unit.EncodeDataUnit(stream); })
        unit.EncodeDataUnit(stream);
    else if constexpr (requires { unit.WriteToStream(stream, 0); })
        unit.WriteToStream(stream, 0);
    else
        unit.WriteToStream(stream);
}

// The Pn of the source; nothing for a cancelled Pn dialog.
std::optional<uint16_t> CommandPn(TEditorForm& form, const TSetCommand& command);

// What a command does after its editor has closed: the values of the confirmed form, nullptr
// when it was not confirmed. It may wait in the message loop: while another wait runs, the
// command is refused before its editor shows.
using TAfterClose = std::function<void(const TControlValues* confirmed)>;

// The form-typed actions of an entry on any editor form; the registration, the set command
// and the fill are compiled once, and each form and unit class adds only these small wrappers.
using TFormAction = std::function<void(TEditorForm&)>;
using TAnyBuild = std::function<void(TEditorForm& form, TSendFrameStream& stream)>;
// What a command sends in place of its one frame, to its terminal.
using TFormSend = std::function<void(TEditorForm& form, TSendTarget& target)>;

template <class TForm, class... A>
std::function<void(TEditorForm&, A...)> ForAnyForm(const std::function<void(TForm&, A...)>& f) {
    if (!f) return {};
    return [f](TEditorForm& form, A... a) { f(static_cast<TForm&>(form), a...); };
}

// Takes the selected terminal as the command's, shows the editor (preset first) and, when it
// is confirmed, builds and sends its one frame to that terminal; send, when given, takes the
// place of building and sending one frame (commands that send several frames, or requests
// without data unit) and sends to the terminal it is handed; afterClose runs once the editor
// has closed.
void RunSetCommand(const TFormVar& var, const TSetCommand& command, const TAnyBuild& build,
                   const TFormAction& preset = {}, const TFormSend& send = {}, const TAfterClose& afterClose = {});

template <class TForm>
void RunSetCommand(QPointer<TForm>& var, const TSetCommand& command, const TBuildUnit<TForm>& build,
                   const std::function<void(TForm&)>& preset = {},
                   const std::function<void(TForm&, TSendTarget&)>& send = {}, const TAfterClose& afterClose = {}) {
    RunSetCommand(TFormVar::Of(var), command, ForAnyForm<TForm>(build), ForAnyForm<TForm>(preset),
                  ForAnyForm<TForm>(send), afterClose);
}

// Build way 1: a fresh data unit of TUnit filled from the form's values, written with Pn 0.
template <class TForm, class TUnit>
TBuildUnit<TForm> UnitFromValues(void (*fill)(const TControlValues&, TUnit&)) {
    return [fill](TForm& form, TSendFrameStream& stream) {
        auto unit = NewUnit<TUnit>();
        fill(form.Values(), *unit);
        WriteUnit(*unit, stream);
    };
}

// The same from the form itself (controls the values do not carry: pickers, memo lines).
template <class TForm, class TUnit>
TBuildUnit<TForm> UnitFromForm(void (*fill)(TForm&, TUnit&)) {
    return [fill](TForm& form, TSendFrameStream& stream) {
        auto unit = NewUnit<TUnit>();
        fill(form, *unit);
        WriteUnit(*unit, stream);
    };
}

// Build way 2: the data unit the form built on commit.
template <class TForm>
TBuildUnit<TForm> FormDataUnit() {
    return [](TForm& form, TSendFrameStream& stream) {
        TB_ASSERT(form.DataUnit != nullptr, std::string(form.objectName().toStdString()) + " built no data unit");
        WriteUnit(*form.DataUnit, stream);
    };
}

// The production set-up form, filled by the answers of the Fn that have a production fill
// while it is showing. Controls are written by name (WriteControls); Memo lines are appended
// to its memo InfoMemo.
struct TProduceFill {
    TControlValues Values;
    std::vector<std::string> MemoBefore;
    std::vector<std::string> MemoAfter;
    // Values written over Values while the form's radio button named ByRadio is checked (an
    // address shown in decimal or hexadecimal by the form's choice).
    std::string ByRadio;
    TControlValues WhenChecked;
};

// An entry's action on its form and the answer's unit (Fill, FillPn), kept without the two
// types: made from any callable of (TForm&, const TUnit&, A...), so an entry that gives none
// adds no code.
template <class TForm, class TUnit, class... A>
struct TUnitAction {
    std::function<void(TEditorForm&, const void* unit, A...)> Fn;

    TUnitAction() = default;
    TUnitAction(std::nullptr_t) {}
    template <class F>
        requires std::is_invocable_v<F&, TForm&, const TUnit&, A...>
    TUnitAction(F f)  // NOLINT: a lambda converts
        : Fn([f = std::move(f)](TEditorForm& form, const void* unit, A... a) {
              f(static_cast<TForm&>(form), *static_cast<const TUnit*>(unit), a...);
          }) {}
    explicit TUnitAction(std::function<void(TEditorForm&, const void*, A...)> fn) : Fn(std::move(fn)) {}
    explicit operator bool() const { return static_cast<bool>(Fn); }
};

// The production form's fill of the answer's unit, kept without the unit's type.
template <class TUnit>
struct TProduceAction {
    std::function<TProduceFill(const void* unit)> Fn;

    TProduceAction() = default;
    TProduceAction(std::nullptr_t) {}
    template <class F>
        requires std::is_invocable_r_v<TProduceFill, F&, const TUnit&>
    TProduceAction(F f)  // NOLINT: a lambda converts
        : Fn([f = std::move(f)](const void* unit) { return f(*static_cast<const TUnit*>(unit)); }) {}
    explicit operator bool() const { return static_cast<bool>(Fn); }
};

// The answer's data unit as values of the form's controls.
template <class TForm, class TUnit>
TUnitAction<TForm, TUnit> FillFromValues(TControlValues (*values)(const TUnit&)) {
    return TUnitAction<TForm, TUnit>(std::function<void(TEditorForm&, const void*)>(
        [values](TEditorForm& form, const void* unit) { form.SetValues(values(*static_cast<const TUnit*>(unit))); }));
}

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
    // on commit); empty for a form that sends by itself.
    std::function<void(TEditorForm&, TSendFrameStream&)> Build;
    // Whether answers of the Fn fill the open form.
    bool Fills = false;
    // The bytes of the entry's data unit as a new object of its class has them.
    std::function<std::vector<uint8_t>()> DefaultUnit;
    // The production form's fill of an answer; empty for the Fn without one.
    std::function<TProduceFill(const TReplyEvent&)> Produce;
    // The terminal types the entry serves (null: all): its menu items open its form and
    // answers fill it only while CurTermType is one of them. Two entries may share an AFN and
    // Fn, or a menu item, when both name their types.
    bool (*ForTermType)(int TermType) = nullptr;
    // A hidden instance made into the form variable when the editors are wired (subscribed to
    // its answers); empty for the editors that exist only while their command shows them.
    std::function<void()> CreateAtStartup;
    // Where the entry is declared and what it names, for the generated index
    // (src/editors/INDEX.md): the file of its RegisterEditor call as the compiler named it, the
    // form's class and the data unit's (null for TNoUnit).
    const char* SourceFile = nullptr;
    const std::type_info* FormType = nullptr;
    const std::type_info* UnitType = nullptr;
    // The form's object name where its class serves several editors (TFlatForm); else null.
    const char* FormName = nullptr;

    bool Serves(int termType) const { return !ForTermType || ForTermType(termType); }

    // The AFN of the answers and queries: 0AH for 04H, AAH for A4H; a command AFN answers
    // under its own.
    uint8_t AnswerAfn() const { return Afn == 0xA4 ? 0xAA : Afn == 0x04 ? 0x0A : Afn; }
    // Parameter editors (AFN 04H, A4H) are queried and filled by their answers; the commands
    // of the other AFN have no answer to fill, and two of their items may send the same Fn.
    bool Answered() const { return Afn == 0x04 || Afn == 0xA4; }
};

// The type of a command entry that builds no data-unit object.
struct TNoUnit {};

// Terminal-type choices of entries that share an Fn with a variant of another type.
namespace TermTypes {
inline bool Vavodo(int termType) { return termType == 1; }
inline bool NotVavodo(int termType) { return termType != 1; }
}  // namespace TermTypes

// Raised by a build that sends nothing for what its form holds (F67, F68 without a state): the
// form closes as confirmed and the command ends without a message.
class TNothingToSend : public SilentAbort {};

template <class TForm, class TUnit>
struct TEditorSpec {
    std::vector<std::string> MenuItems;
    uint8_t Afn = 0x04;
    uint16_t Fn = 0;
    QPointer<TForm>* Form = nullptr;
    TPnSource Pn = TPnSource::None;
    bool LinkCheck = true;
    const char* PnEdit = "";
    bool LinkCheckFirst = false;
    TBuildUnit<TForm> Build = {};
    // Before the form is shown (caption, Fn and choices an opener sets).
    std::function<void(TForm&)> Preset = {};
    // In place of the one frame of Build, to the command's terminal (see RunSetCommand).
    std::function<void(TForm&, TSendTarget&)> Send = {};
    // The checks of what is sent, run as the form is about to accept (a failing one keeps it
    // open). Empty: the Pn is read and Build runs into a stream that is dropped; an entry with
    // Send gives the checks Send makes.
    std::function<void(TForm&)> Check = {};
    TUnitAction<TForm, TUnit> Fill = {};
    // In place of Fill, for a form that shows the answer's Pn too (F29).
    TUnitAction<TForm, TUnit, uint16_t> FillPn = {};
    TProduceAction<TUnit> Produce = {};
    // The terminal types the entry serves (null: all); see TEditorEntry::ForTermType.
    bool (*ForTermType)(int TermType) = nullptr;
    // After the editor closed (see RunSetCommand).
    TAfterClose AfterClose = {};
    // A hidden instance at start-up (see TEditorEntry::CreateAtStartup).
    bool AtStartup = false;
};

// Adds an entry; false when one of its menu items has an entry, or, for a parameter editor
// that answers fill, when an entry for its AFN and Fn that answers fill exists (an editor no
// answer fills may share its Fn with the one that answers fill). The entries are kept by AFN,
// Fn, menu items and form, so that nothing depends on the order the units registered them in.
bool AddEditorEntry(TEditorEntry entry);
// The entries refused so far, as "04H F89 AFN4FN089COR" (none in a sound program: which of two
// clashing entries is refused is the order of registration's choice).
const std::vector<std::string>& RefusedEditorEntries();
// Takes back the entry of a menu item (a test's own entry); false when there is none.
bool RemoveEditorEntry(const std::string& menuItem);

// The unit of an answer as the entry's unit class (the one the dispatch loaded, else one loaded
// from the frame, as Typed loads it), handed to use with ctx.
using TAnswerUnit = void (*)(const TReplyEvent& event, void (*use)(const void* unit, const TReplyEvent& event, void* ctx),
                             void* ctx);
template <class TUnit>
void AnswerUnitOf(const TReplyEvent& event, void (*use)(const void* unit, const TReplyEvent& event, void* ctx),
                  void* ctx) {
    Typed<TUnit>([use, ctx](const TUnit& unit, const TReplyEvent& e) { use(&unit, e, ctx); })(event);
}

// A TEditorSpec with its form and unit types taken out (see RegisterEditor).
struct TAnyEditorSpec {
    std::vector<std::string> MenuItems;
    uint8_t Afn = 0x04;
    uint16_t Fn = 0;
    TFormVar Form;
    TSetCommand Command;
    TAnyBuild Build;
    TFormAction Preset;
    TFormSend Send;
    TFormAction Check;
    // The answer of the Fn into the form; empty when answers do not fill it.
    std::function<void(TEditorForm&, const TReplyEvent&)> Fill;
    std::function<TProduceFill(const TReplyEvent&)> Produce;
    // Or the same on the answer's unit, which AnswerUnit gives (RegisterAnyEditor makes Fill
    // and Produce of them), so that each unit class loads its answers in one function.
    TAnswerUnit AnswerUnit = nullptr;
    std::function<void(TEditorForm&, const void* unit)> FillUnit;
    std::function<void(TEditorForm&, const void* unit, uint16_t Pn)> FillPnUnit;
    std::function<TProduceFill(const void* unit)> ProduceUnit;
    bool (*ForTermType)(int TermType) = nullptr;
    TAfterClose AfterClose;
    bool AtStartup = false;
    std::vector<uint8_t> (*DefaultUnit)() = nullptr;
    const char* SourceFile = nullptr;
    const std::type_info* FormType = nullptr;
    const std::type_info* UnitType = nullptr;
    const char* FormName = nullptr;
};
bool RegisterAnyEditor(TAnyEditorSpec spec);

// The bytes of a new object of TUnit's data unit.
template <class TUnit>
std::vector<uint8_t> DefaultUnitBytes() {
    TSendFrameStream s;
    if constexpr (!std::is_same_v<TUnit, TNoUnit>) {
        auto unit = NewUnit<TUnit>();
        WriteUnit(*unit, s);
    }
    return std::vector<uint8_t>(s.Memory() + 18, s.Memory() + s.Size());
}

// file: the file of the call (a function that registers for its callers passes theirs on);
// formName: the form's object name where its class serves several editors (FlatEditor.h).
template <class TForm, class TUnit>
bool RegisterEditor(TEditorSpec<TForm, TUnit> spec, const char* file = __builtin_FILE(),
                    const char* formName = nullptr) {
    TAnyEditorSpec a;
    a.MenuItems = std::move(spec.MenuItems);
    a.Afn = spec.Afn;
    a.Fn = spec.Fn;
    a.Form = TFormVar::Of(*spec.Form);
    a.Command = TSetCommand{spec.Afn, spec.Fn, spec.Pn, spec.LinkCheck, spec.PnEdit, spec.LinkCheckFirst};
    a.Build = ForAnyForm<TForm>(spec.Build);
    a.Preset = ForAnyForm<TForm>(spec.Preset);
    a.Send = ForAnyForm<TForm>(spec.Send);
    a.Check = ForAnyForm<TForm>(spec.Check);
    a.ForTermType = spec.ForTermType;
    a.AfterClose = std::move(spec.AfterClose);
    a.AtStartup = spec.AtStartup;
    a.DefaultUnit = &DefaultUnitBytes<TUnit>;
    a.SourceFile = file;
    a.FormType = &typeid(TForm);
    a.FormName = formName;
    if constexpr (!std::is_same_v<TUnit, TNoUnit>) {
        a.UnitType = &typeid(TUnit);
        a.AnswerUnit = &AnswerUnitOf<TUnit>;
        a.FillUnit = std::move(spec.Fill.Fn);
        a.FillPnUnit = std::move(spec.FillPn.Fn);
        a.ProduceUnit = std::move(spec.Produce.Fn);
    }
    return RegisterAnyEditor(std::move(a));
}

// The hidden start-up instances of the entries that have one (after the host is bound).
void CreateStartupEditors();

// Every entry, by AFN, Fn, menu items and form.
std::vector<const TEditorEntry*> EditorEntries();
// Of several entries for one AFN and Fn or one menu item, the first in that order that serves
// the current terminal type, else the first.
const TEditorEntry* FindEditor(uint8_t afn, uint16_t fn);
const TEditorEntry* FindEditorByMenuItem(const std::string& name);
// Whether any entry of the AFN and Fn gives the production form's fill.
bool HasProduceFill(uint8_t afn, uint16_t fn);

// The set commands of the entries' menu items, the query items of "查询参数(&A)" for the
// entries' Fn (QueryFn with the item's AFN, Fn and Pn kind) and the counted-table queries,
// into the menu dispatch.
void RegisterEditorCommands(TMenuHandlers& handlers);

// The production set-up form's fills: every entry with one is subscribed for as long as the
// form exists and writes into it while it is showing.
void SubscribeProduceFills(TReplySubscriptions& replies, QWidget& produceForm);
