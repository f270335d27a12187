/*
 * Supplies a millisecond tick from one shared replaceable function, and from the monotonic clock
 * while that function is empty.
 */
#include "util/Tick.h"

#include <ctime>

namespace kavix {
namespace {
std::function<uint32_t()>& Source() {
    static std::function<uint32_t()> source;
    return source;
}
} // namespace

uint32_t GetTickCount() {
    if (auto& source = Source()) {
        return source();
    }
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + ts.tv_nsec / 1000000;
    // The cast keeps the low 32 bits, so 4294967296 ms gives 0.
    return static_cast<uint32_t>(ms);
}

void SetTickSource(std::function<uint32_t()> source) {
    Source() = std::move(source);
}
void ResetTickSource() {
    Source() = nullptr;
}
bool IsTickSourceReplaced() {
    return static_cast<bool>(Source());
}

} // namespace kavix
