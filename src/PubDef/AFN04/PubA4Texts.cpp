/*
 * Builds display texts from coded bytes and raw text fields for the parameter records. Codes are
 * resolved by table, switch or bit test, and text fields lose their zero bytes before being
 * converted from GBK to UTF-8. The functions keep no state, and those taking a pointer rely on the
 * caller for the length of the data.
 */
#include "PubDef/AFN04/PubA4Texts.h"

#include <string_view>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"

std::string MeterBaudText(uint8_t Code) {
    static const char* const Texts[8] = {"   300      ", "   600      ", "   1200     ", "   2400     ",
                                         "   4800     ", "   7200     ", "   9600     ", "   19200    "};
    // The code must already be shifted down: for a speed byte of C3H pass C3H >> 5 = 6, which
    // gives 9600. The mask only keeps the index inside the table.
    return Texts[Code & 7];
}

std::string MeterProtocolText(uint8_t Protocol) {
    switch (Protocol) {
        case 0:
            return "无效        ";
        case 1:
            return "DL/T645规约 ";
        case 2:
            return "交流采样装置";
        case 30:
            return "DL/T645-2007";
        case 31:
            return "串行接口连接窄带低压载波通信模块\"接口协议";
        default:
            return "备用       ";
    }
}

std::string ZeroTermBytesToStr(const uint8_t* Data, size_t Count) {
    size_t n = 0;
    while (n < Count && Data[n] != 0) ++n;
    // The length is passed explicitly because a field filled to Count has no terminator.
    return GbkToUtf8(std::string_view(reinterpret_cast<const char*>(Data), n));
}

std::string NonZeroBytesToStr(const uint8_t* Data, size_t Count) {
    std::string s;
    // Zero bytes are dropped before conversion, which cannot split a character since GBK never
    // uses zero as a trail byte. "AB", zero, "C" gives "ABC" here but "AB" from
    // ZeroTermBytesToStr.
    for (size_t i = 0; i < Count; ++i)
        if (Data[i] != 0) s += static_cast<char>(Data[i]);
    return GbkToUtf8(s);
}

// Ip must point to four readable bytes, printed in stored order.
std::string A4DottedIp(const uint8_t* Ip) {
    return IntToStr(Ip[0]) + "." + IntToStr(Ip[1]) + "." + IntToStr(Ip[2]) + "." + IntToStr(Ip[3]);
}

std::string A4CoefficientText(uint8_t Coefficient) {
    const TDataFormat04Rec c = TDataFormat04Class::Decode(&Coefficient);
    return std::string(c.Direction == 1 ? "下浮" : "上浮") + IntToStr(c.Value) + "%";
}

std::string PortControlText(uint8_t Control) {
    static const char* const Bauds[8] = {" 300 ", " 600 ", " 1200 ", " 2400 ", " 4800 ", " 7200 ", " 9600 ", " 19200 "};
    static const char* const DataBits[4] = {"5位 ", "6位 ", "7位 ", "8位 "};
    // CBH reads as 9600, one stop bit, parity on, even, 8 data bits. The odd or even part is
    // printed even when bit 3 says there is no parity.
    return std::string(Bauds[Control >> 5]) + (Control & 0x10 ? "停止位:2 " : "停止位:1 ") +
           (Control & 0x08 ? "有校验 " : "无校验 ") + (Control & 0x04 ? "奇校验 " : "偶校验 ") + DataBits[Control & 3];
}

std::string VpnUserLine(const uint8_t* Name, size_t Count) { return "虚拟专网用户名 = " + NonZeroBytesToStr(Name, Count); }

std::string VpnPasswordLine(const uint8_t* Password, size_t Count) {
    return "虚拟专网密码   = " + NonZeroBytesToStr(Password, Count);
}

std::string Format2HandlingLine(uint64_t Value) {
    static const char* const Texts[] = {"0-按标准规约", "1-过Varnel台体"};
    return "数据格式2处理：" + PickText(Value, Texts);
}

std::string OfficialReleaseLine(uint64_t Value) {
    static const char* const Texts[] = {"0-不是", "1-是"};
    return "是否为正式发布版本:" + PickText(Value, Texts);
}
