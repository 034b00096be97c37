#include "editors/A4F226CORSet.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "PubDef/Common/SysUtils.h"
#include "editors/EditorEntry.h"

QPointer<TA4F226CORSetForm> A4F226CORSetForm;

namespace {

struct TEditField {
    const char* Edit;
    TFieldName<Afn4F226CORLayout> Field;
};
constexpr TEditField kBytes[] = {
    {"edtinttime", "AlarmMinutes"}, {"edt1", "OverLimitHold"},  {"edt2", "LowPowerHold"},
    {"edt3", "TripTime"},           {"Edit1", "PowerOnProtect"}, {"Edit2", "CloseAfterDrop"}};

std::string SingleText(float f) {
    char buf[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    return buf;
}

}  // namespace

TA4F226CORSetForm::TA4F226CORSetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F226CORSetForm", QStringLiteral("控制模块自定义参数"), 226) {
    using namespace Ctl;
    Build({Edit("edtpsw", QStringLiteral("月电控轮次电量"), {}, 5), Edit("edtlcdtime", QStringLiteral("购电单号")),
           Edit("edtinttime", QStringLiteral("电控告警持续时间")), Edit("edt1", QStringLiteral("跳闸告警前功率超限维持时间")),
           Edit("edt2", QStringLiteral("合闸前低功率维持时间")), Edit("edt3", QStringLiteral("跳闸输出方式中的跳闸时间")),
           Edit("Edit1", QStringLiteral("上电后保电(0不保电,其它保电时间) ")),
           Edit("Edit2", QStringLiteral("功率降下来后是否合闸"))});
}

void BuildA4F226COR(const TControlValues& v, TAFN4_F226COR_Class& unit) {
    const float energy = static_cast<float>(StrToFloat(v.Text("edtpsw")));
    uint32_t bits = 0;
    std::memcpy(&bits, &energy, sizeof bits);
    unit.Rec.SetUint("TurnEnergy", bits);
    unit.Rec.SetUint("OrderNo", static_cast<uint32_t>(v.Int("edtlcdtime")));
    for (const auto& [edit, field] : kBytes) unit.Rec.SetUint(field, static_cast<uint8_t>(v.Int(edit)));
}

TControlValues A4F226CORValues(const TAFN4_F226COR_Class& unit) {
    const auto bits = static_cast<uint32_t>(unit.Rec.Uint("TurnEnergy"));
    float energy = 0;
    std::memcpy(&energy, &bits, sizeof energy);
    TControlValues v;
    v.Set("edtpsw", SingleText(energy)).SetInt("edtlcdtime", static_cast<int64_t>(unit.Rec.Uint("OrderNo")));
    for (const auto& [edit, field] : kBytes) v.SetInt(edit, static_cast<int64_t>(unit.Rec.Uint(field)));
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

[[maybe_unused]] const bool registered = RegisterEditor<TA4F226CORSetForm, TAFN4_F226COR_Class>({
    .MenuItems = {"AFN4FN226COR"},
    .Fn = 226,
    .Form = &A4F226CORSetForm,
    .LinkCheck = false,
    .Build = UnitFromValues<TA4F226CORSetForm>(BuildA4F226COR),
    .Fill = FillFromValues<TA4F226CORSetForm>(A4F226CORValues),
});
}  // namespace
