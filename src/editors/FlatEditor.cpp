/*
 * Turns a flat editor's declaration into a working form and an editor entry. The form's
 * constructor lays out the controls, sets how the query is made and queues the commit checks,
 * while RegisterAnyFlatEditor fills the entry with callbacks that show an answer through the same
 * bindings. Form, checks and callbacks refer to the declaration instead of copying it, so it must
 * outlive them; TFlatForm::Declared() keeps it in a static.
 */
#include "editors/FlatEditor.h"

#include <QLineEdit>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Format.h"
#include "platform/InputChecks.h"

TFlatFormBase::TFlatFormBase(QWidget* owner, const TAnyFlatEditor& editor, uint16_t fn, uint8_t afn)
    : TEditorForm(owner, editor.Form, editor.Caption, fn, editor.Buttons), editor_(editor) {
    const std::optional<TFlatPoint>& point = editor.Point;
    // The point field at the top, unless the point is an edit of the controls or the dialog's.
    const bool field = point && !point->Edit && !point->Dialog;
    if (field && point->First) AddPointField(point->Label, point->Min, point->Max, point->CheckName, point->AllPoints);
    Build(editor.Controls);
    if (field) {
        // By here the field exists in either order, which the ZeroOnly branch relies on when it
        // writes to ControlEdit.
        if (!point->First) AddPointField(point->Label, point->Min, point->Max, point->CheckName, point->AllPoints);
        if (point->ZeroOnly) {
            ControlEdit->setText(QStringLiteral("0"));
            ControlEdit->setEnabled(false);
        } else {
            Query.Way = point->EmptyFrameQuery ? TQuerySpec::EmptyFrameWithPn : TQuerySpec::PointRequest;
        }
    }
    if (point && point->Dialog) Query.Kind = 3;
    // A4H parameters are queried as AAH.
    if (afn == 0xA4) Query.Afn = 0xAA;
    if (point && point->Checked)
        Checks.push_back(point->Edit ? IntCheck(point->Edit, point->Min, point->Max, point->CheckName) : PointCheck());
    // Queued after the point's check, so the bindings are checked second. The declaration is
    // captured by reference and its Fields are read at commit.
    Checks.push_back(CustomCheck([&editor](TEditorForm& form) { editor.Fields.Check(form); }));
}

void TFlatFormBase::QueryButtonClick() {
    const std::optional<TFlatPoint>& point = editor_.Point;
    // The base class handles a field at the top, the dialog and an editor without a point; a point
    // that is one of the declared controls is read here.
    if (!point || !point->Edit) return TEditorForm::QueryButtonClick();
    int32_t pn = 0;
    CheckIntEdit(EditNamed(QString::fromUtf8(point->Edit)), pn, point->Min, point->Max, point->CheckName, false);
    // The cast keeps the low 16 bits, so a declared Min and Max must stay within 0 to 65535: 65536
    // would go out as Pn 0.
    if (EditorHost().SendRequest) EditorHost().SendRequest(Query.Afn, Fn, static_cast<uint16_t>(pn));
}

std::string FlatMenuItem(uint8_t afn, uint16_t fn) {
    return afn == 0xA4 ? Format("AFNA4FN%.3d", fn) : Format("AFN4FN%.3d", fn);
}

// Both accessors hold their own copies of f and size, because they are called long after this
// function has returned.
TAnyAccess<std::string> GbkAccess(TLayoutField f, size_t size) {
    return {[f, size](const void* u) { return NonZeroBytesToStr(f.Ops->Ptr(u, f.Index, f.Element), size); },
            [f, size](void* u, std::string text) { f.Ops->SetGbk(u, f.Index, TypedGbk(text, size), f.Element); }};
}

bool RegisterAnyFlatEditor(const TAnyFlatEditor& d, const TFlatTypes& types, const char* file) {
    TAnyEditorSpec a;
    a.MenuItems = d.MenuItems.empty() ? std::vector<std::string>{FlatMenuItem(types.Afn, types.Fn)} : d.MenuItems;
    a.Afn = types.Afn;
    a.Fn = types.Fn;
    a.Form = types.Form;
    const std::optional<TFlatPoint>& point = d.Point;
    // The order of the tests matters: ZeroOnly wins over Dialog, and Dialog over Edit. What
    // remains is the field at the top.
    const TPnSource pn = !point || point->ZeroOnly ? TPnSource::None
                         : point->Dialog          ? TPnSource::PnDialog
                         : point->Edit            ? TPnSource::NamedEdit
                                                  : TPnSource::ControlEdit;
    a.Command = TSetCommand{types.Afn, types.Fn, pn, d.LinkCheck, point && point->Edit ? point->Edit : ""};
    a.Build = types.Build;
    a.AnswerUnit = types.AnswerUnit;
    if (point && point->ShowsAnswerPn)
        a.FillPnUnit = [&d, edit = std::string(point->Edit ? point->Edit : "ControlEdit")](
                           TEditorForm& form, const void* unit, uint16_t answerPn) {
            // The answer's Pn goes in after the bindings have produced their values, so it
            // replaces whatever they gave for the same edit. Without a named edit it lands in
            // ControlEdit, the field at the top.
            TControlValues v = d.Fields.Show(unit);
            v.SetInt(edit, answerPn);
            form.SetValues(v);
        };
    else
        a.FillUnit = [&d](TEditorForm& form, const void* unit) { form.SetValues(d.Fields.Show(unit)); };
    a.ProduceUnit = d.Produce;
    a.ForTermType = d.ForTermType;
    a.AtStartup = d.AtStartup;
    a.DefaultUnit = types.DefaultUnit;
    a.SourceFile = file;
    a.FormType = types.FormType;
    a.UnitType = types.UnitType;
    a.FormName = d.Form;
    return RegisterAnyEditor(std::move(a));
}
