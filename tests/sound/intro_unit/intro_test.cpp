// The intro mode frame by frame on the headless engine, with a real sound
// manager on the silent output: phases, logo movement, captions, the jingle
// and the Escape rule.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "common/game_state.h"
#include "common/settings.h"
#include "common/ui_rig.h"
#include "modes/intro_loop.h"
#include "platform/gfx/image.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"
#include "platform_audio/sound_files.h"
#include "sound/vantor_sound_system.h"

namespace {

constexpr double kFrameMs = 50;
constexpr float kW = 1024, kH = 768;

class IntroTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    os::SetMessageBoxHeadless(true);
  }

  void SetUp() override {
    base_ = dir_.Path() + "/";
    os::SetProgramDir(base_);
    os::ClearPathCache();
    Settings = TGameSettings{};
    Settings.lang = "english";
    soundtest::WriteText(dir_ / "lang/english/intro.txt",
                         "Vantor Games presents\nwith Orlin\nand Moxtel\n");
    soundtest::WriteText(dir_ / "sfx/intro.rdi",
                         "[1]\nname=Intro.mp3\nvol=100\nloop=0\ngroup=0\n3d=0\nmusic=1\n");
    ASSERT_TRUE(soundtest::WriteTone(dir_ / "sfx/Intro.mp3", soundtest::FileKind::Mp3, 30.0,
                                     22050, 2));
    for (const char* logo : {"logo", "vantorlogo", "orlinlogo", "moxtellogo"}) WriteLogo(logo);
    Scheduler = SchedulerState{};
    Scheduler.GameState = StateCode::Intro + 1;
    SoundManager = std::make_unique<TVantorSoundSystem>(base_, 100);
  }
  void TearDown() override {
    intro_.reset();
    SoundManager.reset();
    os::ClearPathCache();
  }

  void WriteLogo(const std::string& name) {
    std::filesystem::create_directories(dir_ / "Textures/intro");
    // PNG content under the .dds name: the loader goes by the file's bytes.
    gfx::detail::WriteImageFile(dir_ / ("Textures/intro/" + name + ".dds"), 4, 4,
                                std::vector<std::uint8_t>(4 * 4 * 4, 200));
  }

  // One frame; returns what it drew.
  const gfx::DrawRecord& Frame() {
    rig_.Engine.Clear();
    intro_->RunFrame(kFrameMs);
    return rig_.Engine.LastFrame();
  }
  // Frames until the intro reaches `phase` (at most `limit` frames).
  bool RunToPhase(int phase, int limit = 1000) {
    for (int i = 0; i < limit && intro_->IntroPhase < phase; ++i) Frame();
    return intro_->IntroPhase == phase;
  }
  bool JinglePlaying() { return SoundManager->IsPlaying(TIntro::kJingle, 0); }

  soundtest::TempDir dir_;
  std::string base_;
  UiRig rig_;
  std::unique_ptr<TIntro> intro_;
};

TEST_F(IntroTest, WaitsForTheFadeInThenStartsTheJingle) {
  intro_ = std::make_unique<TIntro>();
  EXPECT_EQ(Scheduler.FadeAlpha, 1.0);
  EXPECT_EQ(SoundManager->LoadedCount(), 1);
  int frames = 0;
  while (intro_->IntroPhase == 0 && frames < 100) {
    EXPECT_FALSE(JinglePlaying()) << "frame " << frames;
    EXPECT_EQ(intro_->IntroTime, 0.0);
    Frame();
    ++frames;
  }
  // The intro's fade runs at half speed: one second at 50 ms frames, and the
  // frame after it sees it done.
  EXPECT_GE(frames, 21);
  EXPECT_LE(frames, 23);
  EXPECT_TRUE(JinglePlaying());
  EXPECT_DOUBLE_EQ(intro_->IntroTime, kFrameMs / 1000);
}

TEST_F(IntroTest, PhasesLogosAndCaptions) {
  intro_ = std::make_unique<TIntro>();
  ASSERT_TRUE(RunToPhase(1));
  struct Case {
    int phase;
    const char* texture;
    float size[2];  // fractions of the screen width
    float startW;
    double endsAt;
    const char* caption;
  };
  const Case cases[] = {
      {2, "vantorlogo", {0.4f, 0.4f}, -1.8f, 6.5, "Vantor Games presents"},
      {3, "orlinlogo", {0.3f, 0.3f}, -2.0f, 12.25, "with Orlin"},
      {4, "moxtellogo", {0.4f, 0.4f}, -2.0f, 18, "and Moxtel"},
      {5, "logo", {0.7f, 0.35f}, -2.0f, 24, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texture);
    double before = intro_->IntroTime;
    const gfx::DrawRecord* frame = nullptr;
    for (int i = 0; i < 1000 && intro_->IntroPhase != c.phase; ++i) {
      before = intro_->IntroTime;
      frame = &Frame();
    }
    ASSERT_EQ(intro_->IntroPhase, c.phase);
    ASSERT_NE(frame, nullptr);
    EXPECT_GT(before, TIntro::kPhaseEnd[c.phase - 1]);
    EXPECT_LE(before, TIntro::kPhaseEnd[c.phase - 1] + kFrameMs / 1000 + 1e-9);
    // The start position, then one frame of movement at the edge speed.
    const double start = c.startW * kW;
    const double fade = std::min(0.5, std::fabs(start / kW - 0.5));
    EXPECT_NEAR(intro_->LogoX, start + kFrameMs * 0.0055 * fade * kW, 1e-6);

    const gfx::DrawItem* logo = frame->FindTexture(c.texture);
    ASSERT_NE(logo, nullptr) << frame->Describe();
    EXPECT_NEAR(logo->CenterX(), intro_->LogoX, 1);  // drawn where this frame moved it
    EXPECT_NEAR(logo->CenterY(), 0.5f * kH, 0.5f);
    EXPECT_NEAR(logo->X2 - logo->X1, c.size[0] * kW, 0.5f);
    EXPECT_NEAR(logo->Y2 - logo->Y1, c.size[1] * kW, 0.5f);

    // Through the middle band the logo crawls; the captions glow there.
    while (intro_->LogoX < 0.45 * kW) Frame();
    double x0 = intro_->LogoX;
    frame = &Frame();
    EXPECT_NEAR(intro_->LogoX - x0, kFrameMs * 0.000045 * kW, 1e-6);
    if (c.caption) {
      auto texts = frame->FindTexts(c.caption);
      ASSERT_EQ(texts.size(), 2u) << frame->Describe();
      const double glow = 1 - 2 * intro_->LogoFade;
      const gfx::DrawItem* big = texts[0]->FontName == "1" ? texts[0] : texts[1];
      const gfx::DrawItem* faint = texts[0]->FontName == "1" ? texts[1] : texts[0];
      EXPECT_EQ(faint->FontName, "4");
      EXPECT_NEAR(big->Colour().a, glow * 0.3, 0.01);
      EXPECT_NEAR(faint->Colour().a, glow * 0.1, 0.01);
      EXPECT_NEAR(big->CenterX(), kW - intro_->LogoX, 1.5);
      EXPECT_NEAR(faint->CenterX(), 2 * intro_->LogoX - 0.5 * kW, 1.5);
      EXPECT_NEAR(big->CenterY(), 0.9f * kH, 1.5);
    } else {
      EXPECT_TRUE(frame->TextsContaining("").empty()) << "the game's logo comes without a caption";
    }
  }
  // The game's logo comes to rest in the middle; past 24 seconds the intro
  // hands over.
  while (!Scheduler.LeaveRequested && intro_->IntroTime < 30) Frame();
  EXPECT_DOUBLE_EQ(intro_->LogoX, 0.5 * kW);
  // Past 24 seconds: the hand-over to the main menu; the phase stays 5.
  EXPECT_TRUE(Scheduler.LeaveRequested);
  EXPECT_EQ(Scheduler.NextGameState, StateCode::Menu);
  EXPECT_EQ(intro_->IntroPhase, 5);
  EXPECT_GT(intro_->IntroTime, 24.0);
  EXPECT_LE(intro_->IntroTime, 24.0 + kFrameMs / 1000 + 1e-9);
}

TEST_F(IntroTest, EscapeWaitsForTheFirstLogoThenLeavesWithTheJingleFading) {
  intro_ = std::make_unique<TIntro>();
  rig_.Input.InjectKey(1, true);  // held from the start
  ASSERT_TRUE(RunToPhase(1));
  while (intro_->IntroPhase == 1) {
    EXPECT_FALSE(Scheduler.LeaveRequested);
    Frame();
  }
  // The first frame of phase 2 with Escape still held leaves at once.
  EXPECT_EQ(intro_->IntroPhase, 2);
  EXPECT_TRUE(Scheduler.LeaveRequested);
  EXPECT_EQ(Scheduler.NextGameState, StateCode::Menu);
  const TSound* jingle = SoundManager->Find(TIntro::kJingle, 0);
  ASSERT_NE(jingle, nullptr);
  EXPECT_TRUE(jingle->Fading);
  // Rate 100 a second at the intro's step of seconds: silent and stopped
  // within the one-second fade-out, before the hand-over.
  int frames = 0;
  while (Scheduler.GameState == StateCode::Intro + 1 && frames < 100) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(Scheduler.GameState, StateCode::Menu);
  EXPECT_LE(frames, 22);
  EXPECT_FALSE(JinglePlaying());
  EXPECT_FALSE(jingle->Fading);
}

TEST_F(IntroTest, AMissingLogoLeavesAGapAndTheDestructorCleansUp) {
  std::filesystem::remove(dir_ / "Textures/intro/vantorlogo.dds");
  os::ClearPathCache();
  int texturesBefore = rig_.Textures.Count();
  intro_ = std::make_unique<TIntro>();
  EXPECT_EQ(rig_.Textures.Count(), texturesBefore + 3);
  ASSERT_TRUE(RunToPhase(2));
  bool captionShown = false;
  while (intro_->IntroPhase == 2) {
    const gfx::DrawRecord& frame = Frame();
    if (intro_->IntroPhase != 2) break;
    EXPECT_EQ(frame.CountKind(gfx::DrawKind::Texture), 0) << frame.Describe();
    captionShown = captionShown || !frame.FindTexts("Vantor Games presents").empty();
  }
  EXPECT_TRUE(captionShown);
  EXPECT_NE(Frame().FindTexture("orlinlogo"), nullptr);

  intro_.reset();
  EXPECT_EQ(rig_.Textures.Count(), texturesBefore);
  EXPECT_EQ(SoundManager->LoadedCount(), 0);  // the list is unloaded, the jingle with it
}

}  // namespace
