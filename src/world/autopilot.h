#pragma once
// The autopilot (HALVEX_AUTOPILOT=1, for tests and demonstrations): the AI
// driver drives the player's car along the current route's AI path wherever
// the player would drive. A driving mode asks AutopilotRequested() once it
// has placed the player's car and, when it is on, hands the controller to
// the player's TSteppedCar; the keyboard still reads the camera and the
// other keys, and the AI overwrites the pedals, the steering and the gear
// requests in every fixed step.
#include <functional>

class TAIUnit;
class TCarUnit;
class TTrackUnit;

bool AutopilotRequested();

// Loads the track's route path (AIPathName, Reversed) into `driver`, aims it
// at the point after the one nearest the car and returns the controller for
// the player's TSteppedCar. The driver must outlive the controller. Empty
// (the player drives) when the route names no path or its file is missing.
std::function<void(TCarUnit& car, double stepMs)> MakeAutopilotController(TAIUnit& driver, const TTrackUnit& track,
                                                                          const TCarUnit& player);
