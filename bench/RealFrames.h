#pragma once
// Streams of received bytes as terminals send them, for the search and receive-path
// benchmarks: uplink frames with noise between them that holds 68H bytes and false starts (a
// whole head whose end byte is not 16H). The stream of answers holds AFN 0CH F2 clock answers,
// two-unit 0CH answers, AFN 00H confirmations and AFN 02H heartbeats (about 49 bytes a frame);
// the stream with event reports adds AFN 0EH answers of event records.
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

inline std::vector<uint8_t> Join(std::vector<std::vector<uint8_t>> Parts) {
    std::vector<uint8_t> all;
    for (const auto& p : Parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Event records as terminals send them: ERC14 (power off and on), ERC1 (initialisation and
// version change), ERC8 (meter parameter change), ERC12 (meter time fault), ERC3 (parameter
// change, items by Le).
inline const std::vector<uint8_t> Erc14 = {0x0E, 0x0B, 0x00, 0x30, 0x15, 0x10, 0x06,
                                           0x24, 0x31, 0x15, 0x10, 0x06, 0x24};
inline const std::vector<uint8_t> Erc1 = {0x01, 0x0E, 0x30, 0x15, 0x10, 0x06, 0x24, 0x03,
                                          0x56, 0x31, 0x30, 0x31, 0x56, 0x31, 0x30, 0x32};
inline const std::vector<uint8_t> Erc8 = {0x08, 0x08, 0x30, 0x15, 0x10, 0x06, 0x24, 0x05, 0x80, 0x25};
inline const std::vector<uint8_t> Erc12 = {0x0C, 0x07, 0x30, 0x15, 0x10, 0x06, 0x24, 0x02, 0x80};
inline const std::vector<uint8_t> Erc3 = {0x03, 0x16, 0x30, 0x15, 0x10, 0x06, 0x24, 0x01, 0x00, 0x00, 0x01, 0x00,
                                          0x01, 0x01, 0x02, 0x03, 0x00, 0x00, 0x01, 0x64, 0x00, 0x00, 0x80, 0x04};

// An AFN 0EH F1 answer of two ERC14 records and an AFN 0CH F1 answer (terminal version): both
// 30 data bytes, so that the two families can be compared frame for frame.
inline std::vector<uint8_t> EventAnswerFrame() {
    return UplinkFrame(0x0E, 1, Join({{0x05, 0x00, 10, 12}, Erc14, Erc14}), 1, 5);
}
inline std::vector<uint8_t> VersionAnswerFrame() {
    return UplinkFrame(0x0C, 1, {'V', 'N', 'D', 'R', '1', '2', '3', '4', '5', '6', '7', '8', 'V', '1', '.',
                                 '0', 0x15, 0x03, 0x24, 'C', 'A', 'P', '-', '0', '0', '0', '0', '0', '0', '1'},
                       1, 6);
}

inline TStream MakeStream(size_t Size, bool WithEvents) {
    std::mt19937 rng(376);
    const std::vector<uint8_t> clock = {0x05, 0x04, 0x03, 0x02, 0x41, 0x25};
    std::vector<std::vector<uint8_t>> frames = {UplinkFrame(0x0C, 2, clock, 1, 1), UplinkFrame(0x0C, 2, clock, 2, 2),
                                                UplinkFrame(0x00, 1, {}, 1, 3), UplinkFrame(0x02, 3, clock, 1, 4)};
    if (WithEvents) {
        frames.push_back(EventAnswerFrame());
        frames.push_back(UplinkFrame(0x0E, 1, Join({{0x07, 0x00, 20, 23}, Erc1, Erc8, Erc12}), 1, 7));
        frames.push_back(UplinkFrame(0x0E, 2, Join({{0x07, 0x01, 3, 4}, Erc3}), 1, 8));
    }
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

// The 16 MiB stream of answers every benchmark uses.
inline const TStream& Stream() {
    static const TStream s = MakeStream(16u << 20, false);
    return s;
}

// The 16 MiB stream of answers and event reports.
inline const TStream& EventStream() {
    static const TStream s = MakeStream(16u << 20, true);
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
