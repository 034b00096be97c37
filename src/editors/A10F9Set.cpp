/*
 * Turns the typed port, relay list, destination and data identifier into the unit of a direct
 * meter reading, AFN 10H F9. Commit runs BuildA10F9 on the form's values, and the registered
 * FormDataUnit builder takes the result from DataUnit.
 */
#include "editors/A10F9Set.h"

#include <algorithm>

#include "PubDef/Share/PubShare.h"
#include "editors/A10Relays.h"
#include "editors/EditorEntry.h"

QPointer<TA10F9SetForm> A10F9SetForm;

TA10F9SetForm::TA10F9SetForm(QWidget* owner)
    : TEditorForm(owner, "TA10F9SetForm", QStringLiteral("转发主站直接对电表的抄读数据命令"), 9, ForwardButtons()) {
    using namespace Ctl;
    std::vector<TControlDef> defs{Spin("sedtComPort", QStringLiteral("终端通信端口号"), 1, 31, 31)};
    for (TControlDef& d : TrunkListControls(QStringLiteral("转发中继级数"), RelayColumns()))
        defs.push_back(std::move(d));
    // Twelve characters match the twelve decimal digits that BuildRelayHead accepts.
    defs.push_back(Edit("medtDestAddr", QStringLiteral("转发目标地址"), {}, 12));
    defs.push_back(Combo("cbDataIDType", QStringLiteral("数据标识类型"),
                         {QStringLiteral("DL/T645-1997"), QStringLiteral("DL/T645-2007")}, 1));
    defs.push_back(Edit("medtDataID", QStringLiteral("数据标识"), QStringLiteral("00010000"), 8));
    defs.push_back(Label("", QStringLiteral("如：00009101")));
    Build(defs);
    WireTrunkList(*this, {{"TrunkAddr", "0"}});
}

void TA10F9SetForm::Commit() {
    auto unit = NewUnit<TAFN10_F9_Class>();
    // Filled before it is stored: when a typed value is refused, the exception leaves the earlier
    // DataUnit in place.
    BuildA10F9(Values(), *unit);
    DataUnit = std::move(unit);
}

void BuildA10F9(const TControlValues& v, TAFN10_F9_Class& unit) {
    BuildRelayHead(v, unit.Req);
    unit.Req.SetUint("DataIdType", static_cast<uint64_t>(v.Index("cbDataIDType")));
    // Eight digits, the last pair first: every digit goes out or the identifier is refused.
    std::vector<uint8_t> id = NamedField("数据标识", [&] { return TypedHex(Trim(v.Text("medtDataID")), 4); });
    // TypedHex gives the pairs in typed order, so they are turned round here: the label's example
    // "00009101" goes out as 01 91 00 00.
    std::reverse(id.begin(), id.end());
    unit.Req.SetBytes("DataId", id.data(), id.size());
}

namespace {
[[maybe_unused]] const bool registered = RegisterEditor<TA10F9SetForm, TAFN10_F9_Class>({
    .MenuItems = {"AFN10F009"},
    .Afn = 0x10,
    .Fn = 9,
    .Form = &A10F9SetForm,
    .Build = FormDataUnit<TA10F9SetForm>(),
});
}  // namespace
