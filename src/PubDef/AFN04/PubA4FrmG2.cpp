/*
 * Shows the records of F10 to F16 as text lines and packs or unpacks the bit fields inside them.
 * The data sits in Rec and is reached by field name; the setters here that share a byte read it,
 * clear their own bits and write it back, so the neighbouring fields survive. Counted tables name
 * their record class through GetItemClass, and for F11, F13, F14 and F15 the column spacing in
 * DisplayRow goes with the titles in DisplayTableHeader. The concentrator's F10 table and F11 load
 * their answers themselves, while F12 and F16 are single records printed by Display.
 */
#include "PubDef/AFN04/PubA4FrmG2.h"

#include <stdexcept>

#include "PubDef/AFN04/PubA4Texts.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"

namespace {

std::string Dec(int64_t v) { return IntToStr(v); }

// Port texts of F11 (padded into their column) and F13.
std::string PortText(uint8_t Port, const char* Invalid, const char* OutOfRange, const char* Pad) {
    // Ports 1 to 64 print as numbers: 64 gives "64" plus Pad, while 0 and 65 give the two fixed
    // texts. Pad is added only to a number, so the fixed texts must bring their own padding.
    if (Port == 0) return Invalid;
    if (Port > 64) return OutOfRange;
    return Dec(Port) + Pad;
}

}  // namespace

// ---- F10 ----------------------------------------------------------------------------------

// Never shown by the terminals' answers; shown as a concentrator record would be.
void TAFN4_F10Item_Class::DisplayRow() {
    // The record can be copied whole because both item classes use Afn4F10ItemLayout. OnOutput has
    // to go along too, so that the temporary row's lines reach the same receiver as this item's.
    TAFN4_F10Item_HXJZQ_Class row;
    row.Rec = Rec;
    row.OnOutput = OnOutput;
    row.DisplayRow();
}

const TAFN4_ArgGrpItemClassRef& TAFN4_F10_Class::GetItemClass() const {
    return TAFN4_ArgGrpItemClassRef::Of<TAFN4_F10Item_Class>();
}

int64_t TAFN4_F10Item_HXJZQ_Class::GetAddress() const {
    // Address digits 000000001234 come back as 0x1234, which is 4660 in decimal; DisplayRow prints
    // it with %x to get the digits 1234 again.
    return static_cast<int64_t>(TDataFormat12Class::DecodeHex(Rec.Ptr("Address")));
}

void TAFN4_F10Item_HXJZQ_Class::SetAddress(int64_t Value) {
    TDataFormat12Class::EncodeHex(Rec.MutablePtr("Address"), static_cast<uint64_t>(Value));
}

int64_t TAFN4_F10Item_HXJZQ_Class::GetPassword() const { return static_cast<int64_t>(Rec.Uint("Password")); }

void TAFN4_F10Item_HXJZQ_Class::SetPassword(int64_t Value) { Rec.SetUint("Password", static_cast<uint64_t>(Value)); }

void TAFN4_F10Item_HXJZQ_Class::SetIntegerDigits(int Value) {
    // Stores the count less 4 in bits 3-2: 6 digits give 2, shifted to 0x08, and GetIntegerDigits
    // returns 2 + 4 = 6. Only 4 to 7 fit; 8 wraps to 0 and reads back as 4.
    Rec.SetUint("Digits", (Rec.Uint("Digits") & ~0x0Cu) | (((Value - 4) & 3) << 2));
}

void TAFN4_F10Item_HXJZQ_Class::SetDecimalDigits(int Value) {
    // Stores the count less 1 in bits 1-0, so 1 to 4 fit: 3 is kept as 2, and 5 wraps to 0 and
    // reads back as 1. The integer digits in bits 3-2 stay as they are.
    Rec.SetUint("Digits", (Rec.Uint("Digits") & ~0x03u) | ((Value - 1) & 3));
}

int64_t TAFN4_F10Item_HXJZQ_Class::GetCollectorAddress() const {
    return static_cast<int64_t>(TDataFormat12Class::DecodeHex(Rec.Ptr("Collector")));
}

void TAFN4_F10Item_HXJZQ_Class::SetCollectorAddress(int64_t Value) {
    // Encode takes decimal digits, unlike the EncodeHex of SetAddress. Setting 1234 stores the
    // digits 1234, and GetCollectorAddress then returns 0x1234 = 4660, so a value that was read
    // must not be passed back here unchanged.
    TDataFormat12Class::Encode(Rec.MutablePtr("Collector"), static_cast<uint64_t>(Value));
}

void TAFN4_F10Item_HXJZQ_Class::DisplayRow() {
    OutputParts(0, "序号:", Dec(GetNo()));
    OutputParts(0, "测量点号:", Dec(GetPn()));
    OutputParts(0, "端口号:", Dec(GetPort()));
    OutputParts(0, "通讯数率:", MeterBaudText(static_cast<uint8_t>(GetBaudCode())));
    OutputParts(0, "规约类型:", MeterProtocolText(GetProtocol()));
    OutputParts(0, "通信地址:", Format("%x", GetAddress()));
    OutputParts(0, "通信密码:", Dec(GetPassword()));
    OutputParts(0, "电能费率个数:", Dec(GetRateCount()));
    OutputParts(0, "有功电能示值整数位个数:", Dec(GetIntegerDigits()));
    OutputParts(0, "小数位个数:", Dec(GetDecimalDigits()));
    OutputParts(0, "所属采集器通信地址:", Format("%x", GetCollectorAddress()));
    OutputParts(0, "大类号:", Dec(GetUserClass()));
    OutputParts(0, "小类号:", Dec(GetUserSubclass()));
}

const TAFN4_ArgGrpItemClassRef& TAFN4_F10_HXJZQ_Class::GetItemClass() const {
    return TAFN4_ArgGrpItemClassRef::Of<TAFN4_F10Item_HXJZQ_Class>();
}

void TAFN4_F10_HXJZQ_Class::LoadFromFrame(const TBasciFrameStream& Stream, size_t DataLen) {
    // The answer ends the F10 query: the next table reads and writes its one count byte.
    Globals().CurArgQueryFn = 0;
    // The 2 is the width of the record count in bytes and has to match the two count bytes that
    // WriteToStream produces.
    AppendFromFrame(Stream, DataLen, 2);
}

void TAFN4_F10_HXJZQ_Class::WriteToStream(TMemoryStream& Stream, int) {
    const size_t count = Items.size();
    // The count goes out low byte first: 300 records (0x012C) give 2C 01, and an empty table gives
    // 00 00 with no records after it.
    Stream.WriteByte(static_cast<uint8_t>(count & 0xFF));
    Stream.WriteByte(static_cast<uint8_t>((count >> 8) & 0xFF));
    for (const auto& item : Items) item->WriteToStream(Stream);
}

// ---- F11 ----------------------------------------------------------------------------------

void TAFN4_F11Item_Class::DisplayRow() {
    // The two fixed texts carry trailing blanks so that the measuring point, attribute and
    // constant stay under their titles.
    Output(
        PortText(static_cast<uint8_t>(Rec.Uint("Port")), "无效             ", "超出范围         ", "              ") +
            Format("%2d           %2d       %2d", Rec.Int("Pn"), Rec.Int("Attribute"), Rec.Int("MeterConstant")),
        0);
}

const TAFN4_ArgGrpItemClassRef& TAFN4_F11_Class::GetItemClass() const {
    return TAFN4_ArgGrpItemClassRef::Of<TAFN4_F11Item_Class>();
}

void TAFN4_F11_Class::DisplayTableHeader() { Output("脉冲输入端口号  所属测量点号 脉冲属性 电表常数k", 0); }

void TAFN4_F11_Class::LoadFromFrame(const TBasciFrameStream& Stream, size_t DataLen) {
    const uint16_t pn = Stream.GetPn();
    // The check stands before the append, so the Pn is tested before any record of the frame is
    // added. The 1 in the next call is the width of the count in bytes.
    TB_ASSERT(pn == 0, Format("F%d: a counted table comes with Pn 0, not Pn %d", GetFn(), pn));
    AppendFromFrame(Stream, DataLen, 1);
}

// ---- F12 ----------------------------------------------------------------------------------

void TAFN4_F12_Class::Display(int) {
    if (!BeginDisplay()) return;
    // Inputs are numbered from 1 but bits from 0: Connected = 0x05 marks inputs 1 and 3. All
    // connection states come first, then all contact types, so each input appears twice.
    for (int n = 1; n <= 8; ++n)
        OutputParts(0, "第", Dec(n), "路接入状态:", (Rec.Bit("Connected", n - 1) ? "接入" : "未接入"));
    for (int n = 1; n <= 8; ++n)
        OutputParts(0, "第", Dec(n), "路属性标志位:", (Rec.Bit("NormalOpen", n - 1) ? "常开触点" : "常闭触点"));
}

// ---- F13 ----------------------------------------------------------------------------------

void TAFN4_F13Item_Class::DisplayRow() {
    Output(PortText(static_cast<uint8_t>(Rec.Uint("Port")), "无效", "超出范围", "") +
               Format("            %2d                       %2d ", Rec.Int("Pn"), Rec.Int("Attribute")),
           0);
}

const TAFN4_ArgGrpItemClassRef& TAFN4_F13_Class::GetItemClass() const {
    return TAFN4_ArgGrpItemClassRef::Of<TAFN4_F13Item_Class>();
}

void TAFN4_F13_Class::DisplayTableHeader() { Output("电压/电流模拟量输入端口号 所属测量点号 电压/电流模拟量属性", 0); }

// ---- F14 ----------------------------------------------------------------------------------

int TAFN4_F14Item_Class::GetMemberPn(int Index) const {
    // The limit is the member count the record holds now, so an empty group rejects every index.
    // Negative values are tested first, before the cast to size_t.
    if (Index < 0 || static_cast<size_t>(Index) >= Rec.Count("Member")) throw std::out_of_range("F14 member");
    // The low six bits hold the point less 1: 0x00 is point 1 and 0x3F is point 64. The sign and
    // direction bits are masked off.
    return static_cast<int>(Rec.Uint("Member", Index) & 0x3F) + 1;
}

void TAFN4_F14Item_Class::SetMemberPn(int Index, int Pn) {
    if (Index < 0 || static_cast<size_t>(Index) >= Rec.Count("Member")) throw std::out_of_range("F14 member");
    const uint64_t member = Rec.Uint("Member", Index);
    // Keeps bits 7 and 6, so sign and direction survive a change of point: 0x85 with Pn 10 becomes
    // 0x80 | 9 = 0x89. Only 1 to 64 fit; 65 wraps to point 1. The call replaces an existing member
    // and does not lengthen the group.
    Rec.SetUint("Member", (member & 0xC0) | ((Pn - 1) & 0x3F), Index);
}

void TAFN4_F14Item_Class::DisplayRow() {
    const size_t m = Rec.Count("Member");
    std::string line = Format("%2d    %2d       ", Rec.Int("GroupNo"), static_cast<int>(m));
    for (size_t i = 0; i < m; ++i) {
        // Each member prints as sign, point and direction. 0xC4 has bit 7 set (minus), 4 + 1 = 5
        // as its point and bit 6 set (reverse), which gives "-5反向".
        const uint64_t member = Rec.Uint("Member", i);
        line += std::string("  ") + (member & 0x80 ? "-" : "+") + Dec(GetMemberPn(static_cast<int>(i))) +
                (member & 0x40 ? "反向" : "正向");
    }
    Output(line, 0);
}

const TAFN4_ArgGrpItemClassRef& TAFN4_F14_Class::GetItemClass() const {
    return TAFN4_ArgGrpItemClassRef::Of<TAFN4_F14Item_Class>();
}

void TAFN4_F14_Class::DisplayTableHeader() { Output("序号 测量点数量  测量点号及总加标志", 0); }

// ---- F15 ----------------------------------------------------------------------------------

void TAFN4_F15Item_Class::DisplayRow() {
    static const char* const Intervals[3] = {"0 60分钟电量", "1 30分钟电量", "2 15分钟电量"};
    const int interval = GetIntervalCode();
    Output(Format("   %2d   %2d            %2d       ", Rec.Int("No"), Rec.Int("Compared"), Rec.Int("Reference")) +
               (interval < 3 ? Intervals[interval] : "  其他      ") + "   " +
               (GetCompareMode() == 0 ? "0 相对" : "1 绝对") +
               Format("%8d      %d", Rec.Int("RelativeDeviation"),
                      Rec.Decode<TDataFormat03Class>("AbsoluteDeviation").Value),
           0);
}

const TAFN4_ArgGrpItemClassRef& TAFN4_F15_Class::GetItemClass() const {
    return TAFN4_ArgGrpItemClassRef::Of<TAFN4_F15Item_Class>();
}

void TAFN4_F15_Class::DisplayTableHeader() {
    Output("差动组号 对比总加组号 参照总加组号 时间区间      对比方法  相对偏差值 绝对偏差值", 0);
}

// ---- F16 ----------------------------------------------------------------------------------

void TAFN4_F16_Class::Display(int) {
    if (!BeginDisplay()) return;
    // Rec.Ptr hands over only the start of the field, so the length goes with it; 32 must stay
    // equal to the Text widths in Afn4F16Layout.
    Output(VpnUserLine(Rec.Ptr("UserName"), 32), 0);
    Output(VpnPasswordLine(Rec.Ptr("Password"), 32), 0);
}
