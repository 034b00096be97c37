#include "editors/A4F4Set.h"

#include "editors/EditorEntry.h"

#include "PubDef/Common/SysUtils.h"

QPointer<TA4F4SetForm> A4F4SetForm;

namespace {

constexpr int Digits = 16;

template <class TSet>
void SetDigits(const std::string& text, TSet set) {
    const QString t = QString::fromStdString(text);
    for (int i = 0; i < Digits; ++i)
        set(i, i < t.size() ? static_cast<int>(StrToInt(QString(t[i]).toStdString())) : 15);
}

template <class TGet>
std::string DigitsText(TGet get) {
    std::string s;
    for (int i = 0; i < Digits; ++i)
        if (const int d = get(i); d <= 11) s += IntToStr(d);
    return s;
}

}  // namespace

TA4F4SetForm::TA4F4SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F4SetForm", QStringLiteral("主站电话号码和短信中心号码"), 4) {
    using namespace Ctl;
    const QString zeros = QStringLiteral("0000000000000000");
    Build({
        Edit("ZEdit", QStringLiteral("主站手机号码"), zeros),
        Edit("SMEdit", QStringLiteral("短信中心号码"), zeros),
    });
}

void BuildA4F4(const TControlValues& v, TAFN4_F4_Class& unit) {
    SetDigits(v.Text("ZEdit"), [&unit](int i, int d) { unit.SetPhoneDigit(i, d); });
    SetDigits(v.Text("SMEdit"), [&unit](int i, int d) { unit.SetSmsCenterDigit(i, d); });
}

TControlValues A4F4Values(const TAFN4_F4_Class& unit) {
    TControlValues v;
    v.Set("ZEdit", DigitsText([&unit](int i) { return unit.GetPhoneDigit(i); }));
    v.Set("SMEdit", DigitsText([&unit](int i) { return unit.GetSmsCenterDigit(i); }));
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {
TProduceFill ProduceA4F4(const TAFN4_F4_Class& unit) {
    TProduceFill p;
    p.Values = A4F4Values(unit);
    p.MemoBefore = {"接收：参数F4返回"};
    return p;
}

[[maybe_unused]] const bool registered = RegisterEditor<TA4F4SetForm, TAFN4_F4_Class>({
    .MenuItems = {"AFN4FN004"},
    .Fn = 4,
    .Form = &A4F4SetForm,
    .Build = UnitFromValues<TA4F4SetForm>(BuildA4F4),
    .Fill = FillFromValues<TA4F4SetForm>(A4F4Values),
    .Produce = ProduceA4F4,
});
}  // namespace
