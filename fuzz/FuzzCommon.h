#pragma once
// What the fuzz targets share: the check that stops a run, the text sinks, the control byte
// that leads an input, and a copy of the input in storage of exactly its size.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "PubDef/Common/Encoding.h"

inline void FuzzCheck(bool Ok) {
    if (!Ok) __builtin_trap();
}

// What the sinks took, so that every line is really built.
inline size_t FuzzSunk = 0;

inline void FuzzCountSink(const std::string& Text, uint8_t) { FuzzSunk += Text.size(); }

// As FuzzCountSink; every line must also be valid UTF-8.
inline void FuzzUtf8Sink(const std::string& Text, uint8_t Level) {
    FuzzCheck(IsValidUtf8(Text));
    FuzzCountSink(Text, Level);
}

// Takes the first byte of the input into Ctl; false when the input is empty.
inline bool TakeControlByte(const uint8_t*& Data, size_t& Size, uint8_t& Ctl) {
    if (Size == 0) return false;
    Ctl = Data[0];
    ++Data;
    --Size;
    return true;
}

// The input in storage of exactly its size, so that the sanitizer sees a read past it.
class TExactBytes {
public:
    TExactBytes(const uint8_t* Data, size_t Size) : FBytes(new uint8_t[Size]), FSize(Size) {
        std::copy(Data, Data + Size, FBytes.get());
    }

    // nullptr when there are no bytes.
    const uint8_t* Data() const { return FSize ? FBytes.get() : nullptr; }
    size_t Size() const { return FSize; }

private:
    std::unique_ptr<uint8_t[]> FBytes;
    size_t FSize;
};
