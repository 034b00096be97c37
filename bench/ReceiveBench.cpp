// The receive path (frame search, filters, views, dispatch of every data unit, confirmations)
// over the streams of real-looking frames of RealFrames.h, in reads of at most one channel
// buffer that end on a frame: with every view off (the panes show nothing, raw view) and with
// the content view on into panes that take every line and drop it. MB/s, frames/s, the ratio
// to the scan ceiling and the heap allocations a frame.
//
// One frame read again and again (BM_OneFrame): an AFN 0EH answer of two event records and an
// AFN 0CH answer of the same size, so that the two families compare frame for frame.
//
// Instructions a frame where the machine has no counters: bench/instructions.sh runs one
// benchmark under callgrind and divides by the frames of its passes (ReceivePass).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "AllocCounter.h"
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

// The receive path as the main window wires it, into panes that count what they get.
struct TRig {
    explicit TRig(bool ContentView)
        : Pane([this](const std::string& text, uint8_t) { Sunk += text.size(); },
               ContentView ? TDebugOuputEvent::AllLevels : 0u),
          Manager0C(Pane),
          Manager0D(Pane),
          Loop(Dispatch) {
        Globals().Reset();
        Dispatch.Hooks.Uplink = Dispatch.Hooks.Downlink = Pane;
        Dispatch.Registries.Manager0C = &Manager0C;
        Dispatch.Registries.Manager0D = &Manager0D;
        Loop.Hooks.TimeText = [] { return std::string("2025-01-02 03:04:05.006"); };
        Loop.Hooks.SendRequest = [this](uint8_t, uint16_t, uint16_t, const TFrameSender&) { return ++Sunk != 0; };
        Loop.Hooks.SendAnswer = [this](uint8_t, uint16_t, uint8_t, uint8_t, const TFrameSender&) {
            return ++Sunk != 0;
        };
        Loop.Settings.MSA = 1;
        Loop.Settings.View = ContentView ? TReceiveSettings::vContent : TReceiveSettings::vRaw;
    }
    TRig(const TRig&) = delete;
    TRig& operator=(const TRig&) = delete;

    size_t Sunk = 0;
    // Views off: panes that show no level. Content view: panes that take every line.
    const TDebugOuputEvent Pane;
    const TClassManager0C Manager0C;
    const TClassManager0D Manager0D;
    TReplyDispatcher Dispatch;
    TReceiveLoop Loop;
};

// One pass over the stream: every read handed to the receive path.
[[gnu::noinline]] void ReceivePass(TReceiveLoop& Loop, const bench::TStream& S, const std::vector<TRead>& R) {
    for (const TRead& r : R) Loop.ParseInBuf(S.Bytes.data() + r.From, static_cast<int>(r.Size), kNoConnection);
}

void Receive(benchmark::State& state, const bench::TStream& s, bool contentView) {
    const std::vector<TRead> reads = Reads(s);
    bench::CeilingBytesPerSecond();
    TRig rig(contentView);

    size_t bytes = 0;
    for (const TRead& r : reads) bytes += r.Size;
    const bench::TAllocationCount allocations;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        ReceivePass(rig.Loop, s, reads);
        benchmark::DoNotOptimize(rig.Sunk);
    }
    const double secs = std::chrono::duration<double>(Clock::now() - t0).count();
    const double total = static_cast<double>(state.iterations()) * static_cast<double>(bytes);
    const double frames = static_cast<double>(state.iterations()) * static_cast<double>(s.FrameEnds.size());
    state.SetBytesProcessed(static_cast<int64_t>(total));
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["frames_per_pass"] = static_cast<double>(s.FrameEnds.size());
    if (frames > 0) state.counters["allocs/frame"] = static_cast<double>(allocations.Count()) / frames;
    if (secs > 0) state.counters["of_ceiling"] = total / secs / bench::CeilingBytesPerSecond();
}

void BM_ReceiveViewsOff(benchmark::State& state) { Receive(state, bench::Stream(), false); }
void BM_ReceiveContentView(benchmark::State& state) { Receive(state, bench::Stream(), true); }
void BM_ReceiveEventsViewsOff(benchmark::State& state) { Receive(state, bench::EventStream(), false); }
void BM_ReceiveEventsContentView(benchmark::State& state) { Receive(state, bench::EventStream(), true); }

// One frame again and again: class1 0 the event answer, 1 the class-1 answer of its size; text 1:
// the content view on.
void BM_OneFrame(benchmark::State& state) {
    const std::vector<uint8_t> frame = state.range(0) == 0 ? bench::EventAnswerFrame() : bench::VersionAnswerFrame();
    TRig rig(state.range(1) != 0);
    const bench::TAllocationCount allocations;
    for (auto _ : state) {
        rig.Loop.ParseInBuf(frame.data(), static_cast<int>(frame.size()), kNoConnection);
        benchmark::DoNotOptimize(rig.Sunk);
    }
    state.SetLabel(state.range(0) == 0 ? "0EH F1, two ERC14" : "0CH F1, same size");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame.size()));
    state.counters["frames_per_pass"] = 1;
    if (state.iterations() > 0)
        state.counters["allocs/frame"] =
            static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_ReceiveViewsOff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceiveContentView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceiveEventsViewsOff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceiveEventsContentView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneFrame)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"class1", "text"});
