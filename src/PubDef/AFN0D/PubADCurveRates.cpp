/*
 * Prints curves whose points hold several values: three phase angles, or a total followed by M
 * rate readings. The base Display methods own the loop or hand it to ShowRatePoints, while derived
 * classes supply only labels, units or an item name.
 */
#include "PubDef/AFN0D/PubADCurveRates.h"

#include "PubDef/Frame/ItemOut.h"
#include "PubDef/Monitor/RatePoints.h"

namespace {

const char* const VoltageAngles[] = {"Uab/Ua相位角%d  = ", "Ub相位角%d      = ", "Ucb/Uc相位角%d  = "};
const char* const CurrentAngles[] = {"Ia相位角%d  = ", "Ib相位角%d  = ", "Ic相位角%d  = "};

}  // namespace

void TAFND_Angle_Basic_Class::Display() {
    TAFND_Layout_Class::Display();
    const char* const* labels = AngleLabels();
    // The bound is the number of groups loaded, not the Points field. Labels count from 1, so i =
    // 0 prints as point 1.
    for (size_t i = 0; i < Rec.Loaded("Angle"); ++i) {
        const int no = static_cast<int>(i) + 1;
        OutField(*this, Format(labels[0], no), Rec, "First", "", i);
        OutField(*this, Format(labels[1], no), Rec, "Second", "", i);
        OutField(*this, Format(labels[2], no), Rec, "Third", "", i);
        Output("", 0);
    }
}

const char* const* TAFND_F109_class::AngleLabels() const { return VoltageAngles; }
const char* const* TAFND_F110_class::AngleLabels() const { return CurrentAngles; }

void TAFND_RateCurve_Basic_Class::Display() {
    TAFND_Layout_Class::Display();
    // EEH marks absent data and must be caught before M is used as a count, or it would be taken
    // for 238 rates.
    if (Rec.Uint("M") == 0xEE) return Output("费率数  =无该项数据", 0);
    const int m = Rec.Int("M");
    OutputFormat(0, "费率数  =%d个", m);
    ShowRatePoints(
        *this, Rec, Rec.Int("Points"), m, [this](int) { return std::string(TotalLabel()); },
        [this](int r, int) { return Format(RateLabel(), r); }, "kwh", RateUnit());
}

void TAFND_G19_QZ_Class::Display() {
    OutField(*this, "起始时间  =", Rec, "Td_c", "");
    OutputFormat(0, "数据密度  = %d", Rec.Int("Density"));
    OutputFormat(0, "数据点数  = %d", Rec.Int("Points"));
    const int m = Rec.Int("M");
    OutputFormat(0, "费率数  =%d个", m);
    const std::string item = GetItemName();
    // The callbacks receive the rate r and the point k; item is captured by reference and outlives
    // the call.
    ShowRatePoints(
        *this, Rec, Rec.Int("Points"), m, [&item](int k) { return Format("测量点%s总电能量示值%d= ", item, k); },
        [&item](int r, int k) { return Format("测量点%s费率%d电能量示值%d= ", item, r, k); }, "kwh", "kwh");
}
