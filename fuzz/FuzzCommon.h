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

// The classes of a registry that one input runs: Count of them in a row from Start, wrapping;
// Start comes from the input's own bytes, so that every class is reachable while an input costs
// the same however many classes a registry holds. A registry of Count classes or fewer runs whole.
class TClassSample {
public:
    static constexpr size_t DefaultCount = 8;

    TClassSample(uint16_t Seed, size_t Classes, size_t Count = DefaultCount)
        : FStart(Classes ? Seed % Classes : 0), FClasses(Classes), FCount(Count) {}

    bool Has(size_t Index) const {
        if (FClasses <= FCount) return true;
        return (Index + FClasses - FStart) % FClasses < FCount;
    }

private:
    size_t FStart, FClasses, FCount;
};

// Two bytes of the input as the seed of its class samples, taken from its head; 0 when it has
// fewer.
inline uint16_t TakeSampleSeed(const uint8_t*& Data, size_t& Size) {
    if (Size < 2) return 0;
    const uint16_t seed = static_cast<uint16_t>(Data[0] | (Data[1] << 8));
    Data += 2;
    Size -= 2;
    return seed;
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
