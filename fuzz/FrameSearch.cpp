// Arbitrary received bytes cut into reads of any size (or one read of everything) and each
// read walked frame by frame the way the receive path does, each frame found then explained;
// then the same reads joined through a connection's tail, as the receive path joins them.
// The search is checked against a plain byte-by-byte model of it, the tail against the rule
// for an unfinished frame and its bound, and nothing may read outside the bytes received.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "FuzzCommon.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/BareReadFrameStream.h"
#include "PubDef/Frame/FrameTail.h"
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
    bool runPast = false;
    size_t runPastL = 0;
    for (size_t i = 0; i + 5 < size; ++i) {
        if (p[i] != 0x68 || p[i + 5] != 0x68) continue;
        const size_t l = static_cast<size_t>(p[i + 1] | (p[i + 2] << 8)) >> 2;
        o.lines.push_back({"Read Pack Length=" + IntToStr(static_cast<int64_t>(l)), 0});
        if (size - i < l + 8) {
            if (!runPast) runPastL = l;
            runPast = true;
            continue;
        }
        if (p[i + l + 7] == 0x16) {
            o.found = true;
            o.at = i;
            o.len = l + 8;
            return o;
        }
        o.lines.push_back({Format("Try End Byte=%.2x ", p[i + l + 7]), 0});
    }
    if (runPast) {
        o.lines.push_back({"Read Pack Length=" + IntToStr(static_cast<int64_t>(runPastL)), 3});
        return o;
    }
    o.lines.push_back({Format("Pack Size=%d,ReadPtr=%d ,Analyze error!", size, size), 3});
    return o;
}

// Whether a head the search would take begins at p[i] (cut short by the end or whole) whose
// frame runs past size, by the rule's words.
bool Unfinished(const uint8_t* p, size_t size, size_t i) {
    const size_t n = size - i;
    if (p[i] != 0x68) return false;
    if (n < 6) return true;
    if (p[i + 5] != 0x68) return false;
    const size_t l = static_cast<size_t>(p[i + 1] | (p[i + 2] << 8)) >> 2;
    return n < l + 8;
}

// One read walked frame by frame: loaded once, then after every frame the bytes that follow
// are made the stream's contents in place. Every step must give what a fresh stream loaded
// with those bytes gives under the model. Gives the offset after the last frame found.
size_t WalkRead(const uint8_t* read, size_t size, int& frames) {
    TBareReadFrameStream bare;
    Lines lines;
    bare.OnOutput = [&lines](const std::string& t, uint8_t level) { lines.push_back({t, level}); };
    bare.LoadBytes(read, size);
    size_t pos = 0;
    TReceiveFrameStream frame;
    for (;;) {
        const size_t rest = size - pos;
        FuzzCheck(bare.Size() == rest && (rest == 0 || std::memcmp(bare.Memory(), read + pos, rest) == 0));

        const Outcome want = Model(read + pos, rest);
        lines.clear();
        int len = -1;
        bool last = false;
        const bool found = bare.ReadFrame(last, len);
        FuzzCheck(found == want.found);
        FuzzCheck(lines == want.lines);
        if (!found) {
            FuzzCheck(last && len == -1 && bare.Size() == 0);
            return pos;
        }

        const size_t at = static_cast<size_t>(bare.ReadPtr);
        FuzzCheck(bare.ReadPtr >= 0 && at == want.at && static_cast<size_t>(len) == want.len);
        FuzzCheck(at + want.len <= rest && bare.Size() == at + want.len);
        FuzzCheck(last == (at + want.len == rest));
        FuzzCheck(std::memcmp(bare.Memory(), read + pos, bare.Size()) == 0);
        FuzzCheck(bare.Memory()[at] == 0x68 && bare.Memory()[at + 5] == 0x68 && bare.Memory()[bare.Size() - 1] == 0x16);

        frame.LoadFromBare(bare, frames & 1);
        FuzzCheck(frame.Size() == want.len && std::memcmp(frame.Memory(), read + pos + at, want.len) == 0);
        frame.OnOutput = FuzzCountSink;
        std::vector<std::string> text;
        const int dataLen = frame.AnalyzeFrame(&text, true);
        FuzzCheck(dataLen >= 0 && static_cast<size_t>(dataLen) <= frame.Size());
        FuzzCheck(dataLen == frame.DataUnitLength(true));
        frame.AnalyzeFrame(nullptr, false);

        ++frames;
        pos += at + want.len;
        const bool more = bare.LoadRest();
        FuzzCheck(more == !last);
        if (!more) {
            FuzzCheck(bare.Size() == 0);
            return pos;
        }
    }
}

}  // namespace

// The first byte chooses the size of the reads: 0 one read of the whole input (many frames
// in one buffer), any other value reads of that many bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint8_t ctl = 0;
    if (!TakeControlByte(data, size, ctl)) return 0;
    const TExactBytes input(data, size);
    const size_t step = ctl == 0 ? size : ctl;
    int frames = 0;
    for (size_t pos = 0; pos < size; pos += step) {
        const size_t n = std::min(step, size - pos);
        WalkRead(input.Data() + pos, n, frames);
    }

    // Joined: each read goes behind the unfinished frame the last one ended with.
    TFrameTail tail;
    for (size_t pos = 0; pos < size; pos += step) {
        const size_t n = std::min(step, size - pos);
        const size_t before = tail.Size();
        std::vector<uint8_t> bytes = tail.Join(input.Data() + pos, n);
        FuzzCheck(tail.Empty() && bytes.size() == before + n);
        const size_t walked = WalkRead(bytes.data(), bytes.size(), frames);
        const size_t kept = tail.Keep(bytes.data(), bytes.size(), walked, TFrameTail::TTime(0));
        FuzzCheck(kept >= walked && kept <= bytes.size() && tail.Size() == bytes.size() - kept);
        FuzzCheck(tail.Size() < TFrameTail::MaxFrame);
        if (!tail.Empty()) {
            FuzzCheck(std::memcmp(tail.Bytes().data(), bytes.data() + kept, tail.Size()) == 0);
            FuzzCheck(Unfinished(bytes.data(), bytes.size(), kept));
        }
        for (size_t i = walked; i < kept; ++i) FuzzCheck(!Unfinished(bytes.data(), bytes.size(), i));
    }
    return 0;
}
