/*
 * Reads the fields of a received data unit within the bytes that remain, and reports a unit too
 * short to explain.
 */
#include "PubDef/Registry/BoundedLoad.h"

#include <algorithm>
#include <cstring>

#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/PubFrmDef.h"

// With 3 bytes left, a 4-byte read copies 3, zeroes the last and returns false; the position stops
// at the end, so later reads give zeros.
bool TBoundedReader::Read(void* Dest, size_t Count) {
    const size_t n = Count <= Remaining() ? Count : Remaining();
    if (n > 0) std::memcpy(Dest, FData + FPos, n);
    if (n < Count) {
        std::memset(static_cast<uint8_t*>(Dest) + n, 0, Count - n);
        FShort = true;
    }
    FPos += n;
    return n == Count;
}

uint8_t TBoundedReader::Byte() {
    uint8_t b = 0;
    Read(&b, 1);
    return b;
}

uint16_t TBoundedReader::Word() {
    uint8_t b[2];
    Read(b, 2);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

void OutputShortData(const TDebugOuputObject& Out, int Fn, int Pn) {
    if (!Out.Shows(0)) return;
    const std::string line(50, '=');
    Out.Output(line, 0);
    Out.OutputParts(0, "有效报文长度小于数据域长度,以下不解析,FN=", IntToStr(Fn), " PN=", IntToStr(Pn));
    Out.Output(line, 0);
}

TBoundedReader FrameDataReader(const TBasciFrameStream& Frame, size_t DataLen) {
    const uint8_t* data = Frame.GetDataArea();
    // In a 30-byte frame, a DataLen of 20 is cut to 30 - 18 = 12.
    const size_t inFrame = data ? Frame.Size() - 18 : 0;
    return TBoundedReader(data, std::min(DataLen, inFrame));
}
