/*
 * Prints the DC analogue settings, the terminal's identity and a meter asset number, and handles
 * the item list of F84. That list names its item class in GetItemClass, loads through
 * AppendFromFrame, and is sent as a count byte followed by the items, each writing itself. An item
 * packs its baud code into a byte shared with other bits and keeps its address in an encoded
 * six-byte field.
 */
#include "PubDef/AFN04/PubA4FrmG11.h"

#include "PubDef/AFN04/PubA4Texts.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"

// ---- F81, F82, F83 ------------------------------------------------------------------------

namespace {

// Label and value in general notation, or Label + " 无此项数据".
std::string A2Line(const std::string& Label, const uint8_t* Data) {
    // The optional is tested, not the number, so a real 0 is printed as a value.
    const std::optional<double> v = TDataFormat02Class::ToVariant(Data);
    return v ? Label + FloatToStr(*v) : Label + " 无此项数据";
}

}  // namespace

void TAFN4_F81_Class::Display(int) {
    if (!BeginDisplay()) return;
    // A2Line does not fit here, because the equals sign belongs only to the line that has a value.
    const std::optional<double> start = TDataFormat02Class::ToVariant(Rec.Ptr("RangeStart"));
    Output(start ? "直流模拟量量程起始值 = " + FloatToStr(*start) : std::string("直流模拟量变比 无此项数据"), 0);
    const std::optional<double> end = TDataFormat02Class::ToVariant(Rec.Ptr("RangeEnd"));
    Output(end ? "直流模拟量量程终止值 = " + FloatToStr(*end) : std::string("直流模拟量量程终止值 无此项数据"), 0);
}

void TAFN4_F82_Class::Display(int) {
    if (!BeginDisplay()) return;
    Output(A2Line("直流模拟量上限", Rec.Ptr("Upper")), 0);
    Output(A2Line("直流模拟量下限", Rec.Ptr("Lower")), 0);
}

void TAFN4_F83_Class::Display(int) {
    if (!BeginDisplay()) return;
    // The code is the index: 2 prints 30 minutes, and 4 or more gets the error text.
    static const char* const Densities[] = {"不冻结", "15分钟", "30分钟", "60分钟"};
    Output("直流模拟量冻结密度", 0);
    Output(PickText(Rec.Uint("Density"), Densities, "错误,未定义的冻结密度"), 0);
}

// ---- F84 ----------------------------------------------------------------------------------

void TAFN4_F84Item_Class::SetBaudCode(int Code) {
    // Code is cut to three bits for bits 7-5, and the low five bits are kept: code 3 over low bits
    // of 2 gives 0x62.
    Rec.SetUint("PortBaud", (Rec.Uint("PortBaud") & 0x1F) | ((static_cast<uint64_t>(Code) & 7) << 5));
}

int64_t TAFN4_F84Item_Class::GetAddress() const {
    return static_cast<int64_t>(TDataFormat12Class::DecodeHex(Rec.Ptr("Address")));
}

// Value must not be negative: the cast turns -1 into the largest 64-bit number before Encode sees
// it.
void TAFN4_F84Item_Class::SetAddress(int64_t Value) {
    uint8_t a12[6];
    TDataFormat12Class::Encode(a12, static_cast<uint64_t>(Value));
    Rec.SetBytes("Address", a12, 6);
}

void TAFN4_F84Item_Class::DisplayRow() {
    OutputParts(0, "序号:", IntToStr(GetNo()));
    OutputParts(0, "端口号:", IntToStr(GetPort()));
    OutputParts(0, "通讯数率:", MeterBaudText(static_cast<uint8_t>(GetBaudCode())));
    OutputParts(0, "规约类型:", MeterProtocolText(GetProtocol()));
    // Printed in hex to match the DecodeHex in GetAddress; change the two together. No width is
    // given, so leading zeros do not show.
    OutputParts(0, "通信地址:", Format("%x", GetAddress()));
    OutputParts(0, "通信密码:", IntToStr(GetPassword()));
}

const TAFN4_ArgGrpItemClassRef& TAFN4_F84_Class::GetItemClass() const {
    return TAFN4_ArgGrpItemClassRef::Of<TAFN4_F84Item_Class>();
}

void TAFN4_F84_Class::LoadFromFrame(const TBasciFrameStream& Stream, size_t DataLen) {
    AppendFromFrame(Stream, DataLen, 1);
}

void TAFN4_F84_Class::WriteToStream(TMemoryStream& Stream, int) {
    // The count is a single byte, so the list must hold at most 255 items for count and items to
    // agree; 256 would go out as 0.
    Stream.WriteByte(static_cast<uint8_t>(Items.size() & 0xFF));
    for (const auto& item : Items) item->WriteToStream(Stream);
}

// ---- F85, F88 -----------------------------------------------------------------------------

void TAFN4_F85_Class::Clear() { SetDefaultRegionAddress(Rec); }

void TAFN4_F85_Class::Display(int) {
    if (!BeginDisplay()) return;
    // The second argument is the least number of digits: 5 prints as 05 here and as 5 in the
    // division code below.
    OutputParts(0, "厂商编码:", IntToHex(Rec.Uint("Manufacturer"), 2));
    OutputParts(0, "行政区划码:", IntToHex(Rec.Uint("Division"), 1));
    OutputParts(0, "终端地址:", Rec.Text("Address"));
}

void TAFN4_F88_Class::Display(int) {
    if (!BeginDisplay()) return;
    const uint8_t* asset = Rec.Ptr("AssetNo");
    std::string text;
    // The last of the 15 bytes is printed first: asset[14] = 0x12 and asset[13] = 0x34 start the
    // text with 1234. Two digits a byte keep inner zeros and make the text 30 characters long.
    for (int i = 14; i >= 0; --i) text += IntToHex(asset[i], 2);
    OutputParts(0, "电能表资产编号: ", text);
}
