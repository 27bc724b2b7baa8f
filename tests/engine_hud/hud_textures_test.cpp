// The HUD against the textures the game ships: every name it draws must be
// one the render resources and the car's gear digits are loaded under, or
// the instrument silently disappears.
#include <gtest/gtest.h>

#include "common/ui_rig.h"
#include "engine/hud.h"
#include "engine/render_resources.h"
#include "platform/os/paths.h"

namespace {

TEST(HudShippedTextures, EveryInstrumentFindsItsTexture) {
  UiRig rig;
  os::SetProgramDir(HALVEX_GAME_DIR);
  os::ClearPathCache();
  LoadCommonTextures();
  // As the player's car loads them for a five-speed box.
  for (int n = -1; n <= 5; ++n)
    rig.Textures.LoadTexture(os::ProgramDir() + "Textures/2d/gears/5/" + std::to_string(n) + ".png",
                             "gear" + std::to_string(n));
  Settings.hudshowwheel = true;
  Hud = THudState{};
  Hud.Car.HasTurbo = true;
  Hud.Car.PenaltyCount = 1;
  for (int gear : {-1, 0, 3}) {
    Hud.Car.Gear = gear;
    for (std::uint8_t layout : {kHudDials, kHudCornerTacho}) {
      Hud.HudLayout = layout;
      rig.BeginFrame();
      DrawHud(0);
      const gfx::DrawRecord& r = rig.EndFrame();
      std::vector<std::string> names = {"Tacho-RPM", "Tacho-ARROW", "Tacho-Limiter",
                                        "Tacho-ARROWWhite", "Tacho-Boost", "yellow",
                                        "gear" + std::to_string(gear)};
      if (layout == kHudDials) {
        names.push_back("Tacho-SPEED");
        names.push_back("Steer");
      }
      for (const std::string& name : names) {
        const gfx::DrawItem* item = r.FindTexture(name);
        ASSERT_TRUE(item) << name << " in layout " << int(layout) << "\n" << r.Describe();
        EXPECT_GE(item->TextureId, 0) << name;
      }
    }
  }
  Hud = THudState{};
}

// Both shipped languages fill every label the panels read, in both unit
// blocks, so no timer shows without its name.
TEST(HudShippedTexts, EveryPanelLabelIsWritten) {
  UiRig rig;
  os::SetProgramDir(HALVEX_GAME_DIR);
  os::ClearPathCache();
  Hud = THudState{};
  Hud.HudLayout = kHudPanelOnly;
  for (const char* language : {"english", "polski"}) {
    Globals.HudTexts = os::TextList::LoadFromFile(os::ProgramDir() + "lang/" + language + "/hud.txt");
    for (bool units : {true, false}) {
      Settings.units = units;
      for (int panel : {0, 1}) {
        rig.BeginFrame();
        DrawHud(panel);
        const gfx::DrawRecord& r = rig.EndFrame();
        std::vector<std::size_t> lines = {0, 1};
        if (panel == 0) lines.insert(lines.end(), {2, 3});
        else
          for (std::size_t n = 0; n < 8; ++n) lines.push_back((units ? 29 : 9) + n);
        for (std::size_t line : lines) {
          const std::string& text = Globals.HudTexts.Line(line);
          EXPECT_FALSE(text.empty()) << language << " line " << line;
          EXPECT_TRUE(r.FindText(text)) << language << " line " << line << ": " << text;
        }
      }
    }
  }
  Globals.HudTexts = os::TextList{};
  Hud = THudState{};
}

}  // namespace
