#pragma once
// AFN 04H configuration tables of the terminal itself (P0): F10 meter and AC-sampling devices
// (TAFN4_F10_Class written for most terminal types, TAFN4_F10_HXJZQ_Class for the
// concentrators and answers), F11 pulse inputs, F12 status inputs, F13 analog inputs, F14
// total-add groups, F15 differential events, F16 virtual private network account.
// F10, F11, F13, F14 and F15 are counted tables.
#include <cstdint>

#include "PubDef/AFN04/PubA4FrmBas.h"
#include "PubDef/Share/PubShare.h"

// ---- F10 --------------------------------------------------------------------------------

// One meter or AC-sampling device: number, measuring point, port and baud (bits 7-5 baud
// code, bits 4-0 port), protocol, address (A.12), password, rate count (bits 5-0), digits
// (bits 3-2 integer digits - 4, bits 1-0 decimal digits - 1), the collector it hangs on (A.12),
// user class (bits 7-4 class, bits 3-0 subclass).
inline constexpr auto Afn4F10ItemLayout =
    MakeLayout(Bin("No", 2), Bin("Pn", 2), Bin("PortBaud", 1), Bin("Protocol", 1), Fmt(12, "Address"),
               Bin("Password", 6), Bin("RateCount", 1), Bin("Digits", 1), Fmt(12, "Collector"), Bin("UserClass", 1));

// Record of the F10 set command for the terminal types other than 0 and 1; the command fills
// the record bytes directly.
class TAFN4_F10Item_Class : public TAFN4_LayoutItem_Class<Afn4F10ItemLayout> {
    TB_CLASS(TAFN4_F10Item_Class)
public:
    uint16_t GetKey() const override { return static_cast<uint16_t>(Rec.Uint("No") & 0xFF); }
    void DisplayRow() override;

    void SetDecimalDigitsCode(int Code) { Rec.SetUint("Digits", (Rec.Uint("Digits") & ~0x03u) | (Code & 3)); }
    void SetIntegerDigitsCode(int Code) { Rec.SetUint("Digits", (Rec.Uint("Digits") & ~0x0Cu) | ((Code & 3) << 2)); }
    void SetRateCount(int Count) { Rec.SetUint("RateCount", (Rec.Uint("RateCount") & 0x1F) | (Count & 0x1F)); }
};

// The written F10 table: one count byte, or two while CurArgQueryFn is 10.
class TAFN4_F10_Class : public TAFN4_ArgGrp_Class {
    TB_UNIT(TAFN4_F10_Class, 10)
public:
    const TAFN4_ArgGrpItemClassRef& GetItemClass() const override;
};

// Record of the concentrator table, with the accessors of its editor and answer fill.
class TAFN4_F10Item_HXJZQ_Class : public TAFN4_LayoutItem_Class<Afn4F10ItemLayout> {
    TB_CLASS(TAFN4_F10Item_HXJZQ_Class)
public:
    uint16_t GetKey() const override { return static_cast<uint16_t>(Rec.Uint("No") & 0xFF); }
    // One line per field, 13 lines.
    void DisplayRow() override;

    uint16_t GetNo() const { return static_cast<uint16_t>(Rec.Uint("No")); }
    void SetNo(uint16_t Value) { Rec.SetUint("No", Value); }
    uint16_t GetPn() const { return static_cast<uint16_t>(Rec.Uint("Pn")); }
    void SetPn(uint16_t Value) { Rec.SetUint("Pn", Value); }
    int GetPort() const { return static_cast<int>(Rec.Uint("PortBaud") & 0x1F); }
    // ORs the port into bits 4-0.
    void SetPort(int Value) { Rec.SetUint("PortBaud", Rec.Uint("PortBaud") | (Value & 0x1F)); }
    int GetBaudCode() const { return static_cast<int>(Rec.Uint("PortBaud") >> 5); }
    void SetBaudCode(int Code) { Rec.SetUint("PortBaud", (Rec.Uint("PortBaud") & 0x1F) | ((Code & 7) << 5)); }
    uint8_t GetProtocol() const { return static_cast<uint8_t>(Rec.Uint("Protocol")); }
    void SetProtocol(uint8_t Value) { Rec.SetUint("Protocol", Value); }
    // The address as the number whose hexadecimal digits are its 12 digits.
    int64_t GetAddress() const;
    void SetAddress(int64_t Value);
    // The 6 bytes as a little-endian number.
    int64_t GetPassword() const;
    void SetPassword(int64_t Value);
    int GetRateCount() const { return static_cast<int>(Rec.Uint("RateCount") & 0x3F); }
    void SetRateCount(uint8_t Value) { Rec.SetUint("RateCount", Value); }
    int GetIntegerDigits() const { return static_cast<int>((Rec.Uint("Digits") >> 2) & 3) + 4; }
    void SetIntegerDigits(int Value);
    int GetDecimalDigits() const { return static_cast<int>(Rec.Uint("Digits") & 3) + 1; }
    void SetDecimalDigits(int Value);
    // Read as hexadecimal digits, but written from the decimal digits of the value: the
    // table editor relies on it.
    int64_t GetCollectorAddress() const;
    void SetCollectorAddress(int64_t Value);
    int GetUserClass() const { return static_cast<int>(Rec.Uint("UserClass") >> 4); }
    void SetUserClass(int Value) { Rec.SetUint("UserClass", (Rec.Uint("UserClass") & 0x0F) | ((Value & 0x0F) << 4)); }
    int GetUserSubclass() const { return static_cast<int>(Rec.Uint("UserClass") & 0x0F); }
    void SetUserSubclass(int Value) { Rec.SetUint("UserClass", (Rec.Uint("UserClass") & 0xF0) | (Value & 0x0F)); }
};

// The concentrator table: always a two-byte count. Answers append their records to the ones
// held, without merging by key, and neither check the Pn nor read CurArgQueryFn.
class TAFN4_F10_HXJZQ_Class : public TAFN4_ArgGrp_Class {
    TB_UNIT(TAFN4_F10_HXJZQ_Class, 10)
public:
    const TAFN4_ArgGrpItemClassRef& GetItemClass() const override;
    void LoadFromFrame(const TBasciFrameStream& Stream, size_t DataLen) override;
    void WriteToStream(TMemoryStream& Stream, int ItemNo) override;
};

// ---- F11 --------------------------------------------------------------------------------

// A pulse input (1-64), its measuring point, attribute and meter constant.
inline constexpr auto Afn4F11ItemLayout =
    MakeLayout(Bin("Port", 1), Bin("Pn", 1), Bin("Attribute", 1), Bin("MeterConstant", 2));
class TAFN4_F11Item_Class : public TAFN4_LayoutItem_Class<Afn4F11ItemLayout> {
    TB_CLASS(TAFN4_F11Item_Class)
public:
    uint16_t GetKey() const override { return 0; }
    void DisplayRow() override;
};

// Answers append their records to the ones held, without merging, whatever CurArgQueryFn is.
class TAFN4_F11_Class : public TAFN4_ArgGrp_Class {
    TB_UNIT(TAFN4_F11_Class, 11)
public:
    const TAFN4_ArgGrpItemClassRef& GetItemClass() const override;
    void DisplayTableHeader() override;
    void LoadFromFrame(const TBasciFrameStream& Stream, size_t DataLen) override;
};

// ---- F12 --------------------------------------------------------------------------------

// Bit n-1: status input n connected; bit n-1: input n is a normally open contact.
inline constexpr auto Afn4F12Layout = MakeLayout(Bits("Connected", 1), Bits("NormalOpen", 1));
class TAFN4_F12_Class : public TAFN4_Layout_Class<Afn4F12Layout> {
    TB_UNIT(TAFN4_F12_Class, 12)
public:
    void Display(int ItemNo) override;
};

// ---- F13 --------------------------------------------------------------------------------

// An analog input (1-64), its measuring point and attribute.
inline constexpr auto Afn4F13ItemLayout = MakeLayout(Bin("Port", 1), Bin("Pn", 1), Bin("Attribute", 1));
class TAFN4_F13Item_Class : public TAFN4_LayoutItem_Class<Afn4F13ItemLayout> {
    TB_CLASS(TAFN4_F13Item_Class)
public:
    uint16_t GetKey() const override { return static_cast<uint16_t>(Rec.Uint("Port")); }
    void DisplayRow() override;
};

class TAFN4_F13_Class : public TAFN4_ArgGrp_Class {
    TB_UNIT(TAFN4_F13_Class, 13)
public:
    const TAFN4_ArgGrpItemClassRef& GetItemClass() const override;
    void DisplayTableHeader() override;
};

// ---- F14 --------------------------------------------------------------------------------

// A total-add group: its number and m member bytes (bits 5-0 measuring point - 1, bit 6
// reverse direction, bit 7 subtracted).
inline constexpr auto Afn4F14ItemLayout =
    MakeLayout(Bin("GroupNo", 1), Bin("MemberCount", 1), Bits("Member", 1).CountBy("MemberCount"));
class TAFN4_F14Item_Class : public TAFN4_LayoutItem_Class<Afn4F14ItemLayout> {
    TB_CLASS(TAFN4_F14Item_Class)
public:
    void DisplayRow() override;
    uint16_t GetKey() const override { return static_cast<uint16_t>(Rec.Uint("GroupNo")); }
    // A group has no file form of its own.
    bool LoadFromStream(TMemoryStream&) override { return true; }
    void SaveToStream(TMemoryStream&) const override {}

    // Member Index (0-based); std::out_of_range past the count.
    int GetMemberPn(int Index) const;
    void SetMemberPn(int Index, int Pn);
};

class TAFN4_F14_Class : public TAFN4_ArgGrp_Class {
    TB_UNIT(TAFN4_F14_Class, 14)
public:
    const TAFN4_ArgGrpItemClassRef& GetItemClass() const override;
    void DisplayTableHeader() override;
};

// ---- F15 --------------------------------------------------------------------------------

// A differential group: its number, the total-add group compared and the one compared with,
// flags (bits 1-0 interval code, bit 7 absolute comparison), relative deviation (percent) and
// absolute deviation (A.3).
inline constexpr auto Afn4F15ItemLayout =
    MakeLayout(Bin("No", 1), Bin("Compared", 1), Bin("Reference", 1), Bits("Flags", 1), Bin("RelativeDeviation", 1),
               Fmt(3, "AbsoluteDeviation"));
class TAFN4_F15Item_Class : public TAFN4_LayoutItem_Class<Afn4F15ItemLayout> {
    TB_CLASS(TAFN4_F15Item_Class)
public:
    uint16_t GetKey() const override { return static_cast<uint16_t>(Rec.Uint("No")); }
    void DisplayRow() override;

    // 0 60 minutes, 1 30 minutes, 2 15 minutes.
    int GetIntervalCode() const { return static_cast<int>(Rec.Uint("Flags") & 3); }
    void SetIntervalCode(int Code) { Rec.SetUint("Flags", (Rec.Uint("Flags") & ~0x03u) | (Code & 3)); }
    // 0 relative, 1 absolute.
    int GetCompareMode() const { return Rec.Bit("Flags", 7) ? 1 : 0; }
    void SetCompareMode(int Mode) { Rec.SetBit("Flags", 7, Mode != 0); }
};

class TAFN4_F15_Class : public TAFN4_ArgGrp_Class {
    TB_UNIT(TAFN4_F15_Class, 15)
public:
    const TAFN4_ArgGrpItemClassRef& GetItemClass() const override;
    void DisplayTableHeader() override;
};

// ---- F16 --------------------------------------------------------------------------------

inline constexpr auto Afn4F16Layout = MakeLayout(Text("UserName", 32), Text("Password", 32));
class TAFN4_F16_Class : public TAFN4_Layout_Class<Afn4F16Layout> {
    TB_UNIT(TAFN4_F16_Class, 16)
public:
    void Display(int ItemNo) override;
};
