// Arbitrary received bytes walked frame by frame the way the receive path does, each frame
// found then explained. The search is checked against a plain byte-by-byte model of it, and
// nothing may read outside the bytes received.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "FuzzCommon.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/BareReadFrameStream.h"
#include "PubDef/Frame/PubFrmDef.h"

namespace {

using Lines = std::vector<std::pair<std::string, uint8_t>>;

struct Outcome {
    bool found = false;
    size_t at = 0;
    size_t len = 0;
    Lines lines;
};

// The search one position at a time, with no shortcuts.
Outcome Model(const uint8_t* p, size_t size) {
    Outcome o;
    if (size < 14) {
        o.lines.push_back({"Pack Length to small", 3});
        return o;
    }
    for (size_t i = 0; i + 5 < size; ++i) {
        if (p[i] != 0x68 || p[i + 5] != 0x68) continue;
        const size_t l = static_cast<size_t>(p[i + 1] | (p[i + 2] << 8)) >> 2;
        o.lines.push_back({"Read Pack Length=" + IntToStr(static_cast<int64_t>(l)), 0});
        if (size - i < l + 8) {
            o.lines.push_back({"Read Pack Length=" + IntToStr(static_cast<int64_t>(l)), 3});
            return o;
        }
        if (p[i + l + 7] == 0x16) {
            o.found = true;
            o.at = i;
            o.len = l + 8;
            return o;
        }
        o.lines.push_back({Format("Try End Byte=%.2x ", p[i + l + 7]), 0});
    }
    o.lines.push_back({Format("Pack Size=%d,ReadPtr=%d ,Analyze error!", size, size), 3});
    return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t pos = 0;
    bool last = false;
    int frames = 0;
    while (!last && pos < size) {
        const size_t rest = size - pos;
        // A fresh stream per chunk, so its storage ends exactly where the bytes do.
        TBareReadFrameStream bare;
        Lines lines;
        bare.OnOutput = [&lines](const std::string& t, uint8_t level) { lines.push_back({t, level}); };
        bare.LoadBytes(data + pos, rest);
        FuzzCheck(bare.Size() == rest && std::memcmp(bare.Memory(), data + pos, rest) == 0);

        const Outcome want = Model(data + pos, rest);
        int len = -1;
        last = false;
        const bool found = bare.ReadFrame(last, len);
        FuzzCheck(found == want.found);
        FuzzCheck(lines == want.lines);
        if (!found) {
            FuzzCheck(last && len == -1 && bare.Size() == 0);
            break;
        }

        const size_t at = static_cast<size_t>(bare.ReadPtr);
        FuzzCheck(bare.ReadPtr >= 0 && at == want.at && static_cast<size_t>(len) == want.len);
        FuzzCheck(at + want.len <= rest && bare.Size() == at + want.len);
        FuzzCheck(last == (at + want.len == rest));
        FuzzCheck(std::memcmp(bare.Memory(), data + pos, bare.Size()) == 0);
        FuzzCheck(bare.Memory()[at] == 0x68 && bare.Memory()[at + 5] == 0x68 && bare.Memory()[bare.Size() - 1] == 0x16);

        TReceiveFrameStream frame(bare, frames & 1);
        FuzzCheck(frame.Size() == want.len && std::memcmp(frame.Memory(), data + pos + at, want.len) == 0);
        frame.OnOutput = FuzzCountSink;
        std::vector<std::string> text;
        const int dataLen = frame.AnalyzeFrame(&text, true);
        FuzzCheck(dataLen >= 0 && static_cast<size_t>(dataLen) <= frame.Size());
        frame.AnalyzeFrame(nullptr, false);

        ++frames;
        pos += at + want.len;
    }
    return 0;
}
