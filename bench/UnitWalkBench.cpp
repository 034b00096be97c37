// Loading every data unit of received class-1 frames: without text (the content view off) and
// with text handed to a sink that discards it. Reports bytes and frames per second, the heap
// allocations a frame, and the instructions per frame where the machine lets a process count its
// own (the label says so where it does not; bench/instructions.sh counts them under callgrind).
#include <benchmark/benchmark.h>
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "AllocCounter.h"
#include "PubDef/AFN0C/PubClsMgr0C.h"
#include "PubDef/AFN0D/PubClsMgr0D.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "PubDef/Monitor/UnitWalk.h"

namespace {

// Instructions this thread retires in user space, counted by the processor.
class TInstructionCounter {
public:
    TInstructionCounter() {
        perf_event_attr a{};
        a.type = PERF_TYPE_HARDWARE;
        a.size = sizeof a;
        a.config = PERF_COUNT_HW_INSTRUCTIONS;
        a.disabled = 1;
        a.exclude_kernel = 1;
        a.exclude_hv = 1;
        FFd = static_cast<int>(syscall(SYS_perf_event_open, &a, 0, -1, -1, 0));
    }
    ~TInstructionCounter() {
        if (FFd >= 0) close(FFd);
    }
    TInstructionCounter(const TInstructionCounter&) = delete;
    TInstructionCounter& operator=(const TInstructionCounter&) = delete;

    bool Available() const { return FFd >= 0; }
    void Start() {
        if (!Available()) return;
        ioctl(FFd, PERF_EVENT_IOC_RESET, 0);
        ioctl(FFd, PERF_EVENT_IOC_ENABLE, 0);
    }
    // The instructions since Start; 0 where nothing counts.
    uint64_t Stop() {
        if (!Available()) return 0;
        ioctl(FFd, PERF_EVENT_IOC_DISABLE, 0);
        uint64_t n = 0;
        return read(FFd, &n, sizeof n) == static_cast<ssize_t>(sizeof n) ? n : 0;
    }

private:
    int FFd = -1;
};

struct TBenchFrame {
    TBasciFrameStream Frame;
    int DataLen = 0;
};

// One frame: F1 (30 bytes), F5 with two groups, F7 and F407, each after its DA/DT.
TBenchFrame MakeFrame() {
    std::vector<std::vector<uint8_t>> units = {
        {'V', 'N',  'D',  'R',  '1', '2', '3', '4', '5', '6', '7', '8', 'V', '1', '.',
         '0', 0x15, 0x03, 0x24, 'C', 'A', 'P', '-', '0', '0', '0', '0', '0', '0', '1'},
        {0x05, 0x05, 0x00, 0x81, 0x09, 0x02, 0x03, 0x80, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00},
        {0x0C, 0xFF},
        {0x01, 0x02, 0x03}};
    const uint16_t fns[] = {1, 5, 7, 407};
    TBenchFrame f;
    f.Frame.SetAFN(0x0C);
    f.Frame.SetPn(0);
    f.Frame.SetFn(fns[0]);
    std::vector<uint8_t> area(units[0]);
    for (size_t i = 1; i < units.size(); ++i) {
        uint8_t dadt[4];
        EncodePn(dadt, 0);
        EncodeFn(dadt, fns[i]);
        area.insert(area.end(), dadt, dadt + 4);
        area.insert(area.end(), units[i].begin(), units[i].end());
    }
    f.DataLen = static_cast<int>(area.size());
    area.push_back(0x00);
    area.push_back(0x16);
    f.Frame.SetPosition(18);
    f.Frame.Write(area.data(), area.size());
    return f;
}

void Walk(benchmark::State& State, bool WithText) {
    const TClassManager0C m0C(nullptr);
    const TClassManager0D m0D(nullptr);
    TBenchFrame f = MakeFrame();
    TUnitWalkContext ctx;
    ctx.ContentView = WithText;
    ctx.Output = [](const std::string& Text, uint8_t) { benchmark::DoNotOptimize(Text.data()); };
    TInstructionCounter counter;
    const bench::TAllocationCount allocations;
    counter.Start();
    for (auto _ : State) WalkDataUnits(f.Frame, f.DataLen, ctx, m0C, m0D);
    const uint64_t instructions = counter.Stop();
    if (State.iterations() > 0)
        State.counters["allocs/frame"] =
            static_cast<double>(allocations.Count()) / static_cast<double>(State.iterations());
    State.counters["frames_per_pass"] = 1;
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(f.Frame.Size()));
    State.SetItemsProcessed(static_cast<int64_t>(State.iterations()));  // frames
    if (counter.Available() && State.iterations() > 0)
        State.counters["instructions/frame"] =
            static_cast<double>(instructions) / static_cast<double>(State.iterations());
    else
        State.SetLabel("instructions/frame: not available");
}

void BM_UnitWalkWithoutText(benchmark::State& State) { Walk(State, false); }
void BM_UnitWalkWithTextToNullSink(benchmark::State& State) { Walk(State, true); }

BENCHMARK(BM_UnitWalkWithoutText);
BENCHMARK(BM_UnitWalkWithTextToNullSink);

}  // namespace
