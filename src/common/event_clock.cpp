#include "common/event_clock.h"

#include <algorithm>
#include <cmath>

TEventClock EventClock;

void SetEventClock(TEventClock& clock, float minutes, float seconds, float milliseconds) {
  clock.Minutes = minutes;
  clock.Seconds = seconds;
  clock.Milliseconds = milliseconds;
}

void ClearEventClock(TEventClock& clock) {
  clock.Minutes = clock.Seconds = clock.Milliseconds = 0;
  clock.Started = clock.Running = 0;
}

void StartEventClock(TEventClock& clock) {
  if (clock.Started) return;
  clock.Started = 1;
  clock.Running = 1;
}

void StopEventClock(TEventClock& clock) {
  if (!clock.Running) return;
  clock.Running = 0;
  clock.Started = 1;
}

void TickEventClock(TEventClock& clock, double step) {
  if (!clock.Running) return;
  double ms = clock.Milliseconds + step * 1000.0;
  double s = clock.Seconds;
  double m = clock.Minutes;
  // The carries loop so that a long frame (a loading hitch of several
  // seconds) cannot leave more than 999 milliseconds or 60 seconds standing;
  // for ordinary frame steps each runs at most once.
  while (ms >= 999) {
    ms -= 999;
    s += 1;
  }
  bool borrowed = false;
  while (ms < 0) {
    ms += 999;
    s -= 1;
    borrowed = true;
  }
  // A borrow that lands exactly on 0 shows the top of the second it took;
  // milliseconds that simply ran down to 0 have taken no second and stay.
  if (step < 0 && borrowed && ms <= 0) ms = 999;
  bool stopped = false;
  while (s < 0) {
    s += 60;
    m -= 1;
    if (m < 0) {
      m = s = ms = 0;
      stopped = true;
      break;
    }
  }
  while (!stopped && s >= 60) {
    s -= 60;
    m += 1;
  }
  clock.Milliseconds = static_cast<float>(ms);
  clock.Seconds = static_cast<float>(s);
  clock.Minutes = static_cast<float>(m);
}

bool EventClockAtZero(const TEventClock& clock) {
  return clock.Minutes == 0 && clock.Seconds == 0 && clock.Milliseconds == 0;
}

namespace {
std::string Padded(float v, int digits) {
  // Best times come back from save files, where any bit pattern can stand:
  // a value no clock reaches must not turn into undefined conversions.
  if (!std::isfinite(v)) v = 0;
  v = std::clamp(v, -1e9f, 1e9f);
  long long n = static_cast<long long>(std::floor(v));
  std::string s = std::to_string(n);
  while (static_cast<int>(s.size()) < digits) s.insert(0, "0");
  return s;
}
}  // namespace

std::string FormatEventClock(const TEventClock& clock) {
  return Padded(clock.Minutes, 2) + ":" + Padded(clock.Seconds, 2) + "." +
         Padded(clock.Milliseconds, 3);
}

void CaptureSplit(TEventClock& split, const TEventClock& clock) {
  if (split.Started) return;
  split.Minutes = clock.Minutes;
  split.Seconds = clock.Seconds;
  split.Milliseconds = clock.Milliseconds;
  split.Running = 0;
  split.Started = 1;
}
