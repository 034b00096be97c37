#pragma once
// The data units of AFN 09H answers (terminal configuration): version, equipment, capacities,
// supported parameters, commands, data and events, modules, valid measuring points.
//
// The receive path creates the object on its class (TClassManager09) with Create<T>(), sets
// FrameStream and OnOutput, calls LoadFromBuffer with the unit's bytes and the number of bytes
// that remain in the frame, Display, and steps on by GetDataLength.
//
// Loading never reads past the bytes given; counts read from the answer only reach as far as
// those bytes. A unit that does not fit is marked short: Display then writes the short-data
// report instead of its explanation, and GetDataLength gives the length the unit declares.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "PubDef/Frame/MemoryStream.h"
#include "PubDef/Registry/BoundedLoad.h"
#include "PubDef/Registry/ClassManager.h"
#include "PubDef/Registry/DataUnitRoot.h"
#include "PubDef/Registry/RecordLayout.h"

// Create<T>() and FrameStream come from TDataUnitRoot.
class TAFN09_Basic_Class : public TDataUnitRoot {
    TB_ROOT_CLASS(TAFN09_Basic_Class)
public:
    virtual void Init() {}
    // Index into PnKindNames.
    virtual uint8_t GetPnKind() const { return 0; }
    virtual int GetFn() const = 0;
    virtual int GetDataLength() const = 0;
    // Data: the first byte of the data unit; DataLen: the bytes that remain in the frame.
    virtual void LoadFromBuffer(const uint8_t* Data, size_t DataLen) = 0;
    // No request carries an AFN 09H data unit: abstract.
    virtual void WriteToStream(TMemoryStream& Stream);
    // The header: "-------------------报文内容解析------------------", "F<Fn>  ",
    // "PN=<Pn> (<Pn kind>) " and 49 dashes.
    virtual void Display();

    // True when the last load found fewer bytes than the unit needs.
    bool IsShortData() const { return FShortData; }

protected:
    // The header, or the short-data report; false when the unit was short and the caller
    // writes nothing more. Concrete Display: BeginDisplay, field lines, one empty line.
    bool BeginDisplay();
    void SetShortData(bool Short) { FShortData = Short; }
    // The zero-free text of an ASCII field.
    static std::string AsciiText(const uint8_t* Data, size_t Count);

private:
    bool FShortData = false;
};

// A unit whose wire record is the struct TRec, unchanged (plain bytes without padding).
template <class TRec>
class TAFN09_Record_Class : public TAFN09_Basic_Class {
    static_assert(std::is_trivially_copyable_v<TRec> && std::has_unique_object_representations_v<TRec>,
                  "a wire record is plain bytes without padding");

public:
    TRec Rec{};

    int GetDataLength() const override { return static_cast<int>(sizeof Rec); }
    void LoadFromBuffer(const uint8_t* Data, size_t DataLen) override {
        TBoundedReader reader(Data, DataLen);
        reader.Read(&Rec, sizeof Rec);
        SetShortData(reader.Short());
    }
};

// A unit whose bytes are the record layout L; Display reads Rec by field name.
template <const auto& L>
class TAFN09_Layout_Class : public TAFN09_Basic_Class {
public:
    TRecord<L> Rec;

    int GetDataLength() const override { return static_cast<int>(Rec.Length()); }
    void LoadFromBuffer(const uint8_t* Data, size_t DataLen) override {
        Rec.Load(Data, DataLen);
        SetShortData(Rec.Short());
    }
};

// One communication port of F2 and F10.
struct TAFN09_PortInfo {
    uint16_t PortWord = 0;  // bits 15-13 terminal type, 7 non-standard, 6-5 interface, 4-0 port
    uint32_t MaxBaudRate = 0;
    uint16_t DeviceCount = 0;
    uint16_t RecvBufSize = 0;
    uint16_t SendBufSize = 0;
};

// The supported Fn of one information class: a bitmap per group of eight Fn.
struct TAFN09_FnGroups {
    uint8_t GroupCount = 0;        // as received
    std::vector<uint8_t> Bitmaps;  // those present (bit j of byte i: Fn 8i + j + 1)
};

struct TAFN09_F1_Rec {
    uint8_t VendorCode[4];
    uint8_t DeviceNo[8];
    uint8_t SoftVersion[4];
    uint8_t SoftDate[3];  // A.20
    uint8_t CapacityCode[11];
    uint8_t ProtocolVersion[4];
    uint8_t HardVersion[4];
    uint8_t HardDate[3];  // A.20
};

// Terminal version information.
class TAFN09_F1_Class : public TAFN09_Record_Class<TAFN09_F1_Rec> {
    TB_CLASS(TAFN09_F1_Class)
public:
    uint8_t GetPnKind() const override { return 2; }
    int GetFn() const override { return 1; }
    void Display() override;

    std::string VendorCodeText() const { return AsciiText(Rec.VendorCode, sizeof Rec.VendorCode); }
    std::string DeviceNoText() const { return AsciiText(Rec.DeviceNo, sizeof Rec.DeviceNo); }
    std::string SoftVersionText() const { return AsciiText(Rec.SoftVersion, sizeof Rec.SoftVersion); }
};

// Terminal input, output and communication ports.
class TAFN09_F2_Class : public TAFN09_Basic_Class {
    TB_CLASS(TAFN09_F2_Class)
public:
    uint8_t PulseInputs = 0;
    uint8_t SwitchInputs = 0;
    uint8_t AnalogInputs = 0;
    uint8_t SwitchOutputs = 0;
    uint16_t MaxMeters = 0;
    uint16_t MaxRecvBuf = 0;
    uint16_t MaxSendBuf = 0;
    std::array<uint8_t, 6> MAC{};
    uint8_t PortCount = 0;               // as received
    std::vector<TAFN09_PortInfo> Ports;  // those present

    uint8_t GetPnKind() const override { return 2; }
    int GetFn() const override { return 2; }
    // 17 + 12 x PortCount.
    int GetDataLength() const override;
    void LoadFromBuffer(const uint8_t* Data, size_t DataLen) override;
    void Display() override;
};

// Terminal capacities.
class TAFN09_F3_Class : public TAFN09_Basic_Class {
    TB_CLASS(TAFN09_F3_Class)
public:
    uint16_t MaxPoints = 0;
    uint8_t MaxGroups = 0;
    uint8_t MaxTasks = 0;
    uint8_t MaxDiffGroups = 0;
    uint8_t MaxTariffs = 0;
    uint8_t PointDensity = 0;
    std::array<uint8_t, 4> GroupDensity{};  // active power, reactive power, active energy, reactive energy
    uint8_t DailyDays = 0;
    uint8_t MonthlyDays = 0;
    uint8_t PowerSchemes = 0;
    uint8_t MaxHarmonic = 0;
    uint8_t CapacitorGroups = 0;
    uint8_t KeyUsers = 0;
    uint16_t UserClassFlags = 0;  // bit n-1: user class n
    std::array<uint8_t, 16> SubClassCounts{};

    uint8_t GetPnKind() const override { return 2; }
    int GetFn() const override { return 3; }
    int GetDataLength() const override { return 35; }
    void LoadFromBuffer(const uint8_t* Data, size_t DataLen) override;
    void Display() override;
};

// Supported parameters (F4) and control commands (F5).
class TAFN09_F4_ClassGrp : public TAFN09_Basic_Class {
    TB_CLASS(TAFN09_F4_ClassGrp)
public:
    TAFN09_FnGroups Groups;

    uint8_t GetPnKind() const override { return 2; }
    // 1 + n.
    int GetDataLength() const override;
    void LoadFromBuffer(const uint8_t* Data, size_t DataLen) override;
    void Display() override;
};

class TAFN09_F4_Class : public TAFN09_F4_ClassGrp {
    TB_CLASS(TAFN09_F4_Class)
public:
    int GetFn() const override { return 4; }
};

class TAFN09_F5_Class : public TAFN09_F4_ClassGrp {
    TB_CLASS(TAFN09_F5_Class)
public:
    int GetFn() const override { return 5; }
};

// Supported class-1 data (F6) and class-2 data (F7), per user class.
class TAFN09_F6_Class : public TAFN09_Basic_Class {
    TB_CLASS(TAFN09_F6_Class)
public:
    struct TUserClass {
        int ClassNo = 0;  // 1-16
        TAFN09_FnGroups Groups;
    };
    uint16_t UserClassFlags = 0;      // bit n-1: user class n
    std::vector<TUserClass> Classes;  // the supported classes present, in bit order

    int GetFn() const override { return 6; }
    // 2 + the sum over supported user classes of 1 + n.
    int GetDataLength() const override;
    void LoadFromBuffer(const uint8_t* Data, size_t DataLen) override;
    void Display() override;

private:
    int FDeclaredLength = 2;
};

class TAFN09_F7_Class : public TAFN09_F6_Class {
    TB_CLASS(TAFN09_F7_Class)
public:
    int GetFn() const override { return 7; }
};

// Supported events: bit n - 1 is ERC n.
inline constexpr auto Afn09F8Layout = MakeLayout(Bits("Events", 8));
class TAFN09_F8_Class : public TAFN09_Layout_Class<Afn09F8Layout> {
    TB_UNIT(TAFN09_F8_Class, 8)
public:
    uint8_t GetPnKind() const override { return 2; }
    void Display() override;
};

struct TAFN09_F9_Rec {
    uint8_t VendorCode[4];
    uint8_t ModuleModel[8];
    uint8_t SoftVersion[4];
    uint8_t SoftDate[3];  // A.20
    uint8_t HardVersion[4];
    uint8_t HardDate[3];  // A.20
    uint8_t Iccid[20];
};

// Remote communication module version.
class TAFN09_F9_Class : public TAFN09_Record_Class<TAFN09_F9_Rec> {
    TB_CLASS(TAFN09_F9_Class)
public:
    int GetFn() const override { return 9; }
    void Display() override;
};

// Local communication ports.
class TAFN09_F10_Class : public TAFN09_Basic_Class {
    TB_CLASS(TAFN09_F10_Class)
public:
    std::array<uint8_t, 6> MAC{};
    uint8_t PortCount = 0;               // as received
    std::vector<TAFN09_PortInfo> Ports;  // those present

    int GetFn() const override { return 10; }
    // 7 + 12 x PortCount.
    int GetDataLength() const override;
    void LoadFromBuffer(const uint8_t* Data, size_t DataLen) override;
    void Display() override;
};

struct TAFN09_F10COR_Rec {
    uint8_t Address[6];  // BCD
    uint8_t VendorCode[2];
    uint8_t ChipCode[2];
    uint8_t Date[3];     // day, month, year (BCD)
    uint8_t Version[2];  // BCD
};

// Local communication module of the Vavodo edition.
class TAFN09_F10COR_Class : public TAFN09_Record_Class<TAFN09_F10COR_Rec> {
    TB_CLASS(TAFN09_F10COR_Class)
public:
    int GetFn() const override { return 10; }
    void Display() override;
};

// Valid measuring points.
class TAFN09_F11_Class : public TAFN09_Basic_Class {
    TB_CLASS(TAFN09_F11_Class)
public:
    uint16_t PointCount = 0;
    uint16_t ListLength = 0;    // bytes, as received
    std::vector<uint8_t> List;  // the DA1 DA2 pairs present

    int GetFn() const override { return 11; }
    // 4 + ListLength.
    int GetDataLength() const override;
    void LoadFromBuffer(const uint8_t* Data, size_t DataLen) override;
    void Display() override;
};

struct TAFN09_F25_Rec {
    uint8_t VendorCode[2];
    uint8_t ChipCode[2];
    uint8_t Date[3];  // A.20
    uint8_t Version;
    uint8_t Spare;
};

// Module version (F25, and F248 answered the same way).
class TAFN09_F25_Class : public TAFN09_Record_Class<TAFN09_F25_Rec> {
    TB_CLASS(TAFN09_F25_Class)
public:
    uint8_t GetPnKind() const override { return 2; }
    // 248 once after an F248 answer set Globals().Afn09F248Flag (the flag is cleared), else 25.
    int GetFn() const override;
    void Display() override;
};
