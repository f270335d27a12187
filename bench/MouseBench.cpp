#include "BenchSupport.h"
#include "sim/VirtualMouse.h"

#include <benchmark/benchmark.h>

namespace kavix::bench {
namespace {

// The emulated mouse answers after 1 ms, like a full-speed USB device. Its own memory is not
// written to disk here: that is the device's time, not the host's.
constexpr uint32_t USB_ROUND_TRIP_MS = 1;

// Every transfer costs at least the round trip and at least the protocol's 2 ms pacing, which
// a millisecond tick grants once it has moved on by 2.
constexpr double PER_TRANSFER_MS = 2.0;

bool Prepare(TBoundMouse& bound, benchmark::State& state) {
    if (!bound.mouse->IsPresent() || !bound.mouse->ready) {
        state.SkipWithError("the emulated mouse was not bound and read");
        return false;
    }
    for (TEmulatedHidDevice* device : bound.backend->Devices()) {
        device->Model()->SetStorageFolder(QString());
    }
    return true;
}

void Report(benchmark::State& state, int transfers) {
    const double bound = transfers * PER_TRANSFER_MS;
    state.counters["transfers"] = transfers;
    state.counters["bound_ms"] = bound;
    state.counters["target_ms"] = 1.15 * bound;
}

// A forced full write: command 2, the settings (one chunk), eight blocks each erased and
// written in nine chunks, command 7. The profiles are packed and saved first.
void BM_MouseForcedWriteDevice(benchmark::State& state) {
    TBoundMouse bound(USB_ROUND_TRIP_MS);
    if (!Prepare(bound, state)) {
        return;
    }
    constexpr int TRANSFERS = 1 + 1 + 8 * (1 + 9) + 1;
    for (auto _ : state) {
        if (!bound.mouse->WriteDevice(false, true)) {
            state.SkipWithError("the write failed");
            break;
        }
    }
    Report(state, TRANSFERS);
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
    if (!Prepare(bound, state)) {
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
    Report(state, TRANSFERS);
}
BENCHMARK(BM_MouseAttachRead)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace kavix::bench
