#pragma once
// The data units of AFN 05H, the control commands.
//
// A command creates the object on its class with Create<T>() (Clear, then Init), fills Rec and
// writes it with WriteToStream. The reply dispatch finds the class of an uplink unit in
// TClassManager05, loads it with LoadFromBuffer (never past the bytes that remain), explains it
// with Display and steps on by GetDataLength. A unit that did not fit writes the short-data
// report in place of its explanation.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "PubDef/Frame/MemoryStream.h"
#include "PubDef/Registry/ClassManager.h"
#include "PubDef/Registry/CommandUnit.h"
#include "PubDef/Registry/RecordLayout.h"

// Create<T>() (Clear, then Init), the operations in their order, the title lines and the
// short-data report come from TCommandUnit_Class.
class TAFN5_Basic_Class : public TCommandUnit_Class {
    TB_ROOT_CLASS(TAFN5_Basic_Class)
public:
    // Shown in the title; nothing sets it but the creator.
    uint8_t Pn = 0;

    // Data: the first byte of the data unit; DataLen: the bytes that remain in the frame.
    virtual void LoadFromBuffer(const uint8_t* Data, size_t DataLen);
    // "F<Fn> <name> (<Pn label>=<Pn>)".
    std::string GetFnTitle() const override;

protected:
    // The control catalogue.
    std::string CatalogName(int Fn) const override;
};

// A unit without data unit, of Pn kind Kind (0 none, 1 total-add group, 2 measuring point,
// 4 control round): its Display is the title lines.
template <uint8_t Kind>
class TAFN5_NoData_Class : public TAFN5_Basic_Class {
public:
    uint8_t GetPnKind() const override { return Kind; }
};

// A unit whose bytes are the record layout L.
template <const auto& L, uint8_t Kind = 0>
class TAFN5_Layout_Class : public TAFN5_Basic_Class {
public:
    TRecord<L> Rec;

    uint8_t GetPnKind() const override { return Kind; }
    void Clear() override { Rec.Reset(); }
    int GetDataLength() const override { return static_cast<int>(Rec.Length()); }
    void LoadFromBuffer(const uint8_t* Data, size_t DataLen) override {
        Rec.Load(Data, DataLen);
        SetShortData(Rec.Short());
    }
    void WriteToStream(TMemoryStream& Stream) const override { Rec.Write(Stream); }
};

// ---- Remote trip and closing permission (Pn: control round) ----------------------------------

// Bits 7-4 alarm delay (min), bits 3-0 power-limit time (half hours).
inline constexpr auto Afn5F1Layout = MakeLayout(Bin("Control", 1));
class TAFN5_F1_Class : public TAFN5_Layout_Class<Afn5F1Layout, 4> {
    TB_UNIT(TAFN5_F1_Class, 1)
public:
    void Display() override;
    int GetAlarmDelay() const { return Rec.Int("Control") >> 4; }
    int GetLimitTime() const { return Rec.Int("Control") & 0x0F; }
    void SetAlarmDelay(int V) { Rec.SetUint("Control", ((V << 4) & 0xF0) | GetLimitTime()); }
    void SetLimitTime(int V) { Rec.SetUint("Control", (GetAlarmDelay() << 4) | (V & 0x0F)); }
};

class TAFN5_F2_Class : public TAFN5_NoData_Class<4> {
    TB_UNIT(TAFN5_F2_Class, 2)
};

// ---- Power control switched on (Pn: total-add group) -----------------------------------------

// Period flags (bit i: period i + 1), scheme number counted from 0.
inline constexpr auto Afn5F9Layout = MakeLayout(Bits("Periods", 1), Bin("Scheme", 1));
class TAFN5_F9_Class : public TAFN5_Layout_Class<Afn5F9Layout, 1> {
    TB_UNIT(TAFN5_F9_Class, 9)
public:
    void Display() override;
};

class TAFN5_F10_Class : public TAFN5_NoData_Class<1> {
    TB_UNIT(TAFN5_F10_Class, 10)
};
class TAFN5_F11_Class : public TAFN5_NoData_Class<1> {
    TB_UNIT(TAFN5_F11_Class, 11)
};

inline constexpr auto Afn5F12Layout = MakeLayout(Bin("SlideTime", 1), Fmt(4, "Coefficient"), Bin("FreezeDelay", 1),
                                                 Bin("ControlTime", 1), Bin("AlarmTime", 1).Times(4));
class TAFN5_F12_Class : public TAFN5_Layout_Class<Afn5F12Layout, 1> {
    TB_UNIT(TAFN5_F12_Class, 12)
public:
    void Display() override;
};

class TAFN5_F15_Class : public TAFN5_NoData_Class<1> {
    TB_UNIT(TAFN5_F15_Class, 15)
};
class TAFN5_F16_Class : public TAFN5_NoData_Class<1> {
    TB_UNIT(TAFN5_F16_Class, 16)
};

// ---- Power control switched off (Pn: total-add group) ----------------------------------------

class TAFN5_F17_Class : public TAFN5_NoData_Class<1> {
    TB_UNIT(TAFN5_F17_Class, 17)
};
class TAFN5_F18_Class : public TAFN5_NoData_Class<1> {
    TB_UNIT(TAFN5_F18_Class, 18)
};
class TAFN5_F19_Class : public TAFN5_NoData_Class<1> {
    TB_UNIT(TAFN5_F19_Class, 19)
};
class TAFN5_F20_Class : public TAFN5_NoData_Class<1> {
    TB_UNIT(TAFN5_F20_Class, 20)
};
class TAFN5_F23_Class : public TAFN5_NoData_Class<1> {
    TB_UNIT(TAFN5_F23_Class, 23)
};
class TAFN5_F24_Class : public TAFN5_NoData_Class<1> {
    TB_UNIT(TAFN5_F24_Class, 24)
};

// ---- Terminal commands (Pn 0) ----------------------------------------------------------------

// Power-protection duration in half hours.
inline constexpr auto Afn5F25Layout = MakeLayout(Bin("Duration", 1));
class TAFN5_F25_Class : public TAFN5_Layout_Class<Afn5F25Layout> {
    TB_UNIT(TAFN5_F25_Class, 25)
public:
    void Display() override;
};

class TAFN5_F26_Class : public TAFN5_NoData_Class<0> {
    TB_UNIT(TAFN5_F26_Class, 26)
};
class TAFN5_F27_Class : public TAFN5_NoData_Class<0> {
    TB_UNIT(TAFN5_F27_Class, 27)
};
class TAFN5_F28_Class : public TAFN5_NoData_Class<0> {
    TB_UNIT(TAFN5_F28_Class, 28)
};
class TAFN5_F29_Class : public TAFN5_NoData_Class<0> {
    TB_UNIT(TAFN5_F29_Class, 29)
};

// Clock setting: date and time with weekday (A.1).
inline constexpr auto Afn5F31Layout = MakeLayout(Fmt(1, "Time"));
class TAFN5_F31_Class : public TAFN5_Layout_Class<Afn5F31Layout> {
    TB_UNIT(TAFN5_F31_Class, 31)
public:
    void Display() override;
};

// Chinese message: kind (bits 7-4) and number (bits 3-0), text length n, n GBK bytes.
inline constexpr auto Afn5F32Layout = MakeLayout(Bin("KindNo", 1), Bin("Length", 1), Text("Text", 1).CountBy("Length"));
class TAFN5_F32_Class : public TAFN5_Layout_Class<Afn5F32Layout> {
    TB_UNIT(TAFN5_F32_Class, 32)
public:
    // The most text bytes a message holds.
    static constexpr size_t MaxText = 200;

    void Display() override;
    int GetMessageKind() const { return Rec.Int("KindNo") >> 4; }
    int GetMessageNo() const { return Rec.Int("KindNo") & 0x0F; }
    void SetMessageKind(int V) { Rec.SetUint("KindNo", ((V << 4) & 0xF0) | GetMessageNo()); }
    void SetMessageNo(int V) { Rec.SetUint("KindNo", (GetMessageKind() << 4) | (V & 0x0F)); }
    // The text's GBK bytes (TypedGbk with MaxText) and its length byte.
    void SetText(const TGbkText& Text);
};

class TAFN5_F33_Class : public TAFN5_NoData_Class<0> {
    TB_UNIT(TAFN5_F33_Class, 33)
};
class TAFN5_F34_Class : public TAFN5_NoData_Class<0> {
    TB_UNIT(TAFN5_F34_Class, 34)
};
class TAFN5_F35_Class : public TAFN5_NoData_Class<0> {
    TB_UNIT(TAFN5_F35_Class, 35)
};
class TAFN5_F36_Class : public TAFN5_NoData_Class<0> {
    TB_UNIT(TAFN5_F36_Class, 36)
};
class TAFN5_F37_Class : public TAFN5_NoData_Class<0> {
    TB_UNIT(TAFN5_F37_Class, 37)
};
class TAFN5_F38_Class : public TAFN5_NoData_Class<0> {
    TB_UNIT(TAFN5_F38_Class, 38)
};
class TAFN5_F39_Class : public TAFN5_NoData_Class<0> {
    TB_UNIT(TAFN5_F39_Class, 39)
};

// ---- Meter and capacitor commands (Pn: measuring point) --------------------------------------

// Meter switching: serial number, action (0 open, 1 close), password.
inline constexpr auto Afn5F40Layout = MakeLayout(Bin("MeterNo", 2), Bin("Action", 1), Raw("Password", 4));
class TAFN5_F40_Class : public TAFN5_Layout_Class<Afn5F40Layout, 2> {
    TB_UNIT(TAFN5_F40_Class, 40)
public:
    // An answer is neither read nor shown; its length stays that of the record.
    void LoadFromBuffer(const uint8_t*, size_t) override {}
    void Display() override {}
};

// Capacitor-group flags, bit i: group i + 1.
inline constexpr auto Afn5CapacitorLayout = MakeLayout(Bits("Groups", 2));
class TAFN5_Capacitor_Class : public TAFN5_Layout_Class<Afn5CapacitorLayout, 2> {
public:
    void Display() override;

protected:
    // The text of a group whose flag is set.
    virtual const char* SetText() const = 0;
};

class TAFN5_F41_Class : public TAFN5_Capacitor_Class {
    TB_UNIT(TAFN5_F41_Class, 41)
protected:
    const char* SetText() const override { return " 投入"; }
};
class TAFN5_F42_Class : public TAFN5_Capacitor_Class {
    TB_UNIT(TAFN5_F42_Class, 42)
protected:
    const char* SetText() const override { return " 切除"; }
};

// Terminal communication port.
inline constexpr auto Afn5F49Layout = MakeLayout(Bin("Port", 1));
class TAFN5_F49_Class : public TAFN5_Layout_Class<Afn5F49Layout> {
    TB_UNIT(TAFN5_F49_Class, 49)
public:
    void Display() override { ReportShortData(); }
};

// ---- Calibration (test bench) ----------------------------------------------------------------

// One calibration error, A.25.
inline constexpr auto Afn5ErrorLayout = MakeLayout(Fmt(25, "Error"));
class TAFN5_Error_Class : public TAFN5_Layout_Class<Afn5ErrorLayout> {
public:
    void Display() override;
    double GetError() const;
    void SetError(double Value);

protected:
    virtual const char* ErrorLabel() const = 0;
};

class TAFN5_F53_Class : public TAFN5_Error_Class {
    TB_UNIT(TAFN5_F53_Class, 53)
protected:
    const char* ErrorLabel() const override { return "A相1.0L误差："; }
};
class TAFN5_F54_Class : public TAFN5_Error_Class {
    TB_UNIT(TAFN5_F54_Class, 54)
protected:
    const char* ErrorLabel() const override { return "B相1.0L误差："; }
};
class TAFN5_F55_Class : public TAFN5_Error_Class {
    TB_UNIT(TAFN5_F55_Class, 55)
protected:
    const char* ErrorLabel() const override { return "C相1.0L误差："; }
};
class TAFN5_F56_Class : public TAFN5_Error_Class {
    TB_UNIT(TAFN5_F56_Class, 56)
protected:
    const char* ErrorLabel() const override { return "A相0.5L误差："; }
};
class TAFN5_F57_Class : public TAFN5_Error_Class {
    TB_UNIT(TAFN5_F57_Class, 57)
protected:
    const char* ErrorLabel() const override { return "B相0.5L误差："; }
};
class TAFN5_F58_Class : public TAFN5_Error_Class {
    TB_UNIT(TAFN5_F58_Class, 58)
protected:
    const char* ErrorLabel() const override { return "C相0.5L误差："; }
};

// The calibration command of the manual calibration form; its senders give the Fn (203 to 208).
class TAFN5_F5X_Class : public TAFN5_Error_Class {
    TB_UNIT(TAFN5_F5X_Class, 201)
protected:
    const char* ErrorLabel() const override { return "误差："; }
};

// An event code (ERC) under Fn 57; not registered, shows nothing.
inline constexpr auto Afn5F57AALayout = MakeLayout(Bin("Erc", 1));
class TAFN5_F57AA_Class : public TAFN5_Layout_Class<Afn5F57AALayout> {
    TB_UNIT(TAFN5_F57AA_Class, 57)
public:
    void Display() override { ReportShortData(); }
};

// ---- Port, AT command, communication test, maintenance ---------------------------------------

// Start (55H) or stop (AAH) on a terminal communication port.
inline constexpr auto Afn5F63Layout = MakeLayout(Bin("Flag", 1), Bin("Port", 1));
class TAFN5_F63_Class : public TAFN5_Layout_Class<Afn5F63Layout> {
    TB_UNIT(TAFN5_F63_Class, 63)
public:
    void Display() override;
};

// AT command: length byte and the text area.
inline constexpr auto Afn5F88Layout = MakeLayout(Bin("Length", 1), Text("Text", 1024));
class TAFN5_F88_Class : public TAFN5_Layout_Class<Afn5F88Layout, 2> {
    TB_UNIT(TAFN5_F88_Class, 88)
public:
    // Empties the text area; the length byte keeps its value.
    void Clear() override;
    // An answer is not read; its length stays that of the whole area.
    void LoadFromBuffer(const uint8_t*, size_t) override {}
    // The request goes through EncodeDataUnit.
    void WriteToStream(TMemoryStream&) const override {}
    void Display() override { BeginDisplay(); }
    // The length byte, then that many bytes of the text.
    void EncodeDataUnit(TMemoryStream& Stream) const;
    // The most text bytes the length byte counts.
    static constexpr size_t MaxText = 255;
    // The text's GBK bytes (TypedGbk with MaxText) and its length byte.
    void SetText(const TGbkText& Text);
};

// Additional information of the communication test (A.27).
inline constexpr auto Afn5F90Layout = MakeLayout(Fmt(27, "Info"));
class TAFN5_F90_Class : public TAFN5_Layout_Class<Afn5F90Layout> {
    TB_UNIT(TAFN5_F90_Class, 90)
public:
    void Clear() override;
    void Display() override;
};

// Automatic maintenance: 0 off, 1 on and update F10, 2 on without updating F10.
inline constexpr auto Afn5F149Layout = MakeLayout(Bin("State", 1));
class TAFN5_F149_Class : public TAFN5_Layout_Class<Afn5F149Layout> {
    TB_UNIT(TAFN5_F149_Class, 149)
public:
    void Display() override;
};

// ---- Calibration commands of the production window (not registered; show nothing) ------------

// One IEEE 754 single, little-endian.
inline constexpr auto Afn5SingleLayout = MakeLayout(Bin("Value", 4));
class TAFN5_Single_Class : public TAFN5_Layout_Class<Afn5SingleLayout> {
public:
    void Display() override { ReportShortData(); }
    float GetValue() const { return std::bit_cast<float>(static_cast<uint32_t>(Rec.Uint("Value"))); }
    void SetValue(float V) { Rec.SetUint("Value", std::bit_cast<uint32_t>(V)); }
};

class TAFN5_F220_Class : public TAFN5_Single_Class {
    TB_UNIT(TAFN5_F220_Class, 220)
};
class TAFN5_F221_Class : public TAFN5_Single_Class {
    TB_UNIT(TAFN5_F221_Class, 221)
};

// Six signed 32-bit powers.
inline constexpr auto Afn5F222Layout =
    MakeLayout(Bin("PA", 4), Bin("PB", 4), Bin("PC", 4), Bin("QA", 4), Bin("QB", 4), Bin("QC", 4));
class TAFN5_F222_Class : public TAFN5_Layout_Class<Afn5F222Layout> {
    TB_UNIT(TAFN5_F222_Class, 222)
public:
    void Display() override { ReportShortData(); }
    int32_t Get(TFieldName<Afn5F222Layout> Field) const { return static_cast<int32_t>(static_cast<uint32_t>(Rec.Uint(Field))); }
    void Set(TFieldName<Afn5F222Layout> Field, int32_t V) { Rec.SetUint(Field, static_cast<uint32_t>(V)); }
};

// Rated-voltage code (3 100 V, 4 220 V, 5 57.7 V), rated-current code (1 1 A ... 6 20 A).
inline constexpr auto Afn5F223Layout = MakeLayout(Bin("VoltageCode", 1), Bin("CurrentCode", 1));
class TAFN5_F223_Class : public TAFN5_Layout_Class<Afn5F223Layout> {
    TB_UNIT(TAFN5_F223_Class, 223)
public:
    void Display() override { ReportShortData(); }
};
