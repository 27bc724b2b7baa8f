#include "career/profiles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "common/helpers.h"
#include "common/settings.h"
#include "platform/os/ascii.h"
#include "platform/os/file_read.h"
#include "platform/os/file_list.h"
#include "platform/os/game_error.h"
#include "platform/os/log.h"
#include "platform/os/paths.h"
#include "career/save_game_file.h"

TSaveGame Profile;

namespace {

constexpr const char* kSaveFileName = "save.dat";

bool IsAsciiLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// The device names Windows reserves in every folder, with or without an
// extension: a profile folder of that name could not be copied there.
bool IsReservedDeviceName(const std::string& name) {
  const std::string stem = os::AsciiLower(name.substr(0, name.find('.')));
  for (const char* reserved : {"con", "prn", "aux", "nul"}) {
    if (stem == reserved) return true;
  }
  return stem.size() == 4 && (stem.rfind("com", 0) == 0 || stem.rfind("lpt", 0) == 0) && stem[3] >= '0' &&
         stem[3] <= '9';
}

bool IsQuickRace(const std::string& name) { return name == kQuickRaceProfileName; }

}  // namespace

bool IsValidProfileName(const std::string& name) {
  if (name == kQuickRaceProfileName) return true;
  if (name.empty() || name.size() > kMaxProfileNameLength) return false;
  for (char c : name) {
    if (!IsAsciiLetterOrDigit(c)) return false;
  }
  return !IsReservedDeviceName(name);
}

void CheckProfileName(const std::string& name) {
  if (IsValidProfileName(name)) return;
  if (name.empty()) throw GameError("no profile name given");
  if (name.size() > kMaxProfileNameLength) {
    throw GameError("profile name " + Quoted(name) + " is too long: at most 15 letters and digits");
  }
  if (IsReservedDeviceName(name)) {
    throw GameError("profile name " + Quoted(name) + " is not allowed: it is a reserved device name");
  }
  throw GameError("profile name " + Quoted(name) + " is not allowed: use only letters and digits");
}

std::string ProfilesFolder() { return SettingsFolder(); }

std::string ProfileFolder(const std::string& name) {
  CheckProfileName(name);
  return os::GamePath(ProfilesFolder() + "/" + name);
}

std::string ProfileSavePath(const std::string& name) {
  return os::GamePath(ProfileFolder(name) + "/" + kSaveFileName);
}

void NewProfile(TSaveGame& save) {
  save.SaveHeader = kSaveHeaderText;
  save.SaveVersion = kSaveVersionText;
  save.Money = 14000;
  save.Day = 1;
  save.Respect = 0;
  save.CurrentCar = 0;
  save.EventFlags.fill(0);
  for (auto& track : save.BestTimes) {
    for (TEventClock& time : track) {
      time.Minutes = 99;
      time.Seconds = 99;
      time.Milliseconds = 999;
    }
  }
  save.TrackPlace.fill(0);
  for (TCarSlot& slot : save.CarSlots) slot.Used = 0;
  for (auto& track : save.BeatenOpponents) track.fill(0);
}

void LoadProfile() {
  const std::string name = Profile.ProfileName;
  CheckProfileName(name);
  os::LogLine("load profile :" + name);
  if (IsQuickRace(name)) {
    // The quick race plays a fresh career that lives in memory only.
    NewProfile();
    return;
  }
  const std::string path = ProfileSavePath(name);
  std::error_code exists;
  if (!std::filesystem::exists(path, exists) && !exists) {
    NewProfile();
    SaveProfile();
    return;
  }

  RemoveStaleSaveTemps(ProfileFolder(name), kSaveFileName);
  std::string bytes;
  try {
    if (!os::ReadWholeFile(path, bytes))
      throw GameError(path + ": " + std::strerror(ENOENT));
  } catch (const GameError& error) {
    throw GameError("save file of profile " + name + " cannot be read: " + error.what());
  }
  if (bytes.size() < save_layout::kFileSize) {
    throw GameError("save file of profile " + name + " is damaged: " + std::to_string(bytes.size()) +
                    " bytes, expected " + std::to_string(save_layout::kFileSize));
  }
  if (bytes.size() > save_layout::kFileSize) {
    // The record is whole; whatever was appended (a copy tool, another
    // version's extra data) is left out and goes with the next save.
    os::LogLine("load profile : save file of profile " + name + " has " +
                std::to_string(bytes.size() - save_layout::kFileSize) +
                " bytes after its record; they are ignored");
    bytes.resize(save_layout::kFileSize);
  }

  // Parsed aside and taken over only when complete, so a failure can never
  // leave half a career in memory. Heap, not stack: the record is large.
  auto loaded = std::make_unique<TSaveGame>();
  DeserializeSaveGame(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), *loaded);
  loaded->CarSlots[0] = std::move(Profile.CarSlots[0]);
  // The folder decides where the next save goes: a copied or renamed folder
  // still carries the old name inside, and saving under that name would
  // overwrite the other profile.
  loaded->ProfileName = name;
  Profile = std::move(*loaded);
}

void SaveProfile() {
  const std::string name = Profile.ProfileName;
  CheckProfileName(name);
  if (IsQuickRace(name)) return;
  const std::string folder = ProfileFolder(name);
  try {
    os::CreateDirectories(folder);
  } catch (const GameError& error) {
    throw GameError("cannot save profile " + name + ": " + error.what());
  }
  Profile.SaveDate = DateTimeText(false).substr(0, save_layout::kDateCapacity);
  std::vector<std::uint8_t> bytes = SerializeSaveGame(Profile);
  RemoveStaleSaveTemps(folder, kSaveFileName);
  try {
    WriteSaveFile(os::GamePath(folder + "/" + kSaveFileName), bytes);
  } catch (const GameError& error) {
    throw GameError("cannot save profile " + name + ": " + error.what());
  }
}

void DeleteProfile() {
  const std::string name = Profile.ProfileName;
  CheckProfileName(name);
  if (IsQuickRace(name)) return;
  const std::filesystem::path folder = ProfileFolder(name);
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    os::LogLine("delete profile : no folder for " + name);
    return;
  }
  std::filesystem::path save = ProfileSavePath(name);
  if (!std::filesystem::remove(save, error) && error) {
    throw GameError("cannot delete the save file of profile " + name + ": " + error.message());
  }
  // Temporary files of a save that was cut off by a crash are ours too.
  RemoveStaleSaveTemps(folder.string(), kSaveFileName);
  if (!std::filesystem::remove(folder, error) && error) {
    os::ClearPathCache();
    throw GameError("the folder of profile " + name + " still holds other files and was kept (" +
                    folder.string() + "): " + error.message());
  }
  os::ClearPathCache();
}

bool ProfileExists(const std::string& name) {
  if (!IsValidProfileName(name)) return false;
  return os::DirectoryExists(ProfileFolder(name));
}

void ListProfiles(os::TextList& list) {
  list.Clear();
  for (const std::string& folder : os::ListFolders(ProfilesFolder())) {
    if (IsValidProfileName(folder) && !IsQuickRace(folder)) {
      list.Add(folder);
    } else {
      os::LogLine("list profiles : skipped the folder " + Quoted(folder) + ", not a profile name");
    }
  }
}

void ListProfileDates(const os::TextList& names, os::TextList& dates) {
  for (const std::string& entry : names.Lines()) {
    const std::string previousName = Profile.ProfileName;
    Profile.ProfileName = entry.substr(0, kMaxProfileNameLength);
    try {
      LoadProfile();
      dates.Add(Profile.SaveDate);
    } catch (const GameError& error) {
      // The record is still the previous profile's; it must keep its own
      // name, or the next save would write it over the damaged one.
      Profile.ProfileName = previousName;
      os::LogLine(std::string("list profiles : ") + error.what());
      dates.Add("");
    }
  }
}
