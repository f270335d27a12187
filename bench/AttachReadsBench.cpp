#include "BenchSupport.h"
#include "device/AttachReads.h"

#include <algorithm>
#include <benchmark/benchmark.h>

namespace kavix::bench {
namespace {

// The mouse's and the keyboard's reads at attach side by side, as the window's start-up runs
// them: each device's start-up profile file, status and images, the commands of each paced on
// their own. The bound is the longer read's: the mouse's 73 transfers against the keyboard's 68.
void BM_AttachReadsSideBySide(benchmark::State& state) {
    TBoundMouse mouse(USB_ROUND_TRIP_MS);
    TBoundKeyboard keyboard(USB_ROUND_TRIP_MS);
    if (!mouse.Prepare(state, "the emulated mouse was not bound and read") ||
        !keyboard.Prepare(state, "the emulated keyboard was not bound and read")) {
        return;
    }
    constexpr int MOUSE_TRANSFERS = 1 + 1 + 1 + (4096 + 58) / 59;
    constexpr int KEYBOARD_TRANSFERS = 1 + 1 + (3840 + 58) / 59;
    for (auto _ : state) {
        mouse.mouse->OnDetached(); // the status report then carries the DPI values again
        TAttachReads reads;
        reads.Add(*mouse.mouse, mouse.mouse->ReadSteps());
        reads.Add(*keyboard.keyboard, keyboard.keyboard->ReadSteps());
        bool read = true;
        while (!reads.Empty()) {
            reads.RunUntilOneEnds();
            while (const auto ended = reads.TakeEnded()) {
                read = read && ended->read;
            }
        }
        if (!read) {
            state.SkipWithError("a read failed");
            break;
        }
    }
    ReportTransfers(state, std::max(MOUSE_TRANSFERS, KEYBOARD_TRANSFERS));
}
BENCHMARK(BM_AttachReadsSideBySide)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace kavix::bench
