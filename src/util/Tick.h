#pragma once

#include <cstdint>
#include <functional>

namespace kavix {

// A 32-bit millisecond tick that wraps around after about 49 days; callers compare ticks by
// unsigned difference only. Tests can replace the source.
uint32_t GetTickCount();
void SetTickSource(std::function<uint32_t()> source);
void ResetTickSource();
// True while a test's tick source is in place: waits then spin instead of sleeping, since the
// tick does not follow real time.
bool IsTickSourceReplaced();

inline uint32_t TicksSince(uint32_t since) {
    return GetTickCount() - since;
}

} // namespace kavix
