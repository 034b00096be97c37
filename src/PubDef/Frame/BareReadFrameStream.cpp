#include "PubDef/Frame/BareReadFrameStream.h"

#include <cstring>

#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"

namespace {

constexpr uint8_t StartByte = 0x68;
constexpr uint8_t EndByte = 0x16;
constexpr size_t HeadSize = 6;       // 68H, L, L, 68H
constexpr size_t FrameOverhead = 8;  // head, CS and end byte around the user data
constexpr size_t MinChunk = 14;

}  // namespace

void TBareReadFrameStream::LoadBytes(const uint8_t* buffer, size_t count) {
    Clear();
    if (count > 0) Write(buffer, count);
}

bool TBareReadFrameStream::ReadFrame(bool& last, int& len) {
    last = true;
    const size_t size = Size();
    if (size < MinChunk) {
        Output("Pack Length to small", 3);
        Clear();
        return false;
    }

    const uint8_t* p = Memory();
    // Heads start no later than here, so the whole head lies inside the data.
    const size_t lastHead = size - HeadSize;
    size_t i = 0;
    while (i <= lastHead) {
        // Jump to the next start byte that can begin a head; noise is skipped in bulk.
        const void* hit = std::memchr(p + i, StartByte, lastHead - i + 1);
        if (hit == nullptr) break;
        i = static_cast<size_t>(static_cast<const uint8_t*>(hit) - p);
        if (p[i + 5] != StartByte) {
            ++i;
            continue;
        }

        const size_t l = static_cast<size_t>(p[i + 1] | (p[i + 2] << 8)) >> 2;
        Output("Read Pack Length=" + IntToStr(static_cast<int64_t>(l)), 0);
        // The end byte is read only once it is known to lie inside the data.
        if (size - i < l + FrameOverhead) {
            Output("Read Pack Length=" + IntToStr(static_cast<int64_t>(l)), 3);
            Clear();
            return false;
        }
        const uint8_t end = p[i + l + 7];
        if (end == EndByte) {
            const size_t frameEnd = i + l + FrameOverhead;
            ReadPtr = static_cast<int32_t>(i);
            len = static_cast<int>(l + FrameOverhead);
            last = (frameEnd == size);
            // The bytes after the frame leave the stream; the caller still has them.
            SetSize(frameEnd);
            if (Position() > frameEnd) SetPosition(frameEnd);
            return true;
        }
        Output(Format("Try End Byte=%.2x ", end), 0);
        ++i;
    }

    ReadPtr = static_cast<int32_t>(size);
    Output(Format("Pack Size=%d,ReadPtr=%d ,Analyze error!", size, size), 3);
    Clear();
    return false;
}
