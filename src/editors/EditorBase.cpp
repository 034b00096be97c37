/*
 * Gives the parameter dialogs their common ground: one process-wide set of send operations, a
 * dialog base class with checks and queries, and small helpers for texts and remembered settings.
 * BindEditorHost fills the host from a console; code reaches it through EditorHost or through
 * EditorHostInterface, which forwards to the same object. OpenEditor creates a form, presets it,
 * runs it and clears its pointer when it ends. A commit goes through field lengths, the Checks
 * list, Commit and then accept, and a step that throws stops the ones after it.
 */
#include "editors/EditorBase.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "console/Config.h"
#include "console/Console.h"
#include "editors/GetParam.h"
#include "platform/InputChecks.h"
#include "platform/TypedFields.h"
#include "platform/CommandWatch.h"
#include "platform/Guarded.h"
#include "platform/IniFile.h"
#include "platform/UiPrompt.h"

// ---- host ----------------------------------------------------------------------------------

TEditorHost& EditorHost() {
    // Created at first use, so it is ready even for code that runs during static initialisation.
    // Its operations may be unbound, which is why callers test each one before the call.
    static TEditorHost host;
    return host;
}

namespace {
// What a command's watch reads when no engine is bound (a host bound by hand): the host's own
// sends, their outcome and list check, without web-service calls.
class THostSends : public ICommandSends {
public:
    // Without a list to ask, a target counts as listed, so a watch does not take it for removed.
    bool Listed(const TSendTarget& Target) const override { return !EditorHost().Listed || EditorHost().Listed(Target); }
    // The callback is dropped, since nothing here can report a target as gone. The caller still
    // gets a non-null handle to hold.
    std::shared_ptr<void> WhenGone(std::function<void(const std::vector<uint64_t>&)>) override {
        return std::make_shared<int>(0);
    }
    const TSendOutcome& Outcome() const override {
        // The result is kept in a member because the method returns a reference. A later call
        // overwrites it, so a caller that needs the old outcome must copy it.
        last_ = EditorHost().Outcome ? EditorHost().Outcome() : TSendOutcome::NotSent("报文未发出");
        return last_;
    }
    void SetOutcome(TSendOutcome) override {}
    // Installs the new callback and returns the previous one, which lets a caller put it back
    // afterwards.
    TWsDone ExchangeCallDone(TWsDone done) override { return std::exchange(done_, std::move(done)); }
    void DropCalls(const std::vector<uint64_t>&) override {}
    bool CallQueued(uint64_t) const override { return false; }
    // Holders of the weak pointer can tell whether this object still exists: it expires together
    // with life_.
    std::weak_ptr<void> Life() const override { return life_; }

private:
    mutable TSendOutcome last_;
    TWsDone done_;
    std::shared_ptr<void> life_ = std::make_shared<int>(0);
};

// The interface over the host's bound operations; an unbound one does nothing.
class TBoundEditorHost : public IEditorHost {
public:
    // Null once the window has been destroyed, as the host holds it in a guarded pointer.
    QWidget* MainWindow() override { return EditorHost().MainWindow.data(); }
    void CheckFrontLink() override {
        if (EditorHost().CheckFrontLink) EditorHost().CheckFrontLink();
    }
    bool SendFrame(TSendFrameStream& Stream, uint8_t Afn, uint16_t Fn, uint16_t Pn) override {
        // The same pattern serves the sends below: an unbound operation yields false, and the test
        // on the left keeps an empty function from being called.
        return EditorHost().SendFrame && EditorHost().SendFrame(Stream, Afn, Fn, Pn);
    }
    bool SendFrameDA(TSendFrameStream& Stream, uint8_t Afn, uint16_t Fn, uint8_t DA1, uint8_t DA2) override {
        return EditorHost().SendFrameDA && EditorHost().SendFrameDA(Stream, Afn, Fn, DA1, DA2);
    }
    bool QueryFn(uint8_t Afn, uint16_t Fn, uint8_t PnKind) override {
        return EditorHost().QueryFn && EditorHost().QueryFn(Afn, Fn, PnKind);
    }
    bool SendRequest(uint8_t Afn, uint16_t Fn, uint16_t Pn) override {
        return EditorHost().SendRequest && EditorHost().SendRequest(Afn, Fn, Pn);
    }
    TSendTarget TakeTarget() override { return EditorHost().TakeTarget ? EditorHost().TakeTarget() : TSendTarget{}; }
    bool SendFrameFor(TSendFrameStream& Stream, uint8_t Afn, uint16_t Fn, uint16_t Pn, TSendTarget& Target) override {
        return EditorHost().SendFrameFor && EditorHost().SendFrameFor(Stream, Afn, Fn, Pn, Target);
    }
    // The default is true here, the reverse of the sends: having no list must not make targets
    // look removed.
    bool Listed(const TSendTarget& Target) override { return !EditorHost().Listed || EditorHost().Listed(Target); }
    bool SendFrameDAFor(TSendFrameStream& Stream, uint8_t Afn, uint16_t Fn, uint8_t DA1, uint8_t DA2,
                        TSendTarget& Target) override {
        return EditorHost().SendFrameDAFor && EditorHost().SendFrameDAFor(Stream, Afn, Fn, DA1, DA2, Target);
    }
    bool SendRequestFor(uint8_t Afn, uint16_t Fn, uint16_t Pn, TSendTarget& Target) override {
        return EditorHost().SendRequestFor && EditorHost().SendRequestFor(Afn, Fn, Pn, Target);
    }
    TSendOutcome Outcome() override {
        return EditorHost().Outcome ? EditorHost().Outcome() : TSendOutcome::NotSent("报文未发出");
    }
    ICommandSends* Commands() override {
        // A single fallback object shared by all callers; it is used while no engine is bound.
        static THostSends own;
        return EditorHost().Commands ? EditorHost().Commands : &own;
    }
    bool SendFrameTo(TSendFrameStream& Stream, uint8_t Afn, uint16_t Fn, uint16_t Pn, const TFrameSender& To) override {
        return EditorHost().SendFrameTo && EditorHost().SendFrameTo(Stream, Afn, Fn, Pn, To);
    }
    TReplySubscriptions* Replies() override { return EditorHost().Replies; }
    void QueryHistory(uint8_t Afn, uint16_t Fn, uint8_t TagKind, uint8_t PnKind) override {
        if (EditorHost().QueryHistory) EditorHost().QueryHistory(Afn, Fn, TagKind, PnKind);
    }
    void QueryCurve(uint8_t Afn, uint16_t Fn, uint8_t PnKind) override {
        if (EditorHost().QueryCurve) EditorHost().QueryCurve(Afn, Fn, PnKind);
    }
    void DownLine(const std::string& Text) override {
        // The interface carries no level, so its lines go out with level 0.
        if (EditorHost().Downlink) EditorHost().Downlink(Text, 0);
    }
    void UpLine(const std::string& Text) override {
        if (EditorHost().Uplink) EditorHost().Uplink(Text, 0);
    }
    IStationSec& StationSec() override { return EditorHost().StationSec(); }
    IGridSec& GridSec() override { return EditorHost().GridSec(); }
    ICipherBox& CipherBox() override { return EditorHost().CipherBox(); }
};
}  // namespace

IEditorHost& EditorHostInterface() {
    // Holds no state of its own. Each call looks at EditorHost afresh, so references taken earlier
    // follow a new binding.
    static TBoundEditorHost host;
    return host;
}

void BindEditorHost(TConsole& console, QWidget* mainWindow) {
    TEditorHost& h = EditorHost();
    // Resetting the whole host first drops what an earlier console had bound; members not assigned
    // below return to their defaults.
    h = TEditorHost{};
    h.MainWindow = mainWindow;
    // The functions below keep this raw pointer, so the console must outlive the binding or be
    // replaced by another bind.
    TSendEngine* e = &console.Send;
    h.CheckFrontLink = [e] { e->CheckFrontLink(); };
    h.RefuseRequestWhileWaiting = [e] { e->RefuseRequestWhileWaiting(); };
    h.SendFrame = [e](TSendFrameStream& s, uint8_t afn, uint16_t fn, uint16_t pn) {
        return e->SendFrame(s, afn, fn, pn);
    };
    h.SendFrameDA = [e](TSendFrameStream& s, uint8_t afn, uint16_t fn, uint8_t da1, uint8_t da2) {
        return e->SendFrameDA(s, afn, fn, da1, da2);
    };
    h.QueryFn = [e](uint8_t afn, uint16_t fn, uint8_t kind) { return e->QueryFn(afn, fn, kind); };
    h.SendRequest = [e](uint8_t afn, uint16_t fn, uint16_t pn) { return e->SendRequest(afn, fn, pn); };
    h.TakeTarget = [e] { return e->TakeTarget(); };
    h.SendFrameFor = [e](TSendFrameStream& s, uint8_t afn, uint16_t fn, uint16_t pn, TSendTarget& target) {
        return e->SendFrameFor(s, afn, fn, pn, target);
    };
    h.Listed = [e](const TSendTarget& target) { return e->Listed(target); };
    h.SendFrameDAFor = [e](TSendFrameStream& s, uint8_t afn, uint16_t fn, uint8_t da1, uint8_t da2,
                           TSendTarget& target) { return e->SendFrameDAFor(s, afn, fn, da1, da2, target); };
    h.SendRequestFor = [e](uint8_t afn, uint16_t fn, uint16_t pn, TSendTarget& target) {
        return e->SendRequestFor(afn, fn, pn, target);
    };
    h.Outcome = [e] { return e->Outcome(); };
    // The engine itself serves as the command interface, so the THostSends fallback stays out of
    // use after this.
    h.Commands = e;
    h.SendFrameTo = [e](TSendFrameStream& s, uint8_t afn, uint16_t fn, uint16_t pn, const TFrameSender& to) {
        return e->SendFrameTo(s, afn, fn, pn, to);
    };
    h.QueryHistory = [e](uint8_t afn, uint16_t fn, uint8_t tag, uint8_t kind) { e->QueryHistory(afn, fn, tag, kind); };
    h.QueryCurve = [e](uint8_t afn, uint16_t fn, uint8_t kind) { e->QueryCurve(afn, fn, kind); };
    TConsole* c = &console;
    h.Downlink = [c](const std::string& text, uint8_t level) {
        // The console's handler is tested when a line arrives, not now, so it may be attached or
        // changed after the binding.
        if (c->Downlink) c->Downlink(text, level);
    };
    h.Uplink = [c](const std::string& text, uint8_t level) {
        if (c->Uplink) c->Uplink(text, level);
    };
    h.Replies = &console.Dispatch.Replies();
    h.Statistics = &console.Dispatch.Core.Statistics;
    h.SetTimeTagCheck = [e](uint8_t afn, int16_t fn, int kind, int day) {
        e->SetCheckAfn(afn);
        e->SetCheckFn(fn);
        // The target is taken together with AFN and Fn, so the check belongs to the target of this
        // moment and not to one chosen later.
        e->CheckTarget = e->TakeTarget();
        // Requests without a time tag end here. A daily request goes on with kind and day; the
        // F248 daily view passes 3 and the packed BCD date.
        if (kind == 0) return;
        e->SetCheckTagKind(kind);
        e->SetCheckDay(day);
    };
    // Reads the hook on each call, so a setting changed after the binding is seen.
    h.CheckDateOn = [e] { return e->Hooks.CheckDateOn && e->Hooks.CheckDateOn(); };
    h.ShowWaitDate = [c, mainWindow] { c->Dispatch.showwaitdate(mainWindow); };
    h.Config = &console.Send.Config();
}

// ---- checks --------------------------------------------------------------------------------

TFieldCheck IntCheck(const char* control, int32_t min, int32_t max, const QString& name, bool allowNegative) {
    // Merely describes the check. The control is looked up by name in RunCheck, so a check may be
    // listed before its control exists.
    TFieldCheck c;
    c.Kind = TFieldCheck::Int;
    c.Control = QString::fromUtf8(control);
    c.Min = min;
    c.Max = max;
    c.Name = name;
    c.AllowNegative = allowNegative;
    return c;
}

TFieldCheck NamedIntCheck(const char* control, int32_t min, int32_t max) {
    // The name is captured as a QString, so the check does not depend on the caller's pointer. The
    // edit is looked up when the check runs and is dereferenced for its label, so a line edit of
    // that name must exist by then.
    return CustomCheck([name = QString::fromUtf8(control), min, max](TEditorForm& form) {
        QLineEdit* edit = form.EditNamed(name);
        int32_t value = 0;
        CheckNamedIntEdit(edit, value, min, max, QString::fromStdString(EditLabel(*edit)));
    });
}

TFieldCheck CustomCheck(std::function<void(TEditorForm&)> run) {
    TFieldCheck c;
    // Run must hold a callable function, because RunCheck calls it without a test.
    c.Kind = TFieldCheck::Custom;
    c.Run = std::move(run);
    return c;
}

// ---- buttons -------------------------------------------------------------------------------

namespace Buttons {

TButtonNames Standard(const QString& commitCaption) {
    // Names and captions not set here keep the defaults of TButtonNames.
    TButtonNames b;
    b.CommitCaption = commitCaption;
    return b;
}

TButtonNames Old() {
    // The order is name and caption for commit, then close, then query; a swapped pair would tie a
    // caption to the wrong action.
    return {"BtnOK", QStringLiteral("确 定"), "BtnCancel", QStringLiteral("取 消"), "Button1", QStringLiteral("查询")};
}

TButtonNames SetQueryExit() {
    return {"btnSet", QStringLiteral("设置"), "btnExit", QStringLiteral("退出"), "btnQuery", QStringLiteral("查询")};
}

TButtonNames SetQueryCancel() {
    return {"btnSet", QStringLiteral("设置"), "btnCancel", QStringLiteral("取消"), "btnQuery", QStringLiteral("查询")};
}

}  // namespace Buttons

// ---- TEditorForm ---------------------------------------------------------------------------

TEditorForm::TEditorForm(QWidget* owner, const char* className, const QString& caption, uint16_t fn,
                         const TButtonNames& buttons)
    : QDialog(owner), Fn(fn) {
    setObjectName(QString::fromUtf8(className));
    setWindowTitle(caption);
    auto* main = new QVBoxLayout(this);
    // Fields get a layout of their own above the button row, so controls added later by Build
    // still appear over the buttons.
    Body = new QVBoxLayout;
    main->addLayout(Body);
    auto* row = new QHBoxLayout;
    row->addStretch();
    main->addLayout(row);

    auto button = [this, row](const char* name, const QString& text, void (TEditorForm::*click)()) -> QPushButton* {
        // A button without a name is not created and its pointer stays null, so code using
        // QueryButton, CommitButton or CloseButton has to allow for that.
        if (!name || !*name) return nullptr;
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromUtf8(name));
        // Otherwise Qt would let Enter in a field press one of these buttons, and a half-filled
        // form could be sent.
        b->setAutoDefault(false);
        row->addWidget(b);
        connect(b, &QPushButton::clicked, this, guarded([this, click] { (this->*click)(); }));
        return b;
    };
    // The order of these calls is the order on screen, left to right.
    QueryButton = button(buttons.Query, buttons.QueryCaption, &TEditorForm::QueryButtonClick);
    CommitButton = button(buttons.Commit, buttons.CommitCaption, &TEditorForm::CommitButtonClick);
    CloseButton = button(buttons.Close, buttons.CloseCaption, &TEditorForm::CloseButtonClick);
}

TEditorForm::~TEditorForm() = default;

void OpenEditor(const TFormVar& var, const std::function<void(QDialog&)>& preset, std::function<void(QDialog&)> onOk,
                std::function<void()> onCancel) {
    // An instance made at start-up (so that answers find a form) is replaced by the new one.
    delete var.Get(var.Var);
    QDialog* form = var.New(EditorHost().MainWindow.data());
    // Set before the preset runs, so code reached from it already finds the form through its
    // global pointer.
    var.Set(var.Var, form);
    // Cleared as the form goes, unless a later opening holds var by then.
    const auto clear = [var](QDialog& f) {
        if (var.Get(var.Var) == &f) var.Set(var.Var, nullptr);
    };
    if (preset) {
        // Until Dialogs::Run takes the form over, nobody else would free it. A failing preset
        // therefore clears the pointer, deletes the form and passes the exception on.
        try {
            preset(*form);
        } catch (...) {
            clear(*form);
            delete form;
            throw;
        }
    }
    Dialogs::Run(form, [clear, onOk = std::move(onOk), onCancel = std::move(onCancel)](QDialog& f, int result) {
        // Clears the pointer from a destructor, so it happens even when onOk or onCancel throws.
        // While they run, the pointer still leads to the form.
        struct TClear {
            const decltype(clear)& c;
            QDialog& f;
            ~TClear() { c(f); }
        } cleared{clear, f};
        if (result == QDialog::Accepted) {
            if (onOk) onOk(f);
        } else if (onCancel) {
            onCancel();
        }
        // The form is freed after this callback, so onOk must take what it needs from it and keep
        // no reference.
        return Dialogs::TAfter::Free;
    });
}

void TEditorForm::ShowParams(TAFN4_ItemBasic_Class&, uint16_t) {}

// Adds to Body, so repeated calls place their controls one below the other.
void TEditorForm::Build(const std::vector<TControlDef>& defs) { BuildControls(*this, *Body, defs); }

void TEditorForm::AddPointField(const QString& label, int32_t min, int32_t max, const QString& checkName,
                                bool allPoints) {
    auto* row = new QHBoxLayout;
    auto* caption = new QLabel(label, this);
    row->addWidget(caption);
    ControlEdit = new QLineEdit(QStringLiteral("1"), this);
    ControlEdit->setObjectName(QStringLiteral("ControlEdit"));
    SetFieldLength(*ControlEdit, 0);
    // A refusal of the point names it as this label reads.
    caption->setBuddy(ControlEdit);
    row->addWidget(ControlEdit);
    if (allPoints) {
        AllPointsBox = new QCheckBox(QStringLiteral("全体信息点"), this);
        AllPointsBox->setObjectName(QStringLiteral("CheckBox1"));
        row->addWidget(AllPointsBox);
    }
    // Inserting at index 0 puts the point row on top, even when Build has already added fields.
    Body->insertLayout(0, row);
    // Kept apart from Checks: CheckPoint runs it for a point query, and PointCheck gives out a
    // copy for a form that also wants it at commit.
    point_ = IntCheck("ControlEdit", min, max);
    point_.Name = checkName;
}

TFieldCheck TEditorForm::PointCheck() const { return point_; }

// Null if no child has the name, or if the child that has it is not a line edit.
QLineEdit* TEditorForm::EditNamed(const QString& name) const { return findChild<QLineEdit*>(name); }

void TEditorForm::RunCheck(const TFieldCheck& c) {
    switch (c.Kind) {
        case TFieldCheck::Int: {
            // The number is discarded; the check matters here only for whether it passes. As
            // RunCheck returns nothing, a check can stop its caller only by throwing.
            int32_t value = 0;
            CheckIntEdit(EditNamed(c.Control), value, c.Min, c.Max, c.Name, c.AllowNegative);
            break;
        }
        case TFieldCheck::Custom:
            c.Run(*this);
            break;
    }
}

void TEditorForm::CheckPoint() { RunCheck(point_); }

void TEditorForm::CommitButtonClick() {
    // A text past its field's length is named before any check reads what is left of it.
    CheckFieldLengths(*this);
    // The checks run in list order and the first that throws ends the commit, so the user hears of
    // one problem at a time and Commit sees checked fields.
    for (const TFieldCheck& c : Checks) RunCheck(c);
    Commit();
    // A form that sends by itself is not accepted here and stays open after the commit, unless its
    // own Commit closes it.
    if (!SendsItself) accept();
}

void TEditorForm::accept() {
    // Runs before the dialog closes: if it throws, QDialog::accept is not reached and the user can
    // correct the input.
    if (EntryCheck) EntryCheck(*this);
    QDialog::accept();
}

// Ends the dialog with a result other than Accepted, so OpenEditor calls onCancel instead of onOk.
void TEditorForm::CloseButtonClick() { reject(); }

void TEditorForm::QueryButtonClick() {
    TEditorHost& h = EditorHost();
    // Each way sends the form's current Fn, so a preset that changes Fn changes the query too.
    switch (Query.Way) {
        case TQuerySpec::None:
            break;
        case TQuerySpec::ByKind:
            if (h.QueryFn) h.QueryFn(Query.Afn, Fn, Query.Kind);
            break;
        case TQuerySpec::PointRequest:
            // The point is checked before it is read. This way needs AddPointField to have been
            // called, because ControlEdit is dereferenced.
            CheckPoint();
            if (h.SendRequest) h.SendRequest(Query.Afn, Fn, EditPn(*ControlEdit));
            break;
        case TQuerySpec::EmptyFrameWithPn: {
            // The point is read before anything is sent, and the stream stays empty since the
            // request has no data unit. Without a point field the request goes to point 0.
            const uint16_t pn = PointPn();
            TSendFrameStream s;
            if (h.SendFrame) h.SendFrame(s, Query.Afn, Fn, pn);
            break;
        }
        case TQuerySpec::CountedTable:
            CountedTableQuery(Fn, this);
            break;
    }
}

uint16_t TEditorForm::PointPn() {
    if (!ControlEdit) return 0;
    // The box acts through the field: it writes 65535, which is FFFFH, into the edit, so the user
    // sees the point that is sent.
    if (AllPointsBox && AllPointsBox->isChecked()) ControlEdit->setText(QStringLiteral("65535"));
    return EditPn(*ControlEdit);
}

uint16_t EditPn(const QLineEdit& edit) { return static_cast<uint16_t>(EditWhole(edit, PnRange())); }

// ---- checks made by a build ------------------------------------------------------------------

int32_t OpenerIntCheck(const TControlValues& values, const std::string& name, int32_t min, int32_t max,
                       const std::string& label) {
    int32_t v = 0;
    // Checks a value already read from the form, so no edit control is needed. Blanks around the
    // text are removed first.
    RaiseValuesCheck(ValidateIntEdit(Trim(values.Text(name)), v, min, max, label, false));
    return v;
}

// ---- texts ---------------------------------------------------------------------------------

std::string HexDigits(const uint8_t* data, size_t size) {
    std::string s;
    // Two upper-case digits per byte with nothing between them: 0AH FFH gives "0AFF". Size 0 gives
    // an empty text.
    for (size_t i = 0; i < size; ++i) s += Format("%.2X", data[i]);
    return s;
}

void TextToField(const TGbkText& text, uint8_t* field, size_t size) { text.Fill(field, size); }

// Needs four readable bytes; the first one becomes the leftmost number.
std::string DottedIp(const uint8_t* ip) { return Format("%d.%d.%d.%d", ip[0], ip[1], ip[2], ip[3]); }

std::string TrimmedText(const TControlValues& v, const char* name) { return Trim(v.Text(name)); }

// Blanks around the number are removed before StrToInt sees it.
int64_t TrimmedInt(const TControlValues& v, const char* name) { return StrToInt(TrimmedText(v, name)); }

std::string TrimmedField(const TControlValues::TRow& row, const char* name) {
    // Uses find because a row may lack the column. The result is then empty, so a caller cannot
    // tell a missing column from a blank one.
    const auto it = row.find(name);
    return it == row.end() ? std::string() : Trim(it->second);
}

// ---- Config.INI ----------------------------------------------------------------------------

std::string ReadRemembered(std::string_view section, std::string_view key, std::string_view def) {
    // Each call makes its own IniFile, so nothing is kept here between calls. A value is found
    // again only under the same section and key that WriteRemembered used.
    return IniFile(ConfigFileName()).ReadString(section, key, def);
}

int ReadRememberedInt(std::string_view section, std::string_view key, int def) {
    return IniFile(ConfigFileName()).ReadInteger(section, key, def);
}

void WriteRemembered(std::string_view section, std::string_view key, std::string_view value) {
    IniFile(ConfigFileName()).WriteString(section, key, value);
}
