/*
 * Prints the harmonic day units as text lines. One Display serves the daily maxima of currents and
 * voltage contents, the other the over-limit minutes. Both print the base header, then the day,
 * then loop over repeated fields of Rec. Derived classes supply the phase letter and, for the
 * maxima, the quantity name.
 */
#include "PubDef/AFN0D/PubADHarmonic.h"

#include "PubDef/Frame/ItemOut.h"

namespace {

// Both units show their day tag as a start time.
template <class T>
void ShowStartDay(const T& Unit) {
    const TDataFormat20Rec d = Unit.Rec.template Decode<TDataFormat20Class>("Td_d");
    Unit.OutputFormat(0, "起始时间  = 20%.2d.%.2d.%.2d ", d.Year, d.Month, d.Day);
}

}  // namespace

template <const auto& L>
void TAFND_XBVal_Class<L>::Display() {
    auto& Rec = this->Rec;
    // Skips TAFND_Layout_Class::Display, which would print the same day tag a second time under
    // another label.
    TAFND_Basic_Class::Display();
    ShowStartDay(*this);
    // Both names become part of a format string that keeps %d for the order, so neither may
    // contain a percent sign.
    const std::string phase = GetPhaseName(), item = GetItemName();
    const std::string value = phase + "相%d次谐波" + item + "日最大值=";
    const std::string time = phase + "相%d次谐波" + item + "日最大值发生时间=";
    for (size_t i = 0; i < Rec.Count("Order"); ++i) {
        // Orders start at 2: index 0 is the 2nd harmonic, index 17 the 19th.
        const int h = static_cast<int>(i) + 2;
        OutField(*this, Format(value, h), Rec, "Max", "", i);
        OutField(*this, Format(time, h), Rec, "Time", "", i);
    }
    OutField(*this, phase + "相总畸变" + item + "日最大值=", Rec, "TotalMax", "");
    OutField(*this, phase + "相总畸变" + item + "日最大值发生时间=", Rec, "TotalTime", "");
}

// Display is defined in this source file, so a further layout needs its own instantiation here or
// its classes fail to link.
template class TAFND_XBVal_Class<HarmonicMaxLayout<6>>;
template class TAFND_XBVal_Class<HarmonicMaxLayout<5>>;

void TAFND_G16_Class::Display() {
    TAFND_Basic_Class::Display();
    ShowStartDay(*this);
    // Tests for EE bytes before converting, so a missing value becomes the no-data text while a
    // real 0 still prints as 0.
    auto minutes = [this](decltype(Rec)::TName Field, size_t I) {
        return Rec.IsEE(Field, I) ? std::string("无此项数据") : std::to_string(Rec.Uint(Field, I));
    };
    const std::string phase = GetItemName();
    OutputParts(0, "谐波次数 = ", std::to_string(Rec.Uint("Orders")));
    Output(phase + "相总畸变电压含有率越限日累计时间 = " + minutes("VoltageTotal", 0), 0);
    for (size_t i = 0; i < Rec.Count("Voltage"); ++i)
        OutputFormat(0, phase + "相次%d谐波电压含有率越限日累计时间 = %s", static_cast<int>(i) + 2, minutes("Voltage", i));
    Output(phase + "相总畸变电流越限日累计时间 = " + minutes("CurrentTotal", 0), 0);
    for (size_t i = 0; i < Rec.Count("Current"); ++i)
        OutputFormat(0, phase + "相次%d谐波电流越限日累计时间 = %s", static_cast<int>(i) + 2, minutes("Current", i));
}
