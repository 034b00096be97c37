/*
 * Builds the five list controls of a serial line and converts between their selected indexes and
 * the packed control byte. SetControlWord undoes ControlWordOf whenever each index lies within its
 * list.
 */
#include "editors/PortControlWord.h"

#include <algorithm>

std::vector<TControlDef> SerialListCombos(int baudIndex, int bitsIndex) {
    using namespace Ctl;
    // The order of the items is the encoding, so moving one changes the byte that is packed.
    return {Combo("cbbaud", QStringLiteral("波特率"),
                  {"300", "600", "1200", "2400", "4800", "7200", "9600", "19200"}, baudIndex),
            Combo("cbstopbit", QStringLiteral("停止位"), {"1", "2"}),
            Combo("cbcheck", QStringLiteral("有无校验"), {QStringLiteral("无"), QStringLiteral("有")}),
            Combo("cbchecktype", QStringLiteral("校验方式"), {QStringLiteral("偶校验"), QStringLiteral("奇校验")}),
            Combo("cbbitnum", QStringLiteral("数据位"), {"5", "6", "7", "8"}, bitsIndex)};
}

uint8_t ControlWord(int baud, int stop, int parity, int kind, int bits) {
    // Clamping makes an unselected list (-1) count as 0 and keeps a large index out of the
    // neighbouring bits. Indexes 5, 0, 1, 0, 3 give A0H + 08H + 03H = ABH.
    auto code = [](int index, int max) { return static_cast<unsigned>(std::clamp(index, 0, max)); };
    return static_cast<uint8_t>(code(baud, 7) << 5 | code(stop, 1) << 4 | code(parity, 1) << 3 |
                                code(kind, 1) << 2 | code(bits, 3));
}

uint8_t ControlWordOf(const TControlValues& v, const TControlWordNames& n) {
    return ControlWord(v.Index(n.Baud), v.Index(n.Stop), v.Index(n.Parity), v.Index(n.Kind), v.Index(n.Bits));
}

void SetControlWord(TControlValues& v, const TControlWordNames& n, uint8_t w) {
    v.SetIndex(n.Baud, w >> 5).SetIndex(n.Stop, w >> 4 & 1).SetIndex(n.Parity, w >> 3 & 1).SetIndex(n.Kind, w >> 2 & 1);
    v.SetIndex(n.Bits, w & 3);
}
