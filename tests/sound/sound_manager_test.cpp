// The sound manager: lookups by name and group, the once-per-frame rule,
// volumes, fades, sound lists and the log lines of every refusal.
#include <gtest/gtest.h>

#include "common/ui_sounds.h"
#include "sound/sound_fixture.h"

using soundtest::FileKind;

namespace {

// Find tries the name as given and then the extensions in a fixed order, ignoring case. All three
// beeps are in group 0, so only the extension can tell them apart.
TEST_F(SoundTest, NameWithoutExtensionFindsOggThenWavThenMp3) {
  Sfx("beep.ogg", 0.3, FileKind::Ogg);
  Sfx("beep.wav", 0.3, FileKind::Wav);
  Sfx("beep.mp3", 0.3, FileKind::Mp3);
  Sfx("Plain", 0.3, FileKind::Wav);  // a file without extension is found as it is
  MakeManager();
  // Loaded in the opposite order, so load order cannot be what decides.
  for (const char* name : {"beep.mp3", "beep.wav", "beep.ogg", "Plain"})
    manager->LoadSound(name, 100, 0, false, false, false);
  ASSERT_EQ(manager->LoadedCount(), 4);

  struct Case {
    const char* request;
    const char* unloadFirst;  // nullptr: nothing
    const char* found;        // nullptr: none
  };
  // The cases share one manager and must run in this order, because each unload stays in force.
  // With the ogg gone "beep" falls to the wav, then to the mp3, and after the third unload to
  // nothing.
  const Case cases[] = {
      {"BEEP", nullptr, "sfx\\beep.ogg"},  // names are not case-sensitive
      {"beep.wav", nullptr, "sfx\\beep.wav"},  // an exact name wins
      {"plain", nullptr, "sfx\\plain"},
      {"beep", "beep.ogg", "sfx\\beep.wav"},
      {"beep", "beep.wav", "sfx\\beep.mp3"},
      {"beep", "beep.mp3", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    if (c.unloadFirst) manager->UnloadSound(c.unloadFirst, 0);
    const TSound* s = manager->Find(c.request, 0);
    if (!c.found) {
      EXPECT_EQ(s, nullptr);
      continue;
    }
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->FileName, c.found);
  }
}

// PlaySound and IsPlaying accept a name without its extension, but StopSound does not: "engine"
// leaves the sound running. Case is still ignored, so "ENGINE.WAV" stops it. Callers that want to
// stop a sound must pass the full file name.
TEST_F(SoundTest, StopSoundUsesTheExactNameOnly) {
  Sfx("engine.wav", 2.0);
  MakeManager();
  manager->LoadSound("engine.wav", 100, 0, false, false, true);
  manager->PlaySound("engine", 0);
  ASSERT_TRUE(manager->IsPlaying("engine", 0));
  manager->StopSound("engine", 0);
  EXPECT_TRUE(manager->IsPlaying("engine.wav", 0));
  manager->StopSound("ENGINE.WAV", 0);
  EXPECT_FALSE(manager->IsPlaying("engine.wav", 0));
}

// A second PlaySound of the same sound before the next UpdateSounds is dropped and logged, and the
// first channel goes on. UpdateSounds marks the frame boundary, so a caller that never runs it
// would get one start only.
TEST_F(SoundTest, PlaySoundStartsOncePerFrame) {
  Sfx("click.wav", 1.0);
  MakeManager();
  manager->LoadSound("click.wav", 100, 0, false, false, false);
  const TSound* s = manager->Find("click.wav", 0);
  ASSERT_NE(s, nullptr);

  manager->PlaySound("click.wav", 0);
  int first = s->Channel;
  EXPECT_GE(first, 1);
  manager->PlaySound("click.wav", 0);
  EXPECT_EQ(s->Channel, first);
  EXPECT_EQ(CountLogged("ss :podwojne wywolanie (play) click.wav"), 1);

  manager->UpdateSounds(16);  // next frame
  manager->PlaySound("click.wav", 0);
  // A new start gets a new, higher channel number, which is how the test tells a restart from a
  // sound that simply went on.
  EXPECT_GT(s->Channel, first);
  EXPECT_EQ(CountLogged("ss :podwojne wywolanie (play) click.wav"), 1);
}

TEST_F(SoundTest, PlayIfStoppedVolumes) {
  Sfx("horn.wav", 5.0);
  MakeManager(80);
  manager->LoadSound("horn.wav", 50, 0, false, false, false);
  const TSound* s = manager->Find("horn", 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Volume, 40);  // effects 80 x list 50 %
  EXPECT_EQ(s->FullVolume, 40);

  struct Case {
    int setVolumePercent;  // -1: leave the volume alone
    int playPercent;
    int expected;
  };
  // Volume carries over from case to case. A start at 100 % keeps whatever is set, here 20, while
  // any lower percentage counts from FullVolume and not from the current volume: 75 % of 40 is 30,
  // and the next 25 % gives 10, not a quarter of 30.
  const Case cases[] = {
      {50, 100, 20},  // a lowered volume survives a start at 100 %
      {-1, 100, 20},
      {-1, 75, 30},   // 80 x 50 % x 75 %
      {-1, 25, 10},
      {100, 100, 40},
      {150, 100, 40},  // SetSoundVolume never goes above the list volume
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.setVolumePercent << " then " << c.playPercent);
    // PlayIfStopped leaves a playing sound alone, as the end of this test checks, so each case has
    // to stop it first.
    manager->StopSound("horn.wav", 0);
    manager->UpdateSounds(16);
    if (c.setVolumePercent >= 0) manager->SetSoundVolume("horn", c.setVolumePercent, 0);
    manager->PlayIfStopped("horn", 0, c.playPercent);
    EXPECT_EQ(s->Volume, c.expected);
    EXPECT_TRUE(manager->IsPlaying("horn", 0));
  }
  // Playing already: nothing changes, not even the volume.
  manager->UpdateSounds(16);
  int channel = s->Channel;
  manager->PlayIfStopped("horn", 0, 10);
  EXPECT_EQ(s->Channel, channel);
  EXPECT_EQ(s->Volume, 40);
}

TEST_F(SoundTest, FadeFrom80At0Point1With16msFramesStopsAfter50Frames) {
  Sfx("music.ogg", 3.0, FileKind::Ogg);
  MakeManager(80);
  manager->LoadSound("music.ogg", 100, 0, true, false, true);
  manager->PlaySound("music", 0);
  const TSound* s = manager->Find("music", 0);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->Volume, 80);
  manager->FadeDown("music", 0, true, 0.1);
  // Had this call replaced the first one, 50 x 16 = 800 would have ended the fade in the first
  // frame.
  manager->FadeDown("music", 0, true, 50.0);  // a running fade is not restarted

  // After 49 frames 78.4 is gone and 1.6 is left, which Volume shows as the whole number 2. The
  // sound must still be playing at this point.
  for (int frame = 1; frame <= 49; ++frame) manager->UpdateSounds(16);
  EXPECT_TRUE(s->Fading);
  EXPECT_EQ(s->Volume, 2);
  EXPECT_TRUE(manager->IsPlaying("music", 0));

  manager->UpdateSounds(16);
  EXPECT_FALSE(s->Fading);
  // The end of the fade stops the sound and puts its old volume back, so that the next start is
  // not silent.
  EXPECT_EQ(s->Volume, 80);
  EXPECT_FALSE(manager->IsPlaying("music", 0));
  EXPECT_EQ(s->Channel, 0);
}

TEST_F(SoundTest, StopAllCancelsFadesAndGivesTheVolumeBack) {
  Sfx("a.wav", 2.0);
  MakeManager(100);
  manager->LoadSound("a.wav", 100, 0, false, false, true);
  manager->PlaySound("a", 0);
  manager->FadeDown("a", 0, true, 0.1);
  // Ten frames take 10 x 1.6 = 16 off the 100, so StopAll meets the fade halfway. Without the
  // volume being restored there, the sound would stay quieter at later starts.
  for (int i = 0; i < 10; ++i) manager->UpdateSounds(16);
  const TSound* s = manager->Find("a", 0);
  ASSERT_LT(s->Volume, 100);
  manager->StopAll();
  EXPECT_FALSE(s->Fading);
  EXPECT_EQ(s->Volume, 100);
  EXPECT_FALSE(manager->IsPlaying("a", 0));
}

// A sound is identified by name and group together. The two copies of one file have their own
// volume, frequency, channel and once-per-frame mark, so nothing done to group 1 may show in group
// 0.
TEST_F(SoundTest, SameNameInTwoGroupsIsTwoSounds) {
  Sfx("engine.wav", 2.0);
  MakeManager();
  manager->LoadSound("engine.wav", 100, 0, false, true, true);
  manager->LoadSound("engine.wav", 60, 1, false, true, true);
  ASSERT_EQ(manager->LoadedCount(), 2);
  const TSound* player = manager->Find("engine", 0);
  const TSound* rival = manager->Find("engine", 1);
  ASSERT_NE(player, nullptr);
  ASSERT_NE(rival, nullptr);
  EXPECT_NE(player, rival);
  EXPECT_EQ(player->Volume, 100);
  EXPECT_EQ(rival->Volume, 60);
  EXPECT_EQ(manager->Find("engine", 2), nullptr);

  manager->PlaySound("engine", 0);
  manager->PlaySound("engine", 1);  // not a double call: another sound
  EXPECT_FALSE(Logged("ss :podwojne wywolanie (play) engine"));
  manager->SetSoundFrequency("engine", 30000, 1);
  EXPECT_EQ(player->Frequency, 0);
  manager->StopSound("engine.wav", 1);
  EXPECT_TRUE(manager->IsPlaying("engine", 0));
  EXPECT_FALSE(manager->IsPlaying("engine", 1));

  // UnloadSound finds the sound without its extension, unlike StopSound above, which needs
  // "engine.wav".
  manager->UnloadSound("engine", 1);
  EXPECT_TRUE(manager->IsPlaying("engine", 0));
  EXPECT_EQ(manager->LoadedCount(), 1);
}

// With the effects volume at 0 both ways of loading are skipped, so every later request meets a
// sound that is not there. PlaySound, PlayIfStopped and IsPlaying must cope with that and each log
// a line of their own.
TEST_F(SoundTest, EffectsVolumeZeroLoadsNothingAndOnlyLogs) {
  Sfx("click.wav");
  Sfx("menu.ogg", 0.5, FileKind::Ogg);
  Text("sfx/menu.rdi", "[1]\nname=click.wav\n3d=0\nmusic=0\n");
  MakeManager(0);
  manager->LoadSoundList("sfx/menu.rdi");
  manager->LoadSound("menu.ogg", 100, 0, true, false, true);
  EXPECT_EQ(manager->LoadedCount(), 0);
  EXPECT_EQ(Samples(), 0);

  manager->PlaySound("click.wav", 0);
  manager->PlayIfStopped("menu.ogg", 0, 100);
  EXPECT_FALSE(manager->IsPlaying("menu.ogg", 0));
  EXPECT_EQ(manager->Device().Library().PlayingChannels(), 0);
  EXPECT_TRUE(Logged("ss :brak dzwieku (play) click.wav"));
  EXPECT_TRUE(Logged("ss :no sfx!!! menu.ogg"));
  EXPECT_TRUE(Logged("ss :no soundmenu.ogg"));
}

TEST_F(SoundTest, MissingListShowsTheMessageAndLoadsNothing) {
  Sfx("click.wav");
  MakeManager();
  // The fixture makes message boxes headless, and their text then goes to stderr. The capture has
  // to start before the calls that raise the message.
  testing::internal::CaptureStderr();
  manager->LoadSoundList("sfx/nothing.rdi");
  manager->UnloadSoundList("sfx/nothing.rdi");
  std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("Error: No SFX filelist"), std::string::npos) << shown;
  EXPECT_EQ(manager->LoadedCount(), 0);
}

// These tones end by themselves in real time, even on the silent output. One is positional and one
// streamed, since both kinds have to notice their own end and be ready for another start.
TEST_F(SoundTest, FinishedSoundReportsNotPlaying) {
  Sfx("blip.wav", 0.08);
  Sfx("song.ogg", 0.15, FileKind::Ogg);
  MakeManager();
  manager->LoadSound("blip.wav", 100, 0, false, true, false);
  manager->LoadSound("song.ogg", 100, 0, true, false, false);
  for (const char* name : {"blip", "song"}) {
    SCOPED_TRACE(name);
    manager->PlaySound(name, 0);
    EXPECT_TRUE(manager->IsPlaying(name, 0));
    // The second lambda keeps the manager's frames going while the first one waits for the sound
    // to end.
    EXPECT_TRUE(soundtest::WaitFor([&] { return !manager->IsPlaying(name, 0); },
                                   [&] { manager->UpdateSounds(16); }));
    // And it can be started again.
    manager->UpdateSounds(16);
    manager->PlayIfStopped(name, 0, 100);
    EXPECT_TRUE(manager->IsPlaying(name, 0));
  }
}

TEST_F(SoundTest, ALoadedSoundTellsItsLength) {
  Sfx("tune.ogg", 1.25, FileKind::Ogg);
  Sfx("blip.wav", 0.5);
  MakeManager();
  manager->LoadSound("tune.ogg", 100, 0, false, false, false);
  manager->LoadSound("blip.wav", 100, 0, true, false, false);
  EXPECT_NEAR(manager->SoundSeconds("tune", 0), 1.25, 0.01);
  EXPECT_NEAR(manager->SoundSeconds("blip.wav", 0), 0.5, 0.01);
  // A sound that is not loaded under that name and group gives a length of 0, so a caller cannot
  // take 0 for a real duration.
  EXPECT_EQ(manager->SoundSeconds("blip.wav", 1), 0) << "not loaded in that group";
  EXPECT_EQ(manager->SoundSeconds("missing.ogg", 0), 0);
}

TEST_F(SoundTest, SoundListEntries) {
  for (const char* n : {"a.wav", "b.wav", "c.wav", "d.ogg", "e.wav", "f.wav"}) Sfx(n);
  // Sections 1, 3, 4 and 100 load, which makes the four sounds counted below. The missing section
  // 2 does not end the reading, nor does the missing file in section 5. Sections "intro" and 101
  // are never looked at.
  Text("sfx/mode.rdi",
       "; the mode's sounds\n"
       "[1]\nname=a.wav\n"                                    // defaults: 3d, vol 100, group 0
       "[3]\nname=b.wav\nvol=40\ngroup=2\n3d=0\nmusic=0\nloop=1\n"  // flat, in memory
       "[4]\nname=d.ogg\n3d=0\n"                              // flat and music: streamed
       "[5]\nname=missing.wav\n"
       "[intro]\nname=c.wav\n"                                // not a number: ignored
       "[100]\nname=e.wav\nvol=300\n"                         // one byte: at most 255
       "[101]\nname=f.wav\n");                                // past the last section
  MakeManager(100);
  manager->LoadSoundList("sfx/mode.rdi");
  EXPECT_EQ(manager->LoadedCount(), 4);

  struct Case {
    const char* name;
    int group;
    SoundKind kind;
    int listVolume;
    bool loop;
  };
  const Case cases[] = {
      {"a.wav", 0, SoundPositional, 100, false},
      {"b.wav", 2, SoundFlat, 40, true},
      {"d.ogg", 0, SoundStreamed, 100, false},
      {"e.wav", 0, SoundPositional, 255, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TSound* s = manager->Find(c.name, c.group);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Kind, c.kind);
    EXPECT_EQ(s->ListVolume, c.listVolume);
    EXPECT_EQ(s->Loop, c.loop);
    // The distances are the same for every kind, flat and streamed sounds included.
    EXPECT_EQ(s->MinDistance, 7);
    EXPECT_EQ(s->MaxDistance, 350);
  }
  EXPECT_EQ(manager->Find("c.wav", 0), nullptr);
  EXPECT_EQ(manager->Find("f.wav", 0), nullptr);
  EXPECT_TRUE(Logged("ss :No SOUND file " + Base() + "sfx\\missing.wav"));
  EXPECT_TRUE(Logged("ss :Sound loaded: sfx\\b.wav Group: 2"));
  EXPECT_TRUE(Logged("ss :no3d"));

  // Loading the list again skips what is there.
  manager->LoadSoundList("sfx/mode.rdi");
  // The name and the text run together without a space in this line, and the comparison is for the
  // whole line.
  EXPECT_TRUE(Logged("ss :a.wavalready loaded - skip"));
  EXPECT_EQ(manager->LoadedCount(), 4);

  // Unloading the list leaves sounds of other lists alone.
  manager->LoadSound("f.wav", 100, 0, false, false, false);
  manager->UnloadSoundList("sfx/mode.rdi");
  EXPECT_EQ(manager->LoadedCount(), 1);
  EXPECT_NE(manager->Find("f.wav", 0), nullptr);
  // Only f.wav is left, in the sample count and in the device's list, so unloading a list also
  // frees the samples and removes the sound objects.
  EXPECT_EQ(Samples(), 1);
  EXPECT_EQ(manager->Device().Count(), 1);
}

TEST_F(SoundTest, MoreThan101SoundsAreRefused) {
  Sfx("tick.wav", 0.05);
  MakeManager();
  // The limit is 101 and the loop runs one step past it: groups 0 to 100 fill every place, and the
  // load for group 101 is refused. One file is enough, because each group makes a separate sound.
  for (int g = 0; g <= TVantorSoundSystem::kMaxSounds; ++g)
    manager->LoadSound("tick.wav", 100, g, false, false, false);
  EXPECT_EQ(manager->LoadedCount(), TVantorSoundSystem::kMaxSounds);
  EXPECT_EQ(manager->Find("tick", TVantorSoundSystem::kMaxSounds - 1)->Group, 100);
  EXPECT_EQ(manager->Find("tick", TVantorSoundSystem::kMaxSounds), nullptr);
  EXPECT_TRUE(Logged("ss :too many sounds loaded (101) - skip tick.wav"));
  // Room again after an unload.
  manager->UnloadSound("tick", 0);
  manager->LoadSound("tick.wav", 100, TVantorSoundSystem::kMaxSounds, false, false, false);
  EXPECT_NE(manager->Find("tick", TVantorSoundSystem::kMaxSounds), nullptr);
}

// Every request for an unknown sound has to return normally and leave a line in the log. The lines
// are compared exactly, including missing spaces such as "no soundx", so rewording one breaks its
// case.
TEST_F(SoundTest, RequestsForMissingSoundsOnlyLog) {
  MakeManager();
  struct Case {
    // A plain function pointer takes only lambdas without captures. They cannot reach the
    // fixture's Base(), so the path is written as {base} and filled in by the loop.
    void (*request)(TVantorSoundSystem&);
    const char* line;
  };
  const Case cases[] = {
      {[](TVantorSoundSystem& m) { m.PlaySound("x", 0); }, "ss :brak dzwieku (play) x"},
      {[](TVantorSoundSystem& m) { m.PlayIfStopped("x", 0, 50); }, "ss :no sfx!!! x"},
      {[](TVantorSoundSystem& m) { EXPECT_FALSE(m.IsPlaying("x", 0)); }, "ss :no soundx"},
      {[](TVantorSoundSystem& m) { m.IsPlaying("x", 0); }, "ss :nil"},
      {[](TVantorSoundSystem& m) { m.SetSoundVolume("x", 50, 0); }, "ss :brak dzwieku x"},
      {[](TVantorSoundSystem& m) { m.SetSoundFrequency("x", 100, 0); }, "ss :brak dzwieku x"},
      {[](TVantorSoundSystem& m) { m.PauseSound("x", 0); }, "ss :no sound to pause!"},
      {[](TVantorSoundSystem& m) { m.FadeDown("x", 0, true, 0.1); }, "ss :no sound to fadedown!"},
      {[](TVantorSoundSystem& m) { m.UnloadSound("x", 0); }, "ss :no sound to unload! : x"},
      {[](TVantorSoundSystem& m) { m.SetSoundPosition("x", 0, {}, {}); },
       "ss :brak dzwieku (play) x"},
      {[](TVantorSoundSystem& m) { m.LoadSound("x.wav", 100, 0, false, true, false); },
       "ss :No SOUND file " "{base}" "sfx\\x.wav"},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    if (auto at = line.find("{base}"); at != std::string::npos) line.replace(at, 6, Base());
    SCOPED_TRACE(line);
    // Several cases expect the same line, so the log is emptied before each one. Otherwise a line
    // left by an earlier request would pass the check.
    ForgetLog();
    c.request(*manager);
    EXPECT_TRUE(Logged(line));
  }
  manager->StopSound("x", 0);  // says nothing at all
  manager.reset();
  EXPECT_TRUE(Logged("ss :fin destroy"));
}

// Pausing counts as not playing, both for IsPlaying and for the library's channel count, but the
// sound stays loaded and can be found. The sound loops, so it cannot have ended by itself.
TEST_F(SoundTest, PauseSilencesWhileLoaded) {
  Sfx("loop.wav", 1.0);
  MakeManager();
  manager->LoadSound("loop.wav", 100, 0, false, false, true);
  manager->PlaySound("loop", 0);
  manager->PauseSound("loop", 0);
  EXPECT_FALSE(manager->IsPlaying("loop", 0));
  EXPECT_EQ(manager->Device().Library().PlayingChannels(), 0);
  EXPECT_NE(manager->Find("loop", 0), nullptr);
}

TEST_F(SoundTest, APausedSoundGoesOnInItsOwnChannel) {
  Sfx("loop.wav", 1.0);
  MakeManager();
  manager->LoadSound("loop.wav", 100, 0, false, false, true);
  auto& library = manager->Device().Library();
  manager->PlayIfStopped("loop", 0, 100);
  const int channel = manager->Find("loop", 0)->Channel;

  manager->UpdateSounds(16);
  manager->PauseSound("loop", 0);
  // On a paused sound PlayIfStopped resumes the same channel, and its percentage still applies: 50
  // % of 100 gives 50. The channel count shows that no second copy was started.
  manager->PlayIfStopped("loop", 0, 50);
  EXPECT_TRUE(manager->IsPlaying("loop", 0));
  EXPECT_EQ(manager->Find("loop", 0)->Channel, channel);
  EXPECT_EQ(manager->Find("loop", 0)->Volume, 50);
  EXPECT_EQ(library.ChannelCount(), 1);

  // A plain start of a paused sound replaces its channel rather than adding one.
  manager->UpdateSounds(16);
  manager->PauseSound("loop", 0);
  manager->PlaySound("loop", 0);
  EXPECT_TRUE(manager->IsPlaying("loop", 0));
  EXPECT_EQ(library.ChannelCount(), 1);
}

TEST_F(SoundTest, PositionalSoundsFollowTheirPositionAndTheListener) {
  Sfx("car.wav", 1.0);
  MakeManager();
  manager->LoadSound("car.wav", 100, 3, false, true, true);
  // The sound has no channel yet, so the position has to be remembered until PlaySound uses it.
  // The velocity is not carried into the start, which begins at zero.
  manager->SetSoundPosition("car", 3, {10, 0, 5}, {1, 0, 0});
  manager->PlaySound("car", 3);
  const TSound* s = manager->Find("car", 3);
  EXPECT_FLOAT_EQ(s->Position.x, 10);  // started where it was put
  EXPECT_EQ(s->Velocity, TSoundVector{});
  manager->SetSoundPosition("car", 3, {20, 0, 5}, {0, 0, 30});
  EXPECT_FLOAT_EQ(s->Position.x, 20);
  manager->SetListenerPosition({1, 2, 3}, {0, 0, 0});
  manager->SetListenerOrientation({0, 0, 1}, {0, 1, 0});
  EXPECT_FLOAT_EQ(manager->Device().ListenerPosition.z, 3);
  EXPECT_TRUE(manager->IsPlaying("car", 3));
}

// The interface code knows only PlayUiSound, which InstallUiSounds connects to the manager. The
// double-call line shows that the click went through PlaySound. Once the manager is destroyed the
// connection must be gone too, or the last call would reach a dead object.
TEST_F(SoundTest, UiSoundsPlayThroughTheManagerUntilItGoes) {
  Sfx("menu_click.ogg", 3.0, FileKind::Ogg);
  MakeManager();
  manager->LoadSound("menu_click.ogg", 100, 0, false, false, false);
  InstallUiSounds(*manager);
  PlayUiSound("menu_click.ogg");
  EXPECT_TRUE(manager->IsPlaying("menu_click.ogg", 0));
  PlayUiSound("menu_click.ogg");
  EXPECT_TRUE(Logged("ss :podwojne wywolanie (play) menu_click.ogg"));
  manager.reset();
  PlayUiSound("menu_click.ogg");  // no manager any more: nothing happens
}

}  // namespace
