#include "BenchSupport.h"

#include <benchmark/benchmark.h>

namespace kavix::bench {
namespace {

// The emulated keyboard answers after 1 ms, like a full-speed USB device. Its own memory is
// not written to disk here: that is the device's time, not the host's.
constexpr uint32_t USB_ROUND_TRIP_MS = 1;

// Every transfer costs at least the round trip and at least the protocol's 2 ms pacing, which
// a millisecond tick grants once it has moved on by 2.
constexpr double PER_TRANSFER_MS = 2.0;

bool Prepare(TBoundKeyboard& bound, benchmark::State& state) {
    if (!bound.keyboard->IsPresent() || !bound.keyboard->ready) {
        state.SkipWithError("the emulated keyboard was not bound and read");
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

// A forced full write: the status, command 2, the 21-byte settings image (one chunk), fifteen
// key blocks of 256 bytes in five chunks each, command 7 and the closing status. The profiles
// are packed and saved first.
void BM_KeyboardForcedWriteDevice(benchmark::State& state) {
    TBoundKeyboard bound(USB_ROUND_TRIP_MS);
    if (!Prepare(bound, state)) {
        return;
    }
    constexpr int TRANSFERS = 1 + 1 + 1 + 15 * 5 + 1 + 1;
    for (auto _ : state) {
        if (!bound.keyboard->WriteDevice(false, true)) {
            state.SkipWithError("the write failed");
            break;
        }
    }
    Report(state, TRANSFERS);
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
    if (!Prepare(bound, state)) {
        return;
    }
    constexpr int TRANSFERS = 1 + 1 + (3840 + 58) / 59;
    for (auto _ : state) {
        if (!bound.keyboard->ReadDevice()) {
            state.SkipWithError("the read failed");
            break;
        }
    }
    Report(state, TRANSFERS);
}
BENCHMARK(BM_KeyboardAttachRead)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace kavix::bench
