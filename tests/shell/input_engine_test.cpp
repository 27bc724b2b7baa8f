/*
 * Checks the tables between SDL keys, DirectInput numbers and virtual keys, and the input engine
 * that holds keyboard and mouse state. The Inject calls stand in for real devices, so no window is
 * needed. Keys and buttons are state that lasts until released, while movement and wheel are sums
 * that GetMouseState hands out and clears. The cursor's absolute position is read separately,
 * through GetAbsMouseState.
 */
#include "platform/input/input_engine.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <set>

#include "platform/app/key_codes.h"

namespace {

TEST(KeyCodes, EveryKeyTheGameUsesHasItsDirectInputNumber) {
  struct Case {
    SDL_Scancode Sdl;
    int Dik;
  } cases[] = {
      {SDL_SCANCODE_ESCAPE, 1},    {SDL_SCANCODE_1, 2},          {SDL_SCANCODE_0, 11},
      {SDL_SCANCODE_BACKSPACE, 14}, {SDL_SCANCODE_TAB, 15},      {SDL_SCANCODE_Q, 16},
      {SDL_SCANCODE_W, 17},        {SDL_SCANCODE_E, 18},         {SDL_SCANCODE_P, 25},
      {SDL_SCANCODE_RETURN, 28},   {SDL_SCANCODE_LCTRL, 29},     {SDL_SCANCODE_A, 30},
      {SDL_SCANCODE_S, 31},        {SDL_SCANCODE_D, 32},         {SDL_SCANCODE_L, 38},
      {SDL_SCANCODE_GRAVE, 41},    {SDL_SCANCODE_LSHIFT, 42},    {SDL_SCANCODE_Z, 44},
      {SDL_SCANCODE_X, 45},        {SDL_SCANCODE_C, 46},         {SDL_SCANCODE_M, 50},
      {SDL_SCANCODE_RSHIFT, 54},   {SDL_SCANCODE_LALT, 56},      {SDL_SCANCODE_SPACE, 57},
      {SDL_SCANCODE_F1, 59},       {SDL_SCANCODE_F9, 67},        {SDL_SCANCODE_F10, 68},
      {SDL_SCANCODE_KP_7, 71},     {SDL_SCANCODE_KP_8, 72},      {SDL_SCANCODE_KP_9, 73},
      {SDL_SCANCODE_KP_4, 75},     {SDL_SCANCODE_KP_5, 76},      {SDL_SCANCODE_KP_6, 77},
      {SDL_SCANCODE_KP_PLUS, 78},  {SDL_SCANCODE_KP_1, 79},      {SDL_SCANCODE_KP_2, 80},
      {SDL_SCANCODE_KP_3, 81},     {SDL_SCANCODE_F11, 87},       {SDL_SCANCODE_F12, 88},
      {SDL_SCANCODE_RCTRL, 157},   {SDL_SCANCODE_RALT, 184},     {SDL_SCANCODE_UP, 200},
      {SDL_SCANCODE_PAGEUP, 201},  {SDL_SCANCODE_LEFT, 203},     {SDL_SCANCODE_RIGHT, 205},
      {SDL_SCANCODE_DOWN, 208},    {SDL_SCANCODE_PAGEDOWN, 209}, {SDL_SCANCODE_DELETE, 211},
  };
  // Both directions are checked, so a pair entered in only one of the tables fails here.
  for (const Case& c : cases) {
    EXPECT_EQ(app::DikFromScancode(c.Sdl), c.Dik) << SDL_GetScancodeName(c.Sdl);
    EXPECT_EQ(app::ScancodeFromDik(c.Dik), c.Sdl) << c.Dik;
  }
  // No two SDL keys share a number, and out-of-range input is safe.
  std::set<int> seen;
  // Scancode 0 is SDL's unknown key, so the walk starts at 1. A result of 0 means the key has no
  // number; many keys may share that, so it stays out of the set.
  for (int s = 1; s < SDL_NUM_SCANCODES; ++s) {
    int d = app::DikFromScancode(s);
    if (d != 0) {
      EXPECT_TRUE(seen.insert(d).second) << "number " << d << " twice";
    }
  }
  EXPECT_EQ(app::DikFromScancode(-1), 0);
  // SDL_NUM_SCANCODES is one past the last valid index, the first value a table lookup must
  // refuse.
  EXPECT_EQ(app::DikFromScancode(SDL_NUM_SCANCODES), 0);
  EXPECT_EQ(app::ScancodeFromDik(300), 0);
}

// The result is the character a key types, and 0 stands for a key that types none.
TEST(KeyCodes, VirtualKeysOfAUsLayout) {
  EXPECT_EQ(app::VirtualKeyFromDik(app::Dik::Q), 'Q');
  EXPECT_EQ(app::VirtualKeyFromDik(app::Dik::L), 'L');
  EXPECT_EQ(app::VirtualKeyFromDik(app::Dik::M), 'M');
  EXPECT_EQ(app::VirtualKeyFromDik(app::Dik::D1), '1');
  EXPECT_EQ(app::VirtualKeyFromDik(app::Dik::D0), '0');
  EXPECT_EQ(app::VirtualKeyFromDik(app::Dik::Back), app::Vk::Back);
  EXPECT_EQ(app::VirtualKeyFromDik(app::Dik::Numpad1), 0) << "keypad digits type nothing";
  EXPECT_EQ(app::VirtualKeyFromDik(app::Dik::F1), 0);
}

TEST(InputEngine, InjectedStateReadsLikeDeviceState) {
  input::InputEngine in;
  in.InjectKey(app::Dik::Up, true);
  EXPECT_TRUE(in.IsKeyPressed(200));
  EXPECT_FALSE(in.IsKeyPressed(208));
  // Numbers outside the key range, and 0, must read as not pressed.
  for (int bad : {-1, 0, 256, 1000}) EXPECT_FALSE(in.IsKeyPressed(bad)) << bad;
  in.InjectKey(1000, true);  // ignored, not a crash

  // Movement accumulates until read, then starts again from zero.
  in.InjectMouseMove(10, 20);
  // InjectMouseMove takes a position, not a distance. From 0, 0 the steps are 10 then 5 across and
  // 20 then -2 down, so the read gives 15 and 18, not 25 and 38.
  in.InjectMouseMove(15, 18);
  in.InjectWheel(1);
  in.InjectWheel(2);
  in.InjectButton(input::MouseButton::Right, true);
  input::MouseReading r = in.GetMouseState();
  EXPECT_EQ(r.MoveX, 15);
  EXPECT_EQ(r.MoveY, 18);
  EXPECT_EQ(r.Wheel, 3);
  EXPECT_TRUE(r.Buttons[1]);
  EXPECT_FALSE(r.Buttons[0]);
  r = in.GetMouseState();
  EXPECT_EQ(r.MoveX, 0);
  EXPECT_EQ(r.Wheel, 0);
  EXPECT_TRUE(r.Buttons[1]) << "buttons are state, not events";

  // Telling the engine a position or warping is no movement.
  in.SetMousePosition(100, 100);
  in.WarpCursor(200, 150);
  // The cursor went from 15, 18 to 200, 150; counted as movement, that would give a MoveX of 185.
  r = in.GetMouseState();
  EXPECT_EQ(r.MoveX, 0);
  int x = 0, y = 0;
  in.GetAbsMouseState(x, y);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 150);
  EXPECT_FALSE(in.SystemCursorPosition(x, y)) << "no window";

  // Lets go of keys and mouse buttons alike.
  in.ReleaseAll();
  EXPECT_FALSE(in.IsKeyPressed(200));
  EXPECT_FALSE(in.GetMouseState().Buttons[1]);
}

// Switching the devices off hides their state but does not wipe the keys: Space, injected
// beforehand, reads as pressed again once they are back on.
TEST(InputEngine, SwitchedOffDevicesReadIdle) {
  input::InputEngine in;
  in.InjectKey(app::Dik::Space, true);
  in.InjectButton(input::MouseButton::Left, true);
  in.InjectMouseMove(5, 5);
  in.Initialize(false, false);
  EXPECT_FALSE(in.IsKeyPressed(app::Dik::Space));
  input::MouseReading r = in.GetMouseState();
  EXPECT_FALSE(r.Buttons[0]);
  EXPECT_EQ(r.MoveX, 0);
  in.Initialize(true, true);
  EXPECT_TRUE(in.IsKeyPressed(app::Dik::Space));
}

}  // namespace
