/*
 * Edits the asset number, a single text of up to 32 GBK bytes. Here the form itself makes the data
 * unit: Commit builds it from the edit and leaves it in DataUnit, from which the entry takes it.
 * Answers come back through ShowParams.
 */
#include "editors/A4F219Set.h"

#include "PubDef/AFN04/PubA4Texts.h"
#include "editors/EditorEntry.h"
#include "platform/TypedFields.h"

QPointer<TA4F219SetForm> A4F219SetForm;

namespace {
TButtonNames SetAndQuery() {
    TButtonNames b = Buttons::SetQueryCancel();
    b.Close = "";
    return b;
}
}  // namespace

TA4F219SetForm::TA4F219SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F219SetForm", QStringLiteral("资产表号"), 219, SetAndQuery()) {
    Build({Ctl::Edit("edtData", QStringLiteral("资产表号"), {}, 32)});
}

void BuildA4F219(const TControlValues& v, TAFN4_F219_Class& unit) {
    unit.Rec.SetGbk("AssetNo", EditGbk(v, "edtData", 32, "资产表号"));
}

// The new unit replaces DataUnit only after it is completely built, so an exception while reading
// the edit leaves the earlier one in place.
void TA4F219SetForm::Commit() {
    auto unit = NewUnit<TAFN4_F219_Class>();
    BuildA4F219(Values(), *unit);
    DataUnit = std::move(unit);
}

void TA4F219SetForm::ShowParams(TAFN4_ItemBasic_Class& obj, uint16_t) {
    // A unit of another class is ignored and the edit keeps its text.
    if (auto* unit = dynamic_cast<TAFN4_F219_Class*>(&obj))
        SetValues(TControlValues().Set("edtData", NonZeroBytesToStr(unit->Rec.Ptr("AssetNo"), 32)));
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

// ShowParams takes a non-const reference to match the base class, hence the cast; it only reads
// the unit.
[[maybe_unused]] const bool registered = RegisterEditor<TA4F219SetForm, TAFN4_F219_Class>({
    .MenuItems = {"AFN4FN219"},
    .Fn = 219,
    .Form = &A4F219SetForm,
    .LinkCheck = false,
    .Build = FormDataUnit<TA4F219SetForm>(),
    .Fill = [](TA4F219SetForm& f, const TAFN4_F219_Class& unit) { f.ShowParams(const_cast<TAFN4_F219_Class&>(unit), 0); },
    .ForTermType = TermTypes::NotVavodo,
});
}  // namespace
