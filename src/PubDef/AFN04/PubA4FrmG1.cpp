/*
 * Edits, writes and prints the group 1 parameters, each held in a record Rec whose named fields
 * come from a layout. Setters for packed values rewrite just their own bits, so values that share
 * a byte or word can be set in either order. The printers first ask BeginDisplay and print nothing
 * when it returns false; after that they turn fields into labelled lines. F2 also has its own
 * writer, because its addresses travel high byte first, and its printer turns loaded words back
 * into that order.
 */
#include "PubDef/AFN04/PubA4FrmG1.h"

#include <algorithm>
#include <cstring>

#include "PubDef/AFN04/PubA4Texts.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"

namespace {

// A bool widens to int64_t as well, so the flag getters print as 0 or 1.
std::string Dec(int64_t v) { return IntToStr(v); }

}  // namespace

// ---- F1 -----------------------------------------------------------------------------------

void TAFN4_F1_Class::Clear() {
    // The base call has to come first: it resets the whole record and would wipe the heartbeat if
    // it ran last.
    TAFN4_Layout_Class::Clear();
    Rec.SetUint("Heartbeat", 30);
}

// Value is cut to two bits, so 5 is stored as 1. The time-out bits stay: 2 retries with a time-out
// of 100 make the word 0x2064.
void TAFN4_F1_Class::SetRetryCount(int Value) {
    Rec.SetUint("TimeoutWord", (Rec.Uint("TimeoutWord") & ~0x3000u) | ((Value & 3) << 12));
}

// Only the low 12 bits of Value are kept, so 4096 becomes 0 instead of spilling into the retry
// bits.
void TAFN4_F1_Class::SetTimeout(int Value) {
    Rec.SetUint("TimeoutWord", (Rec.Uint("TimeoutWord") & ~0xFFFu) | (Value & 0xFFF));
}

void TAFN4_F1_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputParts(0, "终端数传机延时时间RTS                  = ", Dec(Rec.Int("Rts")), "(20ms)");
    OutputParts(0, "终端作为启动站允许发送传输延时时间     = ", Dec(Rec.Int("SendDelay")));
    OutputParts(0, "终端等待从动站响应的超时时间           = ", Dec(GetTimeout()));
    OutputParts(0, "                              重发次数 = ", Dec(GetRetryCount()));
    // The whole byte is printed first, then its bits: 5 is followed by 1, 0, 1.
    OutputParts(0, "需要主站确认的通信服务（CON=1）的标志  = ", Dec(Rec.Int("ConfirmFlags")));
    OutputParts(0, "    1类数据自动上报        D0 = ", Dec(GetConfirmClass1()));
    OutputParts(0, "    2类数据自动上报            D1 = ", Dec(GetConfirmClass2()));
    OutputParts(0, "    3类数据自动上报        D2 = ", Dec(GetConfirmClass3()));
    OutputParts(0, "                              心跳周期 = ", Dec(Rec.Int("Heartbeat")));
}

// ---- F2 -----------------------------------------------------------------------------------

void TAFN4_F2_Class::SetAddressCount(int Value) {
    // Value is cut to 7 bits and the relay flag in bit 7 stays: 3 addresses with relay allowed
    // give 0x83. These bits also set the length of the Address array, so this write resizes it.
    Rec.SetUint("Flags", (Rec.Uint("Flags") & 0x80) | (Value & 0x7F));
}

// An index outside the current count is ignored, so the count must be set before the addresses are
// filled in.
void TAFN4_F2_Class::SetAddress(int Index, uint16_t Value) {
    if (Index >= 0 && static_cast<size_t>(Index) < Rec.Count("Address")) Rec.SetUint("Address", Value, Index);
}

// The loop runs to the count held in the flags byte just sent, so the two agree for the receiver.
// A held 0x1234 goes out as 12 34.
void TAFN4_F2_Class::WriteToStream(TMemoryStream& Stream, int) {
    Stream.WriteByte(static_cast<uint8_t>(Rec.Uint("Flags")));
    for (size_t i = 0; i < Rec.Count("Address"); ++i) {
        const uint16_t address = GetAddress(static_cast<int>(i));
        Stream.WriteByte(static_cast<uint8_t>(address >> 8));
        Stream.WriteByte(static_cast<uint8_t>(address & 0xFF));
    }
}

void TAFN4_F2_Class::Display(int) {
    if (!BeginDisplay()) return;
    Output(std::string(GetRelayEnabled() ? "允许" : "禁止") + Format("  被转发的终端地址数=%d", GetAddressCount()), 0);
    for (size_t i = 0; i < Rec.Count("Address"); ++i) {
        const uint16_t address = GetAddress(static_cast<int>(i));
        // Bytes 12 34 received are held as 0x3412; the swap makes them print as 1234. The shift is
        // done in int, and the cast drops the bits above 16.
        const uint16_t wireOrder = static_cast<uint16_t>((address << 8) | (address >> 8));
        OutputFormat(0, "%.4x", wireOrder);
    }
}

// ---- F3 -----------------------------------------------------------------------------------

void TAFN4_F3_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputParts(0, "主用IP地址     = ", A4DottedIp(Rec.Ptr("MainIp")));
    OutputParts(0, "主用端口地址   = ", Rec.Text("MainPort"));
    OutputParts(0, "备用IP地址     = ", A4DottedIp(Rec.Ptr("BackupIp")));
    OutputParts(0, "备用端口地址   = ", Rec.Text("BackupPort"));
    OutputParts(0, "APN            = ", Rec.Text("Apn"));
}

// ---- F4 -----------------------------------------------------------------------------------

void TAFN4_F4_Class::Clear() {
    // Each 0xFF byte is two digits of 15, which Display skips, so a cleared number prints as
    // empty. Zero bytes would print as sixteen 0 digits.
    static constexpr uint8_t Fillers[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    Rec.SetBytes("Phone", Fillers, sizeof Fillers);
    Rec.SetBytes("SmsCenter", Fillers, sizeof Fillers);
}

// i / 2 picks the byte, and an even i takes its high nibble: digit 5 is the low nibble of byte 2.
// The & 7 keeps the index inside the eight bytes, so 16 wraps round to digit 0.
int TAFN4_F4_Class::GetDigit(TFieldName<Afn4F4Layout> Number, int i) const {
    const uint8_t b = Rec.Ptr(Number)[(i / 2) & 7];
    return i % 2 == 0 ? b >> 4 : b & 0x0F;
}

// Picks byte and nibble just as GetDigit does, and the two must stay in step. The neighbouring
// digit is kept: setting digit 0 of a cleared number to 1 turns 0xFF into 0x1F.
void TAFN4_F4_Class::SetDigit(TBytesFieldName<Afn4F4Layout> Number, int i, int Digit) {
    uint8_t& b = Rec.MutablePtr(Number)[(i / 2) & 7];
    if (i % 2 == 0)
        b = static_cast<uint8_t>((b & 0x0F) | ((Digit & 0x0F) << 4));
    else
        b = static_cast<uint8_t>((b & 0xF0) | (Digit & 0x0F));
}

void TAFN4_F4_Class::Display(int) {
    if (!BeginDisplay()) return;
    // Digits 12-15 are fillers.
    auto digits = [this](TFieldName<Afn4F4Layout> Number) {
        std::string s;
        // Fillers are skipped wherever they stand and do not end the number: 1, 3, 15, 8 prints as
        // 138.
        for (int i = 0; i < 16; ++i)
            if (const int d = GetDigit(Number, i); d <= 11) s += Dec(d);
        return s;
    };
    OutputParts(0, "  主站电话号码=", digits("Phone"));
    OutputParts(0, "  短信中心号码=", digits("SmsCenter"));
}

// ---- F5 -----------------------------------------------------------------------------------

void TAFN4_F5_Class::Display(int) {
    if (!BeginDisplay()) return;
    const uint64_t scheme = Rec.Uint("Scheme");
    if (scheme == 0)
        Output("消息认证方案为不认证", 0);
    else if (scheme == 255)
        Output("消息认证方案为专用硬件认证", 0);
    else
        OutputParts(0, "消息认证方案号     = ", Rec.Text("Scheme"));
    // Printed for each scheme, including 0 and 255, which have a text instead of a number above.
    OutputParts(0, "消息认证方案参数     = ", Rec.Text("Param"));
}

// ---- F6 -----------------------------------------------------------------------------------

void TAFN4_F6_Class::Display(int) {
    if (!BeginDisplay()) return;
    // Groups count from 1 on the screen and from 0 in the record, so group 8 is Address index 7.
    for (int i = 1; i <= 8; ++i) OutputFormat(0, "组%d  组地址=%d", i, Rec.Int("Address", i - 1));
}

// ---- F7 -----------------------------------------------------------------------------------

void TAFN4_F7_Class::Clear() { std::fill_n(Rec.MutablePtr("Ip"), 20, uint8_t{0}); }

// The field's count bounds the read, because a text that fills its whole length has no zero byte
// to stop at. A null pointer gives an empty string.
std::string TAFN4_F7_Class::TextOf(TFieldName<Afn4F7Layout> Field) const {
    const uint8_t* p = Rec.Ptr(Field);
    return p ? ZeroTermBytesToStr(p, Rec.Count(Field)) : std::string();
}

void TAFN4_F7_Class::SetText(TFieldName<Afn4F7Layout> LenField, TTextFieldName<Afn4F7Layout> Field, uint8_t Len,
                             const TGbkText& Text) {
    // The length goes first: it is the count of Field, so a text written before it would be fitted
    // to the old length.
    Rec.SetUint(LenField, Len);
    Rec.SetGbk(Field, Text);
}

void TAFN4_F7_Class::Display(int) {
    if (!BeginDisplay()) return;
    static const char* const ProxyTypes[4] = {"代理类型           = 不使用代理",
                                              "代理类型           = http connect代理",
                                              "代理类型           = socks4代理", "代理类型           = socks5代理"};
    static const char* const ProxyModes[2] = {"代理服务器连接方式 = 无需验证", "代理服务器连接方式 = 需要用户名/密码"};
    OutputParts(0, "终端IP地址         = ", A4DottedIp(Rec.Ptr("Ip")));
    OutputParts(0, "子网掩码           = ", A4DottedIp(Rec.Ptr("Mask")));
    OutputParts(0, "网关地址           = ", A4DottedIp(Rec.Ptr("Gateway")));
    // The check keeps the index inside the table; a type of 4 or more gets no line at all.
    // ProxyMode below is handled the same way from 2 up.
    if (Rec.Uint("ProxyType") < 4) Output(ProxyTypes[Rec.Uint("ProxyType")], 0);
    OutputParts(0, "代理服务器地址     = ", A4DottedIp(Rec.Ptr("ProxyIp")));
    OutputParts(0, "代理服务器端口     = ", Rec.Text("ProxyPort"));
    if (Rec.Uint("ProxyMode") < 2) Output(ProxyModes[Rec.Uint("ProxyMode")], 0);
    OutputParts(0, "用户名长度m        = ", Rec.Text("UserLen"));
    // TextOf leaves out the zero padding, so a name of 5 characters in a field of 20 prints as 5,
    // while the length line above still says 20.
    OutputParts(0, "用户名             = ", TextOf("UserName"));
    OutputParts(0, "密码长度m          = ", Rec.Text("PasswordLen"));
    OutputParts(0, "密码               = ", TextOf("Password"));
    OutputParts(0, "终端侦听端口       = ", Rec.Text("ListenPort"));
}

// ---- F8 -----------------------------------------------------------------------------------

void TAFN4_F_8_Class::Clear() {
    // The fields are zeroed one by one because the base Clear would reset OnlineHours too.
    static constexpr TFieldName<Afn4F_8Layout> Fields[] = {"Mode", "RedialInterval", "RedialCount", "IdleTime"};
    for (const auto field : Fields) Rec.SetUint(field, 0);
}

void TAFN4_F_8_Class::Display(int) {
    if (!BeginDisplay()) return;
    // Working mode 3 and online mode 0 have no text of their own: the label stands alone.
    static const char* const WorkModes[4] = {"混合模式", "客户机模式", "服务器模式", ""};
    static const char* const OnlineModes[4] = {"", "永久在线模式", "被动激活模式", "时段在线模式"};
    Output("[工作模式] ", 0);
    // The masks below keep both table indexes in 0-3, so no range check is needed. Mode 0x91
    // prints UDP, client mode and permanently online.
    const uint64_t mode = Rec.Uint("Mode");
    Output(std::string("TCP/UDP : ") + (mode & 0x80 ? "UDP" : "TCP"), 0);
    Output(std::string("终端的工作模式 : ") + WorkModes[(mode >> 4) & 3], 0);
    Output(std::string("客户机模式下的在线模式 : ") + OnlineModes[mode & 3], 0);
    OutputParts(0, "永久在线、时段在线模式重拨间隔 = ", Rec.Text("RedialInterval"));
    OutputParts(0, "被动激活模式重拨次数 =", Rec.Text("RedialCount"));
    OutputParts(0, "被动激活模式连续无通信自动断线时间 =", Rec.Text("IdleTime"));
    for (unsigned k = 0; k < 24; ++k)
        OutputParts(0, "第", Dec(k), "点在线标志：", (Rec.Bit("OnlineHours", k) ? "  在线" : "不在线"));
}

// ---- F9 -----------------------------------------------------------------------------------

void TAFN4_F8_Class::Display(int) {
    if (!BeginDisplay()) return;
    // The eight bytes as one number, then ERC numbers over their ticks, 16 to a pair of lines.
    auto flags = [this](const char* Title, TFieldName<Afn4F9Layout> Field) {
        Output(Title + Dec(static_cast<int64_t>(Rec.Uint(Field))), 0);
        // Four blocks cover the 64 bits; the second starts at k = 16, printed as 17. An unset flag
        // adds three blanks, the width of a two-digit number and its space, which keeps the tick
        // line in step with the numbers.
        for (int first = 0; first < 64; first += 16) {
            std::string numbers, ticks;
            for (int k = first; k < first + 16; ++k) {
                numbers += Format("%.2d ", k + 1);
                ticks += Rec.Bit(Field, static_cast<unsigned>(k)) ? "√ " : "   ";
            }
            Output(numbers, 0);
            Output(ticks, 0);
        }
    };
    flags("事件记录有效标志位     = ", "Valid");
    flags("事件重要性等级标志位   = ", "Important");
}
