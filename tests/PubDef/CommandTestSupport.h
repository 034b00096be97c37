#pragma once
// What the tests of the command families (AFN 05H, 06H, 0FH, 10H) share: the bytes a unit
// writes.
#include <cstdint>
#include <vector>

#include "PubDef/Frame/MemoryStream.h"

using Bytes = std::vector<uint8_t>;

// The bytes of WriteToStream.
template <class T>
Bytes Written(const T& Unit) {
    TMemoryStream s;
    Unit.WriteToStream(s);
    return s.Bytes();
}

// The bytes of EncodeDataUnit.
template <class T>
Bytes Encoded(const T& Unit) {
    TMemoryStream s;
    Unit.EncodeDataUnit(s);
    return s.Bytes();
}
