#include "common/pad_rumble.h"

#include <algorithm>

#include "common/engine_objects.h"
#include "common/settings.h"
#include "platform/input/input_engine.h"

void RumblePads(double strength, int durationMs) {
  if (!Settings.rumble || TV.Input == nullptr || strength <= 0) return;
  const float s = static_cast<float>(std::min(strength, 1.0));
  // The heavy motor carries the thump, the light one the rattle of a hard hit.
  TV.Input->Pads().Rumble(s, s * s, durationMs);
}
