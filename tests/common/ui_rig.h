#pragma once
// A headless engine with the eight screen fonts, a texture factory and an
// input engine wired into TV, so widgets and dialogs can be driven frame by
// frame and asked afterwards what they drew.
#include <string>

#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/mouse.h"
#include "common/settings.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/screen2d.h"
#include "platform/gfx/text2d.h"
#include "platform/gfx/texture_factory.h"
#include "platform/input/input_engine.h"

struct UiRig {
  static gfx::EngineDesc Desc() {
    gfx::EngineDesc d;
    d.Headless = true;
    d.Width = 1024;
    d.Height = 768;
    return d;
  }

  gfx::Engine Engine{Desc()};
  gfx::Screen2D Screen2D{Engine};
  gfx::Text2D Text2D{Engine};
  gfx::TextureFactory Textures{Engine};
  input::InputEngine Input;

  UiRig() {
    Engine.InitWindowed(nullptr);
    Globals.ScreenWidth = 1024;
    Globals.ScreenHeight = 768;
    const int divisors[8] = {28, 65, 85, 18, 100, 50, 65, 100};
    for (int i = 0; i < 8; ++i)
      Text2D.CreateFont(std::to_string(i + 1), "DejaVu Sans", 1024 / divisors[i]);
    for (const char* name : {"cursor", "cursororbit", "cursorzoom"})
      Textures.CreateColorTexture(name, {1, 1, 1, 1});
    TV.Engine = &Engine;
    TV.Screen2D = &Screen2D;
    TV.Text2D = &Text2D;
    TV.TextureFactory = &Textures;
    TV.Input = &Input;
    MouseState = TMouseState{};
    Settings = TGameSettings{};
    SetMouseWindow(nullptr);
  }
  ~UiRig() { TV = EngineObjects{}; }
  UiRig(const UiRig&) = delete;
  UiRig& operator=(const UiRig&) = delete;

  // Starts a frame: clears the record and reads the mouse.
  void BeginFrame() {
    Engine.Clear();
    ReadMouse();
  }
  // Ends the frame; LastFrame() then holds what it drew.
  const gfx::DrawRecord& EndFrame() {
    Engine.RenderToScreen();
    return Engine.LastFrame();
  }
  void MoveMouse(int x, int y) { Input.InjectMouseMove(x, y); }
  void Button(input::MouseButton b, bool down) { Input.InjectButton(b, down); }
};
