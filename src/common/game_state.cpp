#include "common/game_state.h"

#include <algorithm>

#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "platform/gfx/color.h"
#include "platform/gfx/screen2d.h"

void StartFadeIn() {
  Scheduler.FadeAlpha = 1;
  Scheduler.FadingOut = false;
  Scheduler.FadeOutDone = false;
  Scheduler.FadeInDone = false;
}

void StartFadeOut() {
  if (Scheduler.FadingOut) return;
  Scheduler.FadingOut = true;
  Scheduler.FadeOutDone = false;
  Scheduler.FadeInDone = false;
  // FadeAlpha stays: a fade-out begun during a fade-in goes on from the
  // opacity reached so far instead of jumping to clear.
}

void UpdateFade(double step) {
  const double change = step * 2;
  // The done flags rise on the first update after the end value was reached,
  // so the frame that shows the fully black (or clear) screen is drawn first.
  if (Scheduler.FadingOut) {
    if (Scheduler.FadeAlpha == 1) Scheduler.FadeOutDone = true;
    if (Scheduler.FadeAlpha < 1) Scheduler.FadeAlpha = std::min(1.0, Scheduler.FadeAlpha + change);
  } else {
    if (Scheduler.FadeAlpha == 0) Scheduler.FadeInDone = true;
    if (Scheduler.FadeAlpha > 0) Scheduler.FadeAlpha = std::max(0.0, Scheduler.FadeAlpha - change);
  }
}

void DrawFade() {
  if (Scheduler.FadeAlpha == 0 || TV.Screen2D == nullptr) return;
  const gfx::Color c{0, 0, 0, static_cast<float>(Scheduler.FadeAlpha)};
  TV.Screen2D->BeginBatch();
  TV.Screen2D->DrawGradientBox(-1, -1, static_cast<float>(Globals.ScreenWidth),
                               static_cast<float>(Globals.ScreenHeight), c, c, c, c);
  TV.Screen2D->EndBatch();
}

void RequestLeave(std::uint8_t code) {
  StartFadeOut();
  Scheduler.NextGameState = code;
  Scheduler.LeaveRequested = true;
}

bool LeaveCheck() {
  if (!Scheduler.LeaveRequested || !Scheduler.FadeOutDone) return false;
  Scheduler.ModeReleasePending = true;
  Scheduler.GameState = Scheduler.NextGameState;
  Scheduler.LeaveRequested = false;
  return true;
}
