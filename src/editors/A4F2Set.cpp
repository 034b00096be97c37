/*
 * Edits a relay switch and a table of forwarding addresses, and converts both to and from the F2
 * data unit. The form only lays out the controls; BuildA4F2 turns their values into a unit and
 * A4F2Values turns a unit back into values. The registration at the end ties both to the menu
 * item.
 */
#include "editors/A4F2Set.h"

#include "editors/EditorEntry.h"

#include <algorithm>

#include "PubDef/Common/SysUtils.h"
#include "editors/TableCells.h"

QPointer<TA4F2SetForm> A4F2SetForm;

namespace {
// Layout, build and display all find the table under this name.
constexpr const char* DataSet = "ZHJClientDataSet";
constexpr size_t MaxAddresses = 16;
// A function-local static is built on first use, so it does not depend on the initialisation order
// of other source files.
const TTableColumns& Columns() {
    static const TTableColumns columns = {{"IDX", QStringLiteral("转发地址")}};
    return columns;
}
}  // namespace

TA4F2SetForm::TA4F2SetForm(QWidget* owner) : TEditorForm(owner, "TA4F2SetForm", QStringLiteral("终端中继转发设置"), 2) {
    using namespace Ctl;
    Build({
        Check("ZHJAllowCheckBox", QStringLiteral("允许转发")),
        Grid("DBGrid1", DataSet, Columns()),
        Label("Label1", QString()),
    });
}

void BuildA4F2(const TControlValues& v, TAFN4_F2_Class& unit) {
    const auto& rows = v.Rows(DataSet);
    unit.SetAddressCount(static_cast<int>(rows.size()));
    unit.SetRelayEnabled(v.Checked("ZHJAllowCheckBox"));
    // The count is set before it is read back here, so the loop stays within the rows, the 16
    // addresses and the count the unit reports.
    const size_t n = std::min({rows.size(), MaxAddresses, static_cast<size_t>(unit.GetAddressCount())});
    const std::vector<TTableRow> cells = TableRows(rows, Columns());
    // The range check keeps each number within two bytes, so the cast to uint16_t loses nothing.
    for (size_t i = 0; i < n; ++i)
        unit.SetAddress(static_cast<int>(i), static_cast<uint16_t>(cells[i].Int("IDX", 0, MaxOfBytes(2))));
}

TControlValues A4F2Values(const TAFN4_F2_Class& unit) {
    TControlValues v;
    v.SetChecked("ZHJAllowCheckBox", unit.GetRelayEnabled());
    auto& rows = v.Table(DataSet);
    const int n = unit.GetAddressCount();
    for (int i = 0; i < n; ++i) {
        // The loader keeps the first byte received as the low byte.
        const uint16_t w = unit.GetAddress(i);
        // Swaps the two bytes: a loaded 0x3412 gives 0x12 * 256 + 0x34 = 4660, which is 0x1234.
        rows.push_back({{"IDX", IntToStr((w & 0xFF) * 256 + (w >> 8))}});
    }
    v.Set("Label1", CountLabel(rows.size()));
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

[[maybe_unused]] const bool registered = RegisterEditor<TA4F2SetForm, TAFN4_F2_Class>({
    .MenuItems = {"AFN4FN002"},
    .Fn = 2,
    .Form = &A4F2SetForm,
    .Build = UnitFromValues<TA4F2SetForm>(BuildA4F2),
    .Fill = FillFromValues<TA4F2SetForm>(A4F2Values),
});
}  // namespace
