#pragma once

#include <cstdint>
#include <sys/types.h>

namespace kavix {

// Waits for another process to end. True only when the time ran out with the process still
// running; an ended, unknown or invalid process gives false. Writes one debug line naming the
// outcome.
bool WaitForProcessEnd(pid_t pid, uint32_t milliseconds);

// Ends a process at once (SIGKILL). False when the signal could not be sent.
bool TerminateProcess(pid_t pid);

} // namespace kavix
