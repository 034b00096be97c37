/*
 * Keeps the bytes in a vector beside a position that is free to lie past the end: Read gives 0
 * there, while Write grows the vector up to it.
 */
#include "PubDef/Frame/MemoryStream.h"

#include <algorithm>
#include <cstring>

size_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
    int64_t base = 0;
    switch (origin) {
        case TSeekOrigin::soBeginning:
            base = 0;
            break;
        case TSeekOrigin::soCurrent:
            base = static_cast<int64_t>(FPosition);
            break;
        case TSeekOrigin::soEnd:
            base = static_cast<int64_t>(FData.size());
            break;
    }
    const int64_t pos = base + offset;
    FPosition = pos < 0 ? 0 : static_cast<size_t>(pos);
    return FPosition;
}

size_t TMemoryStream::Write(const void* buf, size_t count) {
    if (count == 0) return 0;
    // At position 5 of a 2-byte stream, writing one byte gives size 6, with bytes 2 to 4 zero. The
    // copy takes its pointer after this resize, which can move the storage.
    if (FPosition + count > FData.size()) FData.resize(FPosition + count);
    std::memcpy(FData.data() + FPosition, buf, count);
    FPosition += count;
    return count;
}

size_t TMemoryStream::Read(void* buf, size_t count) {
    if (FPosition >= FData.size()) return 0;
    const size_t n = std::min(count, FData.size() - FPosition);
    if (n > 0) std::memcpy(buf, FData.data() + FPosition, n);
    FPosition += n;
    return n;
}

void TMemoryStream::Clear() {
    FData.clear();
    FPosition = 0;
}

void TMemoryStream::Assign(const uint8_t* buf, size_t count) {
    FData.assign(buf, buf + count);
    FPosition = count;
}
