#include "PubDef/Frame/BareReadFrameStream.h"

#include <cstring>

#include "PubDef/Common/Format.h"
#include "PubDef/Frame/FrameHead.h"

namespace {

constexpr size_t MinChunk = 14;

}  // namespace

void TBareReadFrameStream::LoadBytes(const uint8_t* buffer, size_t count) {
    FOrigin = 0;
    FCut = NoCut;
    // Storage is reused and never zero-filled.
    if (count > 0)
        Assign(buffer, count);
    else
        TMemoryStream::Clear();
}

size_t TBareReadFrameStream::Position() const {
    const size_t pos = TMemoryStream::Position();
    return pos > FOrigin ? pos - FOrigin : 0;
}

void TBareReadFrameStream::Clear() {
    TMemoryStream::Clear();
    FOrigin = 0;
    FCut = NoCut;
}

bool TBareReadFrameStream::LoadRest() {
    if (FCut == NoCut) {
        Clear();
        return false;
    }
    FOrigin = FCut;
    FCut = NoCut;
    const size_t left = TMemoryStream::Size() - FOrigin;
    if (left == 0) {
        Clear();
        return false;
    }
    // The bytes before the offset are dropped only once they outweigh the rest, so every
    // byte is moved a bounded number of times however many frames the read holds.
    if (FOrigin > left) {
        uint8_t* m = TMemoryStream::Memory();
        std::memmove(m, m + FOrigin, left);
        SetSize(left);
        FOrigin = 0;
    }
    SetPosition(FOrigin + left);
    return true;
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
    const bool shows0 = Shows(0);
    // Heads start no later than here, so the whole head lies inside the data.
    const size_t lastHead = size - FrameHead::Size;
    // A head whose frame runs past the data does not end the search: a complete frame may
    // follow it. The first such L is reported when no frame is found.
    bool runPast = false;
    size_t runPastL = 0;
    size_t i = 0;
    while (i <= lastHead) {
        // Jump to the next start byte that can begin a head; noise is skipped in bulk.
        const void* hit = std::memchr(p + i, FrameHead::StartByte, lastHead - i + 1);
        if (hit == nullptr) break;
        i = static_cast<size_t>(static_cast<const uint8_t*>(hit) - p);
        if (!FrameHead::Begins(p + i, FrameHead::Size)) {
            ++i;
            continue;
        }

        const size_t l = FrameHead::UserDataLength(p + i);
        if (shows0) OutputFormat(0, "Read Pack Length=%d", l);
        // The end byte is read only once it is known to lie inside the data.
        if (size - i < l + FrameHead::Overhead) {
            if (!runPast) {
                runPast = true;
                runPastL = l;
            }
            ++i;
            continue;
        }
        const uint8_t end = p[i + l + 7];
        if (end == FrameHead::EndByte) {
            const size_t frameEnd = i + l + FrameHead::Overhead;
            ReadPtr = static_cast<int32_t>(i);
            len = static_cast<int>(l + FrameHead::Overhead);
            last = (frameEnd == size);
            // The bytes after the frame leave the stream; the storage keeps them for LoadRest.
            FCut = FOrigin + frameEnd;
            if (TMemoryStream::Position() > FCut) SetPosition(FCut);
            return true;
        }
        if (shows0) OutputFormat(0, "Try End Byte=%.2x ", end);
        ++i;
    }

    if (runPast) {
        if (Shows(3)) OutputFormat(3, "Read Pack Length=%d", runPastL);
        Clear();
        return false;
    }
    ReadPtr = static_cast<int32_t>(size);
    if (Shows(3)) OutputFormat(3, "Pack Size=%d,ReadPtr=%d ,Analyze error!", size, size);
    Clear();
    return false;
}
