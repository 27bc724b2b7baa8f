/*
 * Feeds key codes to the headless engine's input and checks what HandleDebugKeys does with them,
 * either through recording actions or through DebugState. Each action appends a word to one list,
 * so both the choice of action and the order of calls are compared. What a key does can depend on
 * earlier frames, so the tests play whole sequences of frames. The remaining tests save the render
 * surfaces to a temporary folder and read the overlay's output back from the engine's draw record.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "engine_rig.h"

namespace {

class DebugKeys : public EngineRig {
 protected:
  void SetUp() override {
    // The base has to run before any Frame: it fills in the input pointer and turns Settings.debug
    // on, without which no key acts.
    EngineRig::SetUp();
    actions.Beep = [this] { calls.push_back("beep"); };
    actions.WriteFreezeFile = [this](bool pose) { calls.push_back(pose ? "freeze pose" : "freeze"); };
    actions.WriteOpponentEntry = [this] { calls.push_back("opponent"); };
    actions.ResetPlayerVehicle = [this] { calls.push_back("reset"); };
    actions.PlaceCarAtCamera = [this] { calls.push_back("upright"); };
    actions.SetBeatenOpponents = [this](bool beaten) { calls.push_back(beaten ? "beaten all" : "beaten none"); };
  }
  // One frame with these keys held (all others up).
  void Frame(std::vector<int> held) {
    // A key from the previous call that is not named again must count as released, or a second
    // press could not be told from a long hold.
    input->ReleaseAll();
    for (int k : held) input->InjectKey(k, true);
    HandleDebugKeys(actions);
  }
  DebugKeyActions actions;
  std::vector<std::string> calls;
};

TEST_F(DebugKeys, EachKeyReachesItsActionOnlyInDebugMode) {
  const struct {
    // An empty inner list is a frame with every key up. In the first row frames 1 and 4 act, frame
    // 2 is the same press still held, and frame 3 is the release.
    std::vector<std::vector<int>> Frames;  // keys held, frame by frame
    std::vector<std::string> Calls;
  } cases[] = {
      {{{68}, {68}, {}, {68}}, {"beep", "freeze", "beep", "freeze"}},  // F10 once per press
      {{{42, 68}}, {"beep", "freeze pose"}},
      {{{87}, {87}}, {"beep", "opponent"}},                           // F11 once per press
      {{{25}, {25}}, {"reset", "reset"}},                             // P while held
      {{{20}}, {"upright"}},
      {{{88}, {42, 88}}, {"beaten none", "beaten all"}},
  };
  for (const auto& c : cases) {
    calls.clear();
    // The first row ends with key 68 down and the second begins with it down. Without this reset
    // the second row would look like one long press and record nothing.
    DebugState = {};
    for (const auto& keys : c.Frames) Frame(keys);
    EXPECT_EQ(calls, c.Calls);
  }
  // The rig turns this on again for each test, so switching it off here does not leak into the
  // others.
  Settings.debug = false;
  calls.clear();
  Frame({68});
  Frame({25});
  Frame({41});
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(DebugState.DebugOverlay);
}

TEST_F(DebugKeys, OverlayAndPhysicsDisplaySwitches) {
  Frame({41});
  EXPECT_TRUE(DebugState.DebugOverlay);
  Frame({});
  EXPECT_TRUE(DebugState.DebugOverlay) << "stays on";
  Frame({42, 41});
  EXPECT_FALSE(DebugState.DebugOverlay);
  Frame({15});
  EXPECT_TRUE(DebugState.PhysicsDebugDisplay);
  Frame({});
  EXPECT_FALSE(DebugState.PhysicsDebugDisplay) << "only while Tab is held";
}

TEST_F(DebugKeys, ShiftRSavesTheRenderSurfaces) {
  // The process id keeps test runs going on side by side apart. The folder is emptied first, so
  // files left by an earlier process with the same id cannot satisfy the checks.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("halvex-rs-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // Has to be set before CreateAll, which makes the surfaces that are saved below.
  Settings.reflres = 32;
  CreateAll();
  SaveRenderSurfaces(dir.string() + "/");
  for (const char* f : {"rs1.dds", "rs2.dds", "rs3.dds", "CarCubeMap.dds", "RoadCubeMap.dds"})
    EXPECT_TRUE(std::filesystem::exists(dir / f)) << f;
  std::filesystem::remove_all(dir);
}

TEST_F(DebugKeys, OverlayShowsLabelledValuesWithSixDigits) {
  const struct {
    double Value;
    // Six significant digits, not six decimals: 123456789 is rounded to 1.23457e+08, and 1000000
    // needs seven digits, so it turns to an exponent. Trailing zeros are dropped.
    const char* Text;
  } values[] = {{1.0 / 3, "0.333333"}, {123456789, "1.23457e+08"}, {0, "0"}, {-2.5, "-2.5"}, {1000000, "1e+06"}};
  for (const auto& v : values) EXPECT_EQ(FormatOverlayValue(v.Value), v.Text);

  Globals.FrameTime = 16.5;
  DebugOverlayData data;
  data.Markers = {{0, 0, 5}, {1, 0, 5}, {0, 0, -5}};  // the last is behind the camera
  data.Lines.push_back({{{"car_pos x:", 1.5}, {" y :", 2}, {" z :", -3.25}}});
  data.Lines.push_back({{{"car.RPM :", 2500}}});
  DrawDebugOverlay(data);
  EXPECT_TRUE(engine->Record().Items.empty()) << "nothing while the overlay is off";
  DebugState.DebugOverlay = true;
  DrawDebugOverlay(data);
  const gfx::DrawRecord& r = engine->Record();
  EXPECT_EQ(r.CountKind(gfx::DrawKind::Circle), 2);
  // The 16.5 comes from Globals.FrameTime, not from data, so the overlay adds this line itself.
  const gfx::DrawItem* first = r.FindText("ATE :16.5 culled :0");
  ASSERT_NE(first, nullptr) << r.Describe();
  EXPECT_EQ(first->Colour(), (gfx::Color{1, 0, 0, 1}));
  // Label and value are joined without a separator; the spaces in the text come from the labels "
  // y :" and " z :".
  EXPECT_NE(r.FindText("car_pos x:1.5 y :2 z :-3.25"), nullptr);
  EXPECT_NE(r.FindText("car.RPM :2500"), nullptr);
}

}  // namespace
