#include "device/keyboard/ClassDeviceQK408RB.h"
#include "device/mouse/ClassDevicePV21HK5.h"
#include "hid/HidController.h"
#include "hid/emulated/EmulatedHidBackend.h"
#include "sim/VirtualBootloader.h"
#include "sim/VirtualMouse.h"
#include "support/HexWriter.h"
#include "update/FirmwareImage.h"
#include "update/FirmwareTransfer.h"
#include "util/Application.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace kavix::bench {
namespace {

// Reading a firmware file that fills the whole 64 KiB address space (4096 records of 16
// bytes); the target is at most 2 ms.
void BM_ReadFullHexImage(benchmark::State& state) {
    // The image and its text are built before the loop, so only the parsing is timed.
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
    // Throughput counts the characters of the hex text, not the 64 KiB they decode to.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_ReadFullHexImage)->Unit(benchmark::kMillisecond);

// Both classes and the transfer on emulated devices that answer after `latencyMs`.
struct TFlashBench {
    explicit TFlashBench(uint32_t latencyMs) {
        auto owned = std::make_unique<TEmulatedHidBackend>();
        backend = owned.get();
        backend->SetLatency(latencyMs);
        backend->SetStorageFolder(dataDir.path() + QStringLiteral("/simulated/"));
        controller.AddBackend(std::move(owned));
        TDeviceContext context;
        context.controller = &controller;
        context.programFolder = QStringLiteral(KAVIX_STAGE_DIR "/");
        context.dataFolder = dataDir.path() + QLatin1Char('/');
        mouse = std::make_unique<TClassDevicePV21HK5>(context);
        keyboard = std::make_unique<TClassDeviceQK408RB>(context);
        transfer = std::make_unique<TFirmwareTransfer>(controller);
        controller.OnDeviceChange = [this] {
            mouse->UpdateBinding();
            keyboard->UpdateBinding();
            transfer->OnDeviceChange();
        };
        controller.OnDeviceData = [this](THidDevice* d, uint8_t id, const uint8_t* data,
                                         uint16_t size) {
            if (!mouse->HandleInputReport(d, id, data, size)) {
                keyboard->HandleInputReport(d, id, data, size);
            }
            transfer->OnReport(d, id, data, size);
        };
        firmware = std::make_shared<TVirtualFirmware>(QStringLiteral("QK408RB"), 0x0015);
        backend->Plug(CreateVirtualMouse());
        backend->Plug(CreateVirtualKeyboardOn(firmware));
        auto boot = CreateVirtualBootloaderOn(firmware);
        boot->onRestart = [this] {
            if (auto* k = backend->Find(QStringLiteral("QK408RB"))) {
                k->Model()->RequestReplug();
            }
        };
        backend->Plug(std::move(boot));
        controller.Enumerate();
        PumpMessagesFor(50);
    }
    // The round trip of one report on this machine at the backend's latency: the mean of 25
    // command round trips of the mouse class, the 2 ms pacing between commands left out.
    double RoundTripSeconds() {
        constexpr int COUNT = 25;
        constexpr uint8_t BEGIN_WRITE = 2;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < COUNT; ++i) {
            mouse->lastTransferTick -= TClassDevice::TRANSFER_SPACING_MS;
            mouse->SendCommand(BEGIN_WRITE, 0, nullptr, 0);
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
               COUNT;
    }

    ~TFlashBench() {
        // The transfer and the classes go while the controller they use still exists. The
        // callbacks are cleared next, since they would otherwise call through the emptied pointers
        // during the controller's destruction.
        transfer.reset();
        mouse.reset();
        keyboard.reset();
        controller.OnDeviceChange = nullptr;
        controller.OnDeviceData = nullptr;
    }

    // Declared first and so destroyed last: the folder outlives the controller and the backend
    // that store files in it.
    QTemporaryDir dataDir;
    THidController controller;
    TEmulatedHidBackend* backend = nullptr;
    std::shared_ptr<TVirtualFirmware> firmware;
    std::unique_ptr<TClassDevicePV21HK5> mouse;
    std::unique_ptr<TClassDeviceQK408RB> keyboard;
    std::unique_ptr<TFirmwareTransfer> transfer;
};

// A whole update at 1 ms per report. The bound is the number of packets sent that wait for a
// reply (calibration included, fillers not) times the round trip of one report; the target is at
// most 1.15 times the bound. The round trip is measured in the same run, just before and just after
// the transfer (their mean), so the ratio counts neither the machine's timer and wake-up delays nor
// a load that changed since the benchmark began against the transfer. False, with the benchmark
// skipped, when the update failed.
template <typename TRun> bool TimeTransfer(benchmark::State& state, TFlashBench& bench, TRun run) {
    const double before = bench.RoundTripSeconds();
    const auto start = std::chrono::steady_clock::now();
    if (!run()) {
        state.SkipWithError("the update failed");
        return false;
    }
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double after = bench.RoundTripSeconds();
    const double roundTrip = (before + after) / 2;
    state.SetIterationTime(took);
    // Fillers are written without a reply to wait for: no round trip each.
    const int answered = bench.transfer->PacketsSent() - bench.transfer->FillersSent();
    const double bound = answered * roundTrip;
    state.counters["packets"] = bench.transfer->PacketsSent();
    state.counters["fillers"] = bench.transfer->FillerCount();
    state.counters["fillers_sent"] = bench.transfer->FillersSent();
    state.counters["round_trip_ms"] = roundTrip * 1000;
    state.counters["round_trip_after_ms"] = after * 1000;
    state.counters["bound_ms"] = bound * 1000;
    state.counters["ratio"] = bound > 0 ? took / bound : 0;
    return true;
}

// The checks a transfer makes before it touches the device (version range, every byte outside
// the method's region), on a 64 KiB image that fails only at its last byte, so the whole image
// is looked at and nothing is sent; the target is under 5 ms.
void BM_ChecksBeforeTransfer(benchmark::State& state) {
    TFlashBench bench(1);
    TFirmwareImage image = test::PatternImage(0xC000, 0xF7FF, 3);
    image.bytes[0xFFFF] = 0x00;
    image.ComputeSum();
    for (auto _ : state) {
        if (bench.transfer->FlashThroughIsp(*bench.mouse, image, 0x0110, nullptr) ||
            bench.transfer->PacketsSent() != 0) {
            state.SkipWithError("the image was not refused before sending");
            break;
        }
    }
}
BENCHMARK(BM_ChecksBeforeTransfer)->Unit(benchmark::kMillisecond);

void BM_FlashMouseThroughIsp(benchmark::State& state) {
    TFlashBench bench(1);
    uint16_t version = 0x0110;
    for (auto _ : state) {
        TFirmwareImage image = test::PatternImage(0xC000, 0xF7FF, static_cast<uint8_t>(version));
        image.bytes[TVirtualMouse::VERSION_ADDRESS] = static_cast<uint8_t>(version & 0xFF);
        image.bytes[TVirtualMouse::VERSION_ADDRESS + 1] = static_cast<uint8_t>(version >> 8);
        image.ComputeSum();
        if (!TimeTransfer(state, bench, [&] {
                return bench.transfer->FlashThroughIsp(*bench.mouse, image, version, nullptr);
            })) {
            break;
        }
        ++version;
    }
}
BENCHMARK(BM_FlashMouseThroughIsp)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_FlashKeyboardThroughBootloader(benchmark::State& state) {
    TFlashBench bench(1);
    uint16_t version = 0x0030;
    for (auto _ : state) {
        TFirmwareImage image = test::PatternImage(0x8000, 0xEFFF, static_cast<uint8_t>(version));
        test::PutBootloaderHeader(image, QByteArrayLiteral("Quelt ( 0x3938, 0x1149)"), version);
        if (!TimeTransfer(state, bench, [&] {
                return bench.transfer->FlashThroughBootloader(*bench.keyboard, image, version,
                                                              nullptr);
            })) {
            break;
        }
        ++version;
    }
}
BENCHMARK(BM_FlashKeyboardThroughBootloader)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kavix::bench
