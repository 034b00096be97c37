#include "editors/FlatEditor.h"

#include <QLineEdit>

#include "PubDef/Common/Format.h"

TFlatFormBase::TFlatFormBase(QWidget* owner, const TAnyFlatEditor& editor, uint16_t fn, uint8_t afn)
    : TEditorForm(owner, editor.Form, editor.Caption, fn, editor.Buttons) {
    const std::optional<TFlatPoint>& point = editor.Point;
    if (point && point->First) AddPointField(point->Label, point->Min, point->Max, point->CheckName, point->AllPoints);
    Build(editor.Controls);
    if (point) {
        if (!point->First) AddPointField(point->Label, point->Min, point->Max, point->CheckName, point->AllPoints);
        if (point->ZeroOnly) {
            ControlEdit->setText(QStringLiteral("0"));
            ControlEdit->setEnabled(false);
        } else {
            Query.Way = TQuerySpec::PointRequest;
        }
    }
    // A4H parameters are queried as AAH.
    if (afn == 0xA4) Query.Afn = 0xAA;
    if (point && point->Checked) Checks.push_back(PointCheck());
    Checks.push_back(CustomCheck([&editor](TEditorForm& form) { editor.Fields.Check(form); }));
}

std::string FlatMenuItem(uint8_t afn, uint16_t fn) {
    return afn == 0xA4 ? Format("AFNA4FN%.3d", fn) : Format("AFN4FN%.3d", fn);
}

TAnyAccess<std::string> GbkAccess(TLayoutField f, size_t size) {
    return {[f, size](const void* u) { return NonZeroBytesToStr(f.Ops->Ptr(u, f.Index, f.Element), size); },
            [f, size](void* u, std::string text) { TextToField(text, f.Ops->MutablePtr(u, f.Index, f.Element), size); }};
}

bool RegisterAnyFlatEditor(const TAnyFlatEditor& d, const TFlatTypes& types, const char* file) {
    TAnyEditorSpec a;
    a.MenuItems = d.MenuItems.empty() ? std::vector<std::string>{FlatMenuItem(types.Afn, types.Fn)} : d.MenuItems;
    a.Afn = types.Afn;
    a.Fn = types.Fn;
    a.Form = types.Form;
    const TPnSource pn = d.Point && !d.Point->ZeroOnly ? TPnSource::ControlEdit : TPnSource::None;
    a.Command = TSetCommand{types.Afn, types.Fn, pn, d.LinkCheck};
    a.Build = types.Build;
    a.AnswerUnit = types.AnswerUnit;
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
