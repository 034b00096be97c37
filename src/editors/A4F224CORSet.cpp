/*
 * Edits 31 trace switches, packed as bits of one 32-bit value. Boxes, labels and bits all go by
 * the number n from 1 to 31, and the box names come from one helper used by the layout, the set
 * and the answer. A further box at the top ticks or clears them all at once and is not itself
 * sent.
 */
#include "editors/A4F224CORSet.h"

#include <QCheckBox>

#include "editors/EditorEntry.h"

QPointer<TA4F224CORSetForm> A4F224CORSetForm;

namespace {

// With bit 0 unused, 31 is the most that a 32-bit value can hold; a larger count would shift past
// its width below.
constexpr int kTraces = 31;
// The position in this table decides the bit a name stands for: TR_BUSINESS is bit 1 and TR_DSTOR
// bit 31. Inserting a name in the middle would relabel every switch after it.
constexpr const char* kTraceNames[kTraces] = {
    "TR_BUSINESS", "TR_BUSINESS_BUF", "TR_UPDATE",   "TR_LINK",      "TR_CHANNEL",     "TR_CHANNEL_BUF",
    "TR_WLM",      "TR_WLM_BUF",      "TR_DEVICE",   "TR_AID",       "TR_DPROC",       "TR_METER",
    "TR_ALARM",    "TR_ALARM_CHECK",  "TR_DSTAT",    "TR_FREEZE",    "TR_LOADCTRL",    "TR_LOADCTRL_SWITCH",
    "TR_MEASURE",  "TR_TASK",         "TR_METERLIB", "TR_SYSTEM",    "TR_HELPER",      "TR_MBUF",
    "TR_PULSE",    "TR_PULSE_READ",   "TR_PLC",      "TR_ETHERNET",  "TR_PPP",         "TR_ESAM",
    "TR_DSTOR"};

std::string TraceBox(int n) { return "ACTCheckBox" + std::to_string(n); }

// "TRACE1  TR_BUSINESS" ... "TRACE10 TR_AID": the name starts in column 9.
QString TraceLabel(int n) {
    QString head = QStringLiteral("TRACE%1").arg(n);
    return head.leftJustified(8, QLatin1Char(' ')) + QString::fromLatin1(kTraceNames[n - 1]);
}

}  // namespace

TA4F224CORSetForm::TA4F224CORSetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F224CORSetForm", QStringLiteral("trace配置记录"), 224) {
    using namespace Ctl;
    // Owns the box names while defs is in use, since Check receives only c_str() pointers.
    std::vector<std::string> names;
    for (int n = 1; n <= kTraces; ++n) names.push_back(TraceBox(n));
    std::vector<TControlDef> defs{Check("cbSelectAllACT", QStringLiteral("全选")), Group(QString(), 6)};
    for (int n = 1; n <= kTraces; ++n) {
        defs.push_back(Label("", TraceLabel(n)));
        defs.push_back(Check(names[n - 1].c_str(), QStringLiteral("记录")));
    }
    defs.push_back(EndGroup());
    Build(defs);
    // Every box that exists takes the state of "全选".
    auto* all = findChild<QCheckBox*>(QStringLiteral("cbSelectAllACT"));
    // Works one way: changing a single box leaves "全选" as it is. Passing the form as context ends
    // the connection with it.
    connect(all, &QCheckBox::toggled, this, [this](bool on) {
        // The loop runs past the 31 boxes, so the null check is what skips 32 to 64.
        for (int n = 1; n <= 64; ++n)
            if (auto* box = findChild<QCheckBox*>(QString::fromStdString(TraceBox(n)))) box->setChecked(on);
    });
}

void BuildA4F224COR(const TControlValues& v, TAFN4_F224COR_Class& unit) {
    uint32_t bits = 0;
    // Boxes 1 and 3 give 2 | 8 = 10. The unsigned 1u keeps the shift into bit 31 well defined.
    for (int n = 1; n <= kTraces; ++n)
        if (v.Checked(TraceBox(n))) bits |= 1u << n;
    unit.Rec.SetUint("Trace", bits);
}

// Bit 0 is not read.
TControlValues A4F224CORValues(const TAFN4_F224COR_Class& unit) {
    const auto bits = unit.Rec.Uint("Trace");
    TControlValues v;
    for (int n = 1; n <= kTraces; ++n) v.SetChecked(TraceBox(n), (bits >> n & 1) != 0);
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

[[maybe_unused]] const bool registered = RegisterEditor<TA4F224CORSetForm, TAFN4_F224COR_Class>({
    .MenuItems = {"AFN4FN224COR"},
    .Fn = 224,
    .Form = &A4F224CORSetForm,
    .LinkCheck = false,
    .Build = UnitFromValues<TA4F224CORSetForm>(BuildA4F224COR),
    .Fill = FillFromValues<TA4F224CORSetForm>(A4F224CORValues),
    .ForTermType = TermTypes::Vavodo,
});
}  // namespace
