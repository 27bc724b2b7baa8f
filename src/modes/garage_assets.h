#pragma once
// What the garage and the used-car lot load for their screens and free
// again: interface pictures from Textures/gui/ by name, and a looping music
// track at the menu-music volume with the mode's sound list. The destructor
// releases all of it, so a mode that fails half-way through its
// construction leaves nothing behind.
#include <string>
#include <vector>

// The engine's colour-key argument of the interface pictures.
inline constexpr int kGuiColourKey = -327764;

struct GuiTexture {
  std::string File;  // under Textures/gui/
  std::string Name;
  int ColourKey = kGuiColourKey;
};

class TModeAssets {
 public:
  TModeAssets() = default;
  ~TModeAssets();
  TModeAssets(const TModeAssets&) = delete;
  TModeAssets& operator=(const TModeAssets&) = delete;

  // Throws GameError naming a picture that cannot be read.
  void LoadGuiTextures(const std::vector<GuiTexture>& textures);
  // Loads and starts the music (group 0, looped) and loads the sound list.
  void StartMusic(const std::string& music, const std::string& soundList);
  // While leaving: the music fades out (and stops at the end).
  void FadeMusicDown();

 private:
  std::vector<int> textures_;
  std::string music_, soundList_;
};
