// The frame search over one stream of real-looking frames with noise and false starts, next
// to the scan ceiling (a memchr pass that stops at every 68H): reads of 512 bytes and 8 KiB,
// and whole buffers of 64 KiB, 1 MiB and 16 MiB each walked frame by frame in one read.
// Each reports MB/s, frames/s and its ratio to the ceiling ("of_ceiling").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "PubDef/Frame/BareReadFrameStream.h"
#include "RealFrames.h"

namespace {

using Clock = std::chrono::steady_clock;

void Report(benchmark::State& state, size_t bytesPerPass, size_t framesPerPass, double secs) {
    const double bytes = static_cast<double>(state.iterations()) * static_cast<double>(bytesPerPass);
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(state.iterations() * framesPerPass), benchmark::Counter::kIsRate);
    if (secs > 0) state.counters["of_ceiling"] = bytes / secs / bench::CeilingBytesPerSecond();
}

void BM_ScanCeiling(benchmark::State& state) {
    const bench::TStream& s = bench::Stream();
    bench::CeilingBytesPerSecond();
    size_t starts = 0;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        starts = bench::CountStartBytes(s.Bytes.data(), s.Bytes.size());
        benchmark::DoNotOptimize(starts);
    }
    Report(state, s.Bytes.size(), s.FrameEnds.size(), std::chrono::duration<double>(Clock::now() - t0).count());
}

// The stream cut into reads of state.range(0) bytes; each read is loaded once and walked
// frame by frame, as the receive path does. A frame cut by the end of a read is not found.
void BM_Search(benchmark::State& state) {
    const bench::TStream& s = bench::Stream();
    bench::CeilingBytesPerSecond();
    const size_t readSize = static_cast<size_t>(state.range(0));
    TBareReadFrameStream bare;  // no sink: the search lines are not built
    size_t frames = 0;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        frames = 0;
        for (size_t pos = 0; pos < s.Bytes.size(); pos += readSize) {
            bare.LoadBytes(s.Bytes.data() + pos, std::min(readSize, s.Bytes.size() - pos));
            bool last = false;
            int len = 0;
            while (bare.ReadFrame(last, len)) {
                ++frames;
                if (last || !bare.LoadRest()) break;
            }
        }
        benchmark::DoNotOptimize(frames);
    }
    Report(state, s.Bytes.size(), frames, std::chrono::duration<double>(Clock::now() - t0).count());
}

}  // namespace

BENCHMARK(BM_ScanCeiling)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search)->ArgName("read")->Arg(512)->Arg(8 << 10)->Arg(64 << 10)->Arg(1 << 20)->Arg(16 << 20)->Unit(
    benchmark::kMillisecond);
