#pragma once
// The class-1 data units (AFN 0CH, real-time data).
//
// One class per Fn, each derived from TAFNC_Basic_Class. An object lives for one data unit: the
// unit walk (PubDef/Monitor/UnitWalk.h) creates it on the class the registry (TClassManager0C)
// gives, sets FrameStream and OnOutput, loads it, takes its length, explains it and frees it.
// The object keeps the unit's bytes raw, in wire order, and decodes them only in Display.
//
// A unit declares its record layout and derives from TAFNC_Layout_Class<Layout> (see
// src/PubDef/README.md):
//
//   inline constexpr auto AfncF7Layout = MakeLayout(Bin("EC1", 1), Bin("EC2", 1));
//   class TAFNC_F7_Class : public TAFNC_Layout_Class<AfncF7Layout> {
//       TB_UNIT(TAFNC_F7_Class, 7)
//   public:
//       void Display() override;   // TAFNC_Basic_Class::Display(), then the field lines
//   };
//
// GetDataLength follows from the counts in the layout, never from what was present.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "PubDef/Common/Format.h"
#include "PubDef/Frame/ItemOut.h"
#include "PubDef/Frame/MemoryStream.h"
#include "PubDef/Monitor/ListLayout.h"
#include "PubDef/Monitor/DataStatistics.h"
#include "PubDef/Monitor/RatePoints.h"
#include "PubDef/Registry/BoundedLoad.h"
#include "PubDef/Registry/ClassManager.h"
#include "PubDef/Registry/DataUnitRoot.h"
#include "PubDef/Registry/RecordLayout.h"

// Create<T>(), FrameStream (the header reads the Pn from it), FramePn, Statistics, the
// operations the walk calls, GetFnName and GetTitle come from TMonitorUnit_Class.
class TAFNC_Basic_Class : public TMonitorUnit_Class {
    TB_ROOT_CLASS(TAFNC_Basic_Class)
public:
    // The header: "-------------------报文内容解析------------------", the title,
    // "PN=<Pn> (<Pn kind>) " and 49 dashes.
    void Display() override;

protected:
    // The class-1 catalogue; empty for an Fn it lacks (400, 407).
    std::string_view CatalogName(int Fn) const override;
};

// A unit whose bytes are the record layout L (PubDef/Registry/RecordLayout.h): length, bounded
// load and write-back follow from it; Display reads Rec by field name. PnKind: 1 for a
// total-add group, 2 for a measuring point (PnKindNames).
template <const auto& L, uint8_t PnKind = 0>
class TAFNC_Layout_Class : public TAFNC_Basic_Class {
public:
    TRecord<L> Rec;

    uint8_t GetPnKind() const override { return PnKind; }

    int GetDataLength() const override { return static_cast<int>(Rec.Length()); }
    void LoadFromBuffer(const uint8_t* Data, size_t DataLen) override {
        BorrowBytes ? Rec.Borrow(Data, DataLen) : Rec.Load(Data, DataLen);
    }
    void WriteToStream(TMemoryStream& Stream) const override { Rec.Write(Stream); }
};

// A record of layout H followed by ItemCount() records of layout I (F169's routes, F248's
// meters).
template <const auto& H, const auto& I>
using TAFNC_ListLayout_Class = TListLayout_Class<TAFNC_Basic_Class, H, I>;

// Points frozen in an hour by the density of the hour tag Td_h: 4 for density 1, 2 for 2, 1
// for 3; any other density has no point count and makes the unit invalid (no length).
inline constexpr int HourPoints(uint64_t Density) {
    return Density == 1 ? 4 : Density == 2 ? 2 : Density == 3 ? 1 : -1;
}

// The hour tag Td_h (hour and density, BCD), then one value of appendix-A format No per point.
template <int No>
consteval auto MakeHourLayout() {
    return MakeLayout(Bcd("Hour", 1), Bcd("Density", 1), Fmt(No, "Value").CountBy("Density", HourPoints));
}
template <int No>
inline constexpr auto HourLayout = MakeHourLayout<No>();

// How an hour-frozen family shows its values: one table row per family.
struct THourView {
    const char* Label;  // "%s" the item name (families with one), then "%d" the point number
    bool SpacedTag;   // "数据时标 = %2d时 冻结密度 = %d" rather than "数据时标:  = %2d时 冻结密度=%d"
    bool PointsLine;  // "数据点数 =" and the point count
    const char* Unit;          // the unit text
    const char* ReactiveUnit;  // the unit for an item name without "有功" (nullptr: Unit)
};

// An hour-frozen unit: L starts with the hour tag (fields "Hour" and "Density").
template <const auto& L>
class TAFNC_Hour_Basic_Class : public TAFNC_Layout_Class<L> {
public:
    int GetHour() const { return this->Rec.Int("Hour"); }
    int GetDensity() const { return this->Rec.Int("Density"); }
    // Points of the hour; 0 for a density without a point count.
    int GetPointCount() const {
        const int n = HourPoints(this->Rec.Uint("Density"));
        return n < 0 ? 0 : n;
    }

protected:
    // The header, the time tag, the points line and one line per point ("Value" of L, in its
    // format's formatter), as View says; Item fills the label's "%s".
    void DisplayHour(const THourView& View, const std::string& Item) {
        TAFNC_Basic_Class::Display();
        OutputTimeTag(View.SpacedTag);
        if (View.PointsLine) this->OutputParts(0, "数据点数 =", std::to_string(GetPointCount()));
        const char* unit = View.ReactiveUnit && Item.find("有功") == std::string::npos ? View.ReactiveUnit : View.Unit;
        for (size_t i = 0; i < this->Rec.Loaded("Value"); ++i) {
            const int no = static_cast<int>(i) + 1;
            const std::string title = Item.empty() ? Format(View.Label, no) : Format(View.Label, Item, no);
            OutField(*this, title, this->Rec, "Value", unit, i);
        }
    }
    // For layouts with a rate count M ("Value" holding per point the total and M rates): the
    // header (or none), the tag, the rate count, and per point its total, its rates and an
    // empty line; TotalLabel(point) and RateLabel(rate, point) give the labels.
    template <class TTotal, class TRate>
    void DisplayRates(bool Header, TTotal TotalLabel, TRate RateLabel, const char* Unit) {
        if (Header) TAFNC_Basic_Class::Display();
        OutputTimeTag(false);
        const int m = this->Rec.Int("M");
        this->OutputFormat(0, "费率数  =%d个", m);
        ShowRatePoints(*this, this->Rec, GetPointCount(), m, TotalLabel, RateLabel, Unit, Unit);
    }
    // The time-tag line in one of its two forms.
    void OutputTimeTag(bool Spaced) const {
        this->OutputFormat(0, Spaced ? "数据时标 = %2d时 冻结密度 = %d" : "数据时标:  = %2d时 冻结密度=%d", GetHour(),
                            GetDensity());
    }
};

// The base of an hour-frozen group of a measuring point: its members differ in the item name.
template <const auto& L>
class TAFNC_HourItem_Class : public TAFNC_Hour_Basic_Class<L> {
public:
    uint8_t GetPnKind() const override { return 2; }
    virtual std::string GetItemName() const = 0;
};

// A unit of N records of the fixed layout L back to back, kept in place (for records whose
// fields repeat within them, which one layout of groups cannot hold). PnKind as above.
template <const auto& L, size_t N, uint8_t PnKind = 0>
class TAFNC_RecordArray_Class : public TAFNC_Basic_Class {
    static_assert(L.Fixed, "the records are of one size");

public:
    std::array<TRecord<L>, N> Records;

    uint8_t GetPnKind() const override { return PnKind; }
    int GetDataLength() const override { return static_cast<int>(N * L.FixedSize); }
    void LoadFromBuffer(const uint8_t* Data, size_t DataLen) override {
        if (!Data) DataLen = 0;
        for (size_t i = 0; i < N; ++i) {
            const size_t pos = i * L.FixedSize;
            const uint8_t* at = pos < DataLen ? Data + pos : nullptr;
            const size_t left = pos < DataLen ? DataLen - pos : 0;
            BorrowBytes ? Records[i].Borrow(at, left) : Records[i].Load(at, left);
        }
    }
    void WriteToStream(TMemoryStream& Stream) const override {
        for (const TRecord<L>& rec : Records) rec.Write(Stream);
    }
};

