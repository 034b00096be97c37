#pragma once
// Received bytes in which frames are searched. The frame found starts at ReadPtr; a
// TReceiveFrameStream (or a resent TSendFrameStream) copies the bytes from there to the end.
#include <cstdint>

#include "PubDef/Frame/DebugOutput.h"

class TBareReadFrameStream : public TDebugOuputStream {
public:
    TBareReadFrameStream() = default;

    int32_t ReadPtr = 0;
};
