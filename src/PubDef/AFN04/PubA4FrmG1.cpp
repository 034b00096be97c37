#include "PubDef/AFN04/PubA4FrmG1.h"

#include <algorithm>
#include <cstring>

#include "PubDef/AFN04/PubA4Texts.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"

namespace {

std::string Dec(int64_t v) { return IntToStr(v); }

}  // namespace

// ---- F1 -----------------------------------------------------------------------------------

void TAFN4_F1_Class::SetRetryCount(int Value) {
    Rec.TimeoutWord = static_cast<uint16_t>((Rec.TimeoutWord & ~0x3000) | ((Value & 3) << 12));
}

void TAFN4_F1_Class::SetTimeout(int Value) {
    Rec.TimeoutWord = static_cast<uint16_t>((Rec.TimeoutWord & ~0xFFF) | (Value & 0xFFF));
}

void TAFN4_F1_Class::Display(int) {
    if (!BeginDisplay()) return;
    Output("终端数传机延时时间RTS                  = " + Dec(Rec.Rts) + "(20ms)", 0);
    Output("终端作为启动站允许发送传输延时时间     = " + Dec(Rec.SendDelay), 0);
    Output("终端等待从动站响应的超时时间           = " + Dec(GetTimeout()), 0);
    Output("                              重发次数 = " + Dec(GetRetryCount()), 0);
    Output("需要主站确认的通信服务（CON=1）的标志  = " + Dec(Rec.ConfirmFlags), 0);
    Output("    1类数据自动上报        D0 = " + Dec(GetConfirmClass1()), 0);
    Output("    2类数据自动上报            D1 = " + Dec(GetConfirmClass2()), 0);
    Output("    3类数据自动上报        D2 = " + Dec(GetConfirmClass3()), 0);
    Output("                              心跳周期 = " + Dec(Rec.Heartbeat), 0);
}

// ---- F2 -----------------------------------------------------------------------------------

void TAFN4_F2_Class::SetAddressCount(int Value) {
    Flags = static_cast<uint8_t>((Flags & 0x80) | (Value & 0x7F));
    Addresses.resize(GetAddressCount());
}

void TAFN4_F2_Class::LoadFromFrame(const TBasciFrameStream& Stream, size_t DataLen) {
    TBoundedReader reader = FrameReader(Stream, DataLen);
    Flags = reader.Byte();
    Addresses.assign(GetAddressCount(), 0);
    for (uint16_t& address : Addresses) address = reader.Word();  // first byte received as the low byte
    SetShortData(reader.Short(), Stream.GetPn());
}

void TAFN4_F2_Class::WriteToStream(TMemoryStream& Stream, int) {
    Stream.WriteByte(Flags);
    for (int i = 0; i < GetAddressCount(); ++i) {
        const uint16_t address = i < static_cast<int>(Addresses.size()) ? Addresses[i] : 0;
        Stream.WriteByte(static_cast<uint8_t>(address >> 8));
        Stream.WriteByte(static_cast<uint8_t>(address & 0xFF));
    }
}

void TAFN4_F2_Class::Display(int) {
    if (!BeginDisplay()) return;
    Output(std::string(GetRelayEnabled() ? "允许" : "禁止") + Format("  被转发的终端地址数=%d", GetAddressCount()), 0);
    for (const uint16_t address : Addresses) {
        const uint16_t wireOrder = static_cast<uint16_t>((address << 8) | (address >> 8));
        Output(Format("%.4x", wireOrder), 0);
    }
}

// ---- F3 -----------------------------------------------------------------------------------

void TAFN4_F3_Class::Display(int) {
    if (!BeginDisplay()) return;
    Output("主用IP地址     = " + A4DottedIp(Rec.MainIp), 0);
    Output("主用端口地址   = " + Dec(Rec.MainPort), 0);
    Output("备用IP地址     = " + A4DottedIp(Rec.BackupIp), 0);
    Output("备用端口地址   = " + Dec(Rec.BackupPort), 0);
    Output("APN            = " + ZeroTermBytesToStr(Rec.Apn, sizeof Rec.Apn), 0);
}

// ---- F4 -----------------------------------------------------------------------------------

void TAFN4_F4_Class::Clear() { std::memset(&Rec, 0xFF, sizeof Rec); }

int TAFN4_F4_Class::GetDigit(const uint8_t (&Number)[8], int i) {
    const uint8_t b = Number[(i / 2) & 7];
    return i % 2 == 0 ? b >> 4 : b & 0x0F;
}

void TAFN4_F4_Class::SetDigit(uint8_t (&Number)[8], int i, int Digit) {
    uint8_t& b = Number[(i / 2) & 7];
    if (i % 2 == 0)
        b = static_cast<uint8_t>((b & 0x0F) | ((Digit & 0x0F) << 4));
    else
        b = static_cast<uint8_t>((b & 0xF0) | (Digit & 0x0F));
}

void TAFN4_F4_Class::Display(int) {
    if (!BeginDisplay()) return;
    // Digits 12-15 are fillers.
    auto digits = [](const uint8_t(&Number)[8]) {
        std::string s;
        for (int i = 0; i < 16; ++i)
            if (const int d = GetDigit(Number, i); d <= 11) s += Dec(d);
        return s;
    };
    Output("  主站电话号码=" + digits(Rec.Phone), 0);
    Output("  短信中心号码=" + digits(Rec.SmsCenter), 0);
}

// ---- F5 -----------------------------------------------------------------------------------

void TAFN4_F5_Class::Display(int) {
    if (!BeginDisplay()) return;
    if (Rec.Scheme == 0)
        Output("消息认证方案为不认证", 0);
    else if (Rec.Scheme == 255)
        Output("消息认证方案为专用硬件认证", 0);
    else
        Output("消息认证方案号     = " + Dec(Rec.Scheme), 0);
    Output("消息认证方案参数     = " + Dec(Rec.Param), 0);
}

// ---- F6 -----------------------------------------------------------------------------------

void TAFN4_F6_Class::Display(int) {
    if (!BeginDisplay()) return;
    for (int i = 1; i <= 8; ++i) Output(Format("组%d  组地址=%d", i, Rec.Addresses[i - 1]), 0);
}

// ---- F7 -----------------------------------------------------------------------------------

void TAFN4_F7_Class::LoadFromFrame(const TBasciFrameStream& Stream, size_t DataLen) {
    TBoundedReader reader = FrameReader(Stream, DataLen);
    reader.Read(&Block, sizeof Block);
    // A length past the buffer keeps its first 20 bytes; the rest is stepped over.
    auto text = [&reader](uint8_t& Len, uint8_t(&Buf)[MaxTextLen + 1]) {
        const uint8_t wireLen = reader.Byte();
        Len = std::min(wireLen, MaxTextLen);
        std::memset(Buf, 0, sizeof Buf);
        reader.Read(Buf, Len);
        uint8_t surplus[256];
        reader.Read(surplus, wireLen - Len);
    };
    text(UserLen, UserName);
    text(PasswordLen, Password);
    ListenPort = reader.Word();
    SetShortData(reader.Short(), Stream.GetPn());
}

void TAFN4_F7_Class::WriteToStream(TMemoryStream& Stream, int) {
    Stream.Write(&Block, sizeof Block);
    const uint8_t m = std::min(UserLen, MaxTextLen);
    Stream.WriteByte(m);
    Stream.Write(UserName, m);
    const uint8_t n = std::min(PasswordLen, MaxTextLen);
    Stream.WriteByte(n);
    Stream.Write(Password, n);
    Stream.WriteByte(static_cast<uint8_t>(ListenPort & 0xFF));
    Stream.WriteByte(static_cast<uint8_t>(ListenPort >> 8));
}

int TAFN4_F7_Class::GetDataLength() const {
    return std::min(UserLen, MaxTextLen) + std::min(PasswordLen, MaxTextLen) + 24;
}

void TAFN4_F7_Class::Display(int) {
    if (!BeginDisplay()) return;
    static const char* const ProxyTypes[4] = {"代理类型           = 不使用代理",
                                              "代理类型           = http connect代理",
                                              "代理类型           = socks4代理", "代理类型           = socks5代理"};
    static const char* const ProxyModes[2] = {"代理服务器连接方式 = 无需验证", "代理服务器连接方式 = 需要用户名/密码"};
    Output("终端IP地址         = " + A4DottedIp(Block.Ip), 0);
    Output("子网掩码           = " + A4DottedIp(Block.Mask), 0);
    Output("网关地址           = " + A4DottedIp(Block.Gateway), 0);
    if (Block.ProxyType < 4) Output(ProxyTypes[Block.ProxyType], 0);
    Output("代理服务器地址     = " + A4DottedIp(Block.ProxyIp), 0);
    Output("代理服务器端口     = " + Dec(Block.ProxyPort), 0);
    if (Block.ProxyMode < 2) Output(ProxyModes[Block.ProxyMode], 0);
    Output("用户名长度m        = " + Dec(UserLen), 0);
    Output("用户名             = " + ZeroTermBytesToStr(UserName, sizeof UserName), 0);
    Output("密码长度m          = " + Dec(PasswordLen), 0);
    Output("密码               = " + ZeroTermBytesToStr(Password, sizeof Password), 0);
    Output("终端侦听端口       = " + Dec(ListenPort), 0);
}

// ---- F8 -----------------------------------------------------------------------------------

void TAFN4_F_8_Class::Clear() {
    Rec.Mode = 0;
    Rec.RedialInterval = 0;
    Rec.RedialCount = 0;
    Rec.IdleTime = 0;
}

void TAFN4_F_8_Class::Display(int) {
    if (!BeginDisplay()) return;
    // Working mode 3 and online mode 0 have no text of their own: the label stands alone.
    static const char* const WorkModes[4] = {"混合模式", "客户机模式", "服务器模式", ""};
    static const char* const OnlineModes[4] = {"", "永久在线模式", "被动激活模式", "时段在线模式"};
    Output("[工作模式] ", 0);
    Output(std::string("TCP/UDP : ") + (Rec.Mode & 0x80 ? "UDP" : "TCP"), 0);
    Output(std::string("终端的工作模式 : ") + WorkModes[(Rec.Mode >> 4) & 3], 0);
    Output(std::string("客户机模式下的在线模式 : ") + OnlineModes[Rec.Mode & 3], 0);
    Output("永久在线、时段在线模式重拨间隔 = " + Dec(Rec.RedialInterval), 0);
    Output("被动激活模式重拨次数 =" + Dec(Rec.RedialCount), 0);
    Output("被动激活模式连续无通信自动断线时间 =" + Dec(Rec.IdleTime), 0);
    for (int k = 0; k < 24; ++k)
        Output("第" + Dec(k) + "点在线标志：" + (GetByteBit(Rec.OnlineHours[k / 8], k % 8) ? "  在线" : "不在线"), 0);
}

// ---- F9 -----------------------------------------------------------------------------------

void TAFN4_F8_Class::Display(int) {
    if (!BeginDisplay()) return;
    // The eight bytes as one number, then ERC numbers over their ticks, 16 to a pair of lines.
    auto flags = [this](const char* Title, const uint8_t(&Bits)[8]) {
        int64_t number;
        std::memcpy(&number, Bits, sizeof number);
        Output(Title + Dec(number), 0);
        for (int first = 0; first < 64; first += 16) {
            std::string numbers, ticks;
            for (int k = first; k < first + 16; ++k) {
                numbers += Format("%.2d ", k + 1);
                ticks += GetByteBit(Bits[k / 8], k % 8) ? "√ " : "   ";
            }
            Output(numbers, 0);
            Output(ticks, 0);
        }
    };
    flags("事件记录有效标志位     = ", Rec.Valid);
    flags("事件重要性等级标志位   = ", Rec.Important);
}
