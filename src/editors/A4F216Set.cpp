/*
 * Edits the cascade settings of a terminal: its role, the polling period, the port's baud rate and
 * eight slave addresses. The constructor lays out the controls, one function turns their values
 * into the data unit and another turns an answer back into values. The entry at the end joins
 * these to the menu item. Both directions and the layout find the slave edits through one naming
 * helper, so they cannot drift apart.
 */
#include "editors/A4F216Set.h"

#include "editors/EditorEntry.h"
#include "platform/TypedFields.h"

QPointer<TA4F216SetForm> A4F216SetForm;

namespace {
// Slaves count from 0 in the record and from 1 on the form: index 0 gives "JoinAddr1Edit".
std::string SlaveEdit(size_t i) { return "JoinAddr" + std::to_string(i + 1) + "Edit"; }
}  // namespace

TA4F216SetForm::TA4F216SetForm(QWidget* owner) : TEditorForm(owner, "TA4F216SetForm", QStringLiteral("级联参数"), 216) {
    using namespace Ctl;
    // Keeps the names alive until Build has run, because Edit is handed bare c_str() pointers into
    // these strings.
    std::vector<std::string> names;
    for (size_t i = 0; i < 8; ++i) names.push_back(SlaveEdit(i));
    std::vector<TControlDef> defs{
        Combo("CBProperty", QStringLiteral("级联配置"), {QStringLiteral("0-级联从"), QStringLiteral("1-级联主")}, 1),
        Edit("JoinCycleEdit", QStringLiteral("级联主查询级联从周期（10秒）")),
        Combo("CBBaudRate", QStringLiteral("级联端口通讯波特率"),
              {QStringLiteral("0-300"), QStringLiteral("1-600"), QStringLiteral("2-1200"), QStringLiteral("3-2400"),
               QStringLiteral("4-4800"), QStringLiteral("5-7200"), QStringLiteral("6-9600"), QStringLiteral("7-19200")},
              6)};
    for (size_t i = 0; i < 8; ++i)
        defs.push_back(Edit(names[i].c_str(), QStringLiteral("级联从终端地址%1").arg(i + 1)));
    Build(defs);
}

void BuildA4F216(const TControlValues& v, TAFN4_F216_Class& unit) {
    // The item's position is the code sent, so the order of the combo items must follow the codes
    // in their labels.
    unit.Rec.SetUint("Role", static_cast<uint8_t>(v.Index("CBProperty")));
    PutEdit(unit.Rec, "PollPeriod", v, "JoinCycleEdit", "级联主查询级联从周期（10秒）");
    unit.Rec.SetUint("Baud", static_cast<uint8_t>(v.Index("CBBaudRate")));
    for (size_t i = 0; i < 8; ++i) {
        // The address word of the slave's four bytes.
        const auto address = static_cast<uint16_t>(
            EditWhole(v, SlaveEdit(i), TFieldRange::OfBytes(2), "级联从终端地址" + std::to_string(i + 1)));
        // The address goes low byte first into the last two bytes: 4660 is 0x1234 and is sent as
        // 00 00 34 12.
        const uint8_t slave[4] = {0, 0, static_cast<uint8_t>(address & 0xFF), static_cast<uint8_t>(address >> 8)};
        unit.Rec.SetBytes("Slave", slave, 4, i);
    }
}

// Each slave shows its address word in decimal, as the set reads it.
TControlValues A4F216Values(const TAFN4_F216_Class& unit) {
    TControlValues v;
    v.SetIndex("CBProperty", static_cast<int>(unit.Rec.Uint("Role")))
        .SetInt("JoinCycleEdit", static_cast<int64_t>(unit.Rec.Uint("PollPeriod")))
        .SetIndex("CBBaudRate", static_cast<int>(unit.Rec.Uint("Baud")));
    for (size_t i = 0; i < 8; ++i) {
        const uint8_t* slave = unit.Rec.Ptr("Slave", i);
        // Mirrors the byte order of the set: 34 12 gives 0x34 | 0x12 << 8 = 4660. The first two
        // bytes are not shown.
        v.SetInt(SlaveEdit(i), slave[2] | slave[3] << 8);
    }
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

[[maybe_unused]] const bool registered = RegisterEditor<TA4F216SetForm, TAFN4_F216_Class>({
    .MenuItems = {"AFN4FN216"},
    .Fn = 216,
    .Form = &A4F216SetForm,
    .Build = UnitFromValues<TA4F216SetForm>(BuildA4F216),
    .Fill = FillFromValues<TA4F216SetForm>(A4F216Values),
});
}  // namespace
