#pragma once
// Player profiles: one folder per player in the user folder (beside
// config.ini), each holding save.dat, the whole career record. The main menu
// sets Profile.ProfileName and then creates, loads or deletes; every mode that
// changes the career saves when its event ends.
#include <string>

#include "platform/os/text_list.h"
#include "career/save_game.h"

// The career of the player in play, alive for the whole run.
extern TSaveGame Profile;

// The profile the quick race plays under; it never reaches the disk: loading
// it starts a new career in memory, saving and deleting it do nothing.
inline constexpr const char* kQuickRaceProfileName = "_quickgame";
inline constexpr std::size_t kMaxProfileNameLength = 15;

// A profile name becomes a folder name, so only ASCII letters and digits are
// accepted (what the name field types, and the built-in "kivro"), 1 to 15 of
// them; the one exception is the quick race's "_quickgame". Nothing else can
// name a folder outside the profiles folder. Windows' reserved device names
// ("con", "NUL", "com1"...) are refused too, so a profile folder can be
// copied anywhere.
bool IsValidProfileName(const std::string& name);
// Throws GameError saying which name was refused and why.
void CheckProfileName(const std::string& name);

// The folder holding config.ini and the profile folders.
std::string ProfilesFolder();
// The folder and save file of a (valid) profile name.
std::string ProfileFolder(const std::string& name);
std::string ProfileSavePath(const std::string& name);

// The new-career values: header, version, 14000 money, day 1, respect 0, no
// car, event flags, best times 99:99.999, track places, the used flag of every
// car slot and every beaten flag cleared. Other fields keep their content.
void NewProfile(TSaveGame& save);
inline void NewProfile() { NewProfile(Profile); }

// Reads save.dat of Profile.ProfileName into Profile; a profile without one
// starts a new career and saves it. A damaged or unreadable file throws
// GameError naming the profile and leaves Profile as it was. Afterwards
// ProfileName is the name the profile was loaded by (the one stored inside
// the file may be stale when a folder was copied or renamed).
void LoadProfile();
// Creates the folder if needed, stamps SaveDate and replaces save.dat
// atomically: on any failure the previous save.dat is still there, readable,
// and GameError says what went wrong.
void SaveProfile();
// Deletes save.dat of Profile.ProfileName and then its folder. Throws
// GameError when the folder still holds files the game did not put there
// (the career itself is gone by then).
void DeleteProfile();

// Whether a profile of that name has a folder (false for a refused name).
bool ProfileExists(const std::string& name);
// Clears the list and adds the profile folder names, sorted ignoring case.
// Folders whose names the game would refuse are left out: they cannot be
// loaded, so offering them would only lead to an error.
void ListProfiles(os::TextList& list);
// For each name in order: loads it (name cut to 15 characters) and adds its
// SaveDate. The record in memory is that of the last name loaded. A profile
// that fails to load gets an empty date, its reason goes to the log, and the
// listing goes on (the player can still delete it).
void ListProfileDates(const os::TextList& names, os::TextList& dates);
