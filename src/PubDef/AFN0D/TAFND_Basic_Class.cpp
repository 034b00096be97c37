#include "PubDef/AFN0D/TAFND_Basic_Class.h"

#include "PubDef/Catalog/PubD2Const.h"

namespace {

// The time-zone readings F201 to F208 have no catalogue entry; these are their menu names.
const char* const TimeZoneNames[] = {
    "第一时区冻结正向有功电能示值", "第二时区冻结正向有功电能示值", "第三时区冻结正向有功电能示值",
    "第四时区冻结正向有功电能示值", "第五时区冻结正向有功电能示值", "第六时区冻结正向有功电能示值",
    "第七时区冻结正向有功电能示值", "第八时区冻结正向有功电能示值",
};

}  // namespace

std::string TAFND_Basic_Class::CatalogName(int Fn) const {
    if (D2ConstList && D2ConstList->IndexOfFn(Fn) >= 0) return D2ConstList->GetName(Fn);
    if (Fn >= 201 && Fn <= 208) return TimeZoneNames[Fn - 201];
    return "";
}

void TAFND_Basic_Class::Display() {
    OutputHeader("------------------报文内容解析-------------------", GetTitle(),
                 Format("冻结类型=%s  PN=%d (%s) ", KindName(FreezeKindNames, GetFreezeKind()), FramePn(),
                        KindName(PnKindNames, GetPnKind())));
}

void TAFND_Block_Basic_Class::Display() {
    TAFND_Basic_Class::Display();
    ShowTimeTag();
    DisplayBlock();
}

uint8_t* TAFND_Curve_Basic_Class::PointData(int I) {
    const size_t at = static_cast<size_t>(I) * static_cast<size_t>(GetPointSize());
    return I >= 0 && at + GetPointSize() <= Points.size() ? Points.data() + at : nullptr;
}

int TAFND_Curve_Basic_Class::GetDataLength() const {
    return static_cast<int>(Tag.Size) + GetPointCount() * GetPointSize();
}

void TAFND_Curve_Basic_Class::LoadFromBuffer(const uint8_t* Data, size_t DataLen) {
    TBoundedReader reader(Data, DataLen);
    reader.Read(Tag.Bytes.data(), Tag.Size);
    Points.assign(static_cast<size_t>(GetPointCount()) * GetPointSize(), 0);
    reader.Read(Points.data(), Points.size());
}

void TAFND_Curve_Basic_Class::WriteToStream(TMemoryStream& Stream) const {
    Stream.Write(Tag.Bytes.data(), Tag.Size);
    Stream.Write(Points.data(), Points.size());
}

void TAFND_Curve_Basic_Class::Display() {
    TAFND_Basic_Class::Display();
    ShowCurveStart();
    Output(Format("数据密度  = %d", Tag.Density()), 0);
    Output(Format("数据点数  = %d", Tag.Points()), 0);
    for (int i = 0; i < GetPointCount() && PointData(i); ++i) DisplayPoint(i);
}

void TAFND_Curve_Basic_Class::ShowCurveStart() {
    const TDataFormat15Rec s = Tag.Start();
    Output(Format("起始时间  = 20%.2d年%.2d月%.2d日 %.2d时%.2d分 ", s.Year, s.Month, s.Day, s.Hour, s.Minute), 0);
}

void TAFND_Curve_Basic_Class::DisplayPoint(int) {}
