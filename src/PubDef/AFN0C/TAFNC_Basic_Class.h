#pragma once
// The class-1 data units (AFN 0CH, real-time data).
//
// One class per Fn, each derived from TAFNC_Basic_Class. An object lives for one data unit: the
// unit walk (PubDef/Monitor/UnitWalk.h) creates it on the class the registry (TClassManager0C)
// gives, sets FrameStream and OnOutput, loads it, takes its length, explains it and frees it.
// The object keeps the unit's bytes raw, in wire order, and decodes them only in Display.
//
// Fixed-length units derive from TAFNC_Fixed_Class<N> and are little more than GetFn and
// Display:
//
//   class TAFNC_F2_Class : public TAFNC_Fixed_Class<6> {
//       TB_CLASS(TAFNC_F2_Class)
//   public:
//       int GetFn() const override { return 2; }
//       void Display() override;   // TAFNC_Basic_Class::Display(), then the field lines
//   };
//
// Units with counts keep the count fields as read and the repeated parts in vectors
// (ReadRecords); GetDataLength is computed from the counts, never from what was present.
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

// Create<T>(), FrameStream (the header reads the Pn from it), FramePn and ReadRecords /
// WriteRecords come from TDataUnitRoot.
class TAFNC_Basic_Class : public TDataUnitRoot {
    TB_ROOT_CLASS(TAFNC_Basic_Class)
public:
    // The data statistics table while its form is open; not owned.
    IDataStatisticsSink* Statistics = nullptr;

    // The virtual operations, in their fixed order.
    virtual void Init() {}
    // Index into PnKindNames.
    virtual uint8_t GetPnKind() const { return 0; }
    virtual int GetFn() const = 0;
    // Bytes of the unit after its DA/DT: fixed, or from the counts already loaded.
    virtual int GetDataLength() const = 0;
    // Data: the first byte after the unit's DA/DT; DataLen: the bytes that remain in the frame.
    // Never reads past them; fields beyond them stay zero.
    virtual void LoadFromBuffer(const uint8_t* Data, size_t DataLen) = 0;
    // The unit back in wire layout.
    virtual void WriteToStream(TMemoryStream& Stream) const = 0;
    // The header: "-------------------报文内容解析------------------", the title,
    // "PN=<Pn> (<Pn kind>) " and 49 dashes.
    virtual void Display();

    // The Fn's name in the class-1 catalogue; empty for an Fn the catalogue lacks (400, 407).
    void GetFnName(std::string& Name) const;
    // "F<Fn> <name> ".
    void GetTitle(std::string& Text) const;
};

// A unit of N bytes kept in Data as they came.
template <size_t N>
class TAFNC_Fixed_Class : public TAFNC_Basic_Class {
public:
    std::array<uint8_t, N> Data{};

    int GetDataLength() const override { return static_cast<int>(N); }
    void LoadFromBuffer(const uint8_t* Buffer, size_t DataLen) override {
        TBoundedReader(Buffer, DataLen).Read(Data.data(), N);
    }
    void WriteToStream(TMemoryStream& Stream) const override { Stream.Write(Data.data(), N); }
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
