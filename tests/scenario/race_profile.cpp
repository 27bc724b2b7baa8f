/*
 * Prepares careers on disk for scenario runs and reads back what a run leaves there. A save is
 * built in memory from a new profile, two car slots are filled in, and the serialized bytes go to
 * the profile's save.dat inside the game folder. The run helpers then name that same profile in
 * the game's environment, so the profile has to be written before the run starts. Afterwards the
 * save can be read as raw bytes or as a whole TSaveGame.
 */
#include "scenario/race_profile.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include <gtest/gtest.h>

#include "career/profiles.h"
#include "career/save_game.h"

namespace scenario {

namespace {

void FillSlot(TCarSlot& slot, const std::string& car, const std::string& engine) {
  slot.Used = 1;
  slot.PaintRed = 0.8f;
  slot.PaintGreen = slot.PaintBlue = 0.1f;
  slot.PaintAlpha = 0.1f;
  // PartFiles hands out pointers, so this writes the car's name into the strings themselves. The
  // engine and hydraulics names are set afterwards and so stand whatever the loop wrote.
  for (std::string* part : slot.PartFiles()) *part = car;
  slot.EngineFile = engine;
  slot.HydroFile.clear();
}

}  // namespace

// A file that cannot be opened gives an empty vector, not an error, so check the size before
// indexing.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies four bytes in the host's byte order, which works at unaligned offsets too. There is no
// range check: `at` + 4 must not exceed the size.
std::int32_t I32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  std::int32_t v;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

std::string ProfileSaveFile(const GameFolder& folder, const std::string& profile) {
  return folder.Path("appdata/VantorGames/Halvexmontera/" + profile + "/save.dat");
}

static std::unique_ptr<TSaveGame> RaceCareer(const std::string& profile) {
  auto save = std::make_unique<TSaveGame>();
  // Comes first, so that the name, current car and slots set below replace what a new profile
  // holds.
  NewProfile(*save);
  save->ProfileName = profile;
  save->CurrentCar = 1;
  FillSlot(save->CarSlots[1], "bellamar", "bellamar_v8big");
  FillSlot(save->CarSlots[255], "tacana", "tacana_r4");
  return save;
}

static void WriteSave(const GameFolder& folder, const std::string& profile, const std::unique_ptr<TSaveGame>& save) {
  const std::vector<std::uint8_t> bytes = SerializeSaveGame(*save);
  const std::string path = ProfileSaveFile(folder, profile);
  // An output stream does not create missing folders; without this the open would fail for a new
  // profile.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The temporary stream closes at the end of this statement, so the file is complete before a
  // game is started on it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::map<std::string, std::string> CareerRunSettings(const std::string& profile, const std::string& startState,
                                                     const std::string& dumpPath, int frames) {
  return {{"HALVEX_START_STATE", startState},
          {"HALVEX_PROFILE", profile},
          {"HALVEX_AUTOPILOT", "1"},
          {"HALVEX_FIXED_FRAME_MS", "50"},
          {"HALVEX_WIDTH", "1280"},
          {"HALVEX_HEIGHT", "720"},
          {"HALVEX_SEED", "5"},
          {"HALVEX_STATE_DUMP", dumpPath},
          {"HALVEX_EXIT_AFTER_FRAMES", std::to_string(frames)}};
}

std::vector<nlohmann::json> RunStageScript(const GameFolder& folder, const std::string& profile,
                                           const std::string& startState, int frameMs, int frames) {
  const std::string dump = folder.Path("dump.jsonl");
  std::map<std::string, std::string> env = {{"HALVEX_START_STATE", startState},
                                            {"HALVEX_PROFILE", profile},
                                            {"HALVEX_FIXED_FRAME_MS", std::to_string(frameMs)},
                                            {"HALVEX_WIDTH", "640"},
                                            {"HALVEX_HEIGHT", "360"},
                                            {"HALVEX_SEED", "7"},
                                            {"HALVEX_STATE_DUMP", dump},
                                            {"HALVEX_INPUT_SCRIPT", folder.Path("script.txt")},
                                            {"HALVEX_EXIT_AFTER_FRAMES", std::to_string(frames)}};
  const RunResult r = RunGame(folder, {}, folder.Environment(env), 240000);
  // An EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value.
  // After a failed run the dump is still read and returned.
  EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
  return ReadDump(dump);
}

std::unique_ptr<TSaveGame> ReadProfileSave(const GameFolder& folder, const std::string& profile) {
  const std::string path = ProfileSaveFile(folder, profile);
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A missing file reads as zero bytes and is caught here as well, before anything is
  // deserialized. The failure does not stop the test, so callers must check for null.
  if (bytes.size() != save_layout::kFileSize) {
    ADD_FAILURE() << path << ": " << bytes.size() << " bytes, not a save file";
    return nullptr;
  }
  auto save = std::make_unique<TSaveGame>();
  DeserializeSaveGame(bytes.data(), bytes.size(), *save);
  return save;
}

void WriteRaceProfile(const GameFolder& folder, const std::string& profile) {
  WriteSave(folder, profile, RaceCareer(profile));
}

void WriteHydroProfile(const GameFolder& folder, const std::string& profile, const std::string& hydroFile,
                       bool introSeen) {
  auto save = RaceCareer(profile);
  // RaceCareer leaves slot 1 without a kit, so the name is set after it.
  save->CarSlots[1].HydroFile = hydroFile;
  if (introSeen)
    for (std::size_t flag : {10, 11, 12}) save->EventFlags[flag] = 1;
  WriteSave(folder, profile, save);
}

}  // namespace scenario
