#pragma once
// The quick race from the main menu: a random track (or the one whose
// number key is held), a random route of it, a random car of the track's
// opponent list for the player and a rival from up to three entries either
// side, raced under the profile "_quickgame", which never reaches the disk.
#include <array>
#include <vector>

// held[i]: the number key i + 1 is down. Later keys win over earlier ones;
// with none held the random track stands.
int QuickRaceTrack(int randomTrack, const std::array<bool, 4>& held);

// The enabled entries of the loaded opponent table.
std::vector<int> QuickRaceCars();
// The enabled entries c with w - 3 <= c <= w + 3 and c != w; when the list
// has none that close, every other enabled entry; when it holds only w, w.
std::vector<int> QuickRaceRivals(int w);

// Globals.QuickRace, SelectedTrack and SelectedRoute, the opponent list
// "list" + track, a new career named "_quickgame" with the player's car in
// slot 0 (current) and the rival's in slot 255, Globals.ChosenOpponent the
// rival's entry. Throws GameError naming the list when it holds no car.
void SetUpQuickRace(const std::array<bool, 4>& held);
