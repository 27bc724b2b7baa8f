#pragma once
// The game's camera: every way the main camera is pointed (behind, on or
// inside the player's car while driving, orbiting it in the garage, the
// showroom and the hydraulics arenas, flying between menu views, the scripted
// fly-around that opens a race) as one process-wide record and one update.
//
// The cameras themselves (TV.MainCamera, TV.LightCamera) are created by the
// shell at start-up; this unit only points them.
//
// The mode number and the three held keys the modes read live in
// DrivingKeys (common/driving_keys.h): DrivingKeys.CameraMode, QHeld, WHeld
// and LeftCtrlHeld, because PollDrivingKeys writes them from a layer below
// this one. Modes select a camera by writing DrivingKeys.CameraMode:
//
//   0 bumper      1 hood        2 chase        3 cockpit     4 free (developer)
//   5 cockpit free look         6 observer     7 custom 1    8 custom 2
//   9 custom 1 (as 7)           10 fly-to      11 garage orbit
//   12 showroom   13 race intro 14 showcase spin             15 arena orbit
//   16 wide-zoom orbit
//
// Mouse input comes from MouseState (common/mouse.h), read once per frame by
// the calling mode: the right button orbits, the middle one zooms. The free
// camera's movement keys are read from TV.Input.
//
// Units: positions in world metres, steps in milliseconds. The chase and
// orbit angles (hang, OrbitAngle in those modes) are degrees; the free-look
// angles are radians.
//
// None of the modes needs anything of the track: every placement is taken
// from the player's car (its chassis mesh and camera points) or from targets
// the calling mode writes.
#include <cstdint>

#include "platform/gfx/math.h"

class TCarUnit;

struct TGameCamera {
  // Look-at override of the garage orbit (modes 11 and 16): 1 the first
  // tire, 3 the exhaust point, anything else the car.
  std::uint8_t CameraSubMode = 0;
  // Current and desired position and look-at point of the smoothed modes;
  // the fly-to mode moves from the current to the desired ones.
  gfx::Vec3 CamPos{0.0f}, CamPosTarget{0.0f};
  gfx::Vec3 CamLook{0.0f}, CamLookTarget{0.0f};
  // Chase distance, or the zoom of the orbit modes (taken off the field of view).
  double CamDist = 0, CamDistTarget = 0;
  // Current and target horizontal angle of the chase and orbit modes, degrees.
  double hang = 0, hang_t = 0;
  // The player's car is drawn this frame (modes test it before drawing car 0).
  bool DrawPlayerCar = true;
  // The radial blur applies to this view (copied into PostEffects each update).
  bool RadialBlurActive = false;
  // The HUD arrangement: 0 none, 1 dials, 3 corner tachometer, 5 panel only
  // (copied into Hud.HudLayout each update).
  std::uint8_t HudLayout = 0;
  // Camera shake: current offset, the offset it heads for, time to the next pick (s).
  double ShakeValue = 0, ShakeTarget = 0, ShakeTimer = 0;
  // Field of view last given to the main camera.
  double CurrentFov = 70;
  // Approach rate of the fly-to mode: 0.0035 in the menus, 0.00055 in the dealer.
  double FlyToRate = 0.0035;
  // Free-look angles (radians). The orbit modes reuse the slots: LookYaw is
  // their smoothed camera height, LookYawTarget its target and OrbitAngle
  // their angle target (degrees); the chase camera keeps its yaw lag in
  // OrbitAngle. A mode switch continues from whatever was left; each mode
  // re-clamps what it uses.
  double LookYaw = 0, LookYawTarget = 0, LookPitch = 0, OrbitAngle = 0;
  // Roll of the free camera about its viewing axis (degrees).
  double FreeRoll = 0;
  // Race intro clock (seconds) and phase (0, 1, 2, 4, 5, 7; 7 is over).
  double IntroTime = 0;
  int IntroPhase = 0;
  // Car heading at the previous chase step (degrees).
  double LastCarYaw = 0;
  // The calling mode's pause dialog is open: shake and the intro stand still
  // (the orbit and look modes still follow the mouse). Modes with a pause set
  // it each frame.
  bool Paused = false;
};

extern TGameCamera game_camera;

// Race and test-drive construction: the intro from its start, mode 13, and
// the chase and look angles back to zero.
void ResetRaceCamera();
// CurrentFov := fov; the main camera gets field of view fov, far plane 3000
// and the given near plane.
void SetMainCameraLens(double nearPlane, double fov);
// Moves the main camera up by ShakeValue x factor along its own axes (not
// while paused).
void ApplyCameraShake(double factor);
// One fixed step (the callers pass 8.333333 ms, once per physics step, also
// while paused): the current mode's step, then the shake. Modes that need the
// car do nothing while it has no chassis mesh.
void UpdateCamera(TCarUnit& car, double stepMs);
// The chase camera with a fixed field of view and no height smoothing; the
// race and the test drive call it once at construction with snap and step 0.
void PlaceChaseCamera(TCarUnit& car, bool snap, double stepMs);
// The mode 11/15/16 step and the mode 12 step; snap sets the current values
// to their targets first. Called with snap by the constructors that show a
// car standing still.
void OrbitCamera(TCarUnit& car, bool snap, double stepMs);
void ShowroomCamera(TCarUnit& car, bool snap, double stepMs);
// The shake state's step: a new random target every so often (sooner the
// faster the car), approached at a rate growing with speed; skidding wheels
// make it rougher. Nothing while paused.
void UpdateShake(const TCarUnit& car, double stepMs);
