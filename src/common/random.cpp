#include "common/random.h"

#include <chrono>

#include "common/engine_objects.h"
#include "platform/gfx/engine.h"

namespace {

std::uint32_t State = 0;

void Step() { State = State * 214013u + 2531011u; }  // wraps modulo 2^32

std::uint32_t TickCount() {
  if (TV.Engine) return TV.Engine->TickCount();
  // Before the engine exists: milliseconds of the monotonic clock.
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace

void SeedRandom(std::uint32_t seed) { State = seed != 0 ? seed : TickCount(); }

std::uint32_t RandomState() { return State; }

int RandomInt(int low, int high) {
  Step();
  std::uint32_t v = (State >> 15) ^ State;
  if (high < low) return low;
  // 64-bit span so that the full int range does not wrap to a zero divisor.
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low) + 1;
  std::int64_t result = static_cast<std::int64_t>(low) + static_cast<std::int64_t>(v % span);
  return static_cast<int>(result);
}

double RandomReal(double a, double b) {
  Step();
  double r = static_cast<double>(State >> 16) / 65535.0;
  return b + (a - b) * r;
}
