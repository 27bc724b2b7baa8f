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
#include "rig/engine_rig.h"

struct UiRig {
  static rig::RigDesc Desc() {
    rig::RigDesc d;
    d.Width = 1024;
    d.Height = 768;
    d.Fonts = true;
    d.RecordDraws = true;  // what the widgets drew is what the tests ask
    return d;
  }

  rig::EngineRig Rig{Desc()};
  gfx::Engine& Engine = *TV.Engine;
  gfx::Screen2D& Screen2D = *TV.Screen2D;
  gfx::Text2D& Text2D = *TV.Text2D;
  gfx::TextureFactory& Textures = *TV.TextureFactory;
  input::InputEngine& Input = *TV.Input;

  UiRig() {
    for (const char* name : {"cursor", "cursororbit", "cursorzoom"})
      Textures.CreateColorTexture(name, {1, 1, 1, 1});
  }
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
