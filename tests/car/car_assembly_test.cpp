// Building a car on the headless engine: body-special material rules, the
// lights, the tire reshape, the glass, drawing, and freeing everything.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "car/car_unit.h"
#include "car/drivetrain.h"
#include "common/engine_objects.h"
#include "common/settings.h"
#include "engine/render_resources.h"
#include "platform/app/key_codes.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/image.h"
#include "platform/gfx/material_factory.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/particle_system.h"
#include "platform/gfx/scene.h"
#include "platform/gfx/texture_factory.h"
#include "platform/input/input_engine.h"
#include "platform/os/game_error.h"
#include "platform/os/paths.h"
#include "rig/engine_rig.h"
#include "sound/vantor_sound_system.h"

namespace {

// Each row marks the fitted slots for one material type, then checks the type that comes back and
// the two flags. Slots can chain: rubber with slot 6 alone gives chrome, while slots 5 and 6
// together give gold. Since the order of the rules decides such rows, reordering them changes
// results even when no single rule does.
TEST(BodySpecials, RulesApplyInTheirOrder) {
  struct Case {
    const char* type;
    std::vector<int> slots;
    const char* result;
    bool tinted, special;
  } cases[] = {
      {"body", {1, 3}, "chromenotex", false, false},  // chrome body wins over matte
      {"body", {2, 3}, "bodymat", false, false},      // matte is tried before gold
      {"body", {2}, "goldnotex", false, false},
      {"body", {3}, "bodymat", false, false},
      {"rubber", {5, 6}, "gold", false, false},
      {"rubber", {6}, "chrome", false, false},
      {"chrome", {4}, "gold", false, false},
      {"chromenotex", {4}, "goldnotex", false, false},
      {"chrome", {4, 6}, "gold", false, false},
      {"glass", {7}, "chrome", false, false},
      {"glass", {4, 7}, "chrome", false, false},  // gold trim came first; the windows stay chrome
      {"standlights_red", {8}, "hazard_tinted", true, false},
      {"revlight", {8}, "hazard_tinted", true, false},
      {"headlights", {8}, "headlights", true, false},
      {"body", {9}, "bodyspecial", false, true},
      {"body", {1, 9}, "chromenotex", false, true},
      {"body", {0, 10}, "body", false, false},  // the spacer and slot 10 change no material
  };
  for (const Case& c : cases) {
    std::array<bool, kBodyModSlots> fitted{};
    for (int s : c.slots) fitted[s] = true;
    // Both flags start false for each row, so a true seen below was set by this call.
    bool tinted = false, special = false;
    EXPECT_EQ(BodyModMaterialType(c.type, fitted, tinted, special), c.result) << c.type;
    EXPECT_EQ(tinted, c.tinted) << c.type;
    EXPECT_EQ(special, c.special) << c.type;
  }
}

// The fixture owns the rig, while the four raw pointers are borrowed from TV and must not be used
// once the rig is gone. Cars are locals of the test bodies, so their destructors run before
// TearDown drops the rig. A car kept as a fixture member would outlive it.
class CarAssembly : public ::testing::Test {
 protected:
  void SetUp() override {
    rig::RigDesc desc;
    desc.Width = 640;
    desc.Height = 360;
    desc.RenderResources = true;
    rig_ = std::make_unique<rig::EngineRig>(desc);
    // These are read after the rig is constructed, because the rig is what sets up the objects
    // behind TV.
    engine = TV.Engine;
    textures = TV.TextureFactory;
    materials = TV.MaterialFactory;
    scene = TV.Scene;
  }
  void TearDown() override { rig_.reset(); }
  // Returns a copy, so a material fetched before an update does not show the change. Fetch it
  // again after each update.
  gfx::Material Mat(int index) const { return materials->Get(index); }
  int Named(const char* name) const { return materials->GetMaterialByName(name); }

  std::unique_ptr<rig::EngineRig> rig_;
  gfx::Engine* engine = nullptr;
  gfx::TextureFactory* textures = nullptr;
  gfx::MaterialFactory* materials = nullptr;
  gfx::Scene* scene = nullptr;
};

TEST_F(CarAssembly, StockCarIsBuiltWithItsGroupsAndWheels) {
  TCarUnit car;
  car.Create(3);
  car.LoadNamedCar("solano", "solano_v8");
  // The tint is set before InitCar, which picks the glass texture: 2 here leads to glasstex2
  // below.
  car.GlassTint = 2;
  car.InitCar(5, 0, -2, false, 90, true);
  ASSERT_TRUE(car.Initialised);
  ASSERT_NE(car.ChassisMesh, nullptr);
  const gfx::Mesh& chassis = *car.ChassisMesh;
  EXPECT_NE(car.GlassGroup, kNoGroup);
  EXPECT_NE(car.DriverGroup, kNoGroup);
  EXPECT_NE(car.StoplightsGroup, kNoGroup);
  EXPECT_EQ(chassis.GetTextureEx(0, car.GlassGroup), textures->GetTexture("glasstex2"));
  EXPECT_EQ(chassis.GetMaterial(car.BodyGroup), car.PaintMaterial);
  EXPECT_EQ(chassis.GetMaterial(car.StoplightsGroup), car.StopLightMaterial);
  // The number given to Create ends up in the material's name, so cars with different numbers get
  // paint materials with different names.
  EXPECT_EQ(Mat(car.PaintMaterial).Name, "matPaint3");
  EXPECT_NEAR(chassis.GetPosition().y, car.TireRadius - car.TireY, 1e-6) << "without a body it stands on its wheels";

  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(car.TireMeshes[i], nullptr);
    ASSERT_NE(car.RimMeshes[i], nullptr);
    // The tread reaches the tire radius, whatever the model's own size.
    const gfx::BoundingBox box = car.TireMeshes[i]->LocalBounds();
    // The local bounds leave out the mesh's scale, so they are multiplied by it before being
    // compared with the car's sizes.
    EXPECT_NEAR(box.Max.y * car.TireMeshes[i]->GetScale().y, car.TireRadius, 2e-3) << i;
    EXPECT_NEAR((box.Max.x - box.Min.x) * car.TireMeshes[i]->GetScale().x, car.TireWidthM, 2e-3) << i;
  }
  // The inner edge keeps the rim's size.
  const gfx::Mesh& tire = *car.TireMeshes[0];
  // The wheel's axle runs along x, so the distance of a vertex from the axle is taken from y and z
  // alone. The smallest such distance is the inner edge, which has to meet the rim at half its
  // diameter.
  float inner = 1e9f;
  for (const gfx::MeshVertex& v : tire.Geometry()[0]->Vertices)
    inner = std::min(inner, std::hypot(v.Position.y, v.Position.z));
  EXPECT_NEAR(inner * tire.GetScale().y, car.RimDiameter / 2, 1e-3);
  EXPECT_GT(car.CarValue, 0);
  EXPECT_GT(car.MaxPower, 0);
}

TEST_F(CarAssembly, AMissingBodyOrModelIsNamedWithTheFileThatNamedIt) {
  // Only GameError is caught, so an exception of another type fails the test, and a successful
  // build gives an empty string.
  auto errorOf = [](TCarUnit& car) -> std::string {
    try {
      car.InitCar(0, 0, 0, false, 0, true);
    } catch (const GameError& e) {
      return e.what();
    }
    return "";
  };
  TCarUnit car;
  car.Create(2);
  // Unknown names are accepted at this point. The error comes later, from InitCar, which must then
  // leave the car uninitialised and without a chassis.
  car.LoadNamedCar("nosuchbody", "nosuchengine");
  EXPECT_EQ(errorOf(car), "The car body file data\\body\\nosuchbody does not exist.");
  EXPECT_FALSE(car.Initialised);
  EXPECT_EQ(car.ChassisMesh, nullptr);

  // The same car object is used again after the failed build. The model is replaced after
  // LoadNamedCar, and the message still has to name solano as the body file, since that is where a
  // modder would look.
  car.LoadNamedCar("solano", "solano_v8");
  car.BodyModel = "nosuchmodel";
  EXPECT_EQ(errorOf(car),
            "The car model Models\\Cars\\nosuchmodel.tvm does not exist; the body file "
            "data\\body\\solano names it (model = nosuchmodel).");
}

TEST_F(CarAssembly, DrawCarShowsEveryGroupButTheGlassAndMaybeTheDriver) {
  TCarUnit car;
  car.Create(0);
  car.LoadNamedCar("solano", "solano_v8");
  car.InitCar(0, 0, 0, false, 0, true);
  gfx::Mesh& chassis = *car.ChassisMesh;
  // Without these checks the loop could pass for the wrong reason: a missing glass or driver group
  // equals kNoGroup, which matches no index, so nothing would be expected to be hidden.
  ASSERT_NE(car.GlassGroup, kNoGroup);
  ASSERT_NE(car.DriverGroup, kNoGroup);
  ASSERT_GT(chassis.GroupCount(), 3);
  for (bool withDriver : {true, false}) {
    SCOPED_TRACE(withDriver);
    chassis.EnableGroup(-1, false);  // whatever a pass left behind
    car.DrawCar(withDriver);
    for (int g = 0; g < chassis.GroupCount(); ++g) {
      // With the driver, just the glass is hidden. Without him, both the glass and the driver
      // group are.
      const bool shown = g != car.GlassGroup && (withDriver || g != car.DriverGroup);
      EXPECT_EQ(chassis.GroupEnabled(g), shown) << "group " << g;
    }
    // The glass pass shows the glass alone and leaves the groups as they were.
    const int draws = engine->Record().MeshDraws;
    car.DrawCarGlass();
    EXPECT_EQ(engine->Record().MeshDraws, draws + 1);
    for (int g = 0; g < chassis.GroupCount(); ++g) {
      const bool shown = g != car.GlassGroup && (withDriver || g != car.DriverGroup);
      EXPECT_EQ(chassis.GroupEnabled(g), shown) << "group " << g;
    }
  }
}

TEST_F(CarAssembly, TheLKeyTogglesTheLightsOncePerPressWithAClick) {
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  // The null driver has to be in the environment before the sound system starts, because OpenAL
  // Soft reads the variable when it initialises. With it the test needs no sound device.
  SoundManager = std::make_unique<TVantorSoundSystem>(os::ProgramDir(), 100);
  SoundManager->LoadSound("lights.ogg", 100, 0, false, false, false);
  TCarUnit car;
  car.Create(0);
  car.LoadNamedCar("solano", "solano_v8");
  car.InitCar(0, 0, 0, false, 0, true);
  const gfx::Mesh& chassis = *car.ChassisMesh;
  // The steps are press, hold, release, press, release. The hold must neither toggle nor click,
  // which fails if the code looks at the key's state alone and not at its change.
  struct Step {
    bool lDown;
    bool lightsOn;
    bool click;
  } steps[] = {{true, true, true}, {true, true, false}, {false, true, false}, {true, false, true}, {false, false, false}};
  for (const Step& s : steps) {
    TV.Input->InjectKey(app::Dik::L, s.lDown);
    SoundManager->UpdateSounds(16);
    // Stopping the click before the keys are read means that a sound found playing below was
    // started in this step, not left over from the one before.
    SoundManager->StopSound("lights.ogg", 0);
    ReadDrivingKeys(car);
    EXPECT_EQ(car.LightsOn, s.lightsOn);
    EXPECT_EQ(SoundManager->IsPlaying("lights.ogg", 0), s.click);
    EXPECT_EQ(chassis.GetMaterial(car.HeadlightsGroup), Named(s.lightsOn ? "matWhiteLights" : "matGlobal"));
  }
}

// A program folder that is the game's, except for the gear digits: every
// entry is a link into the game's folder, and Textures\2d\gears holds files
// whose width tells which one was loaded (10 x the folder's tag + 2 + gear).
class GearDigits : public CarAssembly {
 protected:
  void SetUp() override {
    CarAssembly::SetUp();
    game_ = os::ProgramDir();
    dir_ = std::filesystem::temp_directory_path() / ("halvex_gears_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    // The folders on the way to gears are made as real ones and their other entries are linked. If
    // Textures or 2d were a link itself, the digit files written below would land in the game's
    // own folder.
    LinkAllBut(game_, dir_, "Textures");
    LinkAllBut(std::filesystem::path(game_) / "Textures", dir_ / "Textures", "2d");
    LinkAllBut(std::filesystem::path(game_) / "Textures" / "2d", dir_ / "Textures" / "2d", "gears");
    for (const auto& [folder, tag] : std::vector<std::pair<std::string, int>>{{"auto", 0}, {"4", 4}, {"5", 5}}) {
      const auto gears = dir_ / "Textures" / "2d" / "gears" / folder;
      std::filesystem::create_directories(gears);
      for (int n = -1; n <= 6; ++n) {
        // Gear -1 to 6 gives widths 1 to 8 for auto, 41 to 48 for 4 and 51 to 58 for 5. No two
        // files share a width, and none is zero. The files go past both top gears, so a digit that
        // is not loaded was left out by the car and not for want of a file.
        const int width = 10 * tag + 2 + n;
        // One row of pixels at four bytes each, all 255. Only the width carries information.
        gfx::detail::WriteImageFile((gears / (std::to_string(n) + ".png")).string(), width, 1,
                                    std::vector<std::uint8_t>(std::size_t(width) * 4, 255));
      }
    }
    os::SetProgramDir(dir_.string() + "/");
    // Paths already looked up may point into the game's folder, so the cache is cleared whenever
    // the program folder changes.
    os::ClearPathCache();
  }
  void TearDown() override {
    // The rig goes first, while its folder still exists. Then the game's folder is restored, and
    // the temporary one is deleted last.
    CarAssembly::TearDown();
    os::SetProgramDir(game_);
    os::ClearPathCache();
    // This removes the symlinks themselves and does not follow them, so the game's files stay.
    std::filesystem::remove_all(dir_);
  }
  // The entry named by except is left for the caller to create. Links store the path as given, so
  // from must be absolute, and to must not yet hold entries of the same names, or create_symlink
  // throws.
  static void LinkAllBut(const std::filesystem::path& from, const std::filesystem::path& to, const char* except) {
    std::filesystem::create_directories(to);
    for (const auto& entry : std::filesystem::directory_iterator(from))
      if (entry.path().filename() != except)
        std::filesystem::create_symlink(entry.path(), to / entry.path().filename());
  }
  std::string game_;
  std::filesystem::path dir_;
};

TEST_F(GearDigits, ComeFromTheAutomaticsOrTheGearCountsFolder) {
  struct Case {
    const char* gearbox;
    int topGear, folderTag;
  } cases[] = {{"solano_4a", 4, 0}, {"solano_4m", 4, 4}, {"solano_5m", 5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gearbox);
    TCarUnit car;
    car.Create(0);
    car.LoadNamedCar("solano", "solano_v8");
    // The gearbox replaces the one the named car came with. It has to be in place before InitCar,
    // which loads the digits to suit it.
    car.LoadGearbox(c.gearbox);
    ASSERT_EQ(car.TopGear, c.topGear);
    car.InitCar(0, 0, 0, false, 0, true);
    EXPECT_EQ(car.GearTextureCount, c.topGear + 2) << "reverse, neutral and every gear";
    for (int n = -1; n <= c.topGear; ++n) {
      // The texture names are the same whichever folder was used, so the width has to tell them
      // apart. Gear 3 is 5 wide from auto, 45 from folder 4 and 55 from folder 5.
      const int id = textures->GetTexture("gear" + std::to_string(n));
      ASSERT_GE(id, 0) << n;
      EXPECT_EQ(textures->Width(id), 10 * c.folderTag + 2 + n) << "gear " << n;
    }
    // A file for this gear does exist in the folder, so its absence shows that loading stopped at
    // the top gear.
    EXPECT_LT(textures->GetTexture("gear" + std::to_string(c.topGear + 1)), 0) << "no digit past top gear";
  }
  // Other cars show no gear digits.
  TCarUnit rival;
  rival.Create(1);
  rival.LoadNamedCar("solano", "solano_v8");
  rival.InitCar(5, 0, 0, false, 0, true);
  EXPECT_EQ(rival.GearTextureCount, 0);
}

TEST_F(CarAssembly, ChassisWithoutGlassKeepsNoGlassGroup) {
  // A copy of the program folder whose body names a model with no glass.
  // Named for the process, so test runs of two build trees never share it.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("halvex_car_noglass_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "Models/Cars");
  std::filesystem::create_directories(dir / "data/body");
  const std::filesystem::path game(HALVEX_GAME_DIR);
  for (const char* sub : {"Models/Tires", "Models/Rims", "Models/exhaust", "Models/susp", "Textures", "data"})
    std::filesystem::copy(game / sub, dir / sub, std::filesystem::copy_options::recursive |
                                                     std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(game / "Models/Cars/tacana.tvm", dir / "Models/Cars/open.tvm");
  // This group list names a body at 0 and headlights at 7 and has no glass entry, which is what
  // the checks on GlassGroup and HeadlightsGroup rest on. The model itself is a renamed copy.
  std::ofstream(dir / "Models/Cars/open.mi") << "[0]\nt=body\n[7]\nt=headlights\n";
  std::ofstream(dir / "data/body/open") << "[body]\nmodel=open\ntire_x_front=0.7\n";
  os::SetProgramDir(dir.string() + "/");
  os::ClearPathCache();
  TCarUnit car;
  car.Create(0);
  car.LoadNamedCar("open", "tacana_r4");
  // The small body file written above names no rim, tire, gearbox or differential, so they are
  // loaded by hand before InitCar needs them.
  car.LoadRim("tacana", 0);
  car.LoadTire("tacana");
  car.LoadGearbox("tacana");
  car.LoadDiff("tacana");
  car.InitCar(0, 0, 0, false, 0, true);
  EXPECT_EQ(car.GlassGroup, kNoGroup);
  EXPECT_EQ(car.HeadlightsGroup, 7);
  car.DrawCarGlass();  // nothing to draw, and nothing breaks
  car.DrawCar(true);
  // The car is destroyed before its folder is deleted. Its destructor still runs at the end of the
  // test, so it has to cope with a car that is already destroyed.
  car.Destroy();
  std::filesystem::remove_all(dir);
}

// The rows fit one level: the brake plus 0.25 for the lights, capped at 1. Emissive is half the
// level, and diffuse is 1 plus the level, or the level alone when tinted. Lights without brake
// give 0.25, so 0.125 and 1.25. Full brake with lights would be 1.25 and is cut to 1, so 0.5 and
// 2.
TEST_F(CarAssembly, StopLightsFollowBrakeLightsAndTint) {
  struct Case {
    double brake;
    bool lights, tinted;
    float emissive, diffuseR;
  } cases[] = {
      {1.0, true, false, 0.5f, 2.0f},   // the brake and the lights add up to no more than full
      {0.0, true, false, 0.125f, 1.25f},
      {0.0, false, false, 0.0f, 1.0f},
      {0.5, false, true, 0.25f, 0.5f},
      {1.0, true, true, 0.5f, 1.0f},
  };
  TCarUnit car;
  // No body is loaded and InitCar is not called: UpdateStopLights works on a car that has only
  // been created.
  car.Create(1);
  for (const Case& c : cases) {
    car.Brake = c.brake;
    car.LightsOn = c.lights;
    car.TintedLights = c.tinted;
    car.UpdateStopLights();
    const gfx::Material m = Mat(car.StopLightMaterial);
    EXPECT_FLOAT_EQ(m.Emissive.r, c.emissive) << c.brake << " " << c.lights;
    EXPECT_FLOAT_EQ(m.Diffuse.r, c.diffuseR) << c.brake << " " << c.lights;
    EXPECT_FLOAT_EQ(m.Power, 20);
  }
}

TEST_F(CarAssembly, PaintAndLights) {
  TCarUnit car;
  car.Create(0);
  car.LoadNamedCar("bellamar", "bellamar_v8");
  // The paint is set before InitCar and read back after it, so building the car must not reset it.
  car.SetPaint(0.3f, 0.25f, 0.5f, 1.0f);
  car.InitCar(0, 0, 0, false, 0, true);
  const gfx::Material paint = Mat(car.PaintMaterial);
  EXPECT_FLOAT_EQ(paint.Diffuse.r, 0.8f);
  EXPECT_FLOAT_EQ(paint.Diffuse.g, 0.4f);
  EXPECT_FLOAT_EQ(paint.Ambient.b, 0.05f);
  EXPECT_FLOAT_EQ(paint.Ambient.a, 0.3f);
  const gfx::Mesh& chassis = *car.ChassisMesh;
  EXPECT_EQ(chassis.GetMaterial(car.HeadlightsGroup), Named("matGlobal")) << "lights off";
  car.LightsOn = true;
  // LightsOn is only a flag. The materials on the chassis change when this call applies it.
  car.UpdateLightMaterials();
  EXPECT_EQ(chassis.GetMaterial(car.HeadlightsGroup), Named("matWhiteLights"));
  EXPECT_EQ(chassis.GetMaterial(car.StandlightsGroup), Named("matOrangeStandLights"));
  EXPECT_EQ(chassis.GetMaterial(car.StandlightsRedGroup), Named("matRedStandLights"));

  // Tinted lights: the stand lights become tinted hazard lenses and stay so.
  car.LoadBodyMod(8, "special8");
  // The part is fitted after the car was built, so the material rules have to be run again. Slot 8
  // is the one that turns stand lights into hazard_tinted in the table at the top.
  car.ApplyBodyMaterials();
  EXPECT_TRUE(car.TintedLights);
  EXPECT_EQ(car.StandlightsGroup, kNoGroup);
  // The lights are still on here. With the group forgotten, this update has no stand light group
  // to switch, so the tinted material stays.
  car.UpdateLightMaterials();
  // The group is looked up by name because the car no longer keeps its index.
  EXPECT_EQ(chassis.GetMaterial(chassis.FindGroup("standlights")), Named("matGlobal_Tinted"));
}

// A program folder at dir that shows the shipped one through symlinks, with
// the one file `left out` missing: only the folders on its way are real.
void MirrorWithout(const std::filesystem::path& from, const std::filesystem::path& dir,
                   const std::filesystem::path& leftOut) {
  std::filesystem::create_directories(dir);
  // One folder of the left-out path is handled per call. For Textures/2d/gears/4/-1.png the first
  // call takes Textures and passes 2d/gears/4/-1.png on.
  const std::filesystem::path first = *leftOut.begin();
  for (const auto& entry : std::filesystem::directory_iterator(from)) {
    const std::filesystem::path name = entry.path().filename();
    if (name == first && entry.is_directory()) {
      MirrorWithout(entry.path(), dir / name, leftOut.lexically_relative(first));
    } else if (name != first) {
      std::filesystem::create_symlink(entry.path(), dir / name);
    }
  }
}

TEST_F(CarAssembly, MissingGearDigitTakesNoSlot) {
  // The probe only tells which gearbox the car has, and so which digit folder applies. It is never
  // initialised, so it holds no digits that could upset the last check.
  TCarUnit probe;
  probe.Create(0);
  probe.LoadNamedCar("solano", "solano_v8");
  const std::filesystem::path gears =
      probe.AutoGearbox ? "Textures/2d/gears/auto" : "Textures/2d/gears/" + std::to_string(probe.TopGear);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("halvex_car_gears_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // The reverse digit is the first one loaded: its failure came before any
  // slot was taken.
  MirrorWithout(HALVEX_GAME_DIR, dir, gears / "-1.png");
  os::SetProgramDir(dir.string() + "/");
  os::ClearPathCache();
  {
    TCarUnit car;
    car.Create(0);
    car.LoadNamedCar("solano", "solano_v8");
    car.InitCar(0, 0, 0, false, 0, true);
    ASSERT_TRUE(car.Initialised);
    // A missing digit does not stop the build: the car is initialised and just the name is
    // unknown.
    EXPECT_EQ(textures->GetTexture("gear-1"), -1);
    // Gears 0 .. TopGear were loaded, each in its own slot.
    EXPECT_EQ(car.GearTextureCount, car.TopGear + 1);
    // The slots close up over the missing digit, so index 0 holds gear 0. An empty place left for
    // reverse would shift each gear by one.
    for (int i = 0; i < car.GearTextureCount; ++i)
      EXPECT_EQ(car.GearTextures[i], textures->GetTexture("gear" + std::to_string(i))) << i;
    EXPECT_FALSE(car.TintedLights);
    EXPECT_FALSE(car.SpecialPaint);
  }
  // Freeing the car gave every digit back.
  for (int gear = 0; gear <= probe.TopGear; ++gear) EXPECT_EQ(textures->GetTexture("gear" + std::to_string(gear)), -1);
  std::filesystem::remove_all(dir);
}

TEST_F(CarAssembly, DrawingAndFreeingLeaveNothingBehind) {
  // The rig may have meshes of its own, so the checks compare with this count and not with zero.
  const int meshesBefore = scene->MeshCount();
  const int materialsBefore = materials->Count();
  {
    TCarUnit car;
    car.Create(0);
    car.LoadFromOpponentFile("menu/car.ini", 1);
    car.InitCar(0, 0, 0, false, 0, true);
    const int built = scene->MeshCount();
    EXPECT_GT(built, meshesBefore + 12);
    // Rebuilding wheels and exhaust replaces them.
    car.BuildTires(true);
    // The total must stay the same through all three rebuilds. If the old tires were not freed,
    // for example, the scene would hold four more meshes.
    car.BuildRims(true);
    car.BuildExhaust(true);
    EXPECT_EQ(scene->MeshCount(), built);
    const auto draws = engine->Record().MeshDraws;
    car.Steer = 20;
    car.DrawCar(true);
    car.DrawCarGlass();
    car.DrawCarShadow(false);
    car.DrawSuspension();
    EXPECT_GT(engine->Record().MeshDraws, draws + 10);
    EXPECT_FALSE(car.ChassisMesh->Enabled()) << "only the car's own draws show it";
    // Wheels 0 and 1 skid and wheels 2 and 3 do not, so smoke is expected from emitter 0 and none
    // from emitter 2.
    car.SkidLevel = {1, 1, 0, 0};
    car.Throttle = 1;
    // Thirty steps of 1/60 s make half a second, which gives the emitters time to release
    // particles.
    for (int i = 0; i < 30; ++i) car.UpdateCarEffects(1.0 / 60);
    EXPECT_GT(TV.PartSystem->LiveParticles(car.TireSmoke[0]), 0);
    EXPECT_EQ(TV.PartSystem->LiveParticles(car.TireSmoke[2]), 0);
    EXPECT_GT(TV.PartSystem->LiveParticles(car.ExhaustSmoke[0]), 0);
  }  // the destructor frees it
  // These checks stand outside the block because the car's destructor has to run first.
  EXPECT_EQ(scene->MeshCount(), meshesBefore);
  EXPECT_EQ(TV.PartSystem->EmitterCount(), 0);
  EXPECT_EQ(materials->GetMaterialByName("matPaint0"), -1) << "the car's own materials go with it";
  EXPECT_EQ(materials->GetMaterialByName("matStopLight0"), -1);
  (void)materialsBefore;
}

}  // namespace
