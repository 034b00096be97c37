/*
 * Prints the rate tables F33 to F40: a reading date, the rate count M, then four blocks, each with
 * a total and its values per rate. The Displays hold nothing but labels; ShowBlocks does the work
 * for whichever layout the class has, matching label pair b with the fields of block b. How a
 * value is formatted depends on the layout, not on the label.
 */
#include "PubDef/AFN0C/PubACFrmG5.h"

#include <algorithm>
#include <string>

#include "PubDef/Common/Format.h"
#include "PubDef/Frame/ItemOut.h"

// The body is in this source file, so it is instantiated through the Display methods below; a call
// from another source file would need an explicit instantiation.
template <const auto& L>
void TAFNC_RateBlocks_Class<L>::ShowBlocks(const TRateLabels& Labels) {
    // The base class depends on L, so its members are not found by plain name; hence this alias
    // and the this-> before the output calls.
    auto& Rec = this->Rec;
    TAFNC_Basic_Class::Display();
    OutField(*this, "抄表日期 = ", Rec, "Time", "");
    // A local M: the display must not change the length the walk already took.
    int M = static_cast<int>(Rec.Uint("M"));
    // Without a rate count up to four rates are still shown, after a line saying that the count
    // has no data.
    if (M == NoRateCount) {
        M = 4;
        this->Output("费率数M   = 无数据", 0);
    } else {
        this->OutputFormat(0, "费率数M   = %2d", M);
    }
    this->Output("", 0);
    using TName = typename TRecord<L>::TName;
    // Index b ties these names to Rates and Labels, so the three must keep the same block order.
    static constexpr TName Totals[4] = {"Total1", "Total2", "Total3", "Total4"};
    static constexpr TName Rates[4] = {"Rate1", "Rate2", "Rate3", "Rate4"};
    for (size_t b = 0; b < 4; ++b) {
        // The smaller of the two limits applies: M = 4 with a count of 2 prints two rates. A count
        // of 0 leaves the block with its total and the empty line.
        const size_t Shown = std::min(static_cast<size_t>(M), Rec.Count(Rates[b]));
        OutField(*this, Labels[b].Total, Rec, Totals[b], "");
        // The rate label is a format string with one integer place, filled with r + 1.
        for (size_t r = 0; r < Shown; ++r)
            OutField(*this, Format(Labels[b].Rate, static_cast<int>(r + 1)), Rec, Rates[b], "", r);
        this->Output("", 0);
    }
}

void TAFNC_F33_Class::Display() {
    ShowBlocks({{{"当前正向有功总电能示值      = ", "当前费率%d正向有功总电能示值 = "},
                 {"当前正向无功（组合无功1）总电能示值      = ", "当前费率%d正向无功（组合无功1）总电能示值 = "},
                 {"当前一象限无功总电能示值      = ", "当前一象限费率%d无功总电能示值 = "},
                 {"当前四象限无功总电能示值      = ", "当前四象限费率%d无功总电能示值 = "}}});
}

void TAFNC_F34_Class::Display() {
    ShowBlocks({{{"当前反向有功总电能示值      = ", "当前费率%d反向有功总电能示值 = "},
                 {"当前反向无功（组合无功2）总电能示值      = ", "当前费率%d反向无功（组合无功2）总电能示值 = "},
                 {"当前二象限无功总电能示值      = ", "当前二象限费率%d无功总电能示值 = "},
                 {"当前三象限无功总电能示值      = ", "当前三象限费率%d无功总电能示值 = "}}});
}

// Blocks 1 and 3 are demands, and blocks 2 and 4 the times at which they occurred; the label pairs
// must alternate in the same way, here and in F36, F39 and F40.
void TAFNC_F35_Class::Display() {
    ShowBlocks({{{"当月正向有功总最大需量     = ", "当月正向有功费率%2d最大需量 = "},
                 {"当月正向有功总最大需量发生时间       = ", "当月正向有功费率%2d最大需量发生时间   = "},
                 {"当月正向无功总最大需量     = ", "当月正向无功费率%2d最大需量 = "},
                 {"当月正向无功总最大需量发生时间       = ", "当月正向无功费率%2d最大需量发生时间   = "}}});
}

void TAFNC_F36_Class::Display() {
    ShowBlocks({{{"当月反向有功总最大需量     = ", "当月反向有功费率%2d最大需量 = "},
                 {"当月反向有功总最大需量发生时间       = ", "当月反向有功费率%2d最大需量发生时间   = "},
                 {"当月反向无功总最大需量     = ", "当月反向无功费率%2d最大需量 = "},
                 {"当月反向无功总最大需量发生时间       = ", "当月反向无功费率%2d最大需量发生时间   = "}}});
}

void TAFNC_F37_Class::Display() {
    ShowBlocks(
        {{{"上月（上一结算日）正向有功总电能示值       = ", "上月（上一结算日）费率%d正向有功总电能示值  = "},
          {"上月（上一结算日）正向无功总电能示值       = ", "上月（上一结算日）费率%d正向无功总电能示值  = "},
          {"上月（上一结算日）一象限无功总电能示值      = ", "上月（上一结算日）一象限费率%d无功总电能示值 = "},
          {"上月（上一结算日）四象限无功总电能示值      = ", "上月（上一结算日）四象限费率%d无功总电能示值 = "}}});
}

void TAFNC_F38_Class::Display() {
    ShowBlocks({{{"上月反向有功总电能示值        = ", "上月费率%d反向有功总电能示值   = "},
                 {"上月反向无功总电能示值        = ", "上月费率%d反向无功总电能示值   = "},
                 {"上月二象限无功总电能示值      = ", "上月二象限费率%d无功总电能示值 = "},
                 {"上月三象限无功总电能示值      = ", "上月三象限费率%d无功总电能示值 = "}}});
}

void TAFNC_F39_Class::Display() {
    ShowBlocks({{{"上月（上一结算日）正向有功总最大需量     = ", "上月（上一结算日）正向有功费率%2d最大需量 = "},
                 {"上月（上一结算日）正向有功总最大需量发生时间       = ",
                  "上月（上一结算日）正向有功费率%2d最大需量发生时间   = "},
                 {"上月（上一结算日）正向无功总最大需量     = ", "上月（上一结算日）正向无功费率%2d最大需量 = "},
                 {"上月（上一结算日）正向无功总最大需量发生时间       = ",
                  "上月（上一结算日）正向无功费率%2d最大需量发生时间   = "}}});
}

void TAFNC_F40_Class::Display() {
    ShowBlocks({{{"上月（上一结算日）反向有功总最大需量     = ", "上月（上一结算日）反向有功费率%2d最大需量 = "},
                 {"上月（上一结算日）反向有功总最大需量发生时间       = ",
                  "上月（上一结算日）反向有功费率%2d最大需量发生时间   = "},
                 {"上月（上一结算日）反向无功总最大需量     = ", "上月（上一结算日）反向无功费率%2d最大需量 = "},
                 {"上月（上一结算日）反向无功总最大需量发生时间       = ",
                  "上月（上一结算日）反向无功费率%2d最大需量发生时间   = "}}});
}
