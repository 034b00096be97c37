#include "editors/A4F215Set.h"

#include <QLineEdit>

#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "editors/EditorEntry.h"

QPointer<TA4F215SetForm> A4F215SetForm;

TA4F215SetForm::TA4F215SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F215SetForm", QStringLiteral("测量点限值补充参数"), 215) {
    Build({Ctl::Edit("RatingCurrentEdit", QStringLiteral("额定电流（二次侧）")),
           Ctl::Edit("StartupVolageEdit", QStringLiteral("启动电压（额定电压的百分比）")),
           Ctl::Edit("ResumeVolageEdit", QStringLiteral("恢复电压（额定电压的百分比）")),
           Ctl::Edit("StartupCurrentEdit", QStringLiteral("启动电流（额定电流的百分比）"))});
    // The Pn is always 0: the point field only shows it.
    AddPointField(QStringLiteral("测量点号"), 0, 0, {}, true);
    ControlEdit->setText(QStringLiteral("0"));
    ControlEdit->setEnabled(false);
}

void BuildA4F215(const TControlValues& v, TAFN4_F215_Class& unit) {
    TDataFormat07Class::Encode(unit.Rec.MutablePtr("RatedCurrent"), StrToFloat(v.Text("RatingCurrentEdit")));
    unit.Rec.SetUint("StartVoltage", static_cast<uint8_t>(v.Int("StartupVolageEdit")));
    unit.Rec.SetUint("RecoveryVoltage", static_cast<uint8_t>(v.Int("ResumeVolageEdit")));
    unit.Rec.SetUint("StartCurrent", static_cast<uint8_t>(v.Int("StartupCurrentEdit")));
}

// A rated current without data shows an empty field.
TControlValues A4F215Values(const TAFN4_F215_Class& unit) {
    const auto current = TDataFormat07Class::ToVariant(unit.Rec.Ptr("RatedCurrent"));
    TControlValues v;
    v.Set("RatingCurrentEdit", current ? FloatToStr(*current) : std::string())
        .SetInt("StartupVolageEdit", static_cast<int64_t>(unit.Rec.Uint("StartVoltage")))
        .SetInt("ResumeVolageEdit", static_cast<int64_t>(unit.Rec.Uint("RecoveryVoltage")))
        .SetInt("StartupCurrentEdit", static_cast<int64_t>(unit.Rec.Uint("StartCurrent")));
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

[[maybe_unused]] const bool registered = RegisterEditor<TA4F215SetForm, TAFN4_F215_Class>({
    .MenuItems = {"AFN4FN215"},
    .Fn = 215,
    .Form = &A4F215SetForm,
    .Build = UnitFromValues<TA4F215SetForm>(BuildA4F215),
    .Fill = FillFromValues<TA4F215SetForm>(A4F215Values),
    .ForTermType = TermTypes::Vavodo,
});
}  // namespace
