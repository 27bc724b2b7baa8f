/*
 * Tests the driving frame from its single effects up to whole frames by reading the engine's draw
 * record, never pixels. The fixture tests call the post effects, the radial blur update, the frame
 * runner or the loading screen directly, while the headless test renders complete frames through
 * its own FrameScene. An open frame is read with Record(), a presented one with LastFrame().
 * Settings and shader parameters are shared state that outlives a single call, so table cases set
 * again the values they depend on.
 */
#include <bit>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/driving_frame.h"
#include "engine/loading_screen.h"
#include "engine/reflection_cubes.h"
#include "engine/render_resources.h"
#include "engine_rig.h"
#include "frame_scene.h"

namespace {

// The render resources are created before each test body, so tests may dereference the shaders in
// RenderResources without a null check.
class FramePieces : public EngineRig {
 protected:
  void SetUp() override {
    EngineRig::SetUp();
    CreateAll();
  }
  // Counts add up until the frame is presented; a screen clear does not reset them.
  const gfx::DrawRecord& Rec() { return engine->Record(); }
};

// The passes add up as two glow blurs from BeginPostEffects, one radial blur if it runs, and one
// glow overlay from ApplyBloom. Post without radial blur therefore gives 2 + 0 + 1 = 3, and with
// it 2 + 1 + 1 = 4.
TEST_F(FramePieces, PostEffectsRunOnlyWithPostOnAndOnlyWhereAsked) {
  gfx::Shader& blur = *RenderResources.RadialBlurShader;
  const struct {
    bool Post, RadialActive;
    float BlurAlpha, BlurSpread;  // what the car's speed and place set
    int Passes;        // full-screen passes of the three calls together
    bool Radial;       // the radial blur ran (its copy of the frame and its pass)
  } cases[] = {{false, false, 1, 5, 0, false}, {false, true, 1, 5, 0, false}, {true, false, 1, 5, 3, false},
               {true, true, 1, 5, 4, true},
               // A blur that would not show is skipped, copy and all: faded
               // out to the side, or standing still.
               {true, true, 0, 5, 3, false}, {true, true, 1, 0, 3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("post ") + (c.Post ? "on" : "off") + ", radial " + (c.RadialActive ? "on" : "off") +
                 ", alpha " + std::to_string(c.BlurAlpha) + ", spread " + std::to_string(c.BlurSpread));
    Settings.post = c.Post;
    PostEffects.RadialBlurActive = c.RadialActive;
    blur.SetEffectParamFloat("BlurAlpha", c.BlurAlpha);
    blur.SetEffectParamFloat("BlurSpread", c.BlurSpread);
    blur.SetEffectParamFloat("CenterStart", 0);
    engine->Clear();
    BeginPostEffects();
    ApplyRadialBlur();
    ApplyBloom();
    EXPECT_EQ(Rec().PostPasses, c.Passes);
    EXPECT_EQ(Rec().EventCount("copy:SceneMap"), c.Post ? 1 : 0) << "the glow's copy, once a frame";
    EXPECT_EQ(Rec().EventCount("copy:RadialBlurMap"), c.Radial ? 1 : 0);
    EXPECT_EQ(Rec().EventCount("pass:radial blur:0"), c.Radial ? 1 : 0);
    // Presenting closes the record, so the next case counts from zero.
    engine->RenderToScreen();
  }
}


// Settings.post is not touched here, so the test relies on the fixture leaving it on; with post
// off BeginPostEffects would draw no pass at all.
TEST_F(FramePieces, BloomBlurPassesDrawIntoTheirSurfacesAndLeaveOnlyTheLastPass) {
  BeginPostEffects();
  EXPECT_EQ(Rec().EventCount("pass:bloom:0"), 1);
  EXPECT_EQ(Rec().EventCount("pass:bloom:1"), 1);
  EXPECT_EQ(Rec().EventCount("pass:bloom:2"), 0) << "the glow is laid over the frame after the 3D";
  EXPECT_EQ(Rec().EventCount("surface:HBlurMap"), 1);
  EXPECT_EQ(Rec().EventCount("surface:FinalBlurMap"), 1);
  EXPECT_EQ(Rec().EventCount("copy:SceneMap"), 0) << "the blur reads the previous frame's copy";
  const gfx::Shader& bloom = *RenderResources.BloomShader;
  ASSERT_EQ(bloom.PassCount(), 4);
  // BeginPostEffects must leave the two blur passes disabled, or the later draw would run them
  // again. Both final passes stay enabled, and ApplyBloom picks between them: below, pass 2 runs
  // and pass 3 does not.
  for (int p = 0; p < 4; ++p)
    EXPECT_EQ(bloom.PassEnabled(p), p == kBloomCombinePass || p == kBloomPresentPass) << "pass " << p;
  ApplyBloom();
  // Without a window the glow goes over the frame.
  EXPECT_EQ(Rec().EventCount("pass:bloom:2"), 1);
  EXPECT_EQ(Rec().EventCount("pass:bloom:3"), 0);
  EXPECT_EQ(Rec().EventCount("into window"), 0);
}

// Each step logs the pass and clear counts at the moment it runs, so the log shows the order of
// the steps and also what the frame runner did between them.
TEST_F(FramePieces, DrivingFrameKeepsItsOrder) {
  Settings.post = true;
  PostEffects.RadialBlurActive = true;
  // A spread of zero would skip the radial blur, and the log would then read 2 passes at the cars
  // and 3 at the HUD.
  RenderResources.RadialBlurShader->SetEffectParamFloat("BlurSpread", 5);
  std::vector<std::string> log;
  // The returned lambda outlives this call, so it copies the name pointer; the log is taken by
  // reference because all steps append to the same one.
  auto step = [&](const char* name) {
    return [&, name] { log.push_back(std::string(name) + " " + std::to_string(Rec().PostPasses) + " " +
                                     std::to_string(Rec().Clears)); };
  };
  DrivingFrameSteps s;
  s.PhysicsAndCars = step("physics");
  s.TrackPasses = step("passes");
  s.CarEffects = step("effects");
  s.DebugKeys = step("keys");
  s.Scenery = step("scenery");
  s.Cars = step("cars");
  s.FlaresAndParticles = step("flares");
  s.StopLights = step("stoplights");
  s.Overlay = step("hud");
  std::uint64_t frames = engine->FrameCount();
  RunDrivingFrame(s);
  // Post passes so far and screen clears at each step: the two blur passes
  // before the clear, the radial blur between scenery and cars, the bloom
  // before the HUD.
  EXPECT_EQ(log, (std::vector<std::string>{"physics 0 0", "passes 0 0", "effects 0 0", "keys 0 0", "scenery 2 1",
                                           "cars 3 1", "flares 3 1", "stoplights 3 1", "hud 4 1"}));
  EXPECT_EQ(engine->FrameCount(), frames + 1) << "presented";
  EXPECT_EQ(engine->LastFrame().EventCount("sky"), 0) << "no sky was switched on";
}

TEST(FrameSceneHeadless, PostOffNeverRunsAPostPassInAWholeFrame) {
  for (bool post : {false, true}) {
    FrameSceneOptions o;
    o.Headless = true;
    o.RecordDraws = true;
    o.Width = 320;
    o.Height = 200;
    o.Post = post;
    // Declared inside the loop so that one scene is torn down before the next is built, as only
    // one may exist at a time.
    FrameScene scene(o);
    ASSERT_TRUE(scene.Ready());
    for (int i = 0; i < 3; ++i) {
      scene.RenderFrame();
      const gfx::DrawRecord& r = scene.Engine().LastFrame();
      SCOPED_TRACE("post " + std::string(post ? "on" : "off") + ", frame " + std::to_string(i));
      EXPECT_EQ(r.PostPasses, post ? 4 : 0);
      EXPECT_EQ(r.EventCount("copy:SceneMap"), post ? 1 : 0);
      EXPECT_EQ(r.EventCount("copy:RadialBlurMap"), post ? 1 : 0);
      // The track passes run either way: shadow map, the road reflection's
      // faces the view can show every frame, two car cube faces a frame.
      EXPECT_EQ(r.EventCount("surface:shadowrs"), 1);
      // Worked out from the camera as the frame left it, so the expected count matches the faces
      // that were drawn.
      const int roadFaces = std::popcount(unsigned(RoadReflectionFaces(*TV.MainCamera)));
      EXPECT_GE(roadFaces, 1);
      // Fewer than six shows that faces out of view really are skipped; drawing the whole cube
      // would fail here.
      EXPECT_LT(roadFaces, 6);
      EXPECT_EQ(r.EventCount("surface:CMap2"), roadFaces);
      EXPECT_EQ(r.EventCount("surface:CMap"), kCarCubeFacesPerFrame);
      // One sky for the main view and one for each car cube face, 1 + 2 = 3. The road reflection's
      // faces add none.
      EXPECT_EQ(r.EventCount("sky"), 1 + kCarCubeFacesPerFrame);
      EXPECT_GT(r.EventCount("particles"), 0);
      EXPECT_GT(r.EventCount("billboards"), 0);
    }
  }
}

// The -1 written to BlurStart before each call is a marker: it survives only if the call skipped
// its update. Calls 0 and 3 replace it, the others leave it.
TEST_F(FramePieces, RadialBlurFollowsThePointAheadOfTheCarEveryThirdCall) {
  Settings.post = true;
  gfx::Shader& blur = *RenderResources.RadialBlurShader;
  TV.MainCamera->SetPosition({0, 0.7f, -5});
  TV.MainCamera->SetLookAt({0, 0.7f, 10});
  int counter = 0;
  RadialBlurCar car{true, gfx::Mat4(1.0f), 100, &counter};
  std::vector<bool> updated;
  for (int call = 0; call < 6; ++call) {
    blur.SetEffectParamFloat("BlurStart", -1);
    UpdateRadialBlur(car);
    updated.push_back(blur.ParamFloat("BlurStart") != -1);
  }
  EXPECT_EQ(updated, (std::vector<bool>{true, false, false, true, false, false}));
  auto center = [&] { return std::get<gfx::Vec2>(*blur.Param("Center")); };
  EXPECT_NEAR(center().x, 0.5f, 1e-3f) << "straight ahead is the middle of the screen";
  EXPECT_NEAR(center().y, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(blur.ParamFloat("BlurWidth"), 0.2f);

  // Spread is 0.06 times the speed and CenterStart is 0.25 minus 0.003 times the speed. At 100
  // that gives 6 and -0.05, at 50 it gives 3 and 0.1.
  const struct {
    float CarX;     // the car moved sideways (the point ahead with it)
    float Speed;
    bool Right;     // Center right of the middle
    float Alpha, Spread, CenterStart;
  } cases[] = {
      {0, 0, false, 1, 0, 0.25f},
      {2, 100, true, 1, 6, -0.05f},
      {-2, 250, false, 1, 15, -0.5f},    // CenterStart stops at -0.5
      {0, -20, false, 1, 0, 0.25f + 0.06f},  // reversing: no spread
      {40, 50, true, 0, 3, 0.1f},        // far to the right: faded out
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("x " + std::to_string(c.CarX) + ", speed " + std::to_string(c.Speed));
    // Makes the next call one that updates; otherwise two of three cases would read the values of
    // the case before.
    counter = 0;
    car.ChassisMatrix = glm::translate(gfx::Mat4(1.0f), gfx::Vec3(c.CarX, 0, 0));
    car.Speed = c.Speed;
    UpdateRadialBlur(car);
    // With the car straight ahead Center lies on 0.5, where rounding could tip it to either side.
    if (c.CarX != 0) {
      EXPECT_EQ(center().x > 0.5f, c.Right);
    }
    EXPECT_NEAR(blur.ParamFloat("BlurAlpha"), c.Alpha, 1e-4f);
    EXPECT_NEAR(blur.ParamFloat("BlurSpread"), c.Spread, 1e-4f);
    EXPECT_NEAR(blur.ParamFloat("CenterStart"), c.CenterStart, 1e-4f);
  }
  // Neither without post nor for a car that is not built.
  blur.SetEffectParamFloat("BlurStart", -1);
  // An update is due again, so only the two guards can hold it back. They must also return before
  // the counter moves.
  counter = 0;
  Settings.post = false;
  UpdateRadialBlur(car);
  Settings.post = true;
  car.Initialised = false;
  UpdateRadialBlur(car);
  EXPECT_FLOAT_EQ(blur.ParamFloat("BlurStart"), -1);
  EXPECT_EQ(counter, 0);
}

// The angle is drawn first and advanced afterwards, wrapping at 360: from 300 the five calls draw
// 300, 320, 340, 0 and 20, and 40 is left for the next call.
TEST_F(FramePieces, LoadingScreenTurnsTheSpinnerTwentyDegreesPerCall) {
  SetLoadingSpinnerAngle(300);
  std::uint64_t frames = engine->FrameCount();
  std::vector<float> angles;
  for (int i = 0; i < 5; ++i) {
    DrawLoadingScreen();
    const gfx::DrawRecord& r = engine->LastFrame();
    ASSERT_EQ(r.Clears, 1);
    const gfx::DrawItem* spinner = r.FindTexture("loading");
    ASSERT_NE(spinner, nullptr) << r.Describe();
    EXPECT_EQ(spinner->Kind, gfx::DrawKind::RotatedTexture);
    EXPECT_NEAR(spinner->CenterX(), 0.97f * 800, 0.5f);
    EXPECT_NEAR(spinner->CenterY(), 0.95f * 600, 0.5f);
    EXPECT_NEAR(spinner->X2 - spinner->X1, 0.05f * 800, 0.5f);
    // 0.05 of the width is 40 pixels; taking the height from 600 would give 30 and squash the
    // spinner.
    EXPECT_NEAR(spinner->Y2 - spinner->Y1, 0.05f * 800, 0.5f) << "square, sized by the width";
    EXPECT_EQ(spinner->Colour(), gfx::kWhite);
    // The black box has to be the first item, as anything drawn before it would be covered.
    ASSERT_EQ(r.Items.front().Kind, gfx::DrawKind::Box);
    EXPECT_EQ(r.Items.front().Colour(), gfx::kBlack);
    angles.push_back(spinner->AngleDeg);
  }
  EXPECT_EQ(engine->FrameCount(), frames + 5) << "each call is one presented frame";
  EXPECT_EQ(angles, (std::vector<float>{300, 320, 340, 0, 20}));
  EXPECT_FLOAT_EQ(LoadingSpinnerAngle(), 40);
}

}  // namespace
