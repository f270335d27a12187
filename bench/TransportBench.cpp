#include "BenchSupport.h"

#include <benchmark/benchmark.h>

namespace kavix::bench {
namespace {

// Host-side cost of one command round trip against a device that answers at once: framing,
// the write, queuing the reply, event delivery, parsing and the wake-up of the wait. The 2 ms
// pacing between transfers is the protocol's rule, not host cost, so each call starts with the
// pacing already satisfied.
void BM_SendCommandRoundTrip(benchmark::State& state) {
    TBoundMouse bound(0);
    TClassDevicePV21HK5& mouse = *bound.mouse;
    if (!mouse.IsPresent()) {
        state.SkipWithError("the emulated mouse was not bound");
        return;
    }
    constexpr uint8_t BEGIN_WRITE = 2;
    for (auto _ : state) {
        mouse.lastTransferTick -= TClassDevice::TRANSFER_SPACING_MS;
        if (!mouse.SendCommand(BEGIN_WRITE, 0, nullptr, 0)) {
            state.SkipWithError("the command failed");
            break;
        }
    }
}
BENCHMARK(BM_SendCommandRoundTrip)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(
    benchmark::kMicrosecond);

} // namespace
} // namespace kavix::bench
