/*
 * Edits the F37 parameters and a list of terminals, and encodes them by hand into bytes instead of
 * filling a unit object. Commit stores the result of BuildA4F37 in UnitBytes, and the registered
 * Build callback only copies those bytes to the frame, so Commit has to run first. Received units
 * are shown through A4F37Values, which must stay the mirror of BuildA4F37. Unlike the fixed
 * fields, the terminal count is taken from the rows themselves; the label is for display.
 */
#include "editors/A4F37Set.h"

#include <QPushButton>

#include "PubDef/Common/SysUtils.h"
#include "editors/EditorEntry.h"
#include "editors/TableCells.h"
#include "editors/PortControlWord.h"
#include "platform/Guarded.h"
#include "platform/UiPrompt.h"
#include "platform/TreeList.h"
#include "platform/TypedFields.h"

QPointer<TA4F37SetForm> A4F37SetForm;

namespace {
constexpr const char* kList = "tlTerminal";
// The low seven bits of the flag-and-count byte count the terminals; bit 7 is the flag.
constexpr int kMaxRows = 127;
const TTableColumns& Columns() {
    static const TTableColumns columns = {{"Code", QStringLiteral("行政区划码")},
                                          {"Address", QStringLiteral("终端地址")}};
    return columns;
}

// A one-byte number of an edit, refused past 255 naming the edit's caption.
uint8_t Byte(const TControlValues& v, const char* name, std::string_view label) {
    return static_cast<uint8_t>(EditWhole(v, name, TFieldRange::OfBytes(1), label));
}
}  // namespace

TA4F37SetForm::TA4F37SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F37SetForm", QStringLiteral("终端级联通信参数"), 37,
                  {"btnSet", QStringLiteral("设置"), "", QString(), "btnQuery", QStringLiteral("查询")}) {
    using namespace Ctl;
    std::vector<TControlDef> defs{Edit("edtPort", QStringLiteral("端口号"), "1")};
    for (const TControlDef& d : SerialListCombos()) defs.push_back(d);
    for (const TControlDef& d :
         {Edit("edtFrameTO", QStringLiteral("报文超时"), "10").WithHint("100ms"),
          Edit("edtByteTO", QStringLiteral("字节超时"), "10").WithHint("10ms"),
          Edit("edtReSendCount", QStringLiteral("重发次数"), "3"),
          Edit("edtSeePeriod", QStringLiteral("巡测周期"), "1").WithHint("min"),
          Group(QStringLiteral("级联/被级联标志、及其对应的被级联/级联的终端")),
          Check("CbMain", QStringLiteral("级联方")), Tree(kList, Columns(), false, true), Label("lCount", "0"),
          Button("btnAdd", QStringLiteral("添加")), Button("btnDel", QStringLiteral("删除")), EndGroup()})
        defs.push_back(d);
    Build(defs);
    // The buttons exist only once Build has run; findChild would return null before that.
    connect(findChild<QPushButton*>("btnAdd"), &QPushButton::clicked, this, guarded([this] { btnAddClick(); }));
    connect(findChild<QPushButton*>("btnDel"), &QPushButton::clicked, this, guarded([this] { btnDelClick(); }));
}

TTreeList* TA4F37SetForm::List() const { return findChild<TTreeList*>(kList); }

void TA4F37SetForm::ShowCount() { SetValues(TControlValues().SetInt("lCount", List()->topLevelItemCount())); }

void TA4F37SetForm::btnAddClick() {
    // A 128th row would not fit the seven count bits: 128 & 0x7F is 0.
    if (List()->topLevelItemCount() >= kMaxRows) {
        Prompt().Information(QStringLiteral("最大支持127个级联终端！"));
        return;
    }
    // The new row starts with values that BuildA4F37 can encode, so a row left as it is does not
    // stop the build.
    List()->AppendRows({{{"Code", "9101"}, {"Address", "00001"}}});
    ShowCount();
}

void TA4F37SetForm::btnDelClick() {
    const int row = List()->indexOfTopLevelItem(List()->currentItem());
    // With no current item the index is -1 and nothing is deleted.
    if (row < 0) return;
    delete List()->takeTopLevelItem(row);
    ShowCount();
}

// If a field is refused, the exception leaves UnitBytes as it was.
void TA4F37SetForm::Commit() { UnitBytes = BuildA4F37(Values()); }

void TA4F37SetForm::ShowParams(TAFN4_ItemBasic_Class& obj, uint16_t) {
    // A unit of another type leaves the controls untouched.
    if (auto* unit = dynamic_cast<TAFN4_F37_Class*>(&obj)) SetValues(A4F37Values(*unit));
}

std::vector<uint8_t> BuildA4F37(const TControlValues& v) {
    const auto& rows = v.Rows(kList);
    // The order here is the byte order of the data unit. A braced list is evaluated from left to
    // right, so with several bad fields the first in this order is the one refused.
    std::vector<uint8_t> out{Byte(v, "edtPort", "端口号"),          ControlWordOf(v, kSerialLists),
                             Byte(v, "edtFrameTO", "报文超时"),     Byte(v, "edtByteTO", "字节超时"),
                             Byte(v, "edtReSendCount", "重发次数"), Byte(v, "edtSeePeriod", "巡测周期")};
    // Bit 7 is set when the box is clear. Three rows give 0x03 with "级联方" ticked and 0x83 without.
    out.push_back(static_cast<uint8_t>((v.Checked("CbMain") ? 0 : 0x80) | (rows.size() & 0x7F)));
    for (const TTableRow& row : TableRows(rows, Columns())) {
        // The four typed digits of the code become BCD.
        const auto code = static_cast<uint16_t>(row.Hex("Code", 4));
        const auto address = static_cast<uint16_t>(row.Int("Address", 0, MaxOfBytes(2)));
        // Both numbers go out low byte first. Code "9101" is read as 0x9101 and written as 01 91;
        // address "00258" is decimal, 0x0102, and written as 02 01. Each row therefore adds four
        // bytes.
        out.insert(out.end(), {static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8),
                               static_cast<uint8_t>(address), static_cast<uint8_t>(address >> 8)});
    }
    return out;
}

TControlValues A4F37Values(const TAFN4_F37_Class& unit) {
    const auto& r = unit.Rec;
    TControlValues v;
    // The tick is the opposite of IsCascaded, in line with the inverted bit that BuildA4F37
    // writes.
    v.Set("edtPort", r.Text("Port"))
        .Set("edtFrameTO", r.Text("FrameTimeout"))
        .Set("edtByteTO", r.Text("ByteTimeout"))
        .Set("edtReSendCount", r.Text("Retries"))
        .Set("edtSeePeriod", r.Text("PollPeriod"))
        .SetChecked("CbMain", !unit.IsCascaded())
        .SetInt("lCount", unit.GetTerminalCount());
    SetControlWord(v, kSerialLists, static_cast<uint8_t>(r.Uint("Control")));
    auto& rows = v.Table(kList);
    // Four hexadecimal digits keep the leading zeros of the code, so 0x0101 is shown as "0101" and
    // encodes to the same bytes again.
    for (size_t i = 0; i < r.Count("Terminal"); ++i)
        rows.push_back({{"Code", IntToHex(r.Uint("Division", i), 4)}, {"Address", r.Text("Address", i)}});
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {
[[maybe_unused]] const bool registered = RegisterEditor<TA4F37SetForm, TAFN4_F37_Class>({
    .MenuItems = {"AFN4FN037"},
    .Fn = 37,
    .Form = &A4F37SetForm,
    .Build = [](TA4F37SetForm& f, TSendFrameStream& s) { s.Write(f.UnitBytes.data(), f.UnitBytes.size()); },
    // 9600 baud, one stop bit, no parity, 8 data bits.
    .Preset =
        [](TA4F37SetForm& f) {
            // Holds nothing but the lists of the control word; the other fields are not part of
            // this preset.
            TControlValues v;
            SetControlWord(v, kSerialLists, 0xC3);
            f.SetValues(v);
        },
    .Fill = [](TA4F37SetForm& f, const TAFN4_F37_Class& u) { f.ShowParams(const_cast<TAFN4_F37_Class&>(u), 0); },
});
}  // namespace
