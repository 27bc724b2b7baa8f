/*
 * Draws crowd cheers, times a tipped car and sends lists of sound cues to the sound manager.
 */
#include "contest_cues.h"

#include <cmath>

#include "common/helpers.h"
#include "common/random.h"
#include "sound/vantor_sound_system.h"

TSoundCue RandomApplause() { return {"aplaus" + std::to_string(RandomInt(2, 5)) + ".ogg", true}; }

bool UpdateFlipTimer(double& timer, double rollDeg, double limitDeg, double frameMs) {
  if (std::fabs(rollDeg) <= limitDeg) {
    timer = 0;
    return false;
  }
  // A 16 ms frame adds 0.004, so about 250 tipped frames in a row fill it.
  StepUp(timer, frameMs * 0.00025);
  return timer == 1.0;
}

void PlayCues(const TSoundCues& cues) {
  if (!SoundManager) return;
  for (const TSoundCue& c : cues) {
    if (c.UnlessPlaying) SoundManager->PlayIfStopped(c.Name, 0, 100);
    else SoundManager->PlaySound(c.Name, 0);
  }
}
