#include "editors/FlatEditor.h"

#include <QLineEdit>

#include "PubDef/Common/Format.h"

TFlatFormBase::TFlatFormBase(QWidget* owner, const char* className, const QString& caption, uint16_t fn, uint8_t afn,
                             const TButtonNames& buttons, const std::vector<TControlDef>& controls,
                             const std::optional<TFlatPoint>& point, std::function<void(QWidget&)> check)
    : TEditorForm(owner, className, caption, fn, buttons) {
    if (point && point->First) AddPointField(point->Label, point->Min, point->Max, point->CheckName, point->AllPoints);
    Build(controls);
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
    if (check) Checks.push_back(CustomCheck([check = std::move(check)](TEditorForm& form) { check(form); }));
}

std::string FlatMenuItem(uint8_t afn, uint16_t fn) {
    return afn == 0xA4 ? Format("AFNA4FN%.3d", fn) : Format("AFN4FN%.3d", fn);
}
