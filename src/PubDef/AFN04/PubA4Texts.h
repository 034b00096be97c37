#pragma once
// Texts the parameter data units share: the speed of a port and the meter protocol of the
// meter tables (F10, F84), texts picked by a value, GBK text fields and IP addresses.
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
// The names these had before they served the control units too.
inline std::string A4ZeroTermText(const uint8_t* Data, size_t Count) { return ZeroTermBytesToStr(Data, Count); }
inline std::string A4NonZeroText(const uint8_t* Data, size_t Count) { return NonZeroBytesToStr(Data, Count); }
// Four octets joined by ".".
std::string A4DottedIp(const uint8_t* Ip);
