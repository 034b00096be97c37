// Speed of the appendix-A conversions that every data unit runs for each value it shows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "PubDef/DataFormat/PubDatFmt.h"

namespace {

// A spread of A.2 values over every exponent, signed and unsigned, within what A.2 holds
// (three digits times 10^-3 to 10^4).
std::vector<double> A02Values() {
    std::vector<double> v;
    for (double scale = 0.001; scale < 1e5; scale *= 10)
        for (int m = 1; m <= 999; m += 7) {
            v.push_back(m * scale);
            v.push_back(-m * scale);
        }
    return v;
}

void BM_A02EncodeDecode(benchmark::State& state) {
    const std::vector<double> values = A02Values();
    uint8_t buf[2];
    for (auto _ : state) {
        for (double x : values) {
            TDataFormat02Class::Encode(buf, x);
            benchmark::DoNotOptimize(TDataFormat02Class::Decode(buf).Value);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_A02EncodeDecode);

}  // namespace
