#include "editors/A4F205Set.h"

#include "PubDef/DataFormat/PubDatFmt.h"
#include "editors/EditorEntry.h"

QPointer<TA4F205SetForm> A4F205SetForm;

namespace {
std::string ReadingEdit(size_t i) { return i == 0 ? "PreValueEdit" : "PreValue" + std::to_string(i) + "Edit"; }
}  // namespace

TA4F205SetForm::TA4F205SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F205SetForm", QStringLiteral("测量点各费率电能量底数配置"), 205) {
    std::vector<std::string> names;
    for (size_t i = 0; i < 15; ++i) names.push_back(ReadingEdit(i));
    std::vector<TControlDef> defs;
    for (size_t i = 0; i < 15; ++i)
        defs.push_back(Ctl::Edit(names[i].c_str(),
                                 i == 0 ? QStringLiteral("总底度") : QStringLiteral("第%1费率").arg(i)));
    Build(defs);
    AddPointField(QStringLiteral("测量点号"), 1, 64, QStringLiteral("信息点标识"), false);
    Query.Way = TQuerySpec::PointRequest;
}

void BuildA4F205(const TControlValues& v, TAFN4_F205_Class& unit) {
    for (size_t i = 0; i < 15; ++i) OpenerFloatCheck(v, ReadingEdit(i), true, true);
    for (size_t i = 0; i < 15; ++i)
        TDataFormat03Class::Encode(unit.Rec.MutablePtr("Reading", i),
                                   {static_cast<int32_t>(v.Int(ReadingEdit(i))), 0});
}

TControlValues A4F205Values(const TAFN4_F205_Class& unit) {
    TControlValues v;
    for (size_t i = 0; i < 15; ++i)
        v.SetInt(ReadingEdit(i), TDataFormat03Class::Decode(unit.Rec.Ptr("Reading", i)).Value);
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

[[maybe_unused]] const bool registered = RegisterEditor<TA4F205SetForm, TAFN4_F205_Class>({
    .MenuItems = {"AFN4FN205"},
    .Fn = 205,
    .Form = &A4F205SetForm,
    .Pn = TPnSource::ControlEdit,
    .Build = UnitFromValues<TA4F205SetForm>(BuildA4F205),
    .Fill = FillFromValues<TA4F205SetForm>(A4F205Values),
});
}  // namespace
