#pragma once
// The car's hydraulic suspension: nine switches laid out like the car seen
// from above drive the pumps, a held switch lifts its corners to the
// cylinder length and releasing it drops them. The lift is handed to the
// physics by moving the wheel mounts, so the body itself rises and hops.
//
// Switch order (the index into HydroSwitches and PumpSets): 0 front-left,
// 1 front, 2 front-right, 3 left, 4 all, 5 right, 6 rear-left, 7 rear,
// 8 rear-right. Corners (CornerLift, CornerTarget, wheels): 0 front-left,
// 1 front-right, 2 rear-left, 3 rear-right.
#include <array>
#include <cstdint>

class TCarUnit;

inline constexpr int kHydroSwitchCount = 9;
// Falling speed of a released corner, metres per millisecond.
inline constexpr double kHydroDropRate = 0.00075;

// Bit c set when switch s moves corner c.
std::uint8_t HydroSwitchCorners(int hydroSwitch);
// Each switch's two keys (DirectInput numbers): letter and keypad.
std::array<int, 2> HydroSwitchKeys(int hydroSwitch);

// Sets each switch while either of its keys is held in TV.Input (all off
// without an input engine). Modes may set HydroSwitches themselves instead.
void ReadHydraulicKeys(TCarUnit& car);

// dtMs: presses engage free pumps and raise their corners'
// targets, releases free the pumps and drop the targets, and each corner
// away from its target moves towards it (up at PumpRate, down at
// kHydroDropRate per ms) and remounts its wheel. A car without pumps moves
// nothing and plays nothing.
void UpdateHydraulics(TCarUnit& car, double dtMs);

// Pump 1..4: free again unless the switch that engaged it is still held.
void ReleasePump(TCarUnit& car, int pump);
