#pragma once
// What the roots of the command families share: AFN 05H control (TAFN5_Basic_Class), 06H
// security (TAFN6_Basic_Class) and 10H forwarding (TAFN10_Basic_Class). Each root adds its own
// load operation, title and catalogue; this class holds the family constructor, the virtual
// operations in their order, the title lines and the short-data report.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "PubDef/Catalog/TFnConstList.h"
#include "PubDef/Frame/MemoryStream.h"
#include "PubDef/Registry/DataUnitRoot.h"

class TCommandUnit_Class : public TDataUnitRoot {
public:
    // The family constructor: the object (no sink, no frame), Clear, then Init.
    template <class T>
    static std::unique_ptr<T> Create() {
        std::unique_ptr<T> obj(new T());
        obj->Clear();
        obj->Init();
        return obj;
    }

    virtual void Init() {}
    virtual uint8_t GetPnKind() const { return 0; }
    virtual void Clear() {}
    virtual int GetFn() const = 0;
    virtual int GetDataLength() const { return 0; }
    // (Each root declares its load operation here.)
    // The title lines: 49 dashes, the title and the family's closing line; or the short-data
    // report when the last load did not fit.
    virtual void Display();
    virtual void WriteToStream(TMemoryStream& Stream) const;

    // The Fn's name in the family's catalogue; empty for an Fn it lacks.
    std::string GetFnName() const { return CatalogName(GetFn()); }
    virtual std::string GetFnTitle() const = 0;

    bool IsShortData() const { return FShortData; }

protected:
    virtual std::string CatalogName(int Fn) const = 0;
    // The line after the title.
    virtual const char* TitleEndLine() const;
    // The entry's name in Catalogue, or "" when it has none.
    template <class TList>
    static std::string NameIn(const std::unique_ptr<TList>& Catalogue, int Fn) {
        const int i = Catalogue ? Catalogue->IndexOfFn(Fn) : -1;
        return i < 0 ? std::string() : Catalogue->Objects(i).Name;
    }

    void SetShortData(bool Short) { FShortData = Short; }
    // Writes the short-data report (Fn and the frame's Pn) when the last load did not fit; true then.
    bool ReportShortData() const;
    // The short-data report, or the title lines; false when the unit was short.
    bool BeginDisplay();

private:
    bool FShortData = false;
};
