/*
 * Covers the text script that plays input into the game at given frames. ParseInputScript turns
 * the lines into events sorted by frame and throws a GameError for a line it can't read.
 * InputScriptPlayer then feeds the events that are due into an InputEngine and passes key presses
 * to a callback as well, the way the window's key handler would get them. The tests call Play with
 * rising frame numbers. The windowed test adds real mouse events, which must not disturb the
 * script's cursor.
 */
#include "shell/input_script.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/engine_objects.h"
#include "common/mouse.h"
#include "platform/app/message_loop.h"
#include "platform/app/window.h"

#include "platform/app/key_codes.h"
#include "platform/input/input_engine.h"
#include "platform/os/game_error.h"

namespace {

using Kind = InputScriptEvent::Kind;

// Eight script lines become eleven events. The tap at frame 1 is a press there and a release at
// frame 2; the click at frame 7 is a move and a press there and a release at frame 8. At frame 2
// the tap's release comes before the release of key 200, because the tap stands earlier in the
// file.
TEST(InputScript, ParsesEveryEventAndExpandsTapAndClick) {
  auto events = ParseInputScript(
      "# a comment line\n"
      "\n"
      "  3 key 200 down   # trailing comment\r\n"
      "1 tap 57\n"
      "5 move 100 -20\n"
      "6 button right down\n"
      "7 click 640 411\n"
      "9 wheel -2\n"
      "10 resize 800 600\n"
      "2 key 200 up\n",
      "test");
  // Sorted by frame, file order kept within a frame.
  struct Want {
    long long Frame;
    Kind Type;
    int Key;
    bool Down;
  } want[] = {
      {1, Kind::Key, 57, true},    {2, Kind::Key, 57, false},    {2, Kind::Key, 200, false},
      {3, Kind::Key, 200, true},   {5, Kind::Move, 0, false},    {6, Kind::Button, 0, true},
      {7, Kind::Move, 0, false},   {7, Kind::Button, 0, true},   {8, Kind::Button, 0, false},
      {9, Kind::Wheel, 0, false},  {10, Kind::Resize, 0, false},
  };
  // Stops here on a wrong count, since the loop and the indexed checks below would read past the
  // end.
  ASSERT_EQ(events.size(), std::size(want));
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].Frame, want[i].Frame) << i;
    EXPECT_EQ(events[i].Type, want[i].Type) << i;
    // The table holds 0 and false as fillers where a field has no meaning for the event, so Key
    // and Down are compared only for the kinds that use them.
    if (want[i].Type == Kind::Key) {
      EXPECT_EQ(events[i].Key, want[i].Key) << i;
    }
    if (want[i].Type == Kind::Key || want[i].Type == Kind::Button) {
      EXPECT_EQ(events[i].Down, want[i].Down) << i;
    }
  }
  EXPECT_EQ(events[4].X, 100);
  EXPECT_EQ(events[4].Y, -20);
  // Index 1 is the right button, the same index the mouse reading uses.
  EXPECT_EQ(events[5].Button, 1);
  EXPECT_EQ(events[6].X, 640);
  EXPECT_EQ(events[9].Notches, -2);
  EXPECT_EQ(events[10].X, 800);
  EXPECT_EQ(events[10].Y, 600);
}

TEST(InputScript, BadLinesNameTheSourceAndLine) {
  const char* bad[] = {
      "key 200 down",        // no frame
      "-1 key 200 down",     // negative frame
      "9223372036854775807 tap 1",  // no frame after it for the release
      "3",                   // no event
      "3 key 256 down",      // key out of range
      "3 key 0 down",        //
      "3 key 200",           // missing direction
      "3 key 200 pressed",   //
      "3 tap",               //
      "3 move 10",           //
      "3 move ten 10",       //
      "3 button side down",  //
      "3 click 1 2 3",       //
      "3 resize 800",        //
      "3 resize 0 600",      // no size
      "3 jump",              //
  };
  for (const char* line : bad) {
    try {
      ParseInputScript(std::string("# ok\n") + line + "\n", "script.txt");
      // Reached only when the parser returned without throwing.
      ADD_FAILURE() << "accepted: " << line;
    } catch (const GameError& e) {
      EXPECT_NE(std::string(e.what()).find("script.txt line 2"), std::string::npos) << e.what();
    }
  }
}

TEST(InputScript, PlayerFeedsTheInputEngineAndTheKeyHandler) {
  auto events = ParseInputScript(
      "0 key 42 down\n"  // left shift
      "0 tap 30\n"       // A
      "2 click 50 60\n"
      "4 wheel 3\n"
      "6 key 56 down\n"  // left alt
      "6 key 16 down\n",
      "test");
  input::InputEngine in;
  // The player takes the event list over; events must not be used after the move.
  InputScriptPlayer player(std::move(events));
  std::vector<app::KeyEvent> keys;
  auto onKey = [&](app::KeyEvent& k) { keys.push_back(k); };

  player.Play(0, in, onKey);
  EXPECT_TRUE(in.IsKeyPressed(app::Dik::A));
  EXPECT_TRUE(in.IsKeyPressed(app::Dik::LShift));
  // Shift comes first, so the key that carries the Shift flag is the second entry. The script has
  // to press it before the tap for the flag to be set.
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[1].Key, app::Dik::A);
  EXPECT_EQ(keys[1].VirtualKey, 'A');
  EXPECT_TRUE(keys[1].Shift);

  player.Play(1, in, onKey);
  EXPECT_FALSE(in.IsKeyPressed(app::Dik::A)) << "a tap lets go one frame later";

  player.Play(2, in, onKey);
  int x = 0, y = 0;
  in.GetAbsMouseState(x, y);
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, 60);
  input::MouseReading r = in.GetMouseState();
  EXPECT_TRUE(r.Buttons[0]);
  // The cursor started at 0, 0, so the jump to 50, 60 also counts as that much movement.
  EXPECT_EQ(r.MoveX, 50);
  EXPECT_EQ(r.MoveY, 60);
  player.Play(3, in, onKey);
  EXPECT_FALSE(in.GetMouseState().Buttons[0]);

  player.Play(5, in, onKey);  // frame 4's wheel is played late, not lost
  EXPECT_EQ(in.GetMouseState().Wheel, 3);
  // The two events of frame 6 are still waiting.
  EXPECT_FALSE(player.Finished());

  player.Play(6, in, onKey);
  // Shift, A, Alt and Q make four. The release of A at frame 1 added nothing, so the callback
  // hears of presses only.
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_TRUE(keys[3].Alt);
  EXPECT_EQ(keys[3].VirtualKey, 'Q');
  EXPECT_TRUE(player.Finished());
}

// A windowed run: the real pointer sits elsewhere and moves and clicks, and
// the game still sees only the script's cursor and buttons until the script
// has played its last event.
TEST(InputScript, InAWindowTheScriptOwnsTheCursor) {
  // The checks run from left to right, so video is started only when a display is named and the
  // run is not headless.
  if (std::getenv("DISPLAY") == nullptr || app::Headless() || !app::InitVideo())
    GTEST_SKIP() << "no X display";
  app::Window window("input script");
  ASSERT_TRUE(window.Show(320, 240, false));
  auto* sdl = static_cast<SDL_Window*>(window.NativeHandle());
  input::InputEngine in;
  in.AttachWindow(&window);
  in.SetRenderSize(320, 240);
  // ReadMouse has no engine argument; it works from the global objects, so the local engine is put
  // there for the test.
  TV.Input = &in;
  // Moves the real pointer and also queues a motion event, so that movement reaches the window
  // whether or not the warp produces one. The ten pumps with 2 ms between them leave the window
  // system some time to deliver its own events.
  auto realMouse = [&](int x, int y, bool press) {
    SDL_WarpMouseInWindow(sdl, x, y);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(sdl);
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
    if (press) {
      SDL_Event b{};
      b.type = SDL_MOUSEBUTTONDOWN;
      b.button.windowID = e.motion.windowID;
      b.button.button = SDL_BUTTON_RIGHT;
      b.button.x = x;
      b.button.y = y;
      SDL_PushEvent(&b);
    }
    for (int i = 0; i < 10; ++i) {
      app::PumpEvents(window, {});
      SDL_Delay(2);
    }
  };

  InputScriptPlayer player(ParseInputScript("0 move 100 50\n2 click 200 60\n", "test"));
  player.Play(0, in, {});
  // The real press is the right button, which this script never uses, so a leak can't be mistaken
  // for the script's own left click.
  realMouse(300, 200, true);
  ReadMouse();
  EXPECT_EQ(MouseState.MouseX, 100);
  EXPECT_EQ(MouseState.MouseY, 50);
  EXPECT_FALSE(MouseState.Right) << "the real button is not the script's";

  // The click's release is due at frame 3, so the script is unfinished and still owns the pointer
  // during the real move.
  player.Play(2, in, {});
  realMouse(20, 30, false);
  ReadMouse();
  EXPECT_EQ(MouseState.MouseX, 200);
  EXPECT_EQ(MouseState.MouseY, 60);
  EXPECT_TRUE(MouseState.Left);

  player.Play(3, in, {});
  ASSERT_TRUE(player.Finished());
  EXPECT_FALSE(in.PointerInjectedOnly()) << "the script is over: the mouse is the player's again";
  // The engine is a local of this test, so the global pointer to it must be cleared before it
  // goes.
  TV.Input = nullptr;
  in.AttachWindow(nullptr);
}

}  // namespace
