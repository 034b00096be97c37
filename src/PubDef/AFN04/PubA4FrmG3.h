#pragma once
// AFN 04H control and tariff parameters of the terminal itself (P0), all single records:
// F17 security power limit, F18 power-control periods, F19 and F20 floating coefficients,
// F21 tariff periods, F22 tariffs, F23 payment-due alarm hours, F24 meter-reading interval.
#include <cstdint>

#include "PubDef/AFN04/PubA4FrmBas.h"
#include "PubDef/Share/PubShare.h"

inline constexpr auto Afn4F17Layout = MakeLayout(Fmt(2, "Limit"));  // kW
class TAFN4_F17_Class : public TAFN4_Layout_Class<Afn4F17Layout> {
    TB_UNIT(TAFN4_F17_Class, 17)
public:
    void Display(int ItemNo) override;
};

// 48 half-hour periods from 00:00, two bits each, four to a byte from the low bits up.
inline constexpr auto Afn4F18Layout = MakeLayout(Bits("Periods", 12));
class TAFN4_F18_Class : public TAFN4_Layout_Class<Afn4F18Layout> {
    TB_UNIT(TAFN4_F18_Class, 18)
public:
    void Display(int ItemNo) override;

    // Period 0-47: 0 no control, 1 control 1, 2 control 2. Only that period's two bits are
    // set; other periods read 0 and are not set.
    int GetPeriodState(int Index) const;
    void SetPeriodState(int Index, int State);
};

// The floating coefficient (A.4) of F19 and F20.
inline constexpr auto Afn4CoefficientLayout = MakeLayout(Fmt(4, "Coefficient"));
class TAFN4_F19_Class : public TAFN4_Layout_Class<Afn4CoefficientLayout> {
    TB_UNIT(TAFN4_F19_Class, 19)
public:
    void Display(int ItemNo) override;
};

class TAFN4_F20_Class : public TAFN4_Layout_Class<Afn4CoefficientLayout> {
    TB_UNIT(TAFN4_F20_Class, 20)
public:
    void Display(int ItemNo) override;
};

// The tariff of each half-hour period from 00:00 (0 = tariff 1), then the tariff count.
inline constexpr auto Afn4F21Layout = MakeLayout(Bin("Tariff", 1).Times(48), Bin("TariffCount", 1));
class TAFN4_F21_Class : public TAFN4_Layout_Class<Afn4F21Layout> {
    TB_UNIT(TAFN4_F21_Class, 21)
public:
    void Display(int ItemNo) override;
};

// m tariffs (A.3). GetDataLength and the file form are the room for 256 tariffs (1025 bytes),
// not the bytes used; the data unit holds m and the first m.
inline constexpr auto Afn4F22Layout = MakeLayout(Bin("Count", 1), Fmt(3, "Rate").CountBy("Count"));
class TAFN4_F22_Class : public TAFN4_Layout_Class<Afn4F22Layout> {
    TB_UNIT(TAFN4_F22_Class, 22)
public:
    static constexpr int Room = 1 + 4 * 256;

    void Display(int ItemNo) override;
    int GetDataLength() const override { return Room; }
    void LoadFromStream(TMemoryStream& Stream) override;
    void SaveToStream(TMemoryStream& Stream) override;
};

// Bit h: payment-due alarm in hour h.
inline constexpr auto Afn4F23Layout = MakeLayout(Bits("Hours", 3));
class TAFN4_F23_Class : public TAFN4_Layout_Class<Afn4F23Layout> {
    TB_UNIT(TAFN4_F23_Class, 23)
public:
    void Display(int ItemNo) override;

    // Hour 0-23; other hours read false and are not set.
    bool GetHourFlag(int Hour) const;
    void SetHourFlag(int Hour, bool Flag);
};

inline constexpr auto Afn4F24Layout = MakeLayout(Bin("Interval", 1));  // minutes
class TAFN4_F24_Class : public TAFN4_Layout_Class<Afn4F24Layout> {
    TB_UNIT(TAFN4_F24_Class, 24)
public:
    void Display(int ItemNo) override;
};
