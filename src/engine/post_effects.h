#pragma once
// The two post effects of a driving frame: bloom (a glow around what is
// bright) and radial blur (speed lines from the point ahead of the car).
// Each does nothing while the setting `post` is off. A frame calls
// BeginPostEffects before its scene, ApplyRadialBlur after the scenery and
// ApplyBloom after everything 3D (see driving_frame.h).
#include "platform/gfx/math.h"

struct TPostEffectState {
  // Set by the camera modes when the current camera wants the radial blur.
  bool RadialBlurActive = false;
};

extern TPostEffectState PostEffects;

// The bloom effect's passes: two blur passes, then the one that lays the
// glow over the frame, or the one that writes frame and glow into the window
// (where the renderer lets the frame's last pass write the window).
constexpr int kBloomCombinePass = 2;
constexpr int kBloomPresentPass = 3;

// The two bloom blur passes on the previous frame's copy (SceneMap): pass 0
// (the highlights blurred across) into HBlurSurface, pass 1 (down) into
// FinalBlurSurface; then only the combine pass is left enabled for
// ApplyBloom. The glow lags one frame, so a frame needs only the one copy
// ApplyBloom makes.
void BeginPostEffects();
// When RadialBlurActive and the blur would show (BlurAlpha above 0 and some
// strength somewhere on the screen): hands the frame so far over to
// RadialBlurSurface (RenderSurface::TakeFrame: no copy where the renderer
// can) and draws the frame again from it, radially blurred.
void ApplyRadialBlur();
// Copies the frame into SceneSurface (half size: the next frame's glow comes
// from it) and lays the glow over the frame; where the renderer can, frame
// and glow are written into the window instead (Engine::DrawRestIntoWindow),
// and the rest of the frame (the HUD) goes there too.
void ApplyBloom();

// What the radial blur needs of the player's car.
struct RadialBlurCar {
  bool Initialised = false;
  gfx::Mat4 ChassisMatrix{1.0f};  // local to world
  float Speed = 0;                // km/h
  int* FrameCounter = nullptr;    // the car's counter (0, 1, 2); InitCar resets it
};

// Every third call (the first of each three) while the car is initialised
// and `post` is on: points the blur's Center at the screen position of the
// point (0, 0.7, 10) ahead of the car and sets BlurAlpha, BlurStart,
// BlurWidth, BlurSpread and CenterStart from the car's speed.
void UpdateRadialBlur(const RadialBlurCar& car);
