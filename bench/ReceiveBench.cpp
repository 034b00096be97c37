// The receive path (frame search, filters, views, dispatch of every data unit, confirmations)
// over the stream of real-looking frames of RealFrames.h, in reads of at most one channel
// buffer that end on a frame: with every view off (the panes show nothing, raw view) and with
// the content view on into panes that take every line and drop it. MB/s, frames/s and the
// ratio to the scan ceiling.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "PubDef/AFN0C/PubClsMgr0C.h"
#include "PubDef/AFN0D/PubClsMgr0D.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Receive/ReceiveLoop.h"
#include "RealFrames.h"

namespace {

using Clock = std::chrono::steady_clock;

struct TRead {
    size_t From, Size;
};

// Reads of at most kReadBufferSize bytes, each ending right after a frame.
std::vector<TRead> Reads(const bench::TStream& s) {
    std::vector<TRead> reads;
    size_t from = 0, end = 0;
    for (size_t frameEnd : s.FrameEnds) {
        if (frameEnd - from > static_cast<size_t>(kReadBufferSize)) {
            reads.push_back({from, end - from});
            from = end;
        }
        end = frameEnd;
    }
    if (end > from) reads.push_back({from, end - from});
    return reads;
}

void Receive(benchmark::State& state, bool contentView) {
    const bench::TStream& s = bench::Stream();
    const std::vector<TRead> reads = Reads(s);
    bench::CeilingBytesPerSecond();
    Globals().Reset();

    size_t sunk = 0;
    // Views off: panes that show no level. Content view: panes that take every line.
    const TDebugOuputEvent pane([&sunk](const std::string& text, uint8_t) { sunk += text.size(); },
                                contentView ? TDebugOuputEvent::AllLevels : 0u);
    const TClassManager0C manager0C(pane);
    const TClassManager0D manager0D(pane);
    TReplyDispatcher dispatch;
    dispatch.Hooks.Uplink = dispatch.Hooks.Downlink = pane;
    dispatch.Registries.Manager0C = &manager0C;
    dispatch.Registries.Manager0D = &manager0D;
    TReceiveLoop loop(dispatch);
    loop.Hooks.Uplink = loop.Hooks.Downlink = pane;
    loop.Hooks.TimeText = [] { return std::string("2025-01-02 03:04:05.006"); };
    loop.Hooks.SendRequest = [&sunk](uint8_t, uint16_t, uint16_t) { ++sunk; };
    loop.Hooks.SendAnswer = [&sunk](uint8_t, uint16_t, uint8_t, uint8_t) { ++sunk; };
    loop.Settings.MSA = 1;
    loop.Settings.View = contentView ? TReceiveSettings::vContent : TReceiveSettings::vRaw;

    size_t bytes = 0;
    for (const TRead& r : reads) bytes += r.Size;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        for (const TRead& r : reads) loop.ParseInBuf(s.Bytes.data() + r.From, static_cast<int>(r.Size), kNoConnection);
        benchmark::DoNotOptimize(sunk);
    }
    const double secs = std::chrono::duration<double>(Clock::now() - t0).count();
    const double total = static_cast<double>(state.iterations()) * static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(total));
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(state.iterations() * s.FrameEnds.size()), benchmark::Counter::kIsRate);
    if (secs > 0) state.counters["of_ceiling"] = total / secs / bench::CeilingBytesPerSecond();
}

void BM_ReceiveViewsOff(benchmark::State& state) { Receive(state, false); }
void BM_ReceiveContentView(benchmark::State& state) { Receive(state, true); }

}  // namespace

BENCHMARK(BM_ReceiveViewsOff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceiveContentView)->Unit(benchmark::kMillisecond);
