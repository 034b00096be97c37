#pragma once
// AFN 04H group 11, parameters of the terminal itself: F81 DC analog range, F82 its limits,
// F83 its freeze density, F84 the communication-port table, F85 manufacturer code, division
// code and address, F88 meter asset number.
#include <cstdint>

#include "PubDef/AFN04/PubA4FrmBas.h"
#include "PubDef/AFN04/TAFN4_F240_Class.h"

inline constexpr auto Afn4F81Layout = MakeLayout(Fmt(2, "RangeStart"), Fmt(2, "RangeEnd"));
class TAFN4_F81_Class : public TAFN4_Layout_Class<Afn4F81Layout> {
    TB_UNIT(TAFN4_F81_Class, 81)
public:
    void Display(int ItemNo) override;
};

inline constexpr auto Afn4F82Layout = MakeLayout(Fmt(2, "Upper"), Fmt(2, "Lower"));
class TAFN4_F82_Class : public TAFN4_Layout_Class<Afn4F82Layout> {
    TB_UNIT(TAFN4_F82_Class, 82)
public:
    void Display(int ItemNo) override;
};

// 0 none, 1 15 minutes, 2 30 minutes, 3 60 minutes.
inline constexpr auto Afn4F83Layout = MakeLayout(Bin("Density", 1));
class TAFN4_F83_Class : public TAFN4_Layout_Class<Afn4F83Layout> {
    TB_UNIT(TAFN4_F83_Class, 83)
public:
    void Display(int ItemNo) override;
};

// One port: number, speed and port (bits 7-5 baud code, bits 4-0 port), protocol, address
// (A.12) and password (6 bytes, little-endian).
inline constexpr auto Afn4F84ItemLayout =
    MakeLayout(Bin("No", 1), Bin("PortBaud", 1), Bin("Protocol", 1), Fmt(12, "Address"), Bin("Password", 6));
class TAFN4_F84Item_Class : public TAFN4_LayoutItem_Class<Afn4F84ItemLayout> {
    TB_CLASS(TAFN4_F84Item_Class)
public:
    uint16_t GetKey() const override { return static_cast<uint16_t>(Rec.Uint("No")); }
    void DisplayRow() override;

    uint8_t GetNo() const { return static_cast<uint8_t>(Rec.Uint("No")); }
    void SetNo(uint8_t Value) { Rec.SetUint("No", Value); }
    int GetPort() const { return static_cast<int>(Rec.Uint("PortBaud") & 0x1F); }
    // ORs the port into bits 4-0.
    void SetPort(int Value) { Rec.SetUint("PortBaud", Rec.Uint("PortBaud") | (static_cast<uint64_t>(Value) & 0x1F)); }
    int GetBaudCode() const { return static_cast<int>(Rec.Uint("PortBaud") >> 5); }
    void SetBaudCode(int Code);
    uint8_t GetProtocol() const { return static_cast<uint8_t>(Rec.Uint("Protocol")); }
    void SetProtocol(uint8_t Value) { Rec.SetUint("Protocol", Value); }
    // The number whose hexadecimal digits are the address's 12 digits.
    int64_t GetAddress() const;
    // Writes the decimal digits of Value.
    void SetAddress(int64_t Value);
    int64_t GetPassword() const { return static_cast<int64_t>(Rec.Uint("Password")); }
    void SetPassword(int64_t Value) { Rec.SetUint("Password", static_cast<uint64_t>(Value)); }
};

// One count byte whatever CurArgQueryFn is; answers append their records to the ones held,
// without merging and without a Pn check. No column titles.
class TAFN4_F84_Class : public TAFN4_ArgGrp_Class {
    TB_UNIT(TAFN4_F84_Class, 84)
public:
    const TAFN4_ArgGrpItemClassRef& GetItemClass() const override;
    void LoadFromFrame(const TBasciFrameStream& Stream, size_t DataLen) override;
    void WriteToStream(TMemoryStream& Stream, int ItemNo) override;
};

inline constexpr auto Afn4F85ManufacturerLayout = MakeLayout(Bin("Manufacturer", 2));
inline constexpr auto Afn4F85Layout = JoinLayouts<Afn4F85ManufacturerLayout, RegionAddressLayout>();
class TAFN4_F85_Class : public TAFN4_Layout_Class<Afn4F85Layout> {
    TB_UNIT(TAFN4_F85_Class, 85)
public:
    // Division code 9101H and address 2; the manufacturer code is left as it is.
    void Clear() override;
    void Display(int ItemNo) override;
};

inline constexpr auto Afn4F88Layout = MakeLayout(Raw("AssetNo", 15));
class TAFN4_F88_Class : public TAFN4_Layout_Class<Afn4F88Layout> {
    TB_UNIT(TAFN4_F88_Class, 88)
public:
    // Keeps the record as it is.
    void Clear() override {}
    void Display(int ItemNo) override;
};
