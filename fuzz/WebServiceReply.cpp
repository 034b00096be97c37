// Arbitrary bytes as what the relay service answers: the body of the HTTP reply read as a SOAP
// envelope, or the reply text itself, through the extraction of the frame or the exception and
// the hand-over to the receive path. Nothing reads past the text, every pane line of a reply
// that came as an envelope is valid UTF-8, and the receive path gets exactly the bytes the hex
// digits give.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "FuzzCommon.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Frame/MemoryStream.h"
#include "console/WebService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Byte 0: how the frame was sent (bits 0-1: frame, raw, stream) and whether the rest is the
    // HTTP body (bit 2) or the reply text.
    uint8_t ctl;
    if (!TakeControlByte(data, size, ctl)) return 0;
    const std::string body(reinterpret_cast<const char*>(data), size);
    const bool envelope = (ctl & 4) != 0;
    std::string reply = body;
    if (envelope) {
        try {
            reply = ParseSoapReply(body, 200, std::nullopt);
        } catch (const std::runtime_error& e) {
            FuzzCheck(IsValidUtf8(e.what()));
            return 0;
        }
        FuzzCheck(IsValidUtf8(reply));
    }

    const uint8_t frameBytes[] = {0x68, 0x32, 0x00, 0x32, 0x00, 0x68, 0x4B, 0x34, 0x12, 0x01,
                                  0x00, 0x02, 0x0C, 0x60, 0x00, 0x00, 0x02, 0x00, 0xE1, 0x16};
    TMemoryStream frame;
    frame.Assign(frameBytes, sizeof frameBytes);
    TWsSink sink;
    sink.Line = [envelope](const std::string& line) {
        if (envelope) FuzzCheck(IsValidUtf8(line));
        FuzzSunk += line.size();
    };
    int handed = -1;
    sink.ParseInBuf = [&handed](const uint8_t* bytes, int n) {
        FuzzCheck(n >= 0 && handed < 0);  // a lone hex digit gives no byte
        handed = n;
        for (int i = 0; i < n; ++i) FuzzSunk += bytes[i];
    };
    static const TWsSendKind kinds[] = {TWsSendKind::Frame, TWsSendKind::Raw, TWsSendKind::Stream, TWsSendKind::Frame};
    const TWsSendKind kind = kinds[ctl & 3];
    const std::string request = BeginWsSend("*1234-0001", frame, "10", kind, true, sink);
    FuzzCheck(request.find("<rtuAddress>12340001</rtuAddress>") != std::string::npos);
    std::string refused;
    try {
        refused = TakeWsReply(reply, kind, sink);
    } catch (const ConversionError&) {
        // Hex digits that are none: the channel reports it.
        return 0;
    }
    if (handed >= 0) FuzzCheck(reply.find("<exception>") == std::string::npos && refused.empty());
    FuzzCheck(refused.empty() == (reply.find("<exception>") == std::string::npos));
    return 0;
}
