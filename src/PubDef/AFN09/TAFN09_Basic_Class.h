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
#include <string_view>

#include "PubDef/Frame/MemoryStream.h"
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

protected:
    // The zero-free text of an ASCII field of the layout.
    std::string AsciiField(TFieldName<L> Name) const {
        return AsciiText(Rec.Ptr(Name), L.Fields[Name.Index()].Size * Rec.Count(Name));
    }
};

// The MAC and the communication ports of F2 and F10: six MAC bytes, the port count, one
// record per port.
inline constexpr auto Afn09PortsLayout =
    MakeLayout(Bin("MAC", 1).Times(6), Bin("PortCount", 1), Group("Port", 5).CountBy("PortCount"),
               Bin("PortWord", 2),  // bits 15-13 terminal type, 7 non-standard, 6-5 interface, 4-0 port
               Bin("MaxBaudRate", 4), Bin("DeviceCount", 2), Bin("RecvBufSize", 2), Bin("SendBufSize", 2));

// Terminal version information (A.20 dates).
inline constexpr auto Afn09F1Layout =
    MakeLayout(Raw("VendorCode", 4), Raw("DeviceNo", 8), Raw("SoftVersion", 4), Fmt(20, "SoftDate"),
               Raw("CapacityCode", 11), Raw("ProtocolVersion", 4), Raw("HardVersion", 4), Fmt(20, "HardDate"));
class TAFN09_F1_Class : public TAFN09_Layout_Class<Afn09F1Layout> {
    TB_UNIT(TAFN09_F1_Class, 1)
public:
    uint8_t GetPnKind() const override { return 2; }
    void Display() override;

    std::string VendorCodeText() const { return AsciiField("VendorCode"); }
    std::string DeviceNoText() const { return AsciiField("DeviceNo"); }
    std::string SoftVersionText() const { return AsciiField("SoftVersion"); }
};

// Terminal input, output and communication ports: 17 + 12 x PortCount bytes.
inline constexpr auto Afn09F2HeadLayout =
    MakeLayout(Bin("PulseInputs", 1), Bin("SwitchInputs", 1), Bin("AnalogInputs", 1), Bin("SwitchOutputs", 1),
               Bin("MaxMeters", 2), Bin("MaxRecvBuf", 2), Bin("MaxSendBuf", 2));
inline constexpr auto Afn09F2Layout = JoinLayouts<Afn09F2HeadLayout, Afn09PortsLayout>();
class TAFN09_F2_Class : public TAFN09_Layout_Class<Afn09F2Layout> {
    TB_UNIT(TAFN09_F2_Class, 2)
public:
    uint8_t GetPnKind() const override { return 2; }
    void Display() override;
};

// Terminal capacities.
inline constexpr auto Afn09F3Layout =
    MakeLayout(Bin("MaxPoints", 2), Bin("MaxGroups", 1), Bin("MaxTasks", 1), Bin("MaxDiffGroups", 1),
               Bin("MaxTariffs", 1), Bin("PointDensity", 1),
               Bin("GroupDensity", 1).Times(4),  // active power, reactive power, active energy, reactive energy
               Bin("DailyDays", 1), Bin("MonthlyDays", 1), Bin("PowerSchemes", 1), Bin("MaxHarmonic", 1),
               Bin("CapacitorGroups", 1), Bin("KeyUsers", 1), Bits("UserClasses", 2),  // bit n-1: user class n
               Bin("SubClassCount", 1).Times(16));
class TAFN09_F3_Class : public TAFN09_Layout_Class<Afn09F3Layout> {
    TB_UNIT(TAFN09_F3_Class, 3)
public:
    uint8_t GetPnKind() const override { return 2; }
    void Display() override;
};

// The supported Fn of one information class: the group count n, then a bitmap per group of
// eight Fn (bit j of bitmap i: Fn 8i + j + 1).
inline constexpr auto Afn09FnGroupsLayout = MakeLayout(Bin("GroupCount", 1), Bin("Bitmap", 1).CountBy("GroupCount"));

// Supported parameters (F4) and control commands (F5): 1 + n bytes.
class TAFN09_F4_ClassGrp : public TAFN09_Layout_Class<Afn09FnGroupsLayout> {
    TB_CLASS(TAFN09_F4_ClassGrp)
public:
    uint8_t GetPnKind() const override { return 2; }
    void Display() override;
};

class TAFN09_F4_Class : public TAFN09_F4_ClassGrp {
    TB_UNIT(TAFN09_F4_Class, 4)
};

class TAFN09_F5_Class : public TAFN09_F4_ClassGrp {
    TB_UNIT(TAFN09_F5_Class, 5)
};

// Supported class-1 data (F6) and class-2 data (F7): the user-class flags (bit n-1: user
// class n), then the supported Fn of each flagged class, in bit order. 2 + the sum over the
// flagged classes of 1 + n bytes; a class the data do not reach still takes its count byte.
inline constexpr auto Afn09F6HeadLayout = MakeLayout(Bits("UserClasses", 2));
class TAFN09_F6_Class : public TAFN09_Basic_Class {
    TB_UNIT(TAFN09_F6_Class, 6)
public:
    TRecord<Afn09F6HeadLayout> Head;
    TRecordList<Afn09FnGroupsLayout> Classes;  // one per flagged user class

    int GetDataLength() const override;
    void LoadFromBuffer(const uint8_t* Data, size_t DataLen) override;
    void Display() override;
};

class TAFN09_F7_Class : public TAFN09_F6_Class {
    TB_UNIT(TAFN09_F7_Class, 7)
};
// Supported events: bit n - 1 is ERC n.
inline constexpr auto Afn09F8Layout = MakeLayout(Bits("Events", 8));
class TAFN09_F8_Class : public TAFN09_Layout_Class<Afn09F8Layout> {
    TB_UNIT(TAFN09_F8_Class, 8)
public:
    uint8_t GetPnKind() const override { return 2; }
    void Display() override;
};

// Remote communication module version (A.20 dates).
inline constexpr auto Afn09F9Layout =
    MakeLayout(Raw("VendorCode", 4), Raw("ModuleModel", 8), Raw("SoftVersion", 4), Fmt(20, "SoftDate"),
               Raw("HardVersion", 4), Fmt(20, "HardDate"), Raw("Iccid", 20));
class TAFN09_F9_Class : public TAFN09_Layout_Class<Afn09F9Layout> {
    TB_UNIT(TAFN09_F9_Class, 9)
public:
    void Display() override;
};

// Local communication ports: 7 + 12 x PortCount bytes.
class TAFN09_F10_Class : public TAFN09_Layout_Class<Afn09PortsLayout> {
    TB_UNIT(TAFN09_F10_Class, 10)
public:
    void Display() override;
};

// Local communication module of the Vavodo edition: BCD address, codes, date (day, month,
// year) and version, all BCD.
inline constexpr auto Afn09F10CorLayout =
    MakeLayout(Raw("Address", 1).Times(6), Raw("VendorCode", 2), Raw("ChipCode", 2), Raw("Day", 1), Raw("Month", 1),
               Raw("Year", 1), Raw("Version", 1).Times(2));
class TAFN09_F10COR_Class : public TAFN09_Layout_Class<Afn09F10CorLayout> {
    TB_UNIT(TAFN09_F10COR_Class, 10)
public:
    void Display() override;
};

// Valid measuring points: the count, the list length in bytes, the DA1 DA2 pairs.
inline constexpr auto Afn09F11Layout =
    MakeLayout(Bin("PointCount", 2), Bin("ListLength", 2), Raw("List", 1).CountBy("ListLength"));
class TAFN09_F11_Class : public TAFN09_Layout_Class<Afn09F11Layout> {
    TB_UNIT(TAFN09_F11_Class, 11)
public:
    void LoadFromBuffer(const uint8_t* Data, size_t DataLen) override;
    void Display() override;
};

// Module version (F25, and F248 answered the same way; A.20 date).
inline constexpr auto Afn09F25Layout =
    MakeLayout(Raw("VendorCode", 2), Raw("ChipCode", 2), Fmt(20, "Date"), Bin("Version", 1), Raw("Spare", 1));
class TAFN09_F25_Class : public TAFN09_Layout_Class<Afn09F25Layout> {
    TB_CLASS(TAFN09_F25_Class)
public:
    uint8_t GetPnKind() const override { return 2; }
    // 248 once after an F248 answer set Globals().Afn09F248Flag (the flag is cleared), else 25.
    int GetFn() const override;
    void Display() override;
};
