#pragma once
// Small run-time routines with the semantics the system's texts and numbers assume
// (decimal and hexadecimal text, float text, rounding, trimming).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Nearest integer, halves to the even neighbour (banker's rounding).
int64_t Round(double v);

std::string IntToStr(int64_t v);
// Upper-case hexadecimal, zero-padded to at least Digits characters.
std::string IntToHex(uint64_t v, int digits);
// Shortest general notation of up to 15 significant digits ("12.5", "0.1", "1E20").
std::string FloatToStr(double v);

// Decimal text (optional sign, "$"/"0x" prefix for hexadecimal, surrounding blanks refused)
// to a number. Raises ConversionError with "'text' 不是有效的整数值" (InvalidValue).
int64_t StrToInt(std::string_view s);
int64_t StrToInt64(std::string_view s);
std::optional<int64_t> TryStrToInt(std::string_view s);
std::optional<int64_t> TryStrToInt64(std::string_view s);
// Decimal float text in the C locale. Raises ConversionError "'text' 不是有效的浮点数值".
double StrToFloat(std::string_view s);
std::optional<double> TryStrToFloat(std::string_view s);

// Removes blanks and control characters (<= ' ') at both ends.
std::string Trim(std::string_view s);
// The text without any of the characters in chars.
std::string RemoveChars(std::string_view text, std::string_view chars);
std::string UpperCase(std::string_view s);
