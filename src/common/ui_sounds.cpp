/*
 * Forwards interface sound names to one replaceable callback, dropping them while none is set.
 */
#include "common/ui_sounds.h"

namespace {
UiSoundPlayer& Player() {
  static UiSoundPlayer player;
  return player;
}
}  // namespace

void SetUiSoundPlayer(UiSoundPlayer player) { Player() = std::move(player); }

void PlayUiSound(const std::string& name) {
  if (Player()) Player()(name);
}
