#pragma once

#include <cstdint>

namespace kavix {

// Process-wide run state that every wait consults: once termination is requested, waits end
// at once and events are dropped.
bool IsTerminating();
void RequestTermination();
void ClearTermination(); // tests only

// Lets the event loop run once: handles what is queued, and when nothing was, sleeps until an
// event arrives or maxWaitMs pass. Returns at once when the application terminates.
void PumpMessagesOnce(uint32_t maxWaitMs);
// Lets the event loop run until the time has passed or the application terminates.
void PumpMessagesFor(uint32_t milliseconds);
// How many PumpMessagesOnce calls are running: above 0 while a handler runs inside some wait
// (a command's, a pause's), where a modal window must not open.
int PumpDepth();

} // namespace kavix
