#pragma once
// F208 (G), the supplementary communication settings: local IP, channel choices and five
// serial ports, each as one control byte.
#include <cstdint>

#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "editors/FlatEditor.h"

// A port control byte from the item indexes: bits 1-0 data bits, bit 2 odd parity, bit 3
// parity on ("1-偶校验" bit 3, "2-奇校验" bits 3 and 2), bit 4 stop bits, bits 7-5 baud rate.
uint8_t PortControlByte(int dataBits, int baud, int parity, int stopBits);
// The local IP is checked as the opener reads it ("IP地址设置不正确", nothing sent).
void BuildA4F208G(const TControlValues& v, TAFN4_F208G_Class& unit);
// Parity item: 0 when bit 3 is clear, else 1 plus bit 2.
TControlValues A4F208GValues(const TAFN4_F208G_Class& unit);
