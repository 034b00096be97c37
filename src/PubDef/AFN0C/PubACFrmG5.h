#pragma once
// Class-1 energy indications (F33, F34, F37, F38) and maximum demands with their times (F35,
// F36, F39, F40) of a measuring point: the reading time, the rate count M, then four blocks of
// a total and M rate values.
#include <array>
#include <cstdint>

#include "PubDef/AFN0C/TAFNC_Basic_Class.h"

inline constexpr uint8_t NoRateCount = 0xEE;

// M as the count of rate values. M = EEH (no data) counts 238, a length past any frame.
inline constexpr int CountRates(uint64_t v) { return static_cast<int>(v & 0xFF); }
// M = EEH reads the layout of four rates, so the walk still steps over a unit without data.
inline constexpr int CountRatesOrFour(uint64_t v) { return v == NoRateCount ? 4 : static_cast<int>(v & 0xFF); }

// The reading time, M, and four blocks of a total and M rates, block k in format Fk.
template <int (*Rule)(uint64_t), uint8_t F1, uint8_t F2, uint8_t F3, uint8_t F4>
consteval auto MakeRateBlocksLayout() {
    return MakeLayout(Fmt(15, "Time"), Bin("M", 1), Fmt(F1, "Total1"), Fmt(F1, "Rate1").CountBy("M", Rule),
                      Fmt(F2, "Total2"), Fmt(F2, "Rate2").CountBy("M", Rule), Fmt(F3, "Total3"),
                      Fmt(F3, "Rate3").CountBy("M", Rule), Fmt(F4, "Total4"), Fmt(F4, "Rate4").CountBy("M", Rule));
}
template <int (*Rule)(uint64_t), uint8_t F1, uint8_t F2, uint8_t F3, uint8_t F4>
inline constexpr auto RateBlocksLayout = MakeRateBlocksLayout<Rule, F1, F2, F3, F4>();
// Indications: block 1 A.14, blocks 2 to 4 A.11; 23 + 17M bytes.
template <int (*Rule)(uint64_t)>
inline constexpr auto& IndicationLayout = RateBlocksLayout<Rule, 14, 11, 11, 11>;
// Demands: blocks 1 and 3 A.23, blocks 2 and 4 (their times) A.17; 20 + 14M bytes.
template <int (*Rule)(uint64_t)>
inline constexpr auto& DemandLayout = RateBlocksLayout<Rule, 23, 17, 23, 17>;

// The labels of one block: the total's, and the rates' with one %d (or %2d) for the rate.
struct TRateBlockLabels {
    const char* Total;
    const char* Rate;
};
using TRateLabels = std::array<TRateBlockLabels, 4>;

// The shared display of F33 to F40, each value by the format its layout declares.
template <const auto& L>
class TAFNC_RateBlocks_Class : public TAFNC_Layout_Class<L, 2> {
protected:
    void ShowBlocks(const TRateLabels& Labels);
};

// F33 当前正向有/无功电能示值、一/四象限无功电能示值（总、费率1~M）
class TAFNC_F33_Class : public TAFNC_RateBlocks_Class<IndicationLayout<CountRates>> {
    TB_UNIT(TAFNC_F33_Class, 33)
public:
    void Display() override;
};

// F34 当前反向有/无功电能示值、二/三象限无功电能示值（总、费率1~M）
class TAFNC_F34_Class : public TAFNC_RateBlocks_Class<IndicationLayout<CountRates>> {
    TB_UNIT(TAFNC_F34_Class, 34)
public:
    void Display() override;
};

// F35 当月正向有/无功最大需量及发生时间（总、费率1~M）
class TAFNC_F35_Class : public TAFNC_RateBlocks_Class<DemandLayout<CountRatesOrFour>> {
    TB_UNIT(TAFNC_F35_Class, 35)
public:
    void Display() override;
};

// F36 当月反向有/无功最大需量及发生时间（总、费率1~M）
class TAFNC_F36_Class : public TAFNC_RateBlocks_Class<DemandLayout<CountRates>> {
    TB_UNIT(TAFNC_F36_Class, 36)
public:
    void Display() override;
};

// F37 上月正向有/无功电能示值、一/四象限无功电能示值（总、费率1~M）
class TAFNC_F37_Class : public TAFNC_RateBlocks_Class<IndicationLayout<CountRatesOrFour>> {
    TB_UNIT(TAFNC_F37_Class, 37)
public:
    void Display() override;
};

// F38 上月反向有/无功电能示值、二/三象限无功电能示值（总、费率1~M）
class TAFNC_F38_Class : public TAFNC_RateBlocks_Class<IndicationLayout<CountRatesOrFour>> {
    TB_UNIT(TAFNC_F38_Class, 38)
public:
    void Display() override;
};

// F39 上月正向有/无功最大需量及发生时间（总、费率1~M）
class TAFNC_F39_Class : public TAFNC_RateBlocks_Class<DemandLayout<CountRatesOrFour>> {
    TB_UNIT(TAFNC_F39_Class, 39)
public:
    void Display() override;
};

// F40 上月反向有/无功最大需量及发生时间（总、费率1~M）
class TAFNC_F40_Class : public TAFNC_RateBlocks_Class<DemandLayout<CountRatesOrFour>> {
    TB_UNIT(TAFNC_F40_Class, 40)
public:
    void Display() override;
};
