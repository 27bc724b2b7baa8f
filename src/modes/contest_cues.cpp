#include "contest_cues.h"

#include "common/random.h"
#include "sound/vantor_sound_system.h"

TSoundCue RandomApplause() { return {"aplaus" + std::to_string(RandomInt(2, 5)) + ".ogg", true}; }

void PlayCues(const TSoundCues& cues) {
  if (!SoundManager) return;
  for (const TSoundCue& c : cues) {
    if (c.UnlessPlaying) SoundManager->PlayIfStopped(c.Name, 0, 100);
    else SoundManager->PlaySound(c.Name, 0);
  }
}
