#pragma once
// Widgets and dialogs play interface sounds by file name ("menu_ontop.ogg",
// "menu_click.ogg", "key.ogg"). The common layer sits below the sound manager,
// so the shell installs the player at start-up; with none installed, sounds
// are silently skipped (tests of widgets need no sound device).
#include <functional>
#include <string>

using UiSoundPlayer = std::function<void(const std::string& name)>;
void SetUiSoundPlayer(UiSoundPlayer player);
void PlayUiSound(const std::string& name);
