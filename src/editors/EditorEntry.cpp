#include "editors/EditorEntry.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>
#include <set>
#include <string_view>
#include <tuple>

#include "PubDef/Common/SysUtils.h"
#include "console/MenuTable.h"
#include "console/ReplyDispatch.h"
#include "editors/GetParam.h"
#include "editors/QueryInput.h"
#include "platform/WaitLoop.h"

namespace {

// Kept in the order of Before, whatever order the units registered their entries in (C++
// leaves the order of static initialisation between units to the link).
std::vector<TEditorEntry>& Entries() {
    static std::vector<TEditorEntry> entries;
    return entries;
}

// AFN, Fn, then the menu items and the form, which tell the entries of one Fn apart.
bool Before(const TEditorEntry& a, const TEditorEntry& b) {
    const auto form = [](const TEditorEntry& e) {
        return std::string_view(e.FormName ? e.FormName : e.FormType ? e.FormType->name() : "");
    };
    const std::string_view formA = form(a), formB = form(b);
    return std::tie(a.Afn, a.Fn, a.MenuItems, formA) < std::tie(b.Afn, b.Fn, b.MenuItems, formB);
}

// The entries AddEditorEntry refused, as "AFN/Fn menu items".
std::vector<std::string>& Refused() {
    static std::vector<std::string> refused;
    return refused;
}

void AddMemoLine(QWidget& form, const std::string& line) {
    auto* w = form.findChild<QWidget*>(QStringLiteral("InfoMemo"));
    const QString text = QString::fromStdString(line);
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->appendPlainText(text);
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->append(text);
}

}  // namespace

std::optional<uint16_t> CommandPn(TEditorForm& form, const TSetCommand& command) {
    switch (command.PnSource) {
        case TPnSource::None:
            return 0;
        case TPnSource::ControlEdit:
            return form.PointPn();
        case TPnSource::FormPn:
            return form.Pn;
        case TPnSource::PnDialog: {
            TInputPnForm dialog(EditorHost().MainWindow.data(), 3);
            dialog.OneNumber = true;
            if (Dialogs::exec(dialog) != QDialog::Accepted) return std::nullopt;
            return dialog.Pn;
        }
        case TPnSource::NamedEdit:
            return EditPn(*form.EditNamed(QString::fromUtf8(command.PnEdit)));
    }
    return 0;
}

namespace {
// What the set command will read of the confirmed form, read as it is about to accept: the Pn
// (but the dialog's) and the unit, built into a stream that is dropped.
void CheckBuild(TEditorForm& form, const TSetCommand& command, const TAnyBuild& build) {
    try {
        if (command.PnSource != TPnSource::PnDialog) CommandPn(form, command);
        TSendFrameStream dropped;
        build(form, dropped);
    } catch (const TNothingToSend&) {
        // Nothing to send is no failed check: the form closes.
    }
}
}  // namespace

void RunSetCommand(const TFormVar& var, const TSetCommand& command, const TAnyBuild& build, const TFormAction& preset,
                   const TFormSend& send, const TAfterClose& afterClose) {
    // Refused before the editor shows while another wait runs: a command that waits after its
    // editor closed, or one whose frame would wait (the front-end link's connect).
    if (afterClose)
        RefuseWhileWaiting();
    else if ((build || send) && EditorHost().RefuseRequestWhileWaiting)
        EditorHost().RefuseRequestWhileWaiting();
    if (command.LinkCheck && command.LinkCheckFirst && EditorHost().CheckFrontLink) EditorHost().CheckFrontLink();
    const std::function<void(QDialog&)> presetForm =
        preset ? [&preset](QDialog& d) { preset(static_cast<TEditorForm&>(d)); } : std::function<void(QDialog&)>();
    // A form that sends by itself is only shown.
    if (!build && !send) {
        OpenEditor(var, presetForm, {});
        return;
    }
    // The command's terminal is the one selected now: frames that come while the editor (or
    // the point dialog after it) is open may select others.
    auto target = std::make_shared<TSendTarget>(EditorHost().TakeTarget ? EditorHost().TakeTarget() : TSendTarget{});
    // Kept until the editor closes: it may close after this returned (opened during a wait).
    const auto onOk = [command, build, send, target](TEditorForm& form) {
        // The point dialog comes right after the editor, before anything is checked or built.
        std::optional<uint16_t> dialogPn;
        if (command.PnSource == TPnSource::PnDialog) {
            dialogPn = CommandPn(form, command);
            if (!dialogPn) return;
        }
        if (command.LinkCheck && !command.LinkCheckFirst && EditorHost().CheckFrontLink)
            EditorHost().CheckFrontLink();
        if (send) {
            send(form, *target);
            return;
        }
        std::optional<uint16_t> pn = dialogPn;
        if (!pn) pn = CommandPn(form, command);
        TSendFrameStream stream;
        build(form, stream);
        if (EditorHost().SendFrameFor) EditorHost().SendFrameFor(stream, command.Afn, command.Fn, *pn, *target);
    };
    OpenEditor(
        var, presetForm,
        [onOk, afterClose](QDialog& d) {
            auto& form = static_cast<TEditorForm&>(d);
            if (!afterClose) {
                onOk(form);
                return;
            }
            const TControlValues confirmed = form.Values();
            onOk(form);
            afterClose(&confirmed);
        },
        afterClose ? std::function<void()>([afterClose] { afterClose(nullptr); }) : std::function<void()>());
}

bool RegisterAnyEditor(TAnyEditorSpec spec) {
    // FillPn takes the place of Fill.
    if (spec.AnswerUnit && (spec.FillUnit || spec.FillPnUnit))
        spec.Fill = [load = spec.AnswerUnit, fill = std::move(spec.FillUnit),
                     fillPn = std::move(spec.FillPnUnit)](TEditorForm& form, const TReplyEvent& event) {
            struct TCtx {
                const decltype(fill)& Fill;
                const decltype(fillPn)& FillPn;
                TEditorForm& Form;
            } ctx{fill, fillPn, form};
            load(
                event,
                [](const void* unit, const TReplyEvent& e, void* c) {
                    auto& x = *static_cast<TCtx*>(c);
                    if (x.FillPn)
                        x.FillPn(x.Form, unit, e.Frame.GetPn());
                    else
                        x.Fill(x.Form, unit);
                },
                &ctx);
        };
    if (spec.AnswerUnit && spec.ProduceUnit)
        spec.Produce = [load = spec.AnswerUnit, produce = std::move(spec.ProduceUnit)](const TReplyEvent& event) {
            struct TCtx {
                const decltype(produce)& Produce;
                TProduceFill Out;
            } ctx{produce, {}};
            load(
                event,
                [](const void* unit, const TReplyEvent&, void* c) {
                    auto& x = *static_cast<TCtx*>(c);
                    x.Out = x.Produce(unit);
                },
                &ctx);
            return std::move(ctx.Out);
        };
    TEditorEntry e;
    e.SourceFile = spec.SourceFile;
    e.FormType = spec.FormType;
    e.UnitType = spec.UnitType;
    e.FormName = spec.FormName;
    e.MenuItems = std::move(spec.MenuItems);
    e.Afn = spec.Afn;
    e.Fn = spec.Fn;
    e.Fills = static_cast<bool>(spec.Fill);
    e.ForTermType = spec.ForTermType;
    const TFormVar var = spec.Form;
    // The answer fill, subscribed for as long as the form exists; an entry of its own terminal
    // types fills only while the current type is one of them.
    auto subscribe = [answerAfn = e.AnswerAfn(), fn = spec.Fn, fill = std::move(spec.Fill),
                      forType = spec.ForTermType](TEditorForm& form) {
        if (!EditorHost().Replies || !fill) return;
        TEditorForm* f = &form;
        SubscribeWhileOpen(*EditorHost().Replies, form, answerAfn, fn, [f, fill, forType](const TReplyEvent& event) {
            if (!forType || forType(Globals().CurTermType)) fill(*f, event);
        });
    };
    // An entry that sends by Send gives its checks; one that builds is checked by building.
    TFormAction check = std::move(spec.Check);
    if (!check && spec.Build && !spec.Send)
        check = [command = spec.Command, build = spec.Build](TEditorForm& form) { CheckBuild(form, command, build); };
    auto preset = [subscribe, check, presetForm = std::move(spec.Preset)](TEditorForm& form) {
        subscribe(form);
        form.EntryCheck = check;
        if (presetForm) presetForm(form);
    };
    e.Run = [var, command = spec.Command, build = spec.Build, preset, send = std::move(spec.Send),
             after = std::move(spec.AfterClose)] { RunSetCommand(var, command, build, preset, send, after); };
    if (spec.AtStartup)
        e.CreateAtStartup = [var, subscribe] {
            delete var.Get(var.Var);
            auto* form = static_cast<TEditorForm*>(var.New(EditorHost().MainWindow.data()));
            var.Set(var.Var, form);
            subscribe(*form);
        };
    e.Open = [var, preset]() -> std::unique_ptr<TEditorForm> {
        delete var.Get(var.Var);
        std::unique_ptr<TEditorForm> form(static_cast<TEditorForm*>(var.New(EditorHost().MainWindow.data())));
        var.Set(var.Var, form.get());
        preset(*form);
        return form;
    };
    e.Build = std::move(spec.Build);
    e.DefaultUnit = spec.DefaultUnit;
    e.Produce = std::move(spec.Produce);
    return AddEditorEntry(std::move(e));
}

bool AddEditorEntry(TEditorEntry entry) {
    const auto clashes = [&entry](const TEditorEntry& e) {
        // Entries of their own terminal types may share an Fn or a menu item.
        if (e.ForTermType && entry.ForTermType) return false;
        if (e.Afn == entry.Afn && e.Fn == entry.Fn && entry.Answered() && e.Fills && entry.Fills) return true;
        for (const std::string& item : entry.MenuItems)
            if (std::find(e.MenuItems.begin(), e.MenuItems.end(), item) != e.MenuItems.end()) return true;
        return false;
    };
    std::vector<TEditorEntry>& entries = Entries();
    if (std::any_of(entries.begin(), entries.end(), clashes)) {
        // Which of two clashing entries comes second is the link's choice: kept, so that a
        // test fails whichever it was.
        std::string what = IntToHex(entry.Afn, 2) + "H F" + IntToStr(entry.Fn);
        for (const std::string& item : entry.MenuItems) what += " " + item;
        Refused().push_back(std::move(what));
        return false;
    }
    entries.insert(std::upper_bound(entries.begin(), entries.end(), entry, Before), std::move(entry));
    return true;
}

const std::vector<std::string>& RefusedEditorEntries() { return Refused(); }

bool RemoveEditorEntry(const std::string& menuItem) {
    std::vector<TEditorEntry>& entries = Entries();
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const TEditorEntry& e) {
        return std::find(e.MenuItems.begin(), e.MenuItems.end(), menuItem) != e.MenuItems.end();
    });
    if (it == entries.end()) return false;
    entries.erase(it);
    return true;
}

namespace {
// The entry that serves the current terminal type among those that match, else the first.
template <class Match>
const TEditorEntry* FindServing(Match match) {
    const TEditorEntry* first = nullptr;
    for (const TEditorEntry& e : Entries()) {
        if (!match(e)) continue;
        if (e.Serves(Globals().CurTermType)) return &e;
        if (!first) first = &e;
    }
    return first;
}
}  // namespace

void CreateStartupEditors() {
    for (const TEditorEntry& e : Entries())
        if (e.CreateAtStartup) e.CreateAtStartup();
}

std::vector<const TEditorEntry*> EditorEntries() {
    std::vector<const TEditorEntry*> out;
    for (const TEditorEntry& e : Entries()) out.push_back(&e);
    return out;
}

const TEditorEntry* FindEditor(uint8_t afn, uint16_t fn) {
    return FindServing([&](const TEditorEntry& e) { return e.Afn == afn && e.Fn == fn; });
}

bool HasProduceFill(uint8_t afn, uint16_t fn) {
    return std::any_of(Entries().begin(), Entries().end(),
                       [&](const TEditorEntry& e) { return e.Afn == afn && e.Fn == fn && e.Produce; });
}

const TEditorEntry* FindEditorByMenuItem(const std::string& name) {
    return FindServing([&](const TEditorEntry& e) {
        return std::find(e.MenuItems.begin(), e.MenuItems.end(), name) != e.MenuItems.end();
    });
}

void RegisterEditorCommands(TMenuHandlers& handlers) {
    // The set commands, for every kind of item an entry names (parameters, forwarding ...).
    std::set<TMenuKind> kinds{TMenuKind::ParamSet};
    for (const TEditorEntry* e : EditorEntries())
        for (const std::string& item : e->MenuItems)
            if (const TMenuRow* row = FindMenuRow(item)) kinds.insert(row->Kind);
    for (TMenuKind kind : kinds)
        handlers.SetForRows(
            kind, "editors", [](const TMenuRow& row) { return FindEditorByMenuItem(row.Name) != nullptr; },
            [](TMainForm&, const TMenuRow& row) {
                const TEditorEntry* e = FindEditorByMenuItem(row.Name);
                if (e && e->Serves(Globals().CurTermType)) e->Run();
            });
    // The query item of an entry's Fn: the parameter query with the item's own Pn kind.
    handlers.SetForRows(
        TMenuKind::QueryFn, "editors",
        [](const TMenuRow& row) {
            const TEditorEntry* e = row.Afn == 0x0A   ? FindEditor(0x04, static_cast<uint16_t>(row.Fn))
                                    : row.Afn == 0xAA ? FindEditor(0xA4, static_cast<uint16_t>(row.Fn))
                                                      : nullptr;
            return e != nullptr;
        },
        [](TMainForm&, const TMenuRow& row) {
            if (EditorHost().QueryFn)
                EditorHost().QueryFn(static_cast<uint8_t>(row.Afn), static_cast<uint16_t>(row.Fn),
                                     static_cast<uint8_t>(row.PnKind));
        });
    // The counted-table queries: the numbers from the parameter query dialog.
    for (TMenuKind kind : {TMenuKind::TableQuery1, TMenuKind::TableQuery2})
        handlers.SetByKind(kind, [](TMainForm&, const TMenuRow& row) {
            CountedTableQuery(static_cast<uint16_t>(row.Fn), nullptr);
        });
}

void SubscribeProduceFills(TReplySubscriptions& replies, QWidget& produceForm) {
    QWidget* form = &produceForm;
    for (const TEditorEntry* e : EditorEntries()) {
        if (!e->Produce) continue;
        SubscribeWhileOpen(replies, produceForm, e->AnswerAfn(), e->Fn,
                           [form, produce = e->Produce](const TReplyEvent& event) {
                               if (!form->isVisible()) return;
                               const TProduceFill fill = produce(event);
                               for (const std::string& line : fill.MemoBefore) AddMemoLine(*form, line);
                               TControlValues values = fill.Values;
                               if (!fill.ByRadio.empty()) {
                                   const auto* radio =
                                       form->findChild<QAbstractButton*>(QString::fromStdString(fill.ByRadio));
                                   if (radio && radio->isChecked()) values.Merge(fill.WhenChecked);
                               }
                               WriteControls(*form, values);
                               for (const std::string& line : fill.MemoAfter) AddMemoLine(*form, line);
                           });
    }
}
