#pragma once
// The class-2 data units (AFN 0DH, historical data; AFN 1DH answers use them too).
//
// They work like the class-1 units (PubDef/AFN0C/TAFNC_Basic_Class.h): one object per data
// unit, raw bytes kept, decoding only in Display. Every unit starts with a time tag, which its
// length includes, and the header names the freeze kind.
//
// Shared bases:
//   TAFND_Block_Basic_Class   root of the basic class of a day/month data block: the header,
//                             the time tag, then the block (DisplayBlock)
//   TAFND_FixedBlock_Basic_Class<N>   the same for a block of N bytes copied whole
//   TAFND_TaggedBlock_Class<TBasic, TTag>   what the day and month classes share: tag, then block
//   TAFND_Day_Class<TBasic>   a block's day class: Td_d first, freeze kind 1
//   TAFND_Mon_Class<TBasic>   a block's month class: Td_m first, freeze kind 3
//   TAFND_Curve_Basic_Class   a curve: Td_c, then n points of GetPointSize bytes
//
// A block type names its three classes after the block, for example
//   class TAFND_MaxDemand_Basic_Class : public TAFND_FixedBlock_Basic_Class<24> { ... DisplayBlock ... };
//   using TAFND_MaxDemand_Day_Class = TAFND_Day_Class<TAFND_MaxDemand_Basic_Class>;
//   using TAFND_MaxDemand_Mon_Class = TAFND_Mon_Class<TAFND_MaxDemand_Basic_Class>;
// and each Fn class adds TB_CLASS, GetFn and its captions.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "PubDef/AFN0D/TimeTags.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Frame/MemoryStream.h"
#include "PubDef/Monitor/DataStatistics.h"
#include "PubDef/Registry/BoundedLoad.h"
#include "PubDef/Registry/ClassManager.h"
#include "PubDef/Registry/DataUnitRoot.h"
#include "PubDef/Registry/RecordLayout.h"

// Create<T>(), FrameStream (the header reads the Pn from it), FramePn, Statistics, the
// operations the walk calls, GetFnName and GetTitle come from TMonitorUnit_Class. The length,
// load and write-back include the time tag.
class TAFND_Basic_Class : public TMonitorUnit_Class {
    TB_ROOT_CLASS(TAFND_Basic_Class)
public:
    // Index into FreezeKindNames: 1 day, 2 reading day, 3 month, 4 curve.
    virtual uint8_t GetFreezeKind() const { return 0; }
    // The header: "------------------报文内容解析-------------------", the title,
    // "冻结类型=<kind>  PN=<Pn> (<Pn kind>) " and 49 dashes.
    void Display() override;

protected:
    // The class-2 catalogue; F201 to F208, which it lacks, have names of their own; any other
    // Fn without entry gives an empty name.
    std::string CatalogName(int Fn) const override;
};

// Root of the basic class of a day/month data block: the block's storage and explanation
// live in the basic class, the time tag in its day and month classes.
class TAFND_Block_Basic_Class : public TAFND_Basic_Class {
public:
    uint8_t GetPnKind() const override { return 2; }
    // Header, ShowTimeTag, DisplayBlock.
    void Display() override;

    // The time-tag line.
    virtual void ShowTimeTag() = 0;
    // The tag as a date (a month tag as its first day); nullopt for EEH bytes or no valid date.
    virtual std::optional<TDataFormatDate> GetTimeTag() const = 0;

protected:
    virtual int GetBlockLength() const = 0;
    virtual void LoadBlock(TBoundedReader& Reader) = 0;
    virtual void WriteBlock(TMemoryStream& Stream) const = 0;
    // The block's lines, with the captions of the Fn.
    virtual void DisplayBlock() = 0;
};

// A data block of N bytes, copied whole.
template <size_t N>
class TAFND_FixedBlock_Basic_Class : public TAFND_Block_Basic_Class {
public:
    std::array<uint8_t, N> Block{};

protected:
    int GetBlockLength() const override { return static_cast<int>(N); }
    void LoadBlock(TBoundedReader& Reader) override { Reader.Read(Block.data(), N); }
    void WriteBlock(TMemoryStream& Stream) const override { Stream.Write(Block.data(), N); }
};

// What the day and month classes of a block share: the time tag TTag, then the block.
template <class TBasic, class TTag>
class TAFND_TaggedBlock_Class : public TBasic {
public:
    TTag Tag;

    int GetDataLength() const override { return static_cast<int>(Tag.Size) + this->GetBlockLength(); }
    void LoadFromBuffer(const uint8_t* Data, size_t DataLen) override {
        TBoundedReader reader(Data, DataLen);
        reader.Read(Tag.Bytes.data(), Tag.Size);
        this->LoadBlock(reader);
    }
    void WriteToStream(TMemoryStream& Stream) const override {
        Stream.Write(Tag.Bytes.data(), Tag.Size);
        this->WriteBlock(Stream);
    }
    std::optional<TDataFormatDate> GetTimeTag() const override { return Tag.ToDate(); }
};

// The day class of a block: the day tag Td_d, then the block.
template <class TBasic>
class TAFND_Day_Class : public TAFND_TaggedBlock_Class<TBasic, TTimeTagDay> {
public:
    uint8_t GetFreezeKind() const override { return 1; }
    void ShowTimeTag() override {
        const TDataFormat20Rec d = this->Tag.Decode();
        this->Output(Format("数据时标  = 20%.2d.%.2d.%.2d ", d.Year, d.Month, d.Day), 0);
    }
};

// The month class of a block: the month tag Td_m, then the block.
template <class TBasic>
class TAFND_Mon_Class : public TAFND_TaggedBlock_Class<TBasic, TTimeTagMonth> {
public:
    uint8_t GetFreezeKind() const override { return 3; }
    void ShowTimeTag() override {
        const TDataFormat21Rec m = this->Tag.Decode();
        this->Output(Format("数据时标  = 20%.2d.%.2d ", m.Year, m.Month), 0);
    }
};

// A curve: the curve tag Td_c, then n points of GetPointSize bytes each, oldest first.
class TAFND_Curve_Basic_Class : public TAFND_Basic_Class {
public:
    TTimeTagCurve Tag;
    std::vector<uint8_t> Points;  // the points' values in wire layout

    virtual int GetPointSize() const = 0;
    int GetPointCount() const { return Tag.Points(); }
    // Value bytes of point I (0-based), or nullptr when it was not loaded.
    uint8_t* PointData(int I);

    void Init() override { Points.clear(); }
    uint8_t GetFreezeKind() const override { return 4; }
    int GetDataLength() const override;
    void LoadFromBuffer(const uint8_t* Data, size_t DataLen) override;
    void WriteToStream(TMemoryStream& Stream) const override;
    // Header, ShowCurveStart, "数据密度  = m", "数据点数  = n", then DisplayPoint for each
    // point that was loaded.
    void Display() override;

protected:
    // "起始时间  = 20yy年mm月dd日 hh时nn分 " from the start time, without a no-data test.
    virtual void ShowCurveStart();
    // The line of point I (0-based); nothing here.
    virtual void DisplayPoint(int I);
};

// ---- Units declared by a record layout ---------------------------------------------------

// Class-2 layouts, the time tag first: DayLayout(block fields...), MonthLayout(...),
// CurveLayout(point fields..., counted by "Points"). A block that day and month units share is
// declared once and joined: JoinLayouts<TdDay, Block>().
template <class... F>
consteval auto DayLayout(F... Fields) {
    return MakeLayout(Fmt(20, "Td_d"), Fields...);
}
template <class... F>
consteval auto MonthLayout(F... Fields) {
    return MakeLayout(Fmt(21, "Td_m"), Fields...);
}
template <class... F>
consteval auto CurveLayout(F... Fields) {
    return MakeLayout(Fmt(15, "Td_c"), Bin("Density", 1), Bin("Points", 1), Fields...);
}
inline constexpr auto TdDay = DayLayout();
inline constexpr auto TdMonth = MonthLayout();

// A unit whose bytes, time tag first, are the record layout L; FreezeKind 1 or 2 (day or
// reading day, L starts with TdDay), 3 (month, TdMonth) or 4 (curve, TdCurve; the points count
// by "Points").
template <const auto& L, uint8_t FreezeKind>
class TAFND_Layout_Class : public TAFND_Basic_Class {
    static constexpr bool Day = FreezeKind == 1 || FreezeKind == 2;
    static_assert((Day && L.IndexOf("Td_d") == 0) || (FreezeKind == 3 && L.IndexOf("Td_m") == 0) ||
                      (FreezeKind == 4 && L.IndexOf("Td_c") == 0),
                  "the layout starts with the time tag of its freeze kind");

public:
    TRecord<L> Rec;

    uint8_t GetPnKind() const override { return 2; }
    uint8_t GetFreezeKind() const override { return FreezeKind; }
    int GetDataLength() const override { return static_cast<int>(Rec.Length()); }
    void LoadFromBuffer(const uint8_t* Data, size_t DataLen) override { Rec.Load(Data, DataLen); }
    void WriteToStream(TMemoryStream& Stream) const override { Rec.Write(Stream); }

    // The tag as a date (a month tag as its first day); nullopt for EEH bytes, no valid date or
    // a curve.
    std::optional<TDataFormatDate> GetTimeTag() const {
        if constexpr (Day) return TDataFormat20Class::ToVariant(Rec.Ptr("Td_d"));
        if constexpr (FreezeKind == 3) return TDataFormat21Class::ToVariant(Rec.Ptr("Td_m"));
        return std::nullopt;
    }

    // The header and the time-tag lines; concrete Display adds the block's lines.
    void Display() override {
        TAFND_Basic_Class::Display();
        if constexpr (Day) {
            const TDataFormat20Rec d = Rec.template Decode<TDataFormat20Class>("Td_d");
            Output(Format("数据时标  = 20%.2d.%.2d.%.2d ", d.Year, d.Month, d.Day), 0);
        } else if constexpr (FreezeKind == 3) {
            const TDataFormat21Rec m = Rec.template Decode<TDataFormat21Class>("Td_m");
            Output(Format("数据时标  = 20%.2d.%.2d ", m.Year, m.Month), 0);
        } else {
            const TDataFormat15Rec s = Rec.template Decode<TDataFormat15Class>("Td_c");
            Output(Format("起始时间  = 20%.2d年%.2d月%.2d日 %.2d时%.2d分 ", s.Year, s.Month, s.Day, s.Hour, s.Minute),
                   0);
            Output(Format("数据密度  = %d", Rec.Int("Density")), 0);
            Output(Format("数据点数  = %d", Rec.Int("Points")), 0);
        }
    }
};
