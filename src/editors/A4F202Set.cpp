#include "editors/A4F202Set.h"

#include <QLineEdit>

#include "editors/EditorEntry.h"

QPointer<TA4F202SetForm> A4F202SetForm;

namespace {
constexpr const char* kEdits[8] = {"CVPOccerEdit",     "CVPResumeEdit",     "HMOccerEdit",       "HMResumeEdit",
                                   "CVPOverOccerEdit", "CVPOverResumeEdit", "StopFastOccerEdit", "StopFastResumeEdit"};
}

TA4F202SetForm::TA4F202SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F202SetForm", QStringLiteral("测量点事件发生和恢复的持续时间"), 202) {
    const QString groups[4] = {QStringLiteral("电流回路异常、电压回路异常、相序异常"),
                               QStringLiteral("谐波越限、直流模拟量越限、电流电压不平衡、差动越限"),
                               QStringLiteral("电压越限、电流越限、视在功率越限"),
                               QStringLiteral("电能表停走、电能表飞走、电能量超差")};
    std::vector<TControlDef> defs;
    for (int g = 0; g < 4; ++g) {
        defs.push_back(Ctl::Edit(kEdits[2 * g], QStringLiteral("判断") + groups[g] + QStringLiteral("发生时间（分）")));
        defs.push_back(Ctl::Edit(kEdits[2 * g + 1], QStringLiteral("判断") + groups[g] + QStringLiteral("恢复时间（分）")));
    }
    Build(defs);
    // The Pn is always 0: the point field only shows it.
    AddPointField(QStringLiteral("测量点号"), 0, 0, {}, false);
    ControlEdit->setText(QStringLiteral("0"));
    ControlEdit->setEnabled(false);
}

void BuildA4F202(const TControlValues& v, TAFN4_F202_Class& unit) {
    for (size_t i = 0; i < 8; ++i) unit.Rec.SetUint("Minutes", static_cast<uint8_t>(v.Int(kEdits[i])), i);
}

TControlValues A4F202Values(const TAFN4_F202_Class& unit) {
    TControlValues v;
    for (size_t i = 0; i < 8; ++i) v.SetInt(kEdits[i], static_cast<int64_t>(unit.Rec.Uint("Minutes", i)));
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

[[maybe_unused]] const bool registered = RegisterEditor<TA4F202SetForm, TAFN4_F202_Class>({
    .MenuItems = {"AFN4FN202"},
    .Fn = 202,
    .Form = &A4F202SetForm,
    .Build = UnitFromValues<TA4F202SetForm>(BuildA4F202),
    .Fill = FillFromValues<TA4F202SetForm>(A4F202Values),
});
}  // namespace
