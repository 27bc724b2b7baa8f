#pragma once
// Small numeric helpers shared by the cameras, the AI, the HUD and the modes:
// ranges, angle wrapping, stepping and smoothing, and the date-time text of
// saves and screenshots.
#include <ctime>
#include <string>

#include "platform/os/text_list.h"

inline bool InRange(int v, int low, int high) { return low <= v && v <= high; }
inline bool InRange(double v, double low, double high) { return low <= v && v <= high; }
// v raised to low and lowered to high (the argument order is high first).
double ClampReal(double high, double low, double v);
// 1 for x >= 0, else -1.
int SignOf(double x);
double DegToRad(double x);
// One step only: -540 gives -180.
double WrapAngle180(double a);
// Angles in -180..0 move to 180..360; others are left alone.
double WrapAngle360(double a);

// Towards 1 (StepUp) or 0 (StepDown) by step, clamped at the end value.
void StepUp(double& value, double step);
void StepDown(double& value, double step);
// Towards 0 by step from either side, never crossing it.
void StepToZero(double& value, double step);
void StepUp(float& value, double step);
void StepDown(float& value, double step);
void StepToZero(float& value, double step);
// Moves value towards target: by rate × step (rate up below the target, rate
// down above it) or, proportional, by rate × step × the remaining distance.
// Never passes the target; returns true when a proportional move had to be
// cut short and the value was set to the target.
bool ApproachValue(double& value, bool proportional, double target, double rateUp,
                   double rateDown, double step);
bool ApproachValue(float& value, bool proportional, double target, double rateUp,
                   double rateDown, double step);
// Turns an angle in degrees towards a target the shorter way round, in
// proportion to the remaining distance; the result is wrapped to -180..180.
void ApproachAngle(double& angle, double target, double rateUp, double rateDown, double step);
void ApproachAngle(float& angle, double target, double rateUp, double rateDown, double step);

// The user's short date and the time "hh:mm:ss". Display form: "/" between
// the date fields, ":" in the time, a space between them (save dates). File
// form: "-" in both and "_" between (screenshot names), safe in a file name.
std::string DateTimeText(bool fileForm);
std::string DateTimeText(bool fileForm, std::time_t when);

// Starts the game's own executable again with "nointro" and asks this one to
// end (GameState 255, so the window closes on the next idle call). When the
// new process cannot be started the reason goes to the log, nothing is ended
// and the result is false: the caller carries on.
bool RestartProgram();
// Adds the names (without folder) of the files matching a wildcard pattern
// such as "data\engine\*.*", after clearing the list when asked.
void ListFiles(const std::string& pattern, os::TextList& list, bool clear);
