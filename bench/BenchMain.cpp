#include <QCoreApplication>
#include <benchmark/benchmark.h>

// The device layer pumps the Qt event loop while it waits, so the benchmarks run inside a Qt
// application object.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
