/*
 * Writes the terminal's supply time, resets, trips, traffic and failed-meter list, and sizes and
 * serialises F55. Apart from F53, each Display gets header and tag from the layout base class. F55
 * holds a limited number of measuring points, and NotHeld supplies the difference that its length
 * and its output stream must both account for.
 */
#include "PubDef/AFN0D/PubADFrmG7.h"

#include <string>

void TAFND_F49_Class::Display() {
    TAFND_Layout_Class::Display();
    OutWord("终端日供电时间        = ", Rec.Ptr("Supply"), "");
    OutWord("终端日复位累计次数    = ", Rec.Ptr("Resets"), "");
    Output("", 0);
}

void TAFND_F51_Class::Display() {
    TAFND_Layout_Class::Display();
    OutWord("终端月供电时间        = ", Rec.Ptr("Supply"), "");
    OutWord("终端月复位累计次数    = ", Rec.Ptr("Resets"), "");
    Output("", 0);
}

template <const auto& L, uint8_t Kind>
void TAFND_Trips_Class<L, Kind>::Display() {
    TAFND_Layout_Class<L, Kind>::Display();
    // The monthly unit uses the same labels.
    static const char* const Labels[] = {"月电控跳闸日累计次数   = ", "购电控跳闸日累计次数   = ",
                                         "功控跳闸日累计次数     = ", "遥控跳闸日累计次数     = "};
    for (size_t i = 0; i < 4; ++i) this->OutByte(Labels[i], static_cast<uint8_t>(this->Rec.Uint("Trips", i)), "");
    this->Output("", 0);
}

// The header only declares Display, so both instantiations must stay here for F50 and F52 to link.
template class TAFND_Trips_Class<AfndF50Layout, 1>;
template class TAFND_Trips_Class<AfndF52Layout, 3>;

void TAFND_F53_Class::Display() {
    TAFND_Basic_Class::Display();
    // This tag line pads the day with a blank.
    const TDataFormat20Rec d = Rec.Decode<TDataFormat20Class>("Td_d");
    OutputFormat(0, "数据时标  = 20%.2d.%.2d.%2d ", d.Year, d.Month, d.Day);
    OutputParts(0, "终端与主站日通信流量   = ", Format("%u", Rec.Uint("Bytes")), " 字节");
    Output("", 0);
}

void TAFND_F54_Class::Display() {
    TAFND_Layout_Class::Display();
    OutputParts(0, "终端与主站月通信流量   = ", Format("%u", Rec.Uint("Bytes")), " 字节");
    Output("", 0);
}

// With 2050 failed meters and 2048 held, the result is 2. The comparison keeps the unsigned
// subtraction from wrapping when nothing is left over.
size_t TAFND_F55_Class::NotHeld() const {
    const size_t n = Rec.Uint("Failed");
    return n > Rec.Count("FailedPn") ? n - Rec.Count("FailedPn") : 0;
}

// An empty record stays at length 0. Each number not held adds two bytes: for 2050 failed meters,
// 8 + 4096 + 4 = 4108. WriteToStream must write just as many.
int TAFND_F55_Class::GetDataLength() const {
    return Rec.Length() == 0 ? 0 : static_cast<int>(Rec.Length() + 2 * NotHeld());
}

void TAFND_F55_Class::WriteToStream(TMemoryStream& Stream) const {
    Rec.Write(Stream);
    // The numbers not held go out as zero bytes.
    for (size_t i = 0; i < 2 * NotHeld(); ++i) Stream.WriteByte(0);
}

void TAFND_F55_Class::Display() {
    TAFND_Layout_Class::Display();
    OutWord("注册电表总数   = ", Rec.Ptr("Registered"), "");
    OutByte("重点用户总数 = ", static_cast<uint8_t>(Rec.Uint("KeyUsers")), "");
    OutWord(" 抄读失败电表总数  = ", Rec.Ptr("Failed"), "");
    // Only loaded numbers are listed, so the total printed above can be larger than the number of
    // lines here.
    for (size_t i = 0; i < Rec.Loaded("FailedPn"); ++i) OutWord("抄读失败电表测量点号 = ", Rec.Ptr("FailedPn", i), "");
}
