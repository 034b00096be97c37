#pragma once
// A stream of received bytes as terminals send them, for the search and receive-path
// benchmarks: uplink frames (AFN 0CH F2 clock answers, two-unit 0CH answers, AFN 00H
// confirmations, AFN 02H heartbeats) with noise between them that holds 68H bytes and false
// starts (a whole head whose end byte is not 16H). About 49 bytes a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "PubDef/Frame/PubFrmDef.h"

namespace bench {

struct TStream {
    std::vector<uint8_t> Bytes;
    std::vector<size_t> FrameEnds;  // offset after each frame's 16H
};

inline std::vector<uint8_t> UplinkFrame(uint8_t Afn, uint16_t Fn, const std::vector<uint8_t>& Data, int Units,
                                        uint8_t Seq) {
    TSendFrameStream f;
    f.SetDIR(1);
    f.SetPRM(Afn == 0x02 ? 1 : 0);
    f.SetAFN(Afn);
    f.SetFn(Fn);
    f.SetA1Low(0x34);
    f.SetA1High(0x12);
    f.GetHeadArea()[9] = 0x01;
    f.SetMSA(1);
    f.SetSeq(Seq);
    f.SetPosition(18);
    f.Write(Data.data(), Data.size());
    for (int u = 1; u < Units; ++u) {
        uint8_t dadt[4] = {};
        EncodePn(dadt, 0);
        EncodeFn(dadt, Fn);
        f.Write(dadt, 4);
        f.Write(Data.data(), Data.size());
    }
    f.FinishFrame(false);
    f.SetFuncCodeByAFN();
    f.FillCS();
    return f.Bytes();
}

// Noise bytes: never 68H or 16H, so that only the false starts put in on purpose form heads.
inline uint8_t NoiseByte(std::mt19937& Rng) {
    for (;;) {
        const uint8_t b = static_cast<uint8_t>(Rng());
        if (b != 0x68 && b != 0x16) return b;
    }
}

inline TStream MakeStream(size_t Size) {
    std::mt19937 rng(376);
    const std::vector<uint8_t> clock = {0x05, 0x04, 0x03, 0x02, 0x41, 0x25};
    const std::vector<std::vector<uint8_t>> frames = {UplinkFrame(0x0C, 2, clock, 1, 1),
                                                      UplinkFrame(0x0C, 2, clock, 2, 2), UplinkFrame(0x00, 1, {}, 1, 3),
                                                      UplinkFrame(0x02, 3, clock, 1, 4)};
    TStream s;
    s.Bytes.reserve(Size + 256);
    while (s.Bytes.size() < Size) {
        const size_t noise = rng() % 24;
        for (size_t k = 0; k < noise; ++k) s.Bytes.push_back(NoiseByte(rng));
        if (rng() % 3 == 0) {
            // A false start: a head with a small L whose end byte, inside the noise, is not 16H.
            const size_t l = rng() % 6;
            const uint16_t w = static_cast<uint16_t>((l << 2) + 2);
            const uint8_t head[6] = {0x68,
                                     static_cast<uint8_t>(w),
                                     static_cast<uint8_t>(w >> 8),
                                     static_cast<uint8_t>(w),
                                     static_cast<uint8_t>(w >> 8),
                                     0x68};
            s.Bytes.insert(s.Bytes.end(), head, head + 6);
            // Five bytes at least, so that its second 68H begins no head either.
            for (size_t k = 0; k < std::max<size_t>(l + 2, 5); ++k) s.Bytes.push_back(NoiseByte(rng));
        }
        const std::vector<uint8_t>& f = frames[rng() % frames.size()];
        s.Bytes.insert(s.Bytes.end(), f.begin(), f.end());
        s.FrameEnds.push_back(s.Bytes.size());
    }
    return s;
}

// The 16 MiB stream every benchmark uses.
inline const TStream& Stream() {
    static const TStream s = MakeStream(16u << 20);
    return s;
}

// The scan ceiling: a pass that stops at every 68H of the buffer.
inline size_t CountStartBytes(const uint8_t* p, size_t n) {
    size_t count = 0;
    const uint8_t* end = p + n;
    while (p < end) {
        const void* hit = std::memchr(p, 0x68, static_cast<size_t>(end - p));
        if (hit == nullptr) break;
        ++count;
        p = static_cast<const uint8_t*>(hit) + 1;
    }
    return count;
}

// The ceiling's bytes a second, measured once per run so that every benchmark can give its
// ratio to it.
inline double CeilingBytesPerSecond() {
    static const double rate = [] {
        const TStream& s = Stream();
        using Clock = std::chrono::steady_clock;
        size_t sink = 0;
        double best = 0;
        for (int pass = 0; pass < 5; ++pass) {
            const auto t0 = Clock::now();
            sink += CountStartBytes(s.Bytes.data(), s.Bytes.size());
            const double secs = std::chrono::duration<double>(Clock::now() - t0).count();
            if (secs > 0 && s.Bytes.size() / secs > best) best = static_cast<double>(s.Bytes.size()) / secs;
        }
        benchmark::DoNotOptimize(sink);
        return best;
    }();
    return rate;
}

}  // namespace bench
