// The bytes of the self-defined frame tool's text (declared in RawFrame.h), apart from the
// sending, so that a fuzz target reads the text as the tool does without the console.
#include <cstdint>
#include <string>
#include <vector>

#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "PubDef/Share/PubShare.h"
#include "console/RawFrame.h"

std::string RawFrameText(const std::vector<std::string>& lines) {
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) joined += ' ';
        joined += Trim(lines[i]);
    }
    return Trim(RemoveChars(joined, "*- "));
}

std::vector<uint8_t> RawFrameBytes(const TRawFrameInput& Form) {
    const std::vector<uint8_t> bytes = TypedHex(RawFrameText(Form.Frame));
    const size_t n = bytes.size();
    if (!Form.Radio2 || Form.Radio1 || Form.Radio3) return bytes;
    const uint16_t l = static_cast<uint16_t>(n * 4 + 2);
    std::vector<uint8_t> frame = {0x68,
                                  static_cast<uint8_t>(l & 0xFF),
                                  static_cast<uint8_t>(l >> 8),
                                  static_cast<uint8_t>(l & 0xFF),
                                  static_cast<uint8_t>(l >> 8),
                                  0x68};
    frame.insert(frame.end(), bytes.begin(), bytes.end());
    // The checksum of the user data: the bytes after the head.
    frame.push_back(TBasciFrameStream::CalcCS(frame.data() + 6, n));
    frame.push_back(0x16);
    return frame;
}
