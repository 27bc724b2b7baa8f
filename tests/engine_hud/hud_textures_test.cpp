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

}  // namespace
