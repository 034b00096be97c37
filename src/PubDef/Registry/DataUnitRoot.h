#pragma once
// What the roots of the received data-unit families share: AFN 09H answers
// (TAFN09_Basic_Class), class-1 data (TAFNC_Basic_Class) and class-2 data (TAFND_Basic_Class).
// Each root keeps its own name, its own virtual operations in their order and its own header
// texts; this class adds no virtual operation, only the family constructor, the received frame
// and the pieces their headers and loaders have in common.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "PubDef/Frame/DebugOutput.h"
#include "PubDef/Frame/MemoryStream.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "PubDef/Monitor/DataStatistics.h"
#include "PubDef/Registry/BoundedLoad.h"

class TDataUnitRoot : public TDebugOuputObject {
public:
    // The family constructor: the object (no sink, no frame), then Init.
    template <class T>
    static std::unique_ptr<T> Create() {
        std::unique_ptr<T> obj(new T());
        obj->Init();
        return obj;
    }

    // The received frame the unit came with; set by the creator, not owned.
    const TBasciFrameStream* FrameStream = nullptr;

protected:
    // The first header line of AFN 09H answers and class-1 data.
    static const char* const UnitHeadLine;

    // The Pn of FrameStream, 0 without one.
    int FramePn() const;

    // Names[Kind & 7FH], or "" past the end of Names.
    template <size_t N>
    static const char* KindName(const std::array<const char*, N>& Names, uint8_t Kind) {
        const size_t i = Kind & 0x7Fu;
        return i < N ? Names[i] : "";
    }
    // "PN=<Pn of FrameStream> (<PnKindNames at PnKind>) ".
    std::string PnLine(uint8_t PnKind) const;
    // The four header lines: HeadLine, Title, PnText and 49 dashes.
    void OutputHeader(const char* HeadLine, const std::string& Title, const std::string& PnText) const;
    // The same with the title "F<Fn> <FnName> " and PnText "<PnHead>PN=<Pn> (<Pn kind>) ", each
    // built in a reused line buffer.
    void OutputUnitHeader(const char* HeadLine, int Fn, std::string_view FnName, std::string_view PnHead,
                          uint8_t PnKind) const;
};

// What class-1 (TAFNC_Basic_Class) and class-2 (TAFND_Basic_Class) units share: the operations
// the unit walk calls, the data statistics sink and the name and title of the Fn. Each root
// keeps its own class name and its own catalogue (CatalogName).
class TMonitorUnit_Class : public TDataUnitRoot {
public:
    // The data statistics table while its form is open; not owned.
    IDataStatisticsSink* Statistics = nullptr;
    // Set by a caller that keeps the bytes it loads the unit from alive and unchanged while it
    // uses the unit (the unit walk): the unit's record then reads them where they lie.
    bool BorrowBytes = false;

    virtual void Init() {}
    // Index into PnKindNames.
    virtual uint8_t GetPnKind() const { return 0; }
    virtual int GetFn() const = 0;
    // Bytes of the unit after its DA/DT: fixed, or from the counts already loaded.
    virtual int GetDataLength() const = 0;
    // Data: the first byte after the unit's DA/DT; DataLen: the bytes that remain in the frame.
    // Never reads past them; fields beyond them stay zero. Builds no text.
    virtual void LoadFromBuffer(const uint8_t* Data, size_t DataLen) = 0;
    // The unit back in wire layout.
    virtual void WriteToStream(TMemoryStream& Stream) const = 0;
    // The explanation lines.
    virtual void Display() = 0;

    // The Fn's name in the family's catalogue; empty for an Fn it lacks.
    std::string GetFnName() const { return std::string(CatalogName(GetFn())); }
    // "F<Fn> <name> ".
    std::string GetTitle() const;

protected:
    // Read where the catalogue keeps it.
    virtual std::string_view CatalogName(int Fn) const = 0;
};
