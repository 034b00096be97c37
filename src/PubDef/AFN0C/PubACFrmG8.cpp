/*
 * Lists harmonic values phase by phase from tables that pair a layout field with its label. Both
 * methods print N first and then loop over the values loaded for each field, so the number of
 * lines follows the data and not N. Index i holds order i + 2, because the fields start at order
 * 2.
 */
#include "PubDef/AFN0C/PubACFrmG8.h"

#include "PubDef/Common/Format.h"
#include "PubDef/Frame/ItemOut.h"

void TAFNC_F57_Class::Display() {
    using TName = TRecord<AfncF57Layout>::TName;
    struct TRow {
        TName Field;
        const char* Label;
    };
    OutputFormat(0, "谐波次数=%d", Rec.Int("N"));
    static constexpr TRow voltages[] = {
        {"UA", "A相%2d次谐波电压 = "}, {"UB", "B相%2d次谐波电压 = "}, {"UC", "C相%2d次谐波电压 = "}};
    for (size_t p = 0; p < 3; ++p) {
        if (p > 0) Output("", 0);
        // With N = 5 a phase has four values: i = 0 to 3 print as orders 2 to 5.
        for (size_t i = 0; i < Rec.Loaded(voltages[p].Field); ++i)
            OutField(*this, Format(voltages[p].Label, static_cast<int>(i) + 2), Rec, voltages[p].Field, "", i);
    }
    static constexpr TRow currents[] = {
        {"IA", "A相%2d次谐波电流 = "}, {"IB", "B相%2d次谐波电流 = "}, {"IC", "C相%2d次谐波电流 = "}};
    for (const auto& c : currents) {
        // Two empty lines precede each current phase, the first included, which also parts it from
        // the voltages.
        Output("", 0);
        Output("", 0);
        for (size_t i = 0; i < Rec.Loaded(c.Field); ++i)
            OutField(*this, Format(c.Label, static_cast<int>(i) + 2), Rec, c.Field, "", i);
    }
    Output("", 0);
}

void TAFNC_F58_Class::Display() {
    using TName = TRecord<AfncF58Layout>::TName;
    // Field, label, and whether it is a total (one value, no order).
    struct TRow {
        TName Field;
        const char* Label;
        bool Total;
    };
    OutputFormat(0, "谐波次数=%d", Rec.Int("N"));
    static constexpr TRow parts[] = {
        {"TotalUA", "A相总谐波电压含有率 = ", true}, {"UA", "A相%2d次谐波电压含有率 = ", false},
        {"TotalUB", "B相总谐波电压含有率 = ", true}, {"UB", "B相%2d次谐波电压含有率 = ", false},
        {"TotalUC", "C相总谐波电压含有率 = ", true}, {"UC", "C相%2d次谐波电压含有率 = ", false},
        {"IA", "A相%2d次谐波电流含有率 = ", false},  {"IB", "B相%2d次谐波电流含有率 = ", false},
        {"IC", "C相%2d次谐波电流含有率 = ", false}};
    for (const auto& p : parts) {
        // A total is one value and its label has no %2d, so it skips Format and the order loop.
        if (p.Total) {
            OutField(*this, p.Label, Rec, p.Field, "");
            continue;
        }
        for (size_t i = 0; i < Rec.Loaded(p.Field); ++i)
            OutField(*this, Format(p.Label, static_cast<int>(i) + 2), Rec, p.Field, "", i);
    }
    Output("", 0);
}
