#pragma once
// The one-byte communication control word of a serial line, kept in five lists: baud rate
// (bits 7-5), stop bits (bit 4), parity used (bit 3), parity kind (bit 2, even 0, odd 1) and
// data bits (bits 1-0, 5 to 8). The list index is the code.
#include <QStringList>
#include <cstdint>
#include <vector>

#include "platform/FormBuilder.h"

// The object names of the five lists of one form.
struct TControlWordNames {
    const char* Baud;
    const char* Stop;
    const char* Parity;
    const char* Kind;
    const char* Bits;
};

// "cbbaud", "cbstopbit", "cbcheck", "cbchecktype", "cbbitnum": the lists of F34 and F37.
inline constexpr TControlWordNames kSerialLists{"cbbaud", "cbstopbit", "cbcheck", "cbchecktype", "cbbitnum"};

// "300" ... "19200", "1" / "2", "无" / "有", "偶校验" / "奇校验", "5" ... "8".
std::vector<TControlDef> SerialListCombos(int baudIndex = 0, int bitsIndex = 0);

// The word of the five indexes (an unselected list counts as 0).
uint8_t ControlWord(int baud, int stop, int parity, int kind, int bits);
uint8_t ControlWordOf(const TControlValues& v, const TControlWordNames& names);
// The word split back into the five lists.
void SetControlWord(TControlValues& v, const TControlWordNames& names, uint8_t word);
