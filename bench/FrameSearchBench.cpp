// Frame search in received bytes, beside a plain memchr pass over the same buffer: the
// floor any search for 68H start bytes has to pay.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "PubDef/Frame/BareReadFrameStream.h"

namespace {

std::vector<uint8_t> Frame(size_t userLen, std::mt19937& rng) {
    const uint16_t word = static_cast<uint16_t>((userLen << 2) + 2);
    std::vector<uint8_t> f = {0x68,
                              static_cast<uint8_t>(word),
                              static_cast<uint8_t>(word >> 8),
                              static_cast<uint8_t>(word),
                              static_cast<uint8_t>(word >> 8),
                              0x68};
    uint8_t cs = 0;
    for (size_t k = 0; k < userLen; ++k) {
        const uint8_t b = static_cast<uint8_t>(rng());
        f.push_back(b);
        cs = static_cast<uint8_t>(cs + b);
    }
    f.push_back(cs);
    f.push_back(0x16);
    return f;
}

// Random noise with frames between; framesEvery == 0 puts a single frame at the very end.
// The noise holds 68H bytes but never a whole head, so every frame is found and the
// search never stops early on a false one.
std::vector<uint8_t> Chunk(size_t size, size_t framesEvery) {
    std::mt19937 rng(376);
    std::vector<uint8_t> buf;
    std::vector<bool> noise;
    buf.reserve(size + 512);
    auto addNoise = [&](size_t n) {
        for (size_t k = 0; k < n; ++k) {
            buf.push_back(static_cast<uint8_t>(rng()));
            noise.push_back(true);
        }
    };
    auto addFrame = [&]() {
        const std::vector<uint8_t> f = Frame(12 + rng() % 200, rng);
        buf.insert(buf.end(), f.begin(), f.end());
        noise.insert(noise.end(), f.size(), false);
    };
    if (framesEvery == 0) {
        addNoise(size - 20);
        addFrame();
    } else {
        while (buf.size() < size) {
            addNoise(rng() % framesEvery);
            addFrame();
        }
    }
    for (size_t i = 0; i + 5 < buf.size(); ++i)
        if (noise[i] && buf[i] == 0x68 && buf[i + 5] == 0x68) buf[i] = 0x67;
    return buf;
}

size_t CountStartBytes(const uint8_t* p, size_t n) {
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

// One chunk, one search: the whole buffer is noise up to a frame at its end.
void BM_FrameSearch_Scan(benchmark::State& state) {
    const std::vector<uint8_t> buf = Chunk(static_cast<size_t>(state.range(0)), 0);
    TBareReadFrameStream bare;
    for (auto _ : state) {
        bare.LoadBytes(buf.data(), buf.size());
        bool last = false;
        int len = 0;
        const bool found = bare.ReadFrame(last, len);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(len);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(buf.size()));
}

// A chunk of noise and frames walked the way the receive path does: after each frame the
// rest of the chunk is loaded again, so the copying grows with the square of the chunk.
void BM_FrameSearch_Walk(benchmark::State& state) {
    const std::vector<uint8_t> buf = Chunk(static_cast<size_t>(state.range(0)), 256);
    TBareReadFrameStream bare;
    size_t frames = 0;
    for (auto _ : state) {
        frames = 0;
        size_t pos = 0;
        bool last = false;
        while (!last && pos < buf.size()) {
            bare.LoadBytes(buf.data() + pos, buf.size() - pos);
            int len = 0;
            if (!bare.ReadFrame(last, len)) break;
            ++frames;
            pos += static_cast<size_t>(bare.ReadPtr) + static_cast<size_t>(len);
        }
        benchmark::DoNotOptimize(pos);
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(buf.size()));
}

void Memchr(benchmark::State& state, size_t framesEvery) {
    const std::vector<uint8_t> buf = Chunk(static_cast<size_t>(state.range(0)), framesEvery);
    for (auto _ : state) benchmark::DoNotOptimize(CountStartBytes(buf.data(), buf.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(buf.size()));
}

void BM_Memchr_Scan(benchmark::State& state) { Memchr(state, 0); }
void BM_Memchr_Walk(benchmark::State& state) { Memchr(state, 256); }

}  // namespace

BENCHMARK(BM_FrameSearch_Scan)->RangeMultiplier(16)->Range(4 << 10, 16 << 20);
BENCHMARK(BM_Memchr_Scan)->RangeMultiplier(16)->Range(4 << 10, 16 << 20);
BENCHMARK(BM_FrameSearch_Walk)->RangeMultiplier(4)->Range(4 << 10, 256 << 10);
BENCHMARK(BM_Memchr_Walk)->RangeMultiplier(4)->Range(4 << 10, 256 << 10);
