// The device layer under the manager: shared samples, loading against the
// base folder rather than the working folder, and its log lines.
#include <gtest/gtest.h>

#include "sound/sound_fixture.h"
#include "sound/sound_system.h"

using soundtest::FileKind;

namespace {

// Runs a bare TSoundSystem, without the manager, on top of the base fixture. LogSink copies each
// line the device reports into `lines`, so Said compares whole lines in memory and does not read
// the log file.
class SoundDeviceTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    device = std::make_unique<TSoundSystem>();
    device->LogSink = [this](const std::string& line) { lines.push_back(line); };
    device->SetBaseDir(Base());
  }
  void TearDown() override {
    // The sink writes into `lines`, which is declared after `device` and so is destroyed before
    // it. Resetting here lets the device report its last lines while the vector still exists.
    device.reset();
    SoundTest::TearDown();
  }
  bool Said(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  std::unique_ptr<TSoundSystem> device;
  std::vector<std::string> lines;
};

TEST_F(SoundDeviceTest, StartsWithTheListenerFactorsInForce) {
  EXPECT_GE(device->InitResult(), 0);
  EXPECT_FLOAT_EQ(device->Library().RolloffFactor(), 0.003f);
  EXPECT_FLOAT_EQ(device->Library().DistanceFactor(), 0.032f);
  EXPECT_FLOAT_EQ(device->Library().DopplerFactor(), 1.0f);
  // A refused factor keeps the one the library has.
  device->SetFactors(-1, 0.5f, 1);
  EXPECT_TRUE(Said("TSoundSystem: Unable to set RolloffFactor. ErrorCode: -6"));
  EXPECT_FLOAT_EQ(device->RolloffFactor, 0.003f);
  // The three factors are judged one by one: refusing -1 for the rolloff does not stop 0.5 from
  // being taken for the distance.
  EXPECT_FLOAT_EQ(device->DistanceFactor, 0.5f);
}

TEST_F(SoundDeviceTest, LoadingLogsAndSharesSamples) {
  Sfx("hit.wav", 1.0);
  TSound& a = device->NewSound();
  a.LoadSample("sfx\\Hit.wav", SoundPositional, 4);
  ASSERT_TRUE(a.Loaded);
  // The stored name is lower-cased, while the log line below keeps the spelling of the request.
  EXPECT_EQ(a.FileName, "sfx\\hit.wav");
  EXPECT_TRUE(Said("Sound loaded: sfx\\Hit.wav Group: 4"));

  TSound& b = device->NewSound();
  b.LoadSample("sfx\\hit.wav", SoundPositional, 4);
  ASSERT_TRUE(b.Loaded);
  EXPECT_EQ(b.Sample, a.Sample);  // no second copy of the file
  EXPECT_EQ(device->Library().SampleCount(), 1);
  EXPECT_EQ(device->FindSound("sfx\\hit.wav", 4), &b);  // the last one wins

  TSound& flat = device->NewSound();
  flat.LoadSample("sfx\\hit.wav", SoundFlat, 4);  // another kind: its own sample
  EXPECT_NE(flat.Sample, a.Sample);

  // Unloading one of the pair leaves the other playable.
  a.Unload();
  EXPECT_TRUE(Said("Sound unloaded: sfx\\hit.wav"));
  EXPECT_GE(b.PlaySound3D({}, {}, false), 1);
  device->PurgeUnloaded();
  // Three sounds were made and one unloaded, so the purge leaves two. `a` must not be used from
  // here on.
  EXPECT_EQ(device->Count(), 2);
  EXPECT_TRUE(Said("destroy : sfx\\hit.wav"));
}

TEST_F(SoundDeviceTest, LoadFailuresLeaveTheSoundUnloaded) {
  // The file exists and opens with the Ogg mark, so this load fails while reading the contents,
  // with an error code, not at the check for the file.
  soundtest::WriteText(dir / "sfx/broken.ogg", "OggS but not really");
  TSound& missing = device->NewSound();
  missing.LoadSample("sfx\\none.wav", SoundFlat, 0);
  EXPECT_FALSE(missing.Loaded);
  EXPECT_TRUE(Said("Sound not loaded: File \"sfx\\none.wav\" doesnt exists"));
  TSound& broken = device->NewSound();
  broken.LoadSample("sfx\\broken.ogg", SoundStreamed, 0);
  EXPECT_FALSE(broken.Loaded);
  EXPECT_TRUE(Said("Sound not loaded: sfx\\broken.ogg. ErrorCode: -3"));
  EXPECT_LT(broken.PlaySound3D({}, {}, false), 0);
  device->PurgeUnloaded();
  EXPECT_EQ(device->Count(), 0);
}

TEST_F(SoundDeviceTest, SettersReachOnlyALiveChannel) {
  Sfx("tone.wav", 1.0);
  TSound& s = device->NewSound();
  s.LoadSample("sfx\\tone.wav", SoundFlat, 0);
  // No channel exists yet, so the setters only store their values. Channel 0 means that the sound
  // has none.
  s.SetFrequency(11025);
  s.SetPosition({1, 2, 3});
  EXPECT_EQ(s.Frequency, 11025);
  EXPECT_EQ(s.Channel, 0);
  // The position given at the start replaces the {1, 2, 3} stored before. The number is kept in a
  // local because Stop sets s.Channel back to 0.
  int channel = s.PlaySound3D({4, 5, 6}, {}, true);
  ASSERT_GE(channel, 1);
  EXPECT_FLOAT_EQ(s.Position.x, 4);
  s.SetVolume(30);
  EXPECT_EQ(device->Library().ChannelStatus(channel), audio::kChannelPlaying);
  s.Stop();
  EXPECT_EQ(s.Channel, 0);
  EXPECT_EQ(device->Library().ChannelStatus(channel), audio::kChannelStopped);
}

}  // namespace
