/*
 * Does the shared arithmetic of ranges, angles and frame-by-frame smoothing, builds date texts,
 * and restarts the program and lists files through the os layer. The float overloads of the
 * steppers and approach functions run the double versions on a copy and store the result back, so
 * each rule is written once. Only RestartProgram touches shared state, setting
 * Scheduler.GameState.
 */
#include "common/helpers.h"

#include <clocale>
#include <cmath>
#include <locale.h>
#include <numbers>

#include "common/game_state.h"
#include "platform/os/file_list.h"
#include "platform/os/log.h"
#include "platform/os/restart.h"

// The upper bound is tested last, so it wins if low exceeds high: high 1, low 5, v 3 gives 1.
double ClampReal(double high, double low, double v) {
  if (v < low) v = low;
  if (v > high) v = high;
  return v;
}

int SignOf(double x) { return x >= 0 ? 1 : -1; }

double DegToRad(double x) { return x * std::numbers::pi / 180.0; }

// Both -180 and 180 stay as they are, so the same direction can come back with either sign.
double WrapAngle180(double a) {
  if (a < -180) return a + 360;
  if (a > 180) return a - 360;
  return a;
}

double WrapAngle360(double a) {
  if (a >= -180 && a < 0) return a + 360;
  return a;
}

void StepUp(double& value, double step) {
  if (value < 1) value += step;
  if (value > 1) value = 1;
}

void StepDown(double& value, double step) {
  if (value > 0) value -= step;
  if (value < 0) value = 0;
}

void StepToZero(double& value, double step) {
  if (value > 0) {
    value -= step;
    if (value < 0) value = 0;
  } else if (value < 0) {
    value += step;
    if (value > 0) value = 0;
  }
}

namespace {
template <typename F>
void OnDouble(float& value, double step, F f) {
  double v = value;
  f(v, step);
  value = static_cast<float>(v);
}
}  // namespace

void StepUp(float& value, double step) { OnDouble(value, step, [](double& v, double s) { StepUp(v, s); }); }
void StepDown(float& value, double step) { OnDouble(value, step, [](double& v, double s) { StepDown(v, s); }); }
void StepToZero(float& value, double step) {
  OnDouble(value, step, [](double& v, double s) { StepToZero(v, s); });
}

// From 0 towards 10 with rateUp 3 and step 0.5, the proportional move is 3 × 0.5 × 10 = 15, so the
// value becomes 10 and the result is true. With rateUp 2 it lands on 10 exactly and the result is
// false, as in every non-proportional move.
bool ApproachValue(double& value, bool proportional, double target, double rateUp,
                   double rateDown, double step) {
  double distance = std::fabs(value - target);
  double scale = proportional ? distance : 1.0;
  if (value < target) {
    double next = value + rateUp * step * scale;
    if (next >= target) {
      value = target;
      return proportional && next > target;
    }
    value = next;
  } else if (value > target) {
    double next = value - rateDown * step * scale;
    if (next <= target) {
      value = target;
      return proportional && next < target;
    }
    value = next;
  }
  return false;
}

bool ApproachValue(float& value, bool proportional, double target, double rateUp,
                   double rateDown, double step) {
  double v = value;
  bool snapped = ApproachValue(v, proportional, target, rateUp, rateDown, step);
  value = static_cast<float>(v);
  return snapped;
}

// Both angles are first brought to one range so that the two ways round can be compared. Angle 170
// and target -170 become 170 and 190: up is 20, down 340, so the angle rises, and with rate × step
// at 0.5 it reaches 180. Nothing stops it at the target, so rate × step must stay below 1 to avoid
// passing it.
void ApproachAngle(double& angle, double target, double rateUp, double rateDown, double step) {
  double t = WrapAngle360(target);
  double a = WrapAngle360(angle);
  if (std::fabs(t - a) < 0.2) return;
  double up = a < t ? t - a : 360 - a + t;
  double down = a > t ? a - t : 360 - t + a;
  if (up < down)
    angle += rateUp * step * up;
  else
    angle -= rateDown * step * down;
  angle = WrapAngle180(angle);
}

void ApproachAngle(float& angle, double target, double rateUp, double rateDown, double step) {
  double a = angle;
  ApproachAngle(a, target, rateUp, rateDown, step);
  angle = static_cast<float>(a);
}

namespace {

// Keeps the digit groups of a formatted date and joins them with `sep`, so
// that whatever the locale writes between them ("." "-" "/" " ") becomes one
// separator and nothing unsafe for a file name remains.
std::string JoinDigitGroups(const char* text, const std::string& sep) {
  std::string out;
  bool inDigits = false;
  for (const char* p = text; *p; ++p) {
    bool digit = *p >= '0' && *p <= '9';
    // The separator is written only when a later group starts, so "1. 2." gives "1-2" with none at
    // the end.
    if (digit && !inDigits && !out.empty()) out += sep;
    if (digit) out += *p;
    inDigits = digit;
  }
  return out;
}

}  // namespace

std::string DateTimeText(bool fileForm) { return DateTimeText(fileForm, std::time(nullptr)); }

std::string DateTimeText(bool fileForm, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  // The date order follows the user's LC_TIME (day first in most of Europe,
  // month first in the US); the "C" locale when that is not available.
  char date[128] = {0};
  // A separate locale object leaves the process's global locale as it is.
  locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
  if (loc) {
    strftime_l(date, sizeof date, "%x", &local, loc);
    freelocale(loc);
  } else {
    std::strftime(date, sizeof date, "%x", &local);
  }
  std::string dateText = JoinDigitGroups(date, fileForm ? "-" : "/");
  if (dateText.empty()) {  // a locale whose %x has no digits: the ISO order
    char iso[32];
    std::strftime(iso, sizeof iso, "%Y-%m-%d", &local);
    dateText = JoinDigitGroups(iso, fileForm ? "-" : "/");
  }
  char time[32];
  std::strftime(time, sizeof time, fileForm ? "%H-%M-%S" : "%H:%M:%S", &local);
  return dateText + (fileForm ? "_" : " ") + time;
}

bool RestartProgram() {
  std::string error;
  if (!os::RestartProgram({"nointro"}, &error)) {
    os::LogLine("RestartProgram : " + error);
    return false;
  }
  // Set directly, not through RequestLeave, so the exit waits for no fade.
  Scheduler.GameState = StateCode::Quit;
  return true;
}

void ListFiles(const std::string& pattern, os::TextList& list, bool clear) {
  if (clear) list.Clear();
  for (std::string& name : os::ListFiles(pattern)) list.Add(std::move(name));
}
