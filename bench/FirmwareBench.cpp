#include "support/HexWriter.h"
#include "update/FirmwareImage.h"

#include <benchmark/benchmark.h>

namespace kavix::bench {
namespace {

// Reading a firmware file that fills the whole 64 KiB address space (4096 records of 16
// bytes); the target is at most 2 ms.
void BM_ReadFullHexImage(benchmark::State& state) {
    const TFirmwareImage source = test::PatternImage(0x0000, 0xFFFF, 11);
    const QByteArray text = test::HexText(source, 0x0000, 0xFFFF);
    TFirmwareImage image;
    for (auto _ : state) {
        if (!ReadFirmwareText(text, image)) {
            state.SkipWithError("the image was refused");
            break;
        }
        benchmark::DoNotOptimize(image.sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_ReadFullHexImage)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kavix::bench
