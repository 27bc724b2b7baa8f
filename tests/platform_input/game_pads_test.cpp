// Game controllers through SDL's virtual joystick: what a real pad sends
// reaches the reading, plugging and unplugging mid-game is picked up, and
// the pad works the cursor where nobody drives.
#include "platform/input/game_pads.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/input_engine.h"

namespace {

using input::PadAxis;
using input::PadButton;

// A virtual pad with SDL's standard controller layout.
class VirtualPad {
 public:
  VirtualPad() {
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    joystick_ = index_ >= 0 ? SDL_JoystickOpen(index_) : nullptr;
  }
  ~VirtualPad() { Unplug(); }
  bool Ok() const { return joystick_ != nullptr; }
  void Axis(PadAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(joystick_, static_cast<int>(a), v); }
  void Button(PadButton b, bool down) { SDL_JoystickSetVirtualButton(joystick_, static_cast<int>(b), down); }
  void Unplug() {
    if (joystick_ == nullptr) return;
    SDL_JoystickClose(joystick_);
    SDL_JoystickDetachVirtual(index_);
    joystick_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }

 private:
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

TEST(GamePads, AVirtualPadsAxesAndButtonsReachTheReadingAndHotPlugIsFollowed) {
  input::GamePads pads;
  ASSERT_TRUE(pads.Enable());
  pads.Update();
  EXPECT_FALSE(pads.Reading().Connected) << "no pad on a test machine";

  {
    VirtualPad pad;
    ASSERT_TRUE(pad.Ok()) << SDL_GetError();
    pads.Update();
    ASSERT_TRUE(pads.Reading().Connected) << "plugged in while the game runs";
    EXPECT_EQ(pads.Names().size(), 1u);
    pad.Axis(PadAxis::RightTrigger, 32767);
    pad.Axis(PadAxis::LeftX, -16384);
    pad.Button(PadButton::DpadUp, true);
    pads.Update();
    EXPECT_FLOAT_EQ(pads.Reading().Axis(PadAxis::RightTrigger), 1.0f);
    EXPECT_FLOAT_EQ(pads.Reading().Axis(PadAxis::LeftX), -0.5f);
    EXPECT_TRUE(pads.Reading().Button(PadButton::DpadUp));
    EXPECT_FALSE(pads.Reading().Button(PadButton::A));
    pads.Rumble(1.0f, 0.5f, 100);  // a virtual pad has no motor; must not fail
  }
  pads.Update();
  EXPECT_FALSE(pads.Reading().Connected) << "unplugged: nothing stays held";
  EXPECT_FLOAT_EQ(pads.Reading().Axis(PadAxis::RightTrigger), 0.0f);

  VirtualPad again;
  ASSERT_TRUE(again.Ok());
  pads.Update();
  EXPECT_TRUE(pads.Reading().Connected) << "plugged back in";
}

TEST(GamePads, ConfigNamesRoundTrip) {
  for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
    EXPECT_EQ(input::PadButtonFromName(input::PadButtonName(static_cast<PadButton>(b))), static_cast<PadButton>(b));
  for (int a = 0; a < static_cast<int>(PadAxis::Count); ++a)
    EXPECT_EQ(input::PadAxisFromName(input::PadAxisName(static_cast<PadAxis>(a))), static_cast<PadAxis>(a));
  EXPECT_EQ(input::PadButtonFromName("leftshoulder"), PadButton::LeftShoulder);
  EXPECT_EQ(input::PadButtonFromName("Turbo"), PadButton::Count);
}

TEST(InputEnginePads, TheStickMovesTheCursorAndAClicksUnlessTheCarClaimedThePad) {
  input::InputEngine in;
  in.SetRenderSize(1000, 500);
  in.SetMousePosition(500, 250);
  input::PadReading pad;
  pad.Axes[static_cast<int>(PadAxis::LeftX)] = 1.0f;
  pad.Buttons[static_cast<int>(PadButton::A)] = true;
  pad.Buttons[static_cast<int>(PadButton::Start)] = true;
  in.Pads().Inject(pad);
  in.UpdatePads(100);  // a tenth of a second at full tilt: 0.09 render widths
  int x = 0, y = 0;
  in.GetAbsMouseState(x, y);
  EXPECT_EQ(x, 590);
  EXPECT_EQ(y, 250);
  EXPECT_TRUE(in.GetMouseState().Buttons[0]) << "A clicks";
  EXPECT_TRUE(in.IsKeyPressed(app::Dik::Escape)) << "Start is Escape";

  // Driving: the stick steers, the cursor stays, A is no click.
  in.ClaimPadForDriving();
  in.UpdatePads(100);
  EXPECT_TRUE(in.PadClaimedForDriving()) << "claimed in the frame before";
  in.GetAbsMouseState(x, y);
  EXPECT_EQ(x, 590);
  EXPECT_FALSE(in.GetMouseState().Buttons[0]);
  // Nobody drives any more: the claim lapses and the stick is the cursor's.
  in.UpdatePads(100);
  EXPECT_FALSE(in.PadClaimedForDriving());
  in.GetAbsMouseState(x, y);
  EXPECT_EQ(x, 680);

  pad.Buttons[static_cast<int>(PadButton::Start)] = false;
  in.Pads().Inject(pad);
  in.UpdatePads(16);
  EXPECT_FALSE(in.IsKeyPressed(app::Dik::Escape));
}

}  // namespace
