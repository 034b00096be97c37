#include "PubDef/AFN0C/TAFNC_Basic_Class.h"

#include "PubDef/Catalog/PubD1Const.h"
#include "PubDef/Common/Format.h"

void TAFNC_Basic_Class::GetFnName(std::string& Name) const {
    // Some Fn with a class have no catalogue entry; the header then shows no name.
    Name.clear();
    if (D1ConstList && D1ConstList->IndexOfFn(GetFn()) >= 0) Name = D1ConstList->GetName(GetFn());
}

void TAFNC_Basic_Class::GetTitle(std::string& Text) const {
    std::string name;
    GetFnName(name);
    Text = Format("F%d %s ", GetFn(), name);
}

void TAFNC_Basic_Class::Display() {
    std::string title;
    GetTitle(title);
    OutputHeader(UnitHeadLine, title, PnLine(GetPnKind()));
}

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
