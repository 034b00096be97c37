#pragma once
// What every data-unit loader shares: reading a received data unit without passing the bytes
// that remain in the frame, and the report of a unit that does not fit into them.
#include <cstddef>
#include <cstdint>

#include "PubDef/Frame/DebugOutput.h"

class TBasciFrameStream;

// Reads fields in wire order from the bytes that remain. A read that wants more than remains
// takes what is there, zero-fills the rest of its field and marks the unit short; nothing is
// ever read past the end.
class TBoundedReader {
public:
    TBoundedReader(const uint8_t* Data, size_t DataLen) : FData(Data), FLen(Data ? DataLen : 0) {}

    size_t Position() const { return FPos; }
    size_t Remaining() const { return FLen - FPos; }
    // True once any read wanted more bytes than remained.
    bool Short() const { return FShort; }

    // Copies Count bytes into Dest; false (and short) when they were not all there.
    bool Read(void* Dest, size_t Count);
    uint8_t Byte();
    uint16_t Word();  // little-endian

private:
    const uint8_t* FData;
    size_t FLen;
    size_t FPos = 0;
    bool FShort = false;
};

// The lines written in place of the explanation of a data unit that is shorter than its
// length: a line of 50 "=", "有效报文长度小于数据域长度,以下不解析,FN=" Fn " PN=" Pn, 50 "=".
void OutputShortData(const TDebugOuputObject& Out, int Fn, int Pn);

// The data unit of a received frame (offset 18 on): DataLen bytes, never more than the frame holds.
TBoundedReader FrameDataReader(const TBasciFrameStream& Frame, size_t DataLen);
