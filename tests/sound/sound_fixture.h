#pragma once
// A sound manager over a temporary game folder (with its own sfx\ files made
// on the spot) on the silent output, and the engine log captured to a file
// so tests can read what the sound layer said.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/log.h"
#include "platform/os/message_box.h"
#include "platform_audio/sound_files.h"
#include "sound/vantor_sound_system.h"

class SoundTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Silent output for every device of the test program (read by the audio
    // library when it first starts).
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    os::SetMessageBoxHeadless(true);
  }

  void SetUp() override {
    logPath_ = dir / "debugfile.txt";
    os::OpenLog(logPath_);
    os::SetLogEnabled(true);
  }
  void TearDown() override {
    manager.reset();
    os::SetLogEnabled(false);
    os::CloseLog();
  }

  // Base folder as ProgramDir gives it: with a trailing separator.
  std::string Base() const { return dir.Path() + "/"; }

  void MakeManager(int effectsVolume = 100) {
    manager = std::make_unique<TVantorSoundSystem>(Base(), effectsVolume);
  }

  // A tone under sfx\ of the game folder.
  void Sfx(const std::string& name, double seconds = 0.3,
           soundtest::FileKind kind = soundtest::FileKind::Wav) {
    ASSERT_TRUE(soundtest::WriteTone(dir / ("sfx/" + name), kind, seconds)) << name;
  }
  void Text(const std::string& relative, const std::string& text) {
    soundtest::WriteText(dir / relative, text);
  }

  std::vector<std::string> LogLines() const {
    std::ifstream in(logPath_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  bool Logged(const std::string& line) const {
    auto lines = LogLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  int CountLogged(const std::string& line) const {
    auto lines = LogLines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  // Lines written from now on only.
  void ForgetLog() { os::OpenLog(logPath_); }

  int Samples() { return manager->Device().Library().SampleCount(); }

  soundtest::TempDir dir;
  std::string logPath_;
  std::unique_ptr<TVantorSoundSystem> manager;
};
