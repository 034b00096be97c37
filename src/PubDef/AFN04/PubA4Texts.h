#pragma once
// Texts the parameter data units share: the speed of a port and the meter protocol of the
// meter tables (F10, F84), texts picked by a value, GBK text fields, IP addresses, floating
// coefficients and port control words.
#include <cstddef>
#include <cstdint>
#include <string>

// Baud code 0-7 (bits 7-5 of the speed-and-port byte): "   300      " ... "   19200    ".
std::string MeterBaudText(uint8_t Code);
// 0 invalid, 1 DL/T645, 2 AC sampling, 30 DL/T645-2007, 31 carrier module; others spare.
std::string MeterProtocolText(uint8_t Protocol);

// Texts[Value], or Other for a value past the table.
template <size_t N>
std::string PickText(uint64_t Value, const char* const (&Texts)[N], const char* Other = "") {
    return Value < N ? Texts[Value] : Other;
}
// 0 not needed, 1 needed.
inline constexpr const char* NeededTexts[2] = {"不需要", "需要"};

// Text fields of the parameters and control commands travel as GBK: the bytes up to the first
// zero byte (at most Count), as UTF-8.
std::string ZeroTermBytesToStr(const uint8_t* Data, size_t Count);
// The same with every zero byte left out, wherever it stands.
std::string NonZeroBytesToStr(const uint8_t* Data, size_t Count);
// The private-network account of F16 and F227COR: "虚拟专网用户名 = " or "虚拟专网密码   = " and
// the non-zero bytes of the field.
std::string VpnUserLine(const uint8_t* Name, size_t Count);
std::string VpnPasswordLine(const uint8_t* Password, size_t Count);

// The release settings of F203 and F218: "数据格式2处理：" and "是否为正式发布版本:" with the
// text of 0 or 1; the label alone for another value.
std::string Format2HandlingLine(uint64_t Value);
std::string OfficialReleaseLine(uint64_t Value);

// Four octets joined by ".".
std::string A4DottedIp(const uint8_t* Ip);

// An A.4 floating coefficient: "下浮" (bit 7 set) or "上浮", the percent and "%".
std::string A4CoefficientText(uint8_t Coefficient);
// A port control word: bits 7-5 baud code (" 300 " ... " 19200 "), bit 4 two stop bits, bit 3
// parity on, bit 2 odd parity, bits 1-0 data bits - 5; each part ends with a blank.
std::string PortControlText(uint8_t Control);
