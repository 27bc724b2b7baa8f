/*
 * Draws the loading frame and keeps the spinner's angle from one call to the next.
 * RefreshLoadingScreen tests the engine objects and the texture first; DrawLoadingScreen uses them
 * untested, so call it directly only once they exist.
 */
#include "engine/loading_screen.h"

#include <cmath>

#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/screen2d.h"
#include "platform/gfx/texture_factory.h"

namespace {

float spinnerAngle = 0;

}  // namespace

float LoadingSpinnerAngle() { return spinnerAngle; }
// Whole turns are dropped: 380 is stored as 20.
void SetLoadingSpinnerAngle(float degrees) { spinnerAngle = std::fmod(degrees, 360.0f); }

void DrawLoadingScreen() {
  gfx::Engine& engine = *TV.Engine;
  const float w = float(Globals.ScreenWidth), h = float(Globals.ScreenHeight);
  engine.Clear(gfx::kBlack);
  gfx::Screen2D& s2d = *TV.Screen2D;
  s2d.BeginBatch();
  s2d.DrawFilledBox(0, 0, w, h, gfx::kBlack);
  float size = 0.05f * w;
  s2d.DrawTextureRotated(TV.TextureFactory->GetTexture("loading"), 0.97f * w, 0.95f * h, size, size, spinnerAngle,
                         gfx::kWhite);
  s2d.EndBatch();
  // Kept within one turn so the angle never loses precision on long loads.
  spinnerAngle = std::fmod(spinnerAngle + 20.0f, 360.0f);
  engine.RenderToScreen();
}

void RefreshLoadingScreen() {
  if (!TV.Engine || !TV.Screen2D || !TV.TextureFactory) return;
  // A negative index is taken to mean that the spinner texture is not loaded yet.
  if (TV.TextureFactory->GetTexture("loading") < 0) return;
  DrawLoadingScreen();
}
