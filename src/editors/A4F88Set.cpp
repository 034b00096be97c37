/*
 * Moves an asset number between hexadecimal text, first pair leading, and a fixed field of 15
 * bytes stored in the opposite order with FF in the unused bytes. Commit brings the edit to an
 * even number of digits, because BuildA4F88 reads the text as pairs. The measuring point is taken
 * from its own edit by the registration.
 */
#include "editors/A4F88Set.h"

#include <QLineEdit>
#include <algorithm>
#include <cstring>

#include "PubDef/Common/SysUtils.h"
#include "PubDef/Share/PubShare.h"
#include "editors/EditorEntry.h"
#include "platform/TypedFields.h"

QPointer<TA4F88SetForm> A4F88SetForm;

namespace {
TButtonNames SetAndQuery() {
    TButtonNames b = Buttons::SetQueryCancel();
    b.Close = "";
    return b;
}
}  // namespace

TA4F88SetForm::TA4F88SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F88SetForm", QStringLiteral("电能表资产编号"), 88, SetAndQuery()) {
    using namespace Ctl;
    Build({Edit("edtData", QStringLiteral("电能表资产编号 "), {}, 30),
           Edit("edtControlEdit", QStringLiteral("测量点号    "), QStringLiteral("0"))});
    Query.Kind = 2;
}

void TA4F88SetForm::Commit() {
    QLineEdit* edit = EditNamed(QStringLiteral("edtData"));
    // Trimmed before counting, so blanks at the ends cannot change the parity: " 12345" becomes
    // "F12345".
    QString text = QString::fromStdString(Trim(edit->text().toStdString()));
    if (text.size() % 2 == 1) text.prepend(QLatin1Char('F'));
    edit->setText(text);
}

void BuildA4F88(const TControlValues& v, TAFN4_F88_Class& unit) {
    uint8_t* asset = unit.Rec.MutablePtr("AssetNo");
    std::memset(asset, 0xFF, 15);
    const std::string text = v.Text("edtData");
    const std::vector<uint8_t> pairs = NamedField("电能表资产编号", [&] {
        std::vector<uint8_t> bytes = TypedHex(text);
        // Refused before the copy below, which would otherwise run past the field.
        if (bytes.size() > 15) throw ConversionError("长度为" + std::to_string(bytes.size()) + "字节，最多15字节");
        return bytes;
    });
    std::copy(pairs.begin(), pairs.end(), asset);
    // "F12345" is F1 23 45 and is stored as 45 23 F1, with FF in the twelve bytes after it.
    std::reverse(asset, asset + pairs.size());
}

TControlValues A4F88Values(const TAFN4_F88_Class& unit) {
    uint8_t asset[15];
    std::memcpy(asset, unit.Rec.Ptr("AssetNo"), 15);
    // All 15 bytes are turned, so a shorter number comes back with its filler in front: 24 F
    // digits, then F12345 in that case.
    std::reverse(asset, asset + 15);
    TControlValues v;
    v.Set("edtData", HexDigits(asset, 15));
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

[[maybe_unused]] const bool registered = RegisterEditor<TA4F88SetForm, TAFN4_F88_Class>({
    .MenuItems = {"AFN4FN088"},
    .Fn = 88,
    .Form = &A4F88SetForm,
    .Pn = TPnSource::NamedEdit,
    .PnEdit = "edtControlEdit",
    .Build = UnitFromValues<TA4F88SetForm>(BuildA4F88),
    .Fill = FillFromValues<TA4F88SetForm>(A4F88Values),
    .AtStartup = true,
});
}  // namespace
