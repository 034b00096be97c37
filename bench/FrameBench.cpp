// Building and completing downlink frames, the work the send engine does for every request.
#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

#include "PubDef/Frame/PubFrmDef.h"

namespace {

// A constant time gives every iteration the same clock input, so runs stay comparable.
std::tm FixedTime() {
    std::tm t{};
    t.tm_mday = 15;
    t.tm_hour = 12;
    t.tm_min = 45;
    t.tm_sec = 30;
    return t;
}

// Times the whole life of a frame, construction included; only the payload is prepared outside the
// loop. The clock hook is static, so it is reset to null at the end to keep the fixed time out of
// later benchmarks.
void BuildAndComplete(benchmark::State& state, bool sixteenBytePW, bool withTp) {
    TSendFrameStream::SetClockHook(FixedTime);
    const std::vector<uint8_t> data(static_cast<size_t>(state.range(0)), 0x5A);
    uint8_t seq = 0;
    for (auto _ : state) {
        TSendFrameStream f;
        f.SetDIR(0);
        f.SetPRM(1);
        f.SetA1Low(0x01);
        f.SetA1High(0x12);
        f.GetHeadArea()[9] = 0x05;
        f.GetHeadArea()[10] = 0x04;
        f.SetMSA(2);
        f.SetAFN(0x04);
        // The 8-bit counter wraps from 255 to 0, so the sequence argument varies over long runs.
        f.SetSeq(seq++);
        f.SetCON(1);
        f.SetPn(1);
        f.SetFn(3);
        f.Write(data.data(), data.size());
        f.Is16BytePW = sixteenBytePW;
        if (withTp) f.SetTp(0);
        f.FinishFrame(true);
        f.SetFuncCodeByAFN();
        f.PW1 = 5;
        f.PW2 = 7;
        f.FillPW(true);
        f.FillCS();
        benchmark::DoNotOptimize(f.Memory());
    }
    state.SetItemsProcessed(state.iterations());
    TSendFrameStream::SetClockHook(nullptr);
}

void BM_Frame_KeyedPW(benchmark::State& state) { BuildAndComplete(state, false, false); }
void BM_Frame_KeyedPWWithTp(benchmark::State& state) { BuildAndComplete(state, false, true); }
void BM_Frame_16BytePWWithTp(benchmark::State& state) { BuildAndComplete(state, true, true); }

// The frame is built once before the timing starts. The line vector is new in each iteration, so
// its allocations are part of the measured cost.
void BM_Frame_AnalyzeToLines(benchmark::State& state) {
    TSendFrameStream f;
    f.SetAFN(0x04);
    const std::vector<uint8_t> data(static_cast<size_t>(state.range(0)), 0x5A);
    f.Write(data.data(), data.size());
    f.FinishFrame(true);
    f.FillCS();
    for (auto _ : state) {
        std::vector<std::string> lines;
        benchmark::DoNotOptimize(f.AnalyzeFrame(&lines, true));
    }
}

}  // namespace

// Each Arg is the payload size in bytes, read through state.range(0); 0 measures a frame without
// payload.
BENCHMARK(BM_Frame_KeyedPW)->Arg(0)->Arg(28)->Arg(1024);
BENCHMARK(BM_Frame_KeyedPWWithTp)->Arg(28);
BENCHMARK(BM_Frame_16BytePWWithTp)->Arg(28)->Arg(1024);
BENCHMARK(BM_Frame_AnalyzeToLines)->Arg(28)->Arg(1024);
