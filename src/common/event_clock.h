#pragma once
// The event clock of races, test drives and the timed competitions, and the
// split and best-time records that share its 16-byte layout (three 32-bit
// reals, the started and running flags, two bytes of padding). The layout is
// part of save.dat, so it must not change.
#include <cstdint>
#include <string>

struct TEventClock {
  float Minutes = 0;
  float Seconds = 0;
  float Milliseconds = 0;
  std::uint8_t Started = 0;
  std::uint8_t Running = 0;
  std::uint8_t Reserved[2] = {0, 0};
};
static_assert(sizeof(TEventClock) == 16, "the clock record is stored in save.dat");

extern TEventClock EventClock;

void SetEventClock(TEventClock& clock, float minutes, float seconds, float milliseconds);
void ClearEventClock(TEventClock& clock);
// Only the first call after a clear has an effect.
void StartEventClock(TEventClock& clock);
void StopEventClock(TEventClock& clock);
// Adds a signed step in seconds while the clock runs. Milliseconds carry at
// 999, not 1000; a countdown stops at 0:00.000.
void TickEventClock(TEventClock& clock, double stepSeconds);
bool EventClockAtZero(const TEventClock& clock);
// "mm:ss.mmm" from the integer parts, e.g. "01:05.007".
std::string FormatEventClock(const TEventClock& clock);
// Copies the clock's time into the split the first time only.
void CaptureSplit(TEventClock& split, const TEventClock& clock);

// The process-wide clock, as most callers use it.
inline void SetEventClock(float m, float s, float ms) { SetEventClock(EventClock, m, s, ms); }
inline void ClearEventClock() { ClearEventClock(EventClock); }
inline void StartEventClock() { StartEventClock(EventClock); }
inline void StopEventClock() { StopEventClock(EventClock); }
inline void TickEventClock(double stepSeconds) { TickEventClock(EventClock, stepSeconds); }
inline bool EventClockAtZero() { return EventClockAtZero(EventClock); }
inline std::string FormatEventClock() { return FormatEventClock(EventClock); }
