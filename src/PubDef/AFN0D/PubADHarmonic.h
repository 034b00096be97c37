#pragma once
// Class-2 harmonic day statistics of a phase: the daily maxima of the harmonic currents (F113-F115)
// and voltage contents (F116-F118) with their times, and the daily over-limit times (F121-F123).
#include <string>

#include "PubDef/AFN0D/TAFND_Basic_Class.h"

// Orders 2 to 19, then the total distortion: each its daily maximum (No: A.6 for a current, A.5
// for a voltage content) and its time (A.17).
template <int No>
consteval auto MakeHarmonicMaxLayout() {
    return DayLayout(Group("Order", 2).Times(18), Fmt(No, "Max"), Fmt(17, "Time"), Fmt(No, "TotalMax"),
                     Fmt(17, "TotalTime"));
}
template <int No>
inline constexpr auto HarmonicMaxLayout = MakeHarmonicMaxLayout<No>();

template <const auto& L>
class TAFND_XBVal_Class : public TAFND_Layout_Class<L, 1> {
public:
    void Display() override;
    virtual std::string GetPhaseName() const = 0;
    virtual std::string GetItemName() const = 0;
};

class TAFND_XBCur_Class : public TAFND_XBVal_Class<HarmonicMaxLayout<6>> {
public:
    std::string GetItemName() const override { return "电流"; }
};

class TAFND_XBVol_Class : public TAFND_XBVal_Class<HarmonicMaxLayout<5>> {
public:
    std::string GetItemName() const override { return "电压含有率"; }
};

// Orders, then the over-limit minutes of the day (BIN words, EEEEH no data): the voltage content's
// total distortion and orders 2 to 19, the current's total distortion and orders 2 to 19.
inline constexpr auto HarmonicLimitLayout = DayLayout(Bin("Orders", 1), Bin("VoltageTotal", 2),
                                                      Bin("Voltage", 2).Times(18), Bin("CurrentTotal", 2),
                                                      Bin("Current", 2).Times(18));

// Its header names no freeze kind.
class TAFND_G16_Class : public TAFND_Layout_Class<HarmonicLimitLayout, 1> {
public:
    uint8_t GetFreezeKind() const override { return 0; }
    void Display() override;
    // The phase letter.
    virtual std::string GetItemName() const = 0;
};

#define TB_PHASE_ITEM(Name, Base, FnNo, Phase, Slot)          \
    class Name : public Base {                                \
        TB_UNIT(Name, FnNo)                                   \
    public:                                                   \
        std::string Slot() const override { return Phase; }   \
    };
TB_PHASE_ITEM(TAFND_F113_Class, TAFND_XBCur_Class, 113, "A", GetPhaseName)
TB_PHASE_ITEM(TAFND_F114_Class, TAFND_XBCur_Class, 114, "B", GetPhaseName)
TB_PHASE_ITEM(TAFND_F115_Class, TAFND_XBCur_Class, 115, "C", GetPhaseName)
TB_PHASE_ITEM(TAFND_F116_Class, TAFND_XBVol_Class, 116, "A", GetPhaseName)
TB_PHASE_ITEM(TAFND_F117_Class, TAFND_XBVol_Class, 117, "B", GetPhaseName)
TB_PHASE_ITEM(TAFND_F118_Class, TAFND_XBVol_Class, 118, "C", GetPhaseName)
TB_PHASE_ITEM(TAFND_F121_Class, TAFND_G16_Class, 121, "A", GetItemName)
TB_PHASE_ITEM(TAFND_F122_Class, TAFND_G16_Class, 122, "B", GetItemName)
TB_PHASE_ITEM(TAFND_F123_Class, TAFND_G16_Class, 123, "C", GetItemName)
#undef TB_PHASE_ITEM
