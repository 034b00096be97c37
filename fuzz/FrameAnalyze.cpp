// Arbitrary received bytes through the frame explanation: nothing may read outside the frame.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "PubDef/Frame/PubFrmDef.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the start offset and the password mode.
    const uint8_t ctl = data[0];
    ++data;
    --size;

    TBareReadFrameStream bare;
    bare.Write(data, size);
    bare.ReadPtr = static_cast<int32_t>(ctl & 0x1F);

    TReceiveFrameStream frame(bare, ctl >> 7);
    size_t sunk = 0;
    frame.OnOutput = [&sunk](const std::string& text, uint8_t) { sunk += text.size(); };

    std::vector<std::string> lines;
    const bool withPW = (ctl & 0x40) != 0;
    const int dataLen = frame.AnalyzeFrame(&lines, withPW);
    if (dataLen < 0 || static_cast<size_t>(dataLen) > frame.Size())
        __builtin_trap();
    frame.AnalyzeFrame(nullptr, !withPW);
    frame.DumpRawFrame("Rece Frame");
    (void)frame.GetEC1();
    (void)frame.GetEC2();
    (void)frame.GetPn();
    (void)frame.GetFn();

    // A received frame resent as is, completed again.
    TSendFrameStream resend(bare);
    resend.FillPW(withPW);
    resend.FillCS();
    resend.AnalyzeFrame(&lines, withPW);
    return 0;
}
