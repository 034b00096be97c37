// Arbitrary received bytes through the frame explanation: nothing may read outside the frame.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCommon.h"
#include "PubDef/Frame/PubFrmDef.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte picks the start offset and the password mode.
    uint8_t ctl;
    if (!TakeControlByte(data, size, ctl)) return 0;

    TBareReadFrameStream bare;
    bare.Write(data, size);
    bare.ReadPtr = static_cast<int32_t>(ctl & 0x1F);

    TReceiveFrameStream frame(bare, ctl >> 7);
    frame.OnOutput = FuzzCountSink;

    std::vector<std::string> lines;
    const bool withPW = (ctl & 0x40) != 0;
    const int dataLen = frame.AnalyzeFrame(&lines, withPW);
    FuzzCheck(dataLen >= 0 && static_cast<size_t>(dataLen) <= frame.Size());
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
