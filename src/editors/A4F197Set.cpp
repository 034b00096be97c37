/*
 * Edits the terminal's name; sending writes the 30 bytes straight to the stream in reversed order,
 * while an answer is shown from a unit that has already turned them round.
 */
#include "editors/A4F197Set.h"

#include <algorithm>

#include "PubDef/AFN04/PubA4Texts.h"
#include "editors/EditorEntry.h"
#include "platform/TypedFields.h"

QPointer<TA4F197SetForm> A4F197SetForm;

TA4F197SetForm::TA4F197SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F197SetForm", QStringLiteral("设置终端名称"), 197) {
    Build({Ctl::Edit("xzqhEdit", QStringLiteral("终端名称"))});
}

void BuildA4F197(const TControlValues& v, TSendFrameStream& stream) {
    uint8_t name[30];
    TextToField(EditGbk(v, "xzqhEdit", sizeof name, "终端名称"), name, sizeof name);
    // The whole buffer is reversed, padding included, so "ABC" goes out as 27 zero bytes followed
    // by "CBA". Reversing only the text would put the zeros at the wrong end.
    std::reverse(name, name + sizeof name);
    stream.Write(name, sizeof name);
}

// The unit turns the received bytes round as it loads them.
TControlValues A4F197Values(const TAFN4_F197_Class& unit) {
    TControlValues v;
    v.Set("xzqhEdit", NonZeroBytesToStr(unit.Rec.Ptr("Name"), 30));
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

[[maybe_unused]] const bool registered = RegisterEditor<TA4F197SetForm, TAFN4_F197_Class>({
    .MenuItems = {"N1971"},
    .Fn = 197,
    .Form = &A4F197SetForm,
    .Build = [](TA4F197SetForm& f, TSendFrameStream& s) { BuildA4F197(f.Values(), s); },
    .Fill = FillFromValues<TA4F197SetForm>(A4F197Values),
    .AtStartup = true,
});
}  // namespace
