/*
 * Converts between the terminal's uplink settings and a unit, where three lists share one mode
 * byte and 24 hour lists share three bytes of flags. BuildA4F_8 packs them and A4F_8Values unpacks
 * them with the same positions, so a change to one needs the matching change in the other. The
 * three plain numbers have range checks on the form and are copied field by field.
 */
#include "editors/A4F_8Set.h"

#include <algorithm>

#include "PubDef/Common/Format.h"
#include "editors/EditorEntry.h"
#include "platform/TypedFields.h"

QPointer<TAF_8SetFrm> AF_8SetFrm;

namespace {
// k runs from 1 while hours run from 0, so C1 is 00:00 and C24 is 23:00.
std::string HourBox(int k) { return "C" + std::to_string(k); }
}  // namespace

TAF_8SetFrm::TAF_8SetFrm(QWidget* owner)
    : TEditorForm(owner, "TAF_8SetFrm", QStringLiteral("终端上行通信工作方式"), 8) {
    using namespace Ctl;
    std::vector<TControlDef> defs{
        Combo("WorkMd", QStringLiteral("工作模式"), {"0:TCP", "1:UDP"}),
        Combo("TWorkMd", QStringLiteral("终端工作模式"),
              {QStringLiteral("0:混合模式"), QStringLiteral("1:客户机模式"), QStringLiteral("2:服务器模式")}),
        Combo("CWorkMd", QStringLiteral("客户机模式下的在线模式"),
              {QStringLiteral("1:永久在线模式"), QStringLiteral("2:被动激活模式"), QStringLiteral("3:时段在线模式")}),
        Edit("RcInt", QStringLiteral("永久在线、时段在线模式重拨间隔"), "0"),
        Edit("RcCnt", QStringLiteral("被动激活模式重拨次数"), "0"),
        Edit("AtCutTim", QStringLiteral("被动激活模式连续无通信自动断线时间"), "0"),
        Group(QStringLiteral("时段在线模式允许在线时段标志"), 4)};
    std::vector<std::string> names;
    // Filled completely before the loop below takes c_str pointers, because growth of the vector
    // could move the strings.
    for (int k = 1; k <= 24; ++k) names.push_back(HourBox(k));
    for (int k = 1; k <= 24; ++k)
        defs.push_back(Combo(names[k - 1].c_str(), QString::fromStdString(Format("%.2d:00", k - 1)),
                             {QStringLiteral("0:禁止"), QStringLiteral("1:允许")}));
    defs.push_back(EndGroup());
    Build(defs);
    Checks = {IntCheck("RcInt", 0, 65535), IntCheck("RcCnt", 0, 255), IntCheck("AtCutTim", 0, 255)};
}

void BuildA4F_8(const TControlValues& v, TAFN4_F_8_Class& unit) {
    // An unselected list counts as 0 (the online mode as the code 0).
    const int mode = std::max(0, v.Index("WorkMd")) * 128 + std::max(0, v.Index("TWorkMd")) * 16 +
                     std::max(-1, v.Index("CWorkMd")) + 1;
    unit.Rec.MutablePtr("Mode")[0] = static_cast<uint8_t>(mode);
    PutEdit(unit.Rec, "RedialInterval", v, "RcInt", "永久在线、时段在线模式重拨间隔");
    PutEdit(unit.Rec, "RedialCount", v, "RcCnt", "被动激活模式重拨次数");
    PutEdit(unit.Rec, "IdleTime", v, "AtCutTim", "被动激活模式连续无通信自动断线时间");
    // Hour k - 1 is bit k - 1: C1 the lowest bit of the first byte, C24 the highest of the third.
    uint8_t* hours = unit.Rec.MutablePtr("OnlineHours");
    for (int k = 1; k <= 24; ++k) {
        const uint8_t bit = static_cast<uint8_t>(1u << ((k - 1) % 8));
        // Clearing matters as much as setting, since the unit may hold older flags. C10, 09:00, is
        // byte 1, mask 0x02.
        if (v.Index(HourBox(k)) == 1)
            hours[(k - 1) / 8] |= bit;
        else
            hours[(k - 1) / 8] &= static_cast<uint8_t>(~bit);
    }
}

TControlValues A4F_8Values(const TAFN4_F_8_Class& unit) {
    const uint8_t mode = unit.Rec.Ptr("Mode")[0];
    TControlValues v;
    // 163 splits into 1, 2 and 3; the last less 1 is index 2, and code 0 becomes -1, no selection.
    v.SetIndex("WorkMd", mode >> 7)
        .SetIndex("TWorkMd", mode >> 4 & 3)
        .SetIndex("CWorkMd", (mode & 3) - 1)
        .Set("RcInt", unit.Rec.Text("RedialInterval"))
        .Set("RcCnt", unit.Rec.Text("RedialCount"))
        .Set("AtCutTim", unit.Rec.Text("IdleTime"));
    for (int k = 1; k <= 24; ++k) v.SetIndex(HourBox(k), unit.Rec.Bit("OnlineHours", static_cast<unsigned>(k - 1)) ? 1 : 0);
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {
[[maybe_unused]] const bool registered = RegisterEditor<TAF_8SetFrm, TAFN4_F_8_Class>({
    .MenuItems = {"AFN4FN008"},
    .Fn = 8,
    .Form = &AF_8SetFrm,
    .Build = UnitFromValues<TAF_8SetFrm>(BuildA4F_8),
    .Fill = FillFromValues<TAF_8SetFrm>(A4F_8Values),
});
}  // namespace
