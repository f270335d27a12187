#include "BenchSupport.h"
#include "hid/HidDescriptor.h"
#include "hid/HidReportRouter.h"
#include "hid/ModelDescriptors.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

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
BENCHMARK(BM_SendCommandRoundTrip)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// An input report handed to the bound mouse class, as the controller does for each report: the
// baseline for routing below.
constexpr uint8_t kEchoedCommand = 2;

void HandleReplies(benchmark::State& state, bool route) {
    TBoundMouse bound(0);
    TClassDevicePV21HK5& mouse = *bound.mouse;
    THidDevice* device = mouse.Device();
    if (!mouse.IsPresent() || device == nullptr) {
        state.SkipWithError("the emulated mouse was not bound");
        return;
    }
    // The mouse model's interface behind a pointer collection with report id 1, as gaming mice
    // describe themselves: the reply's id 4 belongs to the second collection.
    const std::vector<uint8_t> pointer = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x01, 0x75,
                                          0x08, 0x95, 0x04, 0x09, 0x30, 0x81, 0x06, 0xC0};
    std::vector<uint8_t> descriptor(pointer.size() + sizeof kMouseReportDescriptor);
    std::copy(pointer.begin(), pointer.end(), descriptor.begin());
    std::copy(std::begin(kMouseReportDescriptor), std::end(kMouseReportDescriptor),
              descriptor.begin() + static_cast<std::ptrdiff_t>(pointer.size()));
    const auto parsed = ParseReportDescriptor(descriptor.data(), descriptor.size());
    const THidReportRouter router(*parsed);
    THidDevice* collections[2] = {nullptr, device};

    uint8_t report[64] = {4, kEchoedCommand};
    for (auto _ : state) {
        THidDevice* target = device;
        if (route) {
            const auto indices = router.CollectionsOf(report, sizeof report);
            target = indices.empty() ? nullptr : collections[indices.front()];
        }
        benchmark::DoNotOptimize(mouse.HandleInputReport(target, report[0], report + 1, 63));
    }
}

void BM_HandleInputReport(benchmark::State& state) {
    HandleReplies(state, false);
}
BENCHMARK(BM_HandleInputReport)->Unit(benchmark::kNanosecond);

// The same with the report routed by its id to its collection first; the difference to the
// baseline is what routing adds (target: at most 1 us).
void BM_RouteAndHandleInputReport(benchmark::State& state) {
    HandleReplies(state, true);
}
BENCHMARK(BM_RouteAndHandleInputReport)->Unit(benchmark::kNanosecond);

} // namespace
} // namespace kavix::bench
