// The per-frame services of a location: slot effects, drawing by alpha, and
// the four render passes with their counters and conditions.
#include <bit>

#include "engine/reflection_cubes.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/mesh.h"
#include "track_rig.h"
#include "world/cube_feedback.h"

namespace {

// Builds the location "fx" from slot settings alone: all slots share one model file and differ
// just in the lines a test passes in. A slot's place in the vector becomes its section number, so
// slots[2] ends up as track->Slots[2].
class TrackFrameTest : public TrackRig {
 protected:
  // A location with one slot per line of `slots` ("[slotN]" keys without the header).
  std::unique_ptr<TTrackUnit> LoadSlots(const std::vector<std::string>& slots) {
    WriteLocation("fx");
    WriteModel("models/fx/piece.tvm");
    // This has to be on disk before Load runs, since the blink test looks the texture up by name
    // straight after loading.
    WriteTexture("Models/fx/def_emmisive.dds");
    std::string ini;
    for (std::size_t i = 0; i < slots.size(); ++i)
      ini += "[slot" + std::to_string(i) + "]\nmodel=piece.tvm\n" + slots[i] + "\n";
    Write("Models/fx/track.ini", ini);
    return Load("fx");
  }
};

TEST_F(TrackFrameTest, BlinkingSlotsSwapTheirGlowOnceASecondOnlyWhileVisible) {
  auto track = LoadSlots({"fx=1\n", "fx=1\nvisible=0\n"});
  const int lit = textures->GetTexture("def_emmisive");
  ASSERT_GE(lit, 0);
  gfx::Mesh& shown = *track->Slots[0].Mesh;
  gfx::Mesh& hidden = *track->Slots[1].Mesh;
  const int own = hidden.GetTextureEx(3, 0);

  track->AnimateSlotEffects(0.6);
  EXPECT_NE(shown.GetTextureEx(3, 0), lit);
  track->AnimateSlotEffects(0.6);  // past one second
  EXPECT_EQ(shown.GetTextureEx(3, 0), lit);
  EXPECT_EQ(hidden.GetTextureEx(3, 0), own);
  // The timer restarts at zero and does not carry over the extra 0.2 seconds, so the next swap
  // needs a full second again.
  EXPECT_EQ(track->BlinkTimer, 0);
  // From zero the steps reach 0.6, then 1.2, which swaps back and resets, then 0.6 again. That is
  // a single swap, so the slot shows its saved texture and not the glow.
  for (int i = 0; i < 3; ++i) track->AnimateSlotEffects(0.6);
  EXPECT_EQ(shown.GetTextureEx(3, 0), track->SavedEmissiveTexture);
  EXPECT_EQ(hidden.GetTextureEx(3, 0), own);
}

TEST_F(TrackFrameTest, ScrollPulseAndWobbleFollowTheirTimers) {
  auto track = LoadSlots({"fx=3\n", "fx=4\n", "fx=5\n"});
  track->AnimateSlotEffects(0.5);
  EXPECT_NEAR(track->Slots[0].Mesh->Group(0).UvOffset.x, -0.005f, 1e-6);
  EXPECT_NEAR(track->Slots[1].Mesh->Group(0).Colour.a, 0.75f, 1e-6);
  // The wobble is one percent of the height on a sine that runs at 5 radians per second: 5 * 0.5 =
  // 2.5.
  EXPECT_NEAR(track->Slots[2].Mesh->GetScale().y, 1 + 0.01 * std::sin(2.5), 1e-6);
  track->AnimateSlotEffects(0.6);  // the pulse wraps past one second
  EXPECT_EQ(track->PulseTimer, 0);
  // Both timers have seen 0.5 + 0.6 = 1.1 seconds. The pulse timer falls back to zero, while the
  // wobble timer keeps the whole sum.
  EXPECT_NEAR(track->WobbleTimer, 1.1, 1e-9);  // never wraps
}

TEST_F(TrackFrameTest, SlotsAreDrawnByTheirAlphaFlag) {
  auto track = LoadSlots({"", "alpha=1\n", "alpha=1\n", "shader=1\n"});
  // Slots 0 and 3 have no alpha flag and slots 1 and 2 have it, so both calls draw two meshes, and
  // together they cover the four slots once.
  for (const auto& [alpha, draws] : {std::pair{false, 2}, std::pair{true, 2}}) {
    Record().Clear();
    track->RenderSlotsByAlpha(alpha);
    EXPECT_EQ(Record().MeshDraws, draws) << alpha;
  }
  EXPECT_EQ(track->Slots[1].Mesh->Group(0).Blend, gfx::BlendMode::Alpha);
  EXPECT_TRUE(track->Slots[1].Mesh->Group(0).AlphaTest);
  // The road (shader 1) stays out of its own reflection; the flares are one draw.
  int pieces = 0;
  // The expected number is counted from the pieces and not fixed, because a slot's mesh is cut by
  // ground tile and may give more than one piece.
  for (const TReflectionPiece& p : track->ReflectionPieces) pieces += p.Slot != 3;
  Record().Clear();
  track->RenderReflectedSlots();
  EXPECT_EQ(Record().MeshDraws, pieces + 1);
}

TEST_F(TrackFrameTest, TheCubesDrawTheSlotsInPiecesOfGroundThatFollowTheirEffects) {
  WriteLocation("fx");
  WriteModel("models/fx/street.tvm", 300);  // two triangles, centres 100 m apart
  std::string ini;
  const char* slots[] = {"fx=4\n", "shader=6\n", "shader=1\n", "visible=0\n"};
  for (int i = 0; i < 4; ++i) ini += "[slot" + std::to_string(i) + "]\nmodel=street.tvm\n" + slots[i] + "\n";
  Write("Models/fx/track.ini", ini);
  auto track = Load("fx");
  int pieces[4] = {}, triangles[4] = {};
  for (const TReflectionPiece& p : track->ReflectionPieces) {
    ++pieces[p.Slot];
    triangles[p.Slot] += p.Mesh->TriangleCount();
    // A piece has to carry the effect of the slot it was cut from, or the cubes would show it with
    // a different look than the location itself.
    EXPECT_EQ(p.Mesh->Group(0).Effect, track->Slots[std::size_t(p.Slot)].Mesh->Group(0).Effect);
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(pieces[i], 2) << i;
    EXPECT_EQ(triangles[i], track->Slots[std::size_t(i)].Mesh->TriangleCount()) << i;
  }
  EXPECT_EQ(pieces[3], 0);  // hidden slots have none

  // The camera is placed before the call because the choice of pieces depends on where it stands
  // and looks. Clearing the record last keeps the count to this one call.
  const auto draws = [&](ReflectionCube cube, const gfx::Vec3& eye, const gfx::Vec3& look) {
    TV.MainCamera->SetPosition(eye);
    TV.MainCamera->SetLookAt(look);
    Record().Clear();
    track->RenderCubeSlots(cube);
    return Record().MeshDraws;
  };
  // From above, all in view: the road cube leaves the people and the road out.
  EXPECT_EQ(draws(ReflectionCube::Road, {0, 120, 0}, {0, 0, 0.01f}), 2);
  // Slots 0, 1 and 2 have two pieces each, which makes 6 for the car cube. The road cube above
  // gets just the two of slot 0.
  EXPECT_EQ(draws(ReflectionCube::Car, {0, 120, 0}, {0, 0, 0.01f}), 6);
  // Far down the street only the scenery still shows; looking away, nothing.
  EXPECT_EQ(draws(ReflectionCube::Car, {0, 2, 500}, {0, 2, 0}), 2);
  // The eye is where it was for the count of 2 above, so the drop to 0 comes from the view
  // direction and not from distance.
  EXPECT_EQ(draws(ReflectionCube::Car, {0, 2, 500}, {0, 2, 1000}), 0);
  // The camera faces the street here, so at 1000 m it is the reach that removes the scenery, even
  // for the road cube.
  EXPECT_EQ(draws(ReflectionCube::Road, {0, 2, 1000}, {0, 2, 0}), 0);

  // The pulse colours the pieces as it colours the slot.
  track->AnimateSlotEffects(0.5);
  // The count is not needed here. The call runs a cube draw after the effect step, so the loop
  // checks the pieces as that draw leaves them.
  draws(ReflectionCube::Road, {0, 120, 0}, {0, 0, 0.01f});
  for (const TReflectionPiece& p : track->ReflectionPieces)
    if (p.Slot == 0) {
      EXPECT_EQ(p.Mesh->Group(0).Colour.a, track->Slots[0].Mesh->Group(0).Colour.a);
    }
  // Without a fixed value the comparison above would also hold if neither the slot nor its pieces
  // had changed.
  EXPECT_NEAR(track->Slots[0].Mesh->Group(0).Colour.a, 0.75f, 1e-6);
}

TEST_F(TrackFrameTest, WithCarshadowOffTheShadowPassLeavesTheRoadShaderAlone) {
  auto track = LoadSlots({"shader=1\n"});
  TCarUnit& a = Car({0, 0, 0});
  // 77 is a marker value. If the pass bound its own texture in spite of the setting, the marker
  // would be gone.
  Shader("RoadShader").SetEffectParamTexture("shadowtexture", 77);
  Settings.carshadow = false;
  Record().Clear();
  track->RenderShadowMap(a, nullptr, nullptr, nullptr, nullptr, true);
  EXPECT_EQ(Record().SurfaceRenders, 0);
  EXPECT_EQ(Shader("RoadShader").ParamTexture("shadowtexture"), 77);
  // A null pointer means the matrix was never set on this shader, which is stronger than finding
  // an unchanged value.
  EXPECT_EQ(Shader("RoadShader").Param("ShadowMatrix"), nullptr);

  Settings.carshadow = true;
  track->RenderShadowMap(a, nullptr, nullptr, nullptr, nullptr, true);
  EXPECT_EQ(Record().EventCount("surface:shadowrs"), 1);
  EXPECT_EQ(Shader("RoadShader").ParamTexture("shadowtexture"), RenderResources.ShadowSurface->GetTexture());
  EXPECT_NE(Shader("RoadShader").Param("ShadowMatrix"), nullptr);
}

TEST_F(TrackFrameTest, TheShadowCameraCentresOnTwoCarsOnlyWhenTheyAreClose) {
  // The file has to exist before the location is loaded. Its value of 100 comes back below as the
  // height of the light camera.
  Write("Models/fx/config.ini", "[RoadShader]\nshadowcamdist=100\n");
  auto track = LoadSlots({});
  TV.MainCamera->SetPosition({-300, 20, 400});
  const struct {
    const char* what;
    gfx::Vec3 b;
    // Cars at (0,0,0) and (30,0,30) are about 42 apart, and the camera centres on their midpoint
    // (15,15). At 50 apart it already falls back to the x and z of the main camera, (-300, 400).
    gfx::Vec3 centre;
  } cases[] = {
      {"close", {30, 0, 30}, {15, 100, 15}},
      {"just apart", {50, 0, 0}, {-300, 100, 400}},
      {"far apart", {300, 0, 300}, {-300, 100, 400}},
  };
  TCarUnit& a = Car({0, 0, 0}, 30);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TCarUnit& b = Car(c.b);
    track->RenderShadowMap(a, &b, nullptr, nullptr, nullptr, true);
    const gfx::Vec3 p = TV.LightCamera->GetPosition();
    EXPECT_NEAR(p.x, c.centre.x, 1e-4);
    EXPECT_NEAR(p.y, c.centre.y, 1e-4);
    EXPECT_NEAR(p.z, c.centre.z, 1e-4);
    EXPECT_NEAR(TV.LightCamera->GetDirection().y, -1, 1e-4);  // straight down
    EXPECT_FLOAT_EQ(TV.LightCamera->FieldOfView(), 100);
  }
}

TEST_F(TrackFrameTest, LightRaysFollowEachCarsLights) {
  auto track = LoadSlots({});
  TCarUnit& a = Car({0, 0, 0});
  TCarUnit& b = Car({10, 0, 0});
  a.LightsOn = true;
  a.HeadlightRayDistance = 8;
  track->UpdateLightRays(a, &b);
  EXPECT_FLOAT_EQ(Shader("RoadShader").ParamFloat("LightRayIntens"), float(track->LightRayIntens));
  // The -1 is what an unset parameter would return, so reading 0 proves that the call wrote a zero
  // for the car with its lights off.
  EXPECT_FLOAT_EQ(Shader("RoadShader").ParamFloat("LightRayIntens2", -1), 0);
  // The car stands at the origin with heading 0, so a ray distance of 8 puts the light camera at z
  // = 8.
  EXPECT_NEAR(TV.LightCamera->GetPosition().z, 8, 1e-4);  // above the beam's end
  EXPECT_NEAR(TV.LightCamera->GetPosition().y, 1024, 1e-3);
  // Swapping the lights shows that both intensities are written again on a later call, so the
  // first car's old value does not linger.
  a.LightsOn = false;
  b.LightsOn = true;
  track->UpdateLightRays(a, &b);
  EXPECT_FLOAT_EQ(Shader("RoadShader").ParamFloat("LightRayIntens", -1), 0);
  EXPECT_FLOAT_EQ(Shader("RoadShader").ParamFloat("LightRayIntens2"), float(track->LightRayIntens));
}

TEST_F(TrackFrameTest, TheCarCubeDrawsTwoFacesAFrameTheRoadCubeWhatTheRoadShowsEveryFrame) {
  auto track = LoadSlots({"shader=1\n", ""});
  TCarUnit& car = Car({3, 0, 4});
  // The face set is a bit mask, so its bit count is the number of faces drawn per frame. The
  // assertion below makes sure that the view really leaves a face out, as otherwise the test would
  // prove no saving.
  const int road = std::popcount(unsigned(RoadReflectionFaces(*TV.MainCamera)));
  ASSERT_LT(road, 6);
  const struct {
    bool carreflex, roadreflex;
    // The car cube gives 2 faces * 4 frames = 8. The road cube gives its visible faces four times,
    // and a cube whose setting is off gives 0.
    int carFaces, roadFaces;  // after four frames
  } cases[] = {{true, true, 8, 4 * road}, {false, true, 0, 4 * road}, {true, false, 8, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.carreflex) + std::to_string(c.roadreflex));
    Settings.carreflex = c.carreflex;
    Settings.roadreflex = c.roadreflex;
    // Each case starts from the same counters, so the faces drawn in one case do not shift the
    // turn of the next.
    track->CarCubeCounter = track->RoadReflectionCounter = 0;
    Record().Clear();
    for (int frame = 0; frame < 4; ++frame) {
      track->RenderCarCubeMap(car);
      track->RenderRoadReflection(&car, nullptr, false);
    }
    EXPECT_EQ(Record().EventCount("surface:CMap"), c.carFaces);
    EXPECT_EQ(Record().EventCount("surface:CMap2"), c.roadFaces);
  }
  EXPECT_EQ(RenderResources.CarCubeMap->CubeCenter(), gfx::Vec3(3, 0.5f, 4));
  const gfx::Vec3 eye = TV.MainCamera->GetPosition();
  // Six square views of 90 degrees cover all directions around the centre without gaps or overlap.
  EXPECT_EQ(RenderResources.CarCubeMap->FaceCamera().FieldOfView(), 90);
  // The last case left this setting off, so it has to be turned on before the road cube is drawn
  // again.
  Settings.roadreflex = true;
  track->RenderRoadReflection(nullptr, nullptr, false);
  // The road cube is centred on the eye mirrored in the plane y = 0, and this works with no car at
  // all.
  EXPECT_EQ(RenderResources.RoadCubeMap->CubeCenter(), gfx::Vec3(eye.x, -eye.y, eye.z));
}

TEST_F(TrackFrameTest, ACubeIsNeverSampledWhileItIsDrawn) {
  const int car = RenderResources.CarCubeMap->GetTexture(), road = RenderResources.RoadCubeMap->GetTexture();
  const int black = textures->GetTexture("blacktex");
  {
    // The guard replaces the cube's texture by the black one wherever a shader samples that cube,
    // and its destructor puts it back. The braces end its life, which is why the checks after them
    // see the cube again.
    CubeFeedbackGuard guard(*scene, *RenderResources.CarCubeMap, black);
    EXPECT_EQ(Shader("reflection_Material").ParamTexture("reflectionTex"), black);
    EXPECT_EQ(Shader("chrome2_2d").ParamTexture("reflectionTex"), black);
    EXPECT_EQ(Shader("RoadShader").ParamTexture("gEnvTexture"), road);  // the other cube is fine
  }
  EXPECT_EQ(Shader("reflection_Material").ParamTexture("reflectionTex"), car);
  EXPECT_EQ(Shader("chrome2_2d").ParamTexture("reflectionTex"), car);
  {
    CubeFeedbackGuard guard(*scene, *RenderResources.RoadCubeMap, black);
    EXPECT_EQ(Shader("RoadShader").ParamTexture("gEnvTexture"), black);
  }
  EXPECT_EQ(Shader("RoadShader").ParamTexture("gEnvTexture"), road);
}

TEST_F(TrackFrameTest, NothingRunsForACarThatIsNotBuilt) {
  auto track = LoadSlots({""});
  TCarUnit& car = Car({0, 0, 0});
  car.Initialised = false;
  Record().Clear();
  // With the car not initialised, none of the three calls may render a surface, and the cube
  // counter must not move either, or the first built frame would start in the middle of a turn.
  for (int frame = 0; frame < 2; ++frame) {
    track->RenderCarCubeMap(car);
    track->RenderShadowMap(car, nullptr, nullptr, nullptr, nullptr, true);
    track->UpdateLightRays(car, nullptr);
  }
  EXPECT_EQ(Record().SurfaceRenders, 0);
  EXPECT_EQ(track->CarCubeCounter, 0);
}

}  // namespace
