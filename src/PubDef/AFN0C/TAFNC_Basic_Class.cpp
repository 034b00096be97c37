#include "PubDef/AFN0C/TAFNC_Basic_Class.h"

#include "PubDef/Catalog/PubD1Const.h"
#include "PubDef/Common/Format.h"

std::string TAFNC_Basic_Class::CatalogName(int Fn) const {
    // Some Fn with a class have no catalogue entry; the header then shows no name.
    return D1ConstList && D1ConstList->IndexOfFn(Fn) >= 0 ? D1ConstList->GetName(Fn) : std::string();
}

void TAFNC_Basic_Class::Display() { OutputHeader(UnitHeadLine, GetTitle(), PnLine(GetPnKind())); }

uint8_t* TAFNC_Hour_Basic_Class::PointData(int I) {
    const size_t at = static_cast<size_t>(I) * static_cast<size_t>(GetPointSize());
    return I >= 0 && at + GetPointSize() <= Values.size() ? Values.data() + at : nullptr;
}

int TAFNC_Hour_Basic_Class::GetDataLength() const {
    const int points = GetPointCount();
    return points == 0 ? 0 : static_cast<int>(Tag.Size) + points * GetPointSize();
}

void TAFNC_Hour_Basic_Class::LoadFromBuffer(const uint8_t* Data, size_t DataLen) {
    TBoundedReader reader(Data, DataLen);
    reader.Read(Tag.Bytes.data(), Tag.Size);
    Values.assign(static_cast<size_t>(GetPointCount()) * GetPointSize(), 0);
    reader.Read(Values.data(), Values.size());
}

void TAFNC_Hour_Basic_Class::WriteToStream(TMemoryStream& Stream) const {
    Stream.Write(Tag.Bytes.data(), Tag.Size);
    Stream.Write(Values.data(), Values.size());
}
