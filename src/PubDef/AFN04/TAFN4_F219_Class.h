#pragma once
// AFN 04H terminal parameters F219 to F229 of the program's own: asset number and display
// settings, the read state of the meters' data identifiers, meter information, key data items,
// collector and measuring-point settings, terminal address code, trace switches, control,
// communication and reading-module settings. F219, F220, F223 and F224 have a second layout for
// the Vavodo edition. None changes its record on Clear.
#include <array>
#include <cstdint>
#include <string>

#include "PubDef/AFN04/PubA4FrmBas.h"
#include "PubDef/AFN04/TAFN4_F240_Class.h"

// ---- Read states of the data identifiers --------------------------------------------------

// One item's state: valid flag (0 or 1) and read-failure count (0 to 7).
struct T_DataIdState {
    uint8_t Valid = 0;
    uint8_t Failures = 0;
    bool operator==(const T_DataIdState&) const = default;
};
// The parent item, then sub-items 1 to 7.
using T_DataIdMStateRec = std::array<T_DataIdState, 8>;

// A main state word: eight four-bit pairs (flag in the low bit, count in the three above it).
class T_DataIdMStateClass : public TDebugOuputObject {
public:
    static T_DataIdMStateRec DecodeState(uint32_t Word);
    static uint32_t EncodeState(const T_DataIdMStateRec& State);
    // The title, then the flag and count of the parent and of sub-items 1 to 7.
    void Display(const std::string& Title, const T_DataIdMStateRec& State) const;
};

// A sub state byte: flag bit 0, count bits 3-1.
class T_DataIdSStateClass : public TDebugOuputObject {
public:
    static T_DataIdState DecodeState(uint8_t Byte);
    static uint8_t EncodeState(const T_DataIdState& State);
    void Display(const std::string& Title, const T_DataIdState& State) const;
};

// The names of the 31 main and the 59 sub data identifiers, in record order.
extern const char* const DataIdMainNames[31];
extern const char* const DataIdSubNames[59];

// ---- F219-F229 ----------------------------------------------------------------------------

inline constexpr auto Afn4F219Layout = MakeLayout(Text("AssetNo", 32));
class TAFN4_F219_Class : public TAFN4_KeptLayout_Class<Afn4F219Layout> {
    TB_UNIT(TAFN4_F219_Class, 219)
public:
    void Display(int ItemNo) override;
};

inline constexpr auto Afn4F219CORLayout =
    MakeLayout(Text("LcdPassword", 8), Bin("Backlight", 1), Bin("RotationInterval", 1), Bin("KeyRecovery", 1),
               Bin("RotationPages", 1), Bin("PasswordValidity", 2), Bin("PtCtRatio", 1), Bin("RotationPoint", 2));
class TAFN4_F219COR_Class : public TAFN4_KeptLayout_Class<Afn4F219CORLayout> {
    TB_UNIT(TAFN4_F219COR_Class, 219)
public:
    void Display(int ItemNo) override;
};

inline constexpr auto Afn4F220Layout = MakeLayout(Bin("Main", 4).Times(31), Bin("Sub", 1).Times(59));
class TAFN4_F220_Class : public TAFN4_KeptLayout_Class<Afn4F220Layout> {
    TB_UNIT(TAFN4_F220_Class, 220)
public:
    void Display(int ItemNo) override;
};

// Uplink channel: 0 ppp, 1 ethernet, 2 PPPoE.
inline constexpr auto Afn4F220WJLayout = MakeLayout(Bin("Channel", 1));
class TAFN4_F220WJ_Class : public TAFN4_KeptLayout_Class<Afn4F220WJLayout> {
    TB_UNIT(TAFN4_F220WJ_Class, 220)
public:
    void Display(int ItemNo) override;
};

// Flags: bit 0 object exists, bit 1 three-phase meter, bit 2 AC sampling, bit 3 storage ready.
inline constexpr auto Afn4F221Layout = MakeLayout(Bits("Flags", 1), Bin("StorageNo", 2), Bin("ObjectNo", 2));
class TAFN4_F221_Class : public TAFN4_KeptLayout_Class<Afn4F221Layout> {
    TB_UNIT(TAFN4_F221_Class, 221)
public:
    void Display(int ItemNo) override;
};

// Written and read by its own set command and answer handler; the registry answers 222 with
// TAFN4_F222new_Class.
inline constexpr auto Afn4F222Layout = MakeLayout(Bin("Version", 1));
class TAFN4_F222_Class : public TAFN4_KeptLayout_Class<Afn4F222Layout> {
    TB_UNIT(TAFN4_F222_Class, 222)
public:
    void Display(int ItemNo) override;
};

// Bit Fn mod 8 of byte Fn div 8 marks AFN 0CH Fn as a key data item.
inline constexpr auto Afn4F222newLayout = MakeLayout(Bits("KeyItems", 32));
class TAFN4_F222new_Class : public TAFN4_KeptLayout_Class<Afn4F222newLayout> {
    TB_UNIT(TAFN4_F222new_Class, 222)
public:
    void Display(int ItemNo) override;
    // Fn 0 to 255.
    bool GetFnFlag(int Fn) const;
    void SetFnFlag(int Fn, bool Flag);
};

// A3H without collector address, C3H with.
inline constexpr auto Afn4F223Layout = MakeLayout(Bin("Addressing", 1));
class TAFN4_F223_Class : public TAFN4_KeptLayout_Class<Afn4F223Layout> {
    TB_UNIT(TAFN4_F223_Class, 223)
public:
    void Display(int ItemNo) override;
};

inline constexpr auto Afn4F223CORLayout = MakeLayout(Bin("Index", 2));
class TAFN4_F223COR_Class : public TAFN4_KeptLayout_Class<Afn4F223CORLayout> {
    TB_UNIT(TAFN4_F223COR_Class, 223)
public:
    void Display(int ItemNo) override;
};

// Supply 1 single-phase, 3 three-phase three-wire, 4 three-phase four-wire.
inline constexpr auto Afn4F224SupplyLayout = MakeLayout(Bin("Supply", 1));
inline constexpr auto Afn4F224Layout = JoinLayouts<RegionAddressLayout, Afn4F224SupplyLayout>();
class TAFN4_F224_Class : public TAFN4_KeptLayout_Class<Afn4F224Layout> {
    TB_UNIT(TAFN4_F224_Class, 224)
public:
    void Display(int ItemNo) override;
};

// Switch k + 1 is bit k.
inline constexpr auto Afn4F224CORLayout = MakeLayout(Bin("Trace", 4));
class TAFN4_F224COR_Class : public TAFN4_KeptLayout_Class<Afn4F224CORLayout> {
    TB_UNIT(TAFN4_F224COR_Class, 224)
public:
    void Display(int ItemNo) override;
};

inline constexpr auto Afn4F225CORLayout = MakeLayout(Bin("Index", 2));
class TAFN4_F225COR_Class : public TAFN4_KeptLayout_Class<Afn4F225CORLayout> {
    TB_UNIT(TAFN4_F225COR_Class, 225)
public:
    void Display(int ItemNo) override;
};

// Turn energy as an IEEE 754 single; the trip time in 100 ms.
inline constexpr auto Afn4F226CORLayout =
    MakeLayout(Bin("TurnEnergy", 4), Bin("OrderNo", 4), Bin("AlarmMinutes", 1), Bin("OverLimitHold", 1),
               Bin("LowPowerHold", 1), Bin("TripTime", 1), Bin("PowerOnProtect", 1), Bin("CloseAfterDrop", 1));
class TAFN4_F226COR_Class : public TAFN4_KeptLayout_Class<Afn4F226CORLayout> {
    TB_UNIT(TAFN4_F226COR_Class, 226)
public:
    void Display(int ItemNo) override;
};

// The private-network account; the last 20 bytes are shown with the password's label.
inline constexpr auto Afn4F227CORLayout = MakeLayout(Bin("RedialMode", 1), Bin("PppoeMode", 1), Text("UserName", 32),
                                                     Text("Password", 32), Text("Extra", 20));
class TAFN4_F227COR_Class : public TAFN4_KeptLayout_Class<Afn4F227CORLayout> {
    TB_UNIT(TAFN4_F227COR_Class, 227)
public:
    void Display(int ItemNo) override;
};

inline constexpr auto Afn4F229CORLayout = MakeLayout(Bits("Switches", 1));
class TAFN4_F229COR_Class : public TAFN4_KeptLayout_Class<Afn4F229CORLayout> {
    TB_UNIT(TAFN4_F229COR_Class, 229)
public:
    void Display(int ItemNo) override;
};
