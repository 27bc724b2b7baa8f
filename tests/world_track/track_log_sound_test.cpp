// What a load writes to the engine log, and the location's ambient sound
// through the sound manager (on the silent output).
#include <gmock/gmock.h>

#include <cstdlib>

#include "platform/os/log.h"
#include "platform_audio/sound_files.h"
#include "sound/vantor_sound_system.h"
#include "track_rig.h"

using ::testing::ContainerEq;

namespace {

// Checks the lines that loading and unloading a location leave in the log, and that its ambient
// sound lives exactly as long as the track unit. SetUp opens the log after the base SetUp, which
// creates the folder it lies in, and TearDown closes it before the base deletes that folder. The
// driver variable is set once for the suite, ahead of the first test that builds a sound manager.
class TrackLogSoundTest : public TrackRig {
 protected:
  static void SetUpTestSuite() { ::setenv("ALSOFT_DRIVERS", "null", 1); }
  void SetUp() override {
    TrackRig::SetUp();
    logPath_ = (dir_ / "debugfile.txt").string();
    os::OpenLog(logPath_);
    os::SetLogEnabled(true);
  }
  void TearDown() override {
    os::SetLogEnabled(false);
    os::CloseLog();
    TrackRig::TearDown();
  }
  std::vector<std::string> LogLines() const {
    std::ifstream in(logPath_);
    std::vector<std::string> lines;
    // Searching from position 0 matches just the start of a line, so "ss :" further along does not
    // drop it.
    for (std::string line; std::getline(in, line);)
      if (line.rfind("ss :", 0) != 0) lines.push_back(line);
    return lines;
  }
  std::string logPath_;
};

TEST_F(TrackLogSoundTest, TheLogShowsEachStepOfLoadingAndUnloading) {
  WriteLocation("logged");
  WriteModel("models/logged/road.tvm");
  WriteModel("models/obj/cone.tvm", 1);
  Write("Models/logged/track.ini", "[slot1]\nmodel=road.tvm\n");
  Write("Models/logged/obj.ini", "[0]\nmodel=cone.tvm\n");
  {
    // The track dies at the closing brace, so the list below is compared before unloading has
    // logged anything.
    auto track = Load("logged", 0);
    const std::string file = os::ProgramDir() + "Models\\logged\\track.ini";
    const std::vector<std::string> loading = {
        "TTrackUnit.LoadMap : " + file + " : Begin",
        "TTrackUnit.LoadMap : ustawienia",
        "TTrackUnit.LoadMap : shadery setup",
        "TTrackUnit.LoadMap : mapa",
        "TTrackUnit.LoadMap : obiekty",
        "TTrackUnit.LoadMap : pozycje startowe",
        "Loading : road.tvm",
        "Loading : cone.tvm",
        "texstart : " + std::to_string(track->SkyTexture) + " texend : " + std::to_string(track->FlareTexture),
        "TTrackUnit.LoadMap : " + file + " : End",
    };
    EXPECT_THAT(LogLines(), ContainerEq(loading));
  }
  const auto lines = LogLines();
  // Stops the test here if the log is too short, since size() - 2 would wrap round.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "TTrackUnit.UnLoadMap : " + os::ProgramDir() + "Models\\logged\\track.ini : Begin");
  EXPECT_EQ(lines.back(), "TTrackUnit.UnLoadMap : " + os::ProgramDir() + "Models\\logged\\track.ini : End");
}

TEST_F(TrackLogSoundTest, TheAmbientSoundLoopsForTheLocationsLifetime) {
  ASSERT_TRUE(soundtest::WriteTone(dir_ / "sfx/harbour.ogg", soundtest::FileKind::Ogg, 0.5));
  // Must exist before Load, and the tone file before it, for the location to have something to
  // start.
  SoundManager = std::make_unique<TVantorSoundSystem>(os::ProgramDir(), 100);
  WriteLocation("harbour");
  Write("Models/harbour/config.ini", "[ambient]\nsound=harbour.ogg\n");
  {
    auto track = Load("harbour");
    const TSound* sound = SoundManager->Find("harbour.ogg", 0);
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->Loop);
    EXPECT_EQ(sound->Kind, SoundStreamed);  // flat, from disk
    EXPECT_TRUE(SoundManager->IsPlaying("harbour.ogg", 0));
  }
  EXPECT_EQ(SoundManager->Find("harbour.ogg", 0), nullptr);
  // Releases the streamed file's manager before TearDown removes the folder.
  SoundManager.reset();
}

}  // namespace
