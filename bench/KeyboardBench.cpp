#include "BenchSupport.h"

#include <benchmark/benchmark.h>

namespace kavix::bench {
namespace {

// A forced full write: the status, command 2, the 21-byte settings image (one chunk), fifteen
// key blocks of 256 bytes in five chunks each, command 7 and the closing status. The profiles
// are packed and saved first.
void BM_KeyboardForcedWriteDevice(benchmark::State& state) {
    TBoundKeyboard bound(USB_ROUND_TRIP_MS);
    if (!bound.Prepare(state, "the emulated keyboard was not bound and read")) {
        return;
    }
    constexpr int TRANSFERS = 1 + 1 + 1 + 15 * 5 + 1 + 1;
    for (auto _ : state) {
        if (!bound.keyboard->WriteDevice(false, true)) {
            state.SkipWithError("the write failed");
            break;
        }
    }
    ReportTransfers(state, TRANSFERS);
}
BENCHMARK(BM_KeyboardForcedWriteDevice)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The read at attach: the start-up profile file, the status, then 21 + 3840 bytes in chunks
// of at most 59.
void BM_KeyboardAttachRead(benchmark::State& state) {
    TBoundKeyboard bound(USB_ROUND_TRIP_MS);
    if (!bound.Prepare(state, "the emulated keyboard was not bound and read")) {
        return;
    }
    constexpr int TRANSFERS = 1 + 1 + (3840 + 58) / 59;
    for (auto _ : state) {
        if (!bound.keyboard->ReadDevice()) {
            state.SkipWithError("the read failed");
            break;
        }
    }
    ReportTransfers(state, TRANSFERS);
}
BENCHMARK(BM_KeyboardAttachRead)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace kavix::bench
