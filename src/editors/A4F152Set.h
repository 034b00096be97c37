#pragma once
// F152, the SIM card number (menu "152 sim卡号码"); its number rules serve F243 too.
#include <array>
#include <string>

#include "PubDef/AFN04/TAFN4_F100_Class.h"
#include "editors/FlatEditor.h"

// The number left-padded with "0" to 16 digits, read as eight hexadecimal pairs, the first pair
// first on the wire; a number of more than 16 digits is refused (ConversionError).
std::array<uint8_t, 8> SimNumberBytes(const std::string& text);
// The eight bytes as hexadecimal pairs without the leading "0" characters.
std::string SimNumberText(const uint8_t* bytes);
