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

#include "PubDef/AFN0D/TimeTags.h"
#include "PubDef/Frame/MemoryStream.h"
#include "PubDef/Monitor/DataStatistics.h"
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
    std::string CatalogName(int Fn) const override;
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
    void LoadFromBuffer(const uint8_t* Data, size_t DataLen) override { Rec.Load(Data, DataLen); }
    void WriteToStream(TMemoryStream& Stream) const override { Rec.Write(Stream); }
};

// An hour-frozen unit: the hour tag Td_h, then one value of GetPointSize bytes per point of
// the hour (4, 2 or 1 by the density). A density without a point count gives the unit the
// length 0, which the walk refuses with its short-data report.
class TAFNC_Hour_Basic_Class : public TAFNC_Basic_Class {
public:
    TTimeTagHour Tag;
    std::vector<uint8_t> Values;  // the points' values in wire layout

    virtual int GetPointSize() const = 0;
    int GetPointCount() const { return Tag.PointsPerHour(); }
    // Value bytes of point I (0-based), or nullptr when it was not loaded.
    uint8_t* PointData(int I);

    void Init() override { Values.clear(); }
    int GetDataLength() const override;
    void LoadFromBuffer(const uint8_t* Data, size_t DataLen) override;
    void WriteToStream(TMemoryStream& Stream) const override;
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
            Records[i].Load(pos < DataLen ? Data + pos : nullptr, pos < DataLen ? DataLen - pos : 0);
        }
    }
    void WriteToStream(TMemoryStream& Stream) const override {
        for (const TRecord<L>& rec : Records) rec.Write(Stream);
    }
};

// A unit that only names its item for its base (GetItemName).
#define TB_NAMED_UNIT(Name, Base, FnNo)                  \
    class Name : public Base {                           \
        TB_UNIT(Name, FnNo)                              \
    public:                                              \
        void GetItemName(std::string& N) const override; \
    };
