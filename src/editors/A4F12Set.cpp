/*
 * Shows the terminal's eight state inputs as check boxes and packs them into flag bytes of an F12
 * unit, one bit per input. The boxes are numbered straight through the groups, so a first box
 * number is enough for ByteOf and SetByteOf to find the eight boxes of a byte. BuildA4F12 and
 * A4F12Values must use the same first numbers, or a byte read back would land in the wrong group.
 */
#include "editors/A4F12Set.h"

#include "editors/EditorEntry.h"

#include "PubDef/Common/SysUtils.h"
#include "PubDef/Share/PubShare.h"

QPointer<TA4F12SetForm> A4F12SetForm;

namespace {

std::string BoxName(int n) { return "CheckBox" + IntToStr(n); }

// The lowest box gives bit 0. With first = 9 and only CheckBox9 and CheckBox11 ticked, bits 0 and
// 2 are set and the result is 5.
uint8_t ByteOf(const TControlValues& v, int first) {
    uint8_t b = 0;
    for (int i = 0; i < 8; ++i) SetByteBit(b, i, v.Checked(BoxName(first + i)));
    return b;
}

void SetByteOf(TControlValues& v, int first, uint8_t b) {
    for (int i = 0; i < 8; ++i) v.SetChecked(BoxName(first + i), GetByteBit(b, i));
}

}  // namespace

TA4F12SetForm::TA4F12SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F12SetForm", QStringLiteral("终端状态量输入参数"), 12) {
    using namespace Ctl;
    std::vector<TControlDef> defs;
    const QString groups[] = {QStringLiteral("状态量接入标志位"), QStringLiteral("状态量属性标志位"),
                              QStringLiteral("状态量告警标志位")};
    for (int g = 0; g < 3; ++g) {
        defs.push_back(Group(groups[g], 4));
        // Group g starts at box g * 8 + 1, which gives 1, 9 and 17.
        for (int i = 1; i <= 8; ++i) defs.push_back(Check(BoxName(g * 8 + i).c_str(), QStringLiteral("第%1路").arg(i)));
        defs.push_back(EndGroup());
    }
    Build(defs);
}

void BuildA4F12(const TControlValues& v, TAFN4_F12_Class& unit) {
    unit.Rec.SetUint("Connected", ByteOf(v, 1));
    unit.Rec.SetUint("NormalOpen", ByteOf(v, 9));
}

TControlValues A4F12Values(const TAFN4_F12_Class& unit) {
    TControlValues v;
    SetByteOf(v, 1, static_cast<uint8_t>(unit.Rec.Uint("Connected")));
    SetByteOf(v, 9, static_cast<uint8_t>(unit.Rec.Uint("NormalOpen")));
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

[[maybe_unused]] const bool registered = RegisterEditor<TA4F12SetForm, TAFN4_F12_Class>({
    .MenuItems = {"AFN4FN012"},
    .Fn = 12,
    .Form = &A4F12SetForm,
    .Build = UnitFromValues<TA4F12SetForm>(BuildA4F12),
    .Fill = FillFromValues<TA4F12SetForm>(A4F12Values),
});
}  // namespace
