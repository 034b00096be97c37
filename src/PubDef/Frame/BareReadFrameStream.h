#pragma once
// Received bytes in which frames are searched. The frame found starts at ReadPtr; a
// TReceiveFrameStream (or a resent TSendFrameStream) copies the bytes from there to the end.
#include <cstddef>
#include <cstdint>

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
    // empty, last is true and len is left alone; a candidate whose L runs past the data
    // ends the search.
    bool ReadFrame(bool& last, int& len);
};
