/*
 * Checks how keys and pad inputs are bound to actions, stored in config.ini and turned into action
 * amounts. Each test starts from the default bindings; the file tests write a config, read it into
 * a separate set and compare that with the expected keys. The input tests instead feed key and pad
 * states into an engine owned by the fixture, which the action functions reach through the global
 * TV.
 */
#include "common/key_bindings.h"

#include <gtest/gtest.h>

#include "common/engine_objects.h"
#include "common/settings.h"
#include "game_dirs.h"
#include "platform/app/key_codes.h"
#include "platform/input/input_engine.h"
#include "platform/os/ini_file.h"

namespace {

namespace Dik = app::Dik;

// Resets the global settings and bindings around each test, since the action functions read them.
class KeyBindingsTest : public GameDirsTest {
 protected:
  void SetUp() override {
    GameDirsTest::SetUp();
    Settings = TGameSettings{};
    KeyBindings = DefaultKeyBindings();
    TV.Input = &input_;
  }
  void TearDown() override {
    // The engine is a member of this fixture, so the global pointer must be dropped before the
    // fixture is destroyed.
    TV.Input = nullptr;
    KeyBindings = DefaultKeyBindings();
    GameDirsTest::TearDown();
  }
  // Replaces the whole config with the given text and parses it. The result is returned and not
  // stored in the global bindings.
  TKeyBindings ReadConfig(const std::string& body) {
    WriteFile(UserDir() / "config.ini", body);
    return ReadKeyBindings(os::IniFile((UserDir() / "config.ini").string()));
  }
  input::InputEngine input_;
};

TEST_F(KeyBindingsTest, AConfigWithoutTheSectionsPlaysWithTheKeysTheGameAlwaysUsed) {
  const TKeyBindings b = ReadConfig("[setup]\nres=1280x720\n");
  // Each action has two key slots, and 0 marks an empty one.
  EXPECT_EQ(b[GameAction::Throttle].Keys, (std::array<int, 2>{Dik::Up, 0}));
  EXPECT_EQ(b[GameAction::Handbrake].Keys, (std::array<int, 2>{Dik::Space, 0}));
  EXPECT_EQ(b[GameAction::CameraCustom].Keys, (std::array<int, 2>{Dik::F4, 0}));
  EXPECT_EQ(b[GameAction::HydroFrontLeft].Keys, (std::array<int, 2>{Dik::Q, Dik::Numpad7}));
  EXPECT_EQ(b[GameAction::HydroRearRight].Keys, (std::array<int, 2>{Dik::C, Dik::Numpad3}));
  EXPECT_EQ(PadInputName(b[GameAction::Throttle].Pad), "RightTrigger");
  EXPECT_EQ(PadInputName(b[GameAction::SteerLeft].Pad), "LeftX-");
}

TEST_F(KeyBindingsTest, WrittenBindingsReadBackAsTheyWereWithReadableNames) {
  TKeyBindings b = DefaultKeyBindings();
  // Binding returns an empty text on success and the reason for the refusal otherwise.
  ASSERT_EQ(BindKey(b, GameAction::Throttle, 0, Dik::W), "") << "W belongs to a switch, another group";
  ASSERT_EQ(BindKey(b, GameAction::Throttle, 1, Dik::Numpad8), "");
  ASSERT_EQ(BindPad(b, GameAction::GearUp, PadInputFromName("RightShoulder")), "");
  WriteFile(UserDir() / "config.ini", "[setup]\nres=1280x720\n");
  os::IniFile ini((UserDir() / "config.ini").string());
  WriteKeyBindings(ini, b);
  EXPECT_EQ(ini.ReadString("keys", "throttle", ""), "W,Keypad8");
  EXPECT_EQ(ini.ReadString("keys", "hydro_front_left", ""), "Q,Keypad7");
  EXPECT_EQ(ini.ReadString("pad", "gear_up", ""), "RightShoulder");
  // The fallback "?" tells a missing entry from an empty one: an action without a pad input is
  // still written, with an empty value.
  EXPECT_EQ(ini.ReadString("pad", "camera_hood", "?"), "");
  const TKeyBindings back = ReadKeyBindings(ini);
  // Comparing each action, not just the three changed ones, shows that writing disturbs none of
  // the others.
  for (int a = 0; a < kGameActionCount; ++a) {
    EXPECT_EQ(back.Actions[a].Keys, b.Actions[a].Keys) << ActionName(static_cast<GameAction>(a));
    EXPECT_EQ(back.Actions[a].Pad, b.Actions[a].Pad) << ActionName(static_cast<GameAction>(a));
  }
}

TEST_F(KeyBindingsTest, AKeyAnotherActionHasIsRefusedWithItsOwner) {
  TKeyBindings b = DefaultKeyBindings();
  // The message names both the input and its present owner, in the same spelling the file uses.
  EXPECT_EQ(BindKey(b, GameAction::Brake, 0, Dik::Up), "Up is already bound to throttle");
  EXPECT_EQ(b[GameAction::Brake].Keys[0], Dik::Down) << "a refused binding changes nothing";
  // Both actions belong to the switches, so here the clash counts, while Space below is shared
  // with driving and is accepted.
  EXPECT_EQ(BindKey(b, GameAction::HydroAll, 0, Dik::Q), "Q is already bound to hydro_front_left");
  EXPECT_EQ(BindPad(b, GameAction::Lights, PadInputFromName("A")), "A is already bound to handbrake");
  // The switches share keys and pad inputs with driving, as the defaults do.
  EXPECT_EQ(BindKey(b, GameAction::HydroAll, 0, Dik::Space), "");
  EXPECT_EQ(BindPad(b, GameAction::HydroAll, PadInputFromName("A")), "");
}

// Entries are judged against the file as a whole. With throttle=Down and brake=Up both moves
// succeed, but brake=Up alone meets throttle's default and is refused, so brake keeps Down. A
// third key in a list is dropped because there are two slots.
TEST_F(KeyBindingsTest, ReadingAFileRefusesWhatCannotBeBoundAndKeepsEveryActionPlayable) {
  struct Case {
    const char* Config;
    GameAction Action;
    std::array<int, 2> Want;
  } cases[] = {
      // A swap in one file: each key freed before it is taken again.
      {"[keys]\nthrottle=Down\nbrake=Up\n", GameAction::Brake, {Dik::Up, 0}},
      {"[keys]\nthrottle=Down\nbrake=Up\n", GameAction::Throttle, {Dik::Down, 0}},
      // A clash: the later action is refused and keeps its own default.
      {"[keys]\nbrake=Up\n", GameAction::Brake, {Dik::Down, 0}},
      // Names ignore case; an unknown name is left out, the rest kept.
      {"[keys]\nlights=keypad5, Nosuchkey\n", GameAction::Lights, {Dik::Numpad5, 0}},
      {"[keys]\nlights=F,G,H\n", GameAction::Lights, {Dik::F, Dik::G}},
      // Empty: unbound on purpose.
      {"[keys]\nhandbrake=\n", GameAction::Handbrake, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadConfig(c.Config)[c.Action].Keys, c.Want) << c.Config << ActionName(c.Action);
  }
  // A trigger has no negative direction, so this name is not accepted. The action is left without
  // a pad input and does not fall back to its default.
  EXPECT_EQ(ReadConfig("[pad]\nthrottle=RightTrigger-\n")[GameAction::Throttle].Pad.Type, TPadInput::Kind::None);
  EXPECT_EQ(PadInputName(ReadConfig("[pad]\nsteer_left=rightx-\n")[GameAction::SteerLeft].Pad), "RightX-");
}

// Travel inside the dead zone counts as nothing and the rest is stretched to 0..1, so a resting
// stick at 0.1 gives 0 with a zone of 0.15.
TEST_F(KeyBindingsTest, PadInputsCountPastTheDeadZone) {
  input::PadReading pad;
  pad.Axes[static_cast<int>(input::PadAxis::RightTrigger)] = 0.575f;
  pad.Axes[static_cast<int>(input::PadAxis::LeftX)] = -0.1f;  // resting stick
  pad.Buttons[static_cast<int>(input::PadButton::A)] = true;
  input_.Pads().Inject(pad);
  // The setting is a percentage: 15 means 0.15 of the axis range.
  Settings.pad_deadzone = 15;
  EXPECT_NEAR(ActionAmount(GameAction::Throttle), 0.5, 1e-6) << "(0.575 - 0.15) / 0.85";
  EXPECT_TRUE(ActionHeld(GameAction::Throttle)) << "more than half way";
  EXPECT_EQ(ActionAmount(GameAction::SteerLeft), 0.0);
  EXPECT_TRUE(ActionHeld(GameAction::Handbrake));
  EXPECT_FALSE(ActionHeld(GameAction::Brake));
  // A key still works beside the pad.
  input_.InjectKey(Dik::Down, true);
  EXPECT_TRUE(ActionHeld(GameAction::Brake));
}

}  // namespace
