/*
 * Edits the terminal's identity and communication settings, each with a check box marking it as
 * changed, and converts them to and from an F162 unit. The device number takes a path of its own:
 * Commit converts it to GBK and keeps it in the form, and the Build handler passes it on together
 * with the other control values. BuildA4F162 then gathers the boxes into a flag word, reads the
 * edits, fills the record and computes the checksum. A4F162Values shows a received unit, including
 * its checksum as received.
 */
#include "editors/A4F162Set.h"

#include "PubDef/Common/Format.h"
#include "editors/EditorEntry.h"
#include "editors/TableCells.h"
#include "platform/TypedFields.h"

QPointer<TA4F162SetForm> A4F162SetForm;

namespace {
std::string BoxName(int n) { return "CheckBox" + IntToStr(n); }
}  // namespace

TA4F162SetForm::TA4F162SetForm(QWidget* owner) : TEditorForm(owner, "TA4F162SetForm", QStringLiteral("终端地址"), 162) {
    using namespace Ctl;
    Build({Group(QString(), 2),
           Check("CheckBox1", QStringLiteral("行政区划码A1")), Edit("xzqhEdit", QString(), QStringLiteral("0000")),
           Check("CheckBox2", QStringLiteral("终端地址A2")), Edit("AddrEdit", QString(), QStringLiteral("0000")),
           Check("CheckBox3", QStringLiteral("设备编号")), Edit("edt1", QString(), QString(), 8),
           Check("CheckBox4", QStringLiteral("通讯类型")), Edit("edt2", QString(), QStringLiteral("0")),
           Check("CheckBox5", QStringLiteral("232口通讯控制字")), Edit("edt3", QString(), QStringLiteral("0")),
           Check("CheckBox6", QStringLiteral("RS通信类型")),
           Combo("cbb1", QString(), {QStringLiteral("无RS"), QStringLiteral("RS11/15"), QStringLiteral("RS9/15")}),
           Check("CheckBox7", QStringLiteral("地区标识")), Edit("edt5", QString(), QStringLiteral("0")),
           Check("CheckBox8", QStringLiteral("厂商标识")), Edit("edt6", QString(), QStringLiteral("0")),
           Label("", QString()), Edit("edt7", QString(), QStringLiteral("0")),
           Check("CheckBox9", QStringLiteral("预留")), Label("", QString()),
           Check("CheckBox10", QStringLiteral("校验和")), Edit("edt8", QString(), QStringLiteral("0")),
           EndGroup()});
}

// Must run before the Build handler, which reads DeviceNo and not the edit; text changed after the
// commit is not sent until the next one.
void TA4F162SetForm::Commit() { DeviceNo = EditGbk(Values(), "edt1", 8, "设备编号"); }

void BuildA4F162(const TControlValues& v, const TGbkText& deviceNo, TAFN4_F162_Class& unit) {
    auto& r = unit.Rec;
    uint16_t flags = 0;
    // Box n sets bit n - 1, so CheckBox1 and CheckBox3 alone give 0x0005. A4F162Values shifts by
    // the same n - 1 to tick them again.
    for (int n = 1; n <= 16; ++n)
        if (v.Checked(BoxName(n))) flags = static_cast<uint16_t>(flags | (1u << (n - 1)));
    // Each edit is named by its box; the addresses are typed as four hexadecimal digits.
    const auto a1 = static_cast<uint16_t>(EditWhole(v, "xzqhEdit", TFieldRange::OfHexDigits(4), "行政区划码A1"));
    // All edits are read before the first field is set, so an input that fails to convert leaves
    // the record as it was.
    const auto a2 = static_cast<uint16_t>(EditWhole(v, "AddrEdit", TFieldRange::OfHexDigits(4), "终端地址A2"));
    const auto commType = static_cast<uint8_t>(EditWhole(v, "edt2", r.Range("CommType"), "通讯类型"));
    const auto rs232 = static_cast<uint8_t>(EditWhole(v, "edt3", r.Range("Rs232Control"), "232口通讯控制字"));
    const auto rsType = static_cast<uint8_t>(v.Index("cbb1"));
    const auto area = static_cast<uint8_t>(EditWhole(v, "edt5", r.Range("Region"), "地区标识"));
    r.SetUint("Enable", flags);
    r.SetUint("Division", a1);
    r.SetUint("Address", a2);
    r.SetGbk("DeviceNo", deviceNo);
    r.SetUint("CommType", commType);
    r.SetUint("Rs232Control", rs232);
    r.SetUint("RsCommType", rsType);
    r.SetUint("Region", area);
    // The edits edt6, edt7 and edt8 are only filled from an answer. What is typed there is not
    // read: two of the fields go out as 0 and the checksum is computed.
    r.SetUint("Manufacturer", 0);
    r.SetUint("Reserved", 0);
    const uint8_t spare[4] = {};
    r.SetBytes("Spare", spare, sizeof spare);
    // The total is kept wide and cut to its low byte at the end. With flags 0x0005, A1 0x1234, A2
    // 0x00F0, communication type 1, the rest 0 and no device number, 5 + 52 + 240 + 1 = 298,
    // stored as 42.
    unsigned sum = (flags & 0xFFu) + (a1 & 0xFFu) + (a2 & 0xFFu) + commType + rs232 + rsType + area;
    for (const char b : deviceNo.Bytes()) sum += static_cast<uint8_t>(b);
    r.SetUint("Checksum", sum & 0xFF);
}

TControlValues A4F162Values(const TAFN4_F162_Class& unit) {
    const auto& r = unit.Rec;
    TControlValues v;
    // Zero-padded to four hexadecimal digits, the form in which BuildA4F162 reads it: 0x0123 is
    // shown as "0123".
    v.Set("xzqhEdit", Format("%.4x", r.Int("Division")));
    v.Set("AddrEdit", Format("%.4x", r.Int("Address")));
    v.Set("edt1", FieldText(r.Ptr("DeviceNo"), 8));
    v.Set("edt2", IntToStr(r.Int("CommType")));
    v.Set("edt3", IntToStr(r.Int("Rs232Control")));
    v.SetIndex("cbb1", r.Int("RsCommType"));
    v.Set("edt5", IntToStr(r.Int("Region")));
    v.Set("edt6", IntToStr(r.Int("Manufacturer")));
    v.Set("edt7", IntToStr(r.Int("Reserved")));
    v.Set("edt8", IntToStr(r.Int("Checksum")));
    for (int n = 1; n <= 16; ++n) v.SetChecked(BoxName(n), (r.Uint("Enable") >> (n - 1)) & 1);
    return v;
}

namespace {
[[maybe_unused]] const bool registered = RegisterEditor<TA4F162SetForm, TAFN4_F162_Class>({
    .MenuItems = {"N1621"},
    .Fn = 162,
    .Form = &A4F162SetForm,
    .Build =
        [](TA4F162SetForm& form, TSendFrameStream& stream) {
            // UnitFromValues does not fit here, because the builder needs the form's DeviceNo
            // besides the control values.
            auto unit = TAFN4_ItemBasic_Class::Create<TAFN4_F162_Class>();
            BuildA4F162(form.Values(), form.DeviceNo, *unit);
            unit->WriteToStream(stream, 0);
        },
    .Fill = FillFromValues<TA4F162SetForm>(A4F162Values),
});
}  // namespace
