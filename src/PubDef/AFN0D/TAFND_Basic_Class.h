#pragma once
// The class-2 data units (AFN 0DH, historical data; AFN 1DH answers use them too).
//
// They work like the class-1 units (PubDef/AFN0C/TAFNC_Basic_Class.h): one object per data
// unit, raw bytes kept, decoding only in Display. Every unit starts with a time tag, which its
// length includes, and the header names the freeze kind.
//
// A unit is declared by a record layout, the time tag first (see src/PubDef/README.md):
//   inline constexpr auto Block = MakeLayout(...);
//   inline constexpr auto DayL = JoinLayouts<TdDay, Block>(), MonL = JoinLayouts<TdMonth, Block>();
//   class TAFND_F3_Class : public TAFND_Layout_Class<DayL, 1> { TB_UNIT(TAFND_F3_Class, 3) ... Display ... };
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "PubDef/Common/Format.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Frame/MemoryStream.h"
#include "PubDef/Monitor/DataStatistics.h"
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
    std::string_view CatalogName(int Fn) const override;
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
// by "Points"). A unit whose header names another freeze kind than its tag has gives the kind
// of its tag as TagKind (a day tag under "曲线": FreezeKind 4, TagKind 1).
template <const auto& L, uint8_t FreezeKind, uint8_t TagKind = FreezeKind>
class TAFND_Layout_Class : public TAFND_Basic_Class {
    static constexpr bool Day = TagKind == 1 || TagKind == 2;
    static_assert((Day && L.IndexOf("Td_d") == 0) || (TagKind == 3 && L.IndexOf("Td_m") == 0) ||
                      (TagKind == 4 && L.IndexOf("Td_c") == 0),
                  "the layout starts with the time tag of its kind");

public:
    TRecord<L> Rec;

    uint8_t GetPnKind() const override { return 2; }
    uint8_t GetFreezeKind() const override { return FreezeKind; }
    int GetDataLength() const override { return static_cast<int>(Rec.Length()); }
    void LoadFromBuffer(const uint8_t* Data, size_t DataLen) override {
        BorrowBytes ? Rec.Borrow(Data, DataLen) : Rec.Load(Data, DataLen);
    }
    void WriteToStream(TMemoryStream& Stream) const override { Rec.Write(Stream); }

    // The tag as a date (a month tag as its first day); nullopt for EEH bytes, no valid date or
    // a curve.
    std::optional<TDataFormatDate> GetTimeTag() const {
        if constexpr (Day) return TDataFormat20Class::ToVariant(Rec.Ptr("Td_d"));
        if constexpr (TagKind == 3) return TDataFormat21Class::ToVariant(Rec.Ptr("Td_m"));
        return std::nullopt;
    }

    // The header and the time-tag lines; concrete Display adds the block's lines.
    void Display() override {
        TAFND_Basic_Class::Display();
        if constexpr (Day) {
            const TDataFormat20Rec d = Rec.template Decode<TDataFormat20Class>("Td_d");
            OutputFormat(0, "数据时标  = 20%.2d.%.2d.%.2d ", d.Year, d.Month, d.Day);
        } else if constexpr (TagKind == 3) {
            const TDataFormat21Rec m = Rec.template Decode<TDataFormat21Class>("Td_m");
            OutputFormat(0, "数据时标  = 20%.2d.%.2d ", m.Year, m.Month);
        } else {
            const TDataFormat15Rec s = Rec.template Decode<TDataFormat15Class>("Td_c");
            OutputFormat(0, "起始时间  = 20%.2d年%.2d月%.2d日 %.2d时%.2d分 ", s.Year, s.Month, s.Day, s.Hour, s.Minute);
            OutputFormat(0, "数据密度  = %d", Rec.Int("Density"));
            OutputFormat(0, "数据点数  = %d", Rec.Int("Points"));
        }
    }
};
