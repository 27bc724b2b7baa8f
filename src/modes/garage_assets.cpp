/*
 * Loads a mode's pictures and music and keeps their ids and names, so that the destructor can hand
 * back just what was loaded.
 */
#include "modes/garage_assets.h"

#include "common/engine_objects.h"
#include "common/settings.h"
#include "platform/gfx/texture_factory.h"
#include "platform/os/paths.h"
#include "sound/vantor_sound_system.h"

TModeAssets::~TModeAssets() {
  if (TV.TextureFactory)
    for (int id : textures_) TV.TextureFactory->Release(id);
  if (SoundManager) {
    if (!music_.empty()) SoundManager->UnloadSound(music_, 0);
    if (!soundList_.empty()) SoundManager->UnloadSoundList(soundList_);
  }
}

void TModeAssets::LoadGuiTextures(const std::vector<GuiTexture>& textures) {
  if (!TV.TextureFactory) return;
  const std::string folder = os::ProgramDir() + "Textures/gui/";
  // Ids are stored one by one, so if a later picture throws, the earlier ones are still released.
  for (const GuiTexture& t : textures)
    textures_.push_back(TV.TextureFactory->LoadTexture(folder + t.File, t.Name, -1, -1, t.ColourKey));
}

void TModeAssets::StartMusic(const std::string& music, const std::string& soundList) {
  if (!SoundManager) return;
  // The name is noted before loading, so the destructor unloads the music even if a later step
  // throws.
  music_ = music;
  SoundManager->LoadSound(music, Settings.vol_menumusic, 0, true, false, true);
  SoundManager->PlaySound(music, 0);
  soundList_ = soundList;
  SoundManager->LoadSoundList(soundList);
}

void TModeAssets::FadeMusicDown() {
  if (SoundManager && !music_.empty() && SoundManager->IsPlaying(music_, 0))
    SoundManager->FadeDown(music_, 0, true, 0.1);
}
