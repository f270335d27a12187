#include "BenchSupport.h"
#include "sim/VirtualMouse.h"

#include <benchmark/benchmark.h>

namespace kavix::bench {
namespace {

// A forced full write: command 2, the settings (one chunk), eight blocks each erased and
// written in nine chunks, command 7. The profiles are packed and saved first.
void BM_MouseForcedWriteDevice(benchmark::State& state) {
    TBoundMouse bound(USB_ROUND_TRIP_MS);
    if (!bound.Prepare(state, "the emulated mouse was not bound and read")) {
        return;
    }
    constexpr int TRANSFERS = 1 + 1 + 8 * (1 + 9) + 1;
    for (auto _ : state) {
        if (!bound.mouse->WriteDevice(false, true)) {
            state.SkipWithError("the write failed");
            break;
        }
    }
    ReportTransfers(state, TRANSFERS);
}
BENCHMARK(BM_MouseForcedWriteDevice)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The read at attach: the start-up profile file, the status (whose reply also sends the live
// settings report), then 50 + 4096 bytes in chunks of at most 59.
void BM_MouseAttachRead(benchmark::State& state) {
    TBoundMouse bound(USB_ROUND_TRIP_MS);
    if (!bound.Prepare(state, "the emulated mouse was not bound and read")) {
        return;
    }
    constexpr int TRANSFERS = 1 + 1 + 1 + (4096 + 58) / 59;
    for (auto _ : state) {
        bound.mouse->OnDetached(); // the status report then carries the DPI values again
        if (!bound.mouse->ReadDevice()) {
            state.SkipWithError("the read failed");
            break;
        }
    }
    ReportTransfers(state, TRANSFERS);
}
BENCHMARK(BM_MouseAttachRead)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace kavix::bench
