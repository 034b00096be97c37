#pragma once
// Received bytes in which frames are searched. The frame found starts at ReadPtr; a
// TReceiveFrameStream (or a resent TSendFrameStream) copies the bytes from there to the end.
//
// A read holding many frames is walked without copying its rest again and again: after a
// frame, LoadRest makes the bytes that follow it the stream's contents by moving a read
// offset. The storage behind the stream keeps the whole read; Size, Memory and Bytes of this
// class show the stream's contents only (the part from the read offset to the end of the
// frame found, or to the end of the read before a search).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "PubDef/Frame/DebugOutput.h"

class TBareReadFrameStream : public TDebugOuputStream {
public:
    TBareReadFrameStream() = default;

    // Offset of the frame found by the last ReadFrame (the chunk size after a search that
    // found nothing); LoadBytes leaves it alone.
    int32_t ReadPtr = 0;

    // Replaces the stream's contents by count bytes of buffer.
    void LoadBytes(const uint8_t* buffer, size_t count);

    // Finds the first complete frame: a fixed head (68H, L, L, 68H) whose L fits the bytes
    // received and whose end byte is 16H. Neither CS nor the second L is tested.
    // On success ReadPtr is the frame's offset, len its size, last tells that nothing
    // follows it, and the stream is cut right after its 16H. On failure the stream is
    // empty, last is true and len is left alone. A candidate whose L runs past the data
    // does not end the search; when no frame follows, the search fails with the level-3
    // "Read Pack Length=" line of the first such candidate and ReadPtr left alone. Lines are
    // built only for the levels the sink shows.
    bool ReadFrame(bool& last, int& len);

    // After a successful ReadFrame: the stream holds the bytes that followed the frame, as
    // LoadBytes of them would leave it, without copying them. False (stream empty) when
    // none follow or no frame was found.
    bool LoadRest();

    // The stream's contents (see above).
    size_t Size() const { return End() - FOrigin; }
    const uint8_t* Memory() const { return TMemoryStream::Memory() + FOrigin; }
    uint8_t* Memory() { return TMemoryStream::Memory() + FOrigin; }
    std::vector<uint8_t> Bytes() const { return std::vector<uint8_t>(Memory(), Memory() + Size()); }
    size_t Position() const;
    void Clear();

private:
    static constexpr size_t NoCut = static_cast<size_t>(-1);
    // End of the contents in the storage.
    size_t End() const { return FCut == NoCut ? TMemoryStream::Size() : FCut; }

    size_t FOrigin = 0;   // where the contents begin in the storage
    size_t FCut = NoCut;  // the end of the frame found, while the rest of the read is kept
};
