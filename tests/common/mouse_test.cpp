#include <gtest/gtest.h>

#include <limits>

#include "common/mouse.h"
#include "common/ui_rig.h"

using input::MouseButton;

TEST(MouseTest, AHeldClickIsSeenInItsFirstFrameOnly) {
  UiRig rig;
  // Per frame: the left button's state before the read, and whether a click is seen.
  struct Step {
    bool down;
    bool clicked;
  } steps[] = {{false, false}, {true, true}, {true, false}, {true, false},
               {false, false}, {true, true}, {false, false}};
  int frame = 0;
  for (const Step& s : steps) {
    rig.Button(MouseButton::Left, s.down);
    rig.BeginFrame();
    EXPECT_EQ(MouseClicked(), s.clicked) << "frame " << frame;
    rig.EndFrame();
    ++frame;
  }
  // A press and release between two reads is not seen.
  rig.Button(MouseButton::Left, true);
  rig.Button(MouseButton::Left, false);
  rig.BeginFrame();
  EXPECT_FALSE(MouseClicked());
  // A consumed click is gone for everything after it in the frame.
  rig.Button(MouseButton::Left, true);
  rig.BeginFrame();
  ASSERT_TRUE(MouseClicked());
  ConsumeClick();
  EXPECT_FALSE(MouseClicked());
}

TEST(MouseTest, OrbitingPinsTheCursorAndScalesMovement) {
  UiRig rig;
  Settings.mouse_orbit_sens = 3;
  rig.MoveMouse(200, 200);
  rig.BeginFrame();
  EXPECT_EQ(MouseState.MouseX, 200);
  EXPECT_EQ(MouseState.CursorName, "cursor");

  rig.Button(MouseButton::Right, true);
  rig.MoveMouse(210, 205);
  rig.BeginFrame();
  EXPECT_EQ(MouseState.MouseX, 200) << "the position stays while orbiting";
  EXPECT_EQ(MouseState.MoveX, 30);
  EXPECT_EQ(MouseState.MoveY, 15);

  // A factor edited far beyond the options' 1..10 saturates.
  Settings.mouse_orbit_sens = 2000000000;
  rig.MoveMouse(220, 195);
  rig.BeginFrame();
  EXPECT_EQ(MouseState.MoveX, std::numeric_limits<int>::max());
  EXPECT_EQ(MouseState.MoveY, std::numeric_limits<int>::min());
  Settings.mouse_orbit_sens = 3;
  rig.MoveMouse(210, 205);
  rig.BeginFrame();

  rig.MoveMouse(230, 205);
  rig.BeginFrame();
  EXPECT_EQ(MouseState.CursorName, "cursororbit");
  EXPECT_EQ(MouseState.PinnedX, 200);
  int x = 0, y = 0;
  rig.Input.GetAbsMouseState(x, y);
  EXPECT_EQ(x, 200) << "the cursor was put back where the orbit started";

  rig.Button(MouseButton::Right, false);
  rig.Button(MouseButton::Middle, true);
  rig.BeginFrame();
  rig.BeginFrame();
  EXPECT_EQ(MouseState.CursorName, "cursorzoom");
  rig.Button(MouseButton::Middle, false);
  rig.BeginFrame();
  rig.BeginFrame();
  EXPECT_EQ(MouseState.CursorName, "cursor");
}
