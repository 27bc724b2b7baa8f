#pragma once
// Freeze files: one car placement and one camera placement in five text
// lines, so the lobby, the main menu and the dealer compose their scenes
// from data, and the developer key F10 writes one from the running game.
//
//   1  car body position x, y, z, or "-"
//   2  car body rotation x, y, z in degrees, or "-"
//   3  camera position x, y, z
//   4  camera look-at point x, y, z
//   5  field of view in degrees
//
// Vectors are three numbers separated by "x", "*", "," or ";". A missing
// file, a missing line or a value that is not a number throws GameError
// naming the file and the line; so does a "-" car line for the car loaders.
#include <string>

class TCarUnit;

// Lines 1 and 2 place the car; 3 to 5 as LoadFreezeCamera.
void LoadFreezeScene(TCarUnit& car, const std::string& file);
// Lines 1 and 2: the car's physics body (or, without a body, its chassis
// mesh) to that position and rotation.
void LoadFreezeCar(TCarUnit& car, const std::string& file);
// Line 3 becomes CamPos, CamPosTarget and the main camera's position, line 4
// CamLook, CamLookTarget and its look-at point, line 5 its lens
// (SetMainCameraLens with near plane 0.18).
void LoadFreezeCamera(const std::string& file);
// Lines 3 and 4 become only the targets (the fly-to camera then moves
// there); line 5 as above.
void LoadFreezeCameraTarget(const std::string& file);

// F10: writes the main camera (position, a point it looks at, field of view)
// and, with withCarPose, the car's position and rotation (otherwise "-" and
// "-") to `path`, numbers joined by "x".
void WriteFreezeFile(const TCarUnit& car, bool withCarPose, const std::string& path);
// Where F10 writes: "freeze.frz" in the program folder (or the folder
// write-outs go to when that one is read-only).
std::string FreezeFilePath();
