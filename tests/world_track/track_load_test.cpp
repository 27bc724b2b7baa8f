// Loading a location from its files: which slots, objects, route values,
// checkpoints and flares come out, and what a broken location reports.
#include <gmock/gmock.h>

#include "platform/gfx/billboards.h"
#include "platform/gfx/mesh.h"
#include "platform/os/game_error.h"
#include "track_rig.h"
#include "world/track_collision.h"

using ::testing::HasSubstr;

namespace {

using TrackLoadTest = TrackRig;

TEST(ObjectBodyShape, BoundingCodesPickTheShapeAndAnyOtherCodeTheHull) {
  struct Case {
    int code;
    physics::BodyShape shape;
  } cases[] = {{1, physics::BodyShape::Box},        {2, physics::BodyShape::Sphere},
               {3, physics::BodyShape::Cylinder},   {4, physics::BodyShape::ConvexHull},
               {0, physics::BodyShape::ConvexHull}, {77, physics::BodyShape::ConvexHull}};
  // Code 4 names the hull outright, while 0 and 77 reach it as the fallback, so a number outside
  // the table still yields a usable shape.
  for (const Case& c : cases) EXPECT_EQ(ObjectBodyShape(c.code), c.shape) << "code " << c.code;
}

TEST_F(TrackLoadTest, OnlyTheSlotsWithASectionLoadAndKeepTheirIndex) {
  WriteLocation("one");
  WriteModel("models/one/road.tvm");
  // The section number decides the array index, so a lone [slot3] fills Slots[3] and leaves the
  // places before it empty. The [track] position applies to the slot mesh as well.
  Write("Models/one/track.ini", "[track]\npos.x=5\npos.y=1\npos.z=-2\n[slot3]\nmodel=road.tvm\ncollision=1\n");
  auto track = Load("one");

  for (int i = 0; i < kTrackSlots; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(track->Slots[std::size_t(i)].Loaded, i == 3);
    EXPECT_EQ(track->Slots[std::size_t(i)].Mesh != nullptr, i == 3);
  }
  const TTrackSlot& slot = track->Slots[3];
  EXPECT_TRUE(slot.Visible);  // the default of a slot that has a section
  // The mesh gets this fixed name on loading, whatever its model file is called.
  EXPECT_EQ(slot.Mesh->Name(), "Ground");
  EXPECT_EQ(slot.Mesh->GetPosition(), gfx::Vec3(5, 1, -2));
  ASSERT_TRUE(slot.BodyId.Valid());
  // A slot body carries the terrain material.
  EXPECT_EQ(world->GetBodyMaterial(slot.BodyId), PhysicsMaterials.Terrain);

  Record().Clear();
  track->RenderSlots();
  EXPECT_EQ(Record().MeshDraws, 1);
}

TEST_F(TrackLoadTest, AHiddenSlotCollidesButIsNotDrawn) {
  WriteLocation("hid");
  WriteModel("models/hid/wall.tvm");
  Write("Models/hid/track.ini", "[slot0]\nmodel=wall.tvm\ncollision=1\nvisible=0\n");
  auto track = Load("hid");
  EXPECT_TRUE(track->Slots[0].BodyId.Valid());
  physics::RayHit hit;
  // The segment runs straight down through the origin, where the wall model lies, and must hit
  // although nothing is drawn there.
  EXPECT_TRUE(world->CastSegment({0, 5, 0}, {0, -5, 0}, &hit));
  Record().Clear();
  track->RenderSlots();
  EXPECT_EQ(Record().MeshDraws, 0);
}

TEST_F(TrackLoadTest, ALoadCanWriteTheCollisionCachesTheNextLoadReads) {
  WriteLocation("cached");
  WriteModel("models/cached/road.tvm", 20, 0, 2);
  Write("Models/cached/track.ini",
        "[track]\npos.x=3\n[slot0]\nmodel=road.tvm\ncollision=1\ncollisionoptimize=1\ncompact=1\n"
        "[slot1]\nmodel=road.tvm\n");
  const auto cache = dir_ / "models/cached/road.tvm.bvh";
  {
    TTrackEngine tool = TTrackEngine::FromTV();
    tool.WriteCollisionCaches = true;
    // The returned location is not kept, so it is destroyed at the end of this statement. Its
    // bodies are gone before the rays below are cast, and just the cache file remains.
    TTrackUnit::LoadMap("cached", -1, tool);
  }
  ASSERT_TRUE(std::filesystem::exists(cache));
  // The time is taken after the writing load. If the plain load further down wrote the cache
  // again, the last check would see a newer time.
  const auto written = std::filesystem::last_write_time(cache);

  // What the game builds from the cached tree collides where the mesh is.
  auto track = Load("cached");
  physics::RayHit hit;
  // The model is 20 wide around its origin, so pos.x=3 moves it from -10..10 to -7..13. A ray at x
  // = 12 hits only with the shift, and the one at x = -8 below misses only with it.
  ASSERT_TRUE(world->CastSegment({12, 5, 0}, {12, -5, 0}, &hit));
  // Slot 1 uses the same model without collision=1, so the body that is hit has to be the one of
  // slot 0.
  EXPECT_EQ(hit.Body, track->Slots[0].BodyId);
  EXPECT_NEAR(hit.Point.y, 1, 1e-4);  // the upper of the two groups
  EXPECT_FALSE(world->CastSegment({-8, 5, 0}, {-8, -5, 0}));  // moved by pos.x
  EXPECT_EQ(std::filesystem::last_write_time(cache), written);  // the game only reads it
}

TEST_F(TrackLoadTest, SlotShaderCodesSetMaterialAndEffect) {
  WriteLocation("look");
  WriteModel("models/look/a.tvm");
  std::string ini;
  // Slot number and shader code are the same here, which lets the checks below use the code as an
  // index into Slots.
  for (int code = 0; code <= 8; ++code)
    ini += "[slot" + std::to_string(code) + "]\nmodel=a.tvm\nshader=" + std::to_string(code) + "\n";
  Write("Models/look/track.ini", ini);
  // The chrome material has to exist before the load, because slot 4 is given its id while it
  // loads.
  RenderResources.MatChrome = materials->CreateMaterial("matChrome");
  auto track = Load("look");

  const struct {
    int code;
    const char* shader;  // null: none set
  } cases[] = {{0, nullptr}, {1, "RoadShader"}, {2, "Basic_LightMap_Emmisive"}, {3, "Basic_LightMap"},
               {4, "BasicLight"}, {5, "Basic_LightMap_Emmisive"}, {6, "BasicLight"}, {7, "reflection_Material"},
               {8, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const gfx::Mesh& mesh = *track->Slots[std::size_t(c.code)].Mesh;
    EXPECT_EQ(mesh.GetShader(0), c.shader ? scene->GetShader(c.shader) : nullptr);
  }
  // Codes 4 and 6 share one shader, and so do 2 and 5. The chrome material of 4 and the chrome
  // texture of 5 are checked as well, since the shader alone does not tell these codes apart.
  EXPECT_EQ(track->Slots[4].Mesh->GetMaterial(0), RenderResources.MatChrome);
  EXPECT_EQ(track->Slots[5].Mesh->GetTextureEx(1, 0), textures->GetTexture("chrometex"));
}

// A line holds x, z, y, so "10,20,3" becomes {10, 3, 20}. LastCheckpoint is the index of the last
// line counted from zero: five lines give 4. A comment or empty line still takes an index and
// leaves zeros there, so in "1,0,1", ";gone", "3,0,3" the third line is index 2. No file, an empty
// file and a single line all give 0, so that value alone does not show that a checkpoint exists.
TEST_F(TrackLoadTest, CheckpointsAreWrittenXZYAndCommentLinesKeepTheirNumber) {
  const struct {
    const char* name;
    const char* file;  // null: no check.ini
    int last;
    int probe;
    Vector3 at;
  } cases[] = {
      {"five", "1,0,1\n2,0,2\n3,0,3\n4,0,4\n5,0,5\n", 4, 4, {5, 5, 0}},
      {"comment", "1,0,1\n;gone\n3,0,3\n", 2, 1, {0, 0, 0}},
      {"empty line", "1,0,1\n\n3,0,3\n", 2, 1, {0, 0, 0}},
      {"xzy", "10,20,3\n", 0, 0, {10, 3, 20}},
      {"x separator", "1x2x3\n", 0, 0, {1, 3, 2}},
      {"no file", nullptr, 0, 0, {0, 0, 0}},
      {"empty file", "", 0, 0, {0, 0, 0}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new name per case keeps the check.ini of an earlier case from being read by a later one,
    // above all by the case that has no file.
    const std::string name = "chk" + std::to_string(n++);
    WriteLocation(name);
    if (c.file) Write("Models/" + name + "/check.ini", c.file);
    auto track = Load(name);
    EXPECT_EQ(track->LastCheckpoint, c.last);
    EXPECT_EQ(track->Checkpoints[std::size_t(c.probe)], c.at);
  }
}

TEST_F(TrackLoadTest, RouteValuesComeFromStartIniInXYZ) {
  WriteLocation("r");
  Write("Models/r/start.ini",
        "[bounds]\npos1=1,2,3\npos2=4;5;6\npos3=7*8*9\npos4=1x2x3\n"
        "[2]\nname=Harbour\npos1=10,20,3\npos2=11,20,3\nshow1=1,0,1\nshow2=2,0,2\nrot1=90\nrot2=-45.5\n"
        "end_p1=30,0,30\nend_p2=31,0,30\naipath=harbour1\nreversed=1\n");
  // The route number picks the section of the same number, here [2]. The [bounds] section is read
  // along with it.
  auto track = Load("r", 2);
  // start.ini is written x, y, z, so "10,20,3" stays {10, 20, 3}. The same text in check.ini would
  // give {10, 3, 20}.
  EXPECT_EQ(track->StartLine[0], (Vector3{10, 20, 3}));
  EXPECT_EQ(track->StartLine[1], (Vector3{11, 20, 3}));
  EXPECT_EQ(track->CarPlace[1], (Vector3{2, 0, 2}));
  EXPECT_EQ(track->CarHeading[0], 90);
  EXPECT_EQ(track->CarHeading[1], -45.5);
  EXPECT_EQ(track->FinishLine[0], (Vector3{30, 0, 30}));
  EXPECT_EQ(track->AIPathName, "harbour1");
  EXPECT_TRUE(track->Reversed);
  // File keys count from 1 and the array from 0, so pos2 is found in BoundLines[1].
  EXPECT_EQ(track->BoundLines[1], (Vector3{4, 5, 6}));
  EXPECT_EQ(track->BoundLines[3], (Vector3{1, 2, 3}));
}

TEST_F(TrackLoadTest, BoundsAreReadOnlyWhenARouteIsAskedFor) {
  WriteLocation("b");
  Write("Models/b/start.ini", "[0]\npos1=1,0,1\npos2=1,0,1\nshow1=1,0,1\nshow2=1,0,1\nend_p1=0,0,0\nend_p2=0,0,0\n");
  {
    // Route -1 means that no route is wanted. The file is there, yet bounds and start line stay
    // zero.
    auto none = Load("b", -1);
    for (const Vector3& p : none->BoundLines) EXPECT_EQ(p, Vector3{});
    EXPECT_EQ(none->StartLine[0], Vector3{});
  }
  auto route = Load("b", 0);
  // The file has no [bounds] section, so once a route is asked for, the four points take the
  // default of -10000 in x and z.
  for (const Vector3& p : route->BoundLines) EXPECT_EQ(p, (Vector3{-10000, 0, -10000}));
  EXPECT_EQ(route->StartLine[0], (Vector3{1, 0, 1}));
  // A route without its section keeps the zero start values.
  auto missing = Load("b", 9);
  EXPECT_EQ(missing->CarPlace[0], Vector3{});
  EXPECT_EQ(missing->FinishLine[0], Vector3{});
}

TEST_F(TrackLoadTest, WithoutAFinishLineAllFourSmokeMarkersStayOff) {
  for (const bool finish : {false, true}) {
    SCOPED_TRACE(finish);
    const std::string name = finish ? "fin" : "nofin";
    WriteLocation(name);
    // The two files differ only in the x of end_p1, 5 or 0. A first point of (0,0,9) already
    // counts as no finish line, even though its z and the second point are set, and this turns off
    // the start markers as well as the finish ones.
    Write("Models/" + name + "/start.ini", std::string("[0]\npos1=1,0,1\npos2=2,0,1\nshow1=0,0,0\nshow2=0,0,0\n") +
                                               "end_p1=" + (finish ? "5" : "0") + ",0,9\nend_p2=6,0,9\n");
    auto track = Load(name, 0);
    for (int id : {track->FinishSmoke[0], track->FinishSmoke[1], track->StartSmoke[0], track->StartSmoke[1]}) {
      ASSERT_TRUE(TV.PartSystem->Exists(id));
      EXPECT_EQ(TV.PartSystem->Get(id)->Enabled, finish);
    }
    track->UpdateMarkerSmoke(0.1);
    // The second start marker belongs to pos2, (2,0,1). The ranges leave room for some movement:
    // up to 0.3 either way in x, and from 0 down to 0.5 below in y. The position is updated even
    // in the round where the emitter is off.
    const gfx::Vec3 p = TV.PartSystem->Get(track->StartSmoke[1])->Position;
    EXPECT_NEAR(p.x, 2, 0.3);
    EXPECT_LE(p.y, 0);
    EXPECT_GE(p.y, -0.5);
  }
}

TEST_F(TrackLoadTest, ObjectsWithOneModelShareOneLoad) {
  WriteLocation("o");
  WriteModel("models/obj/cone.tvm", 1);
  WriteModel("models/obj/bin.tvm", 1);
  // The third object spells the model CONE.tvm to show that sharing ignores case. Its rotation
  // uses x as the separator, so "0x90x0" is 0, 90, 0 and not a hexadecimal number.
  Write("Models/o/obj.ini",
        "[0]\nmodel=cone.tvm\npos=1,0,1\nmass=5\n[3]\nmodel=bin.tvm\ncollision=0\n[7]\nmodel=CONE.tvm\npos=4,0,4\nrot=0x90x0\n");
  auto track = Load("o");
  const TTrackObject &a = track->Objects[0], &b = track->Objects[3], &c = track->Objects[7];
  ASSERT_TRUE(a.Mesh && b.Mesh && c.Mesh);
  EXPECT_EQ(c.Mesh->Name(), "psych model");
  // The same geometry pointer proves that the data was loaded once. The two objects still have
  // meshes of their own, which is why their positions can differ.
  EXPECT_EQ(a.Mesh->Geometry()[0].get(), c.Mesh->Geometry()[0].get());
  EXPECT_NE(a.Mesh->Geometry()[0].get(), b.Mesh->Geometry()[0].get());
  EXPECT_EQ(c.Mesh->GetPosition(), gfx::Vec3(4, 0, 4));
  EXPECT_NEAR(c.Mesh->GetRotation().y, 90, 1e-3);
  EXPECT_TRUE(a.BodyId.Valid());
  EXPECT_FLOAT_EQ(world->GetBodyMass(a.BodyId), 5);
  // Leaving out the collision key gives an object a body, as for the first one. collision=0 is
  // what takes it away.
  EXPECT_FALSE(b.BodyId.Valid());
  Record().Clear();
  track->RenderObjects();
  EXPECT_EQ(Record().MeshDraws, 3);
}

TEST_F(TrackLoadTest, WithUseobjOffObjectsAreReadButNeverBuilt) {
  // The setting is read while loading, so it has to change before Load is called.
  Settings.useobj = false;
  WriteLocation("off");
  WriteModel("models/obj/cone.tvm", 1);
  Write("Models/off/obj.ini", "[0]\nmodel=cone.tvm\n[1]\nmodel=cone.tvm\n");
  // The counts are taken before the load, and they must come out the same although the file lists
  // two objects.
  const int meshesBefore = scene->MeshCount(), bodiesBefore = world->BodyCount();
  auto track = Load("off");
  EXPECT_TRUE(track->Objects[1].Loaded);
  EXPECT_EQ(track->Objects[1].Model, "cone.tvm");
  EXPECT_EQ(track->Objects[0].Mesh, nullptr);
  EXPECT_EQ(scene->MeshCount(), meshesBefore);
  EXPECT_EQ(world->BodyCount(), bodiesBefore);
  Record().Clear();
  track->RenderObjects();
  EXPECT_EQ(Record().MeshDraws, 0);
}

TEST_F(TrackLoadTest, FlaresAreOneInstancePerLineAroundTrackPos) {
  WriteLocation("fl");
  Write("Models/fl/track.ini", "[track]\npos.x=100\npos.y=0\npos.z=0\n");
  // The switched-off line still becomes an instance, so the line number and the instance number
  // stay in step: three lines, three instances, the middle one disabled.
  Write("Models/fl/flare.ini", "1,2,3\n;off\n4,5,6\n");
  Write("Models/fl/config.ini", "[flare]\nsize=3.5\n");
  auto track = Load("fl");
  ASSERT_NE(track->FlareMesh, nullptr);
  EXPECT_EQ(track->FlareMesh->InstanceCount(), 3);
  // Flares are written x, z, y like checkpoints: "1,2,3" is (1,3,2), and adding the track position
  // (100,0,0) gives (101,3,2).
  EXPECT_EQ(track->FlareMesh->Instance(0).Position, gfx::Vec3(101, 3, 2));
  EXPECT_FALSE(track->FlareMesh->Instance(1).Enabled);
  EXPECT_TRUE(track->FlareMesh->Instance(2).Enabled);
  EXPECT_EQ(track->FlareMesh->BillboardSize(), gfx::Vec2(3.5f, 3.5f));
  EXPECT_EQ(track->FlareTexture, textures->GetTexture("flare"));
}

TEST_F(TrackLoadTest, RoutesAreCountedBySection) {
  WriteLocation("trasa7");
  // Sections 0, 2 and 5 are counted, so a gap does not end the count. [bounds] is no route, and 21
  // lies outside the numbers that are looked at.
  Write("Models/trasa7/start.ini", "[bounds]\n[0]\nname=North\n[2]\n[5]\n[21]\n");
  auto track = Load("trasa7");
  EXPECT_EQ(track->CountRoutes(), 3);
  // This count takes the location's number and needs no loaded track, and a number without a
  // location gives 0 and no error.
  EXPECT_EQ(CountTrackRoutes(7), 3);
  EXPECT_EQ(CountTrackRoutes(8), 0);
  EXPECT_EQ(track->GetRouteName(0), "North");
  // A route whose section has no name shows as a dash.
  EXPECT_EQ(track->GetRouteName(2), "-");
}

TEST_F(TrackLoadTest, ConfigValuesReachTheShaders) {
  WriteLocation("cfg");
  Write("Models/cfg/config.ini",
        "[bloom]\nGlowIntensity=2.5\n[light]\ncol.g=0.5\n[lightmap]\nother_intens=0.25\n"
        "[RoadShader]\nShadowIntens=0.75\nshadowcamdist=64\n[Car]\nreflect_on_road=0\n");
  // Turned off before the load because the load itself hands the setting to the road shader as
  // ShadowEnable.
  Settings.carshadow = false;
  auto track = Load("cfg");
  EXPECT_EQ(track->ShadowCamDist, 64);
  EXPECT_FALSE(track->ReflectOnRoad);
  EXPECT_FLOAT_EQ(Shader("bloom").ParamFloat("GlowIntensity"), 2.5f);
  // The file does not set this value, so it shows that a default reaches the shader too when the
  // key is absent.
  EXPECT_FLOAT_EQ(Shader("bloom").ParamFloat("HighlightThreshold"), 0.6f);
  EXPECT_FLOAT_EQ(Shader("Basic_LightMap").ParamFloat("LightmapIntens"), 0.25f);
  EXPECT_FLOAT_EQ(Shader("RoadShader").ParamFloat("ShadowIntens"), 0.75f);
  // The fallback of true, like the -1 below, is the opposite of the wanted result, so the check
  // fails if the parameter was never written.
  EXPECT_FALSE(Shader("RoadShader").ParamBool("ShadowEnable", true));
  EXPECT_FLOAT_EQ(Shader("RoadShader").ParamFloat("LightRayIntens", -1), 0);
  // get_if gives null when the parameter holds another type, hence the assertion before it is
  // read. Only the green part is in the file, and red and blue keep their default of 1.
  const auto* light = std::get_if<gfx::Vec3>(Shader("BasicNoLight").Param("vecLightColor"));
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(*light, gfx::Vec3(1, 0.5f, 1));
}

TEST_F(TrackLoadTest, TheSkyAndMoonComeAndGoWithTheLocation) {
  WriteLocation("night");
  // With this texture present the atmosphere's sun is switched on, and it is the moon that it
  // shows.
  WriteTexture("Models/night/sky/moon.dds");
  {
    // The global Track points at the location while it is loaded. Leaving the braces destroys the
    // location, which clears the pointer and turns off both sky and sun.
    auto track = Load("night");
    EXPECT_TRUE(atmosphere->Sky().Enabled);
    EXPECT_EQ(atmosphere->Sky().TextureId, track->SkyTexture);
    EXPECT_FLOAT_EQ(atmosphere->Sky().Radius, 995);
    EXPECT_TRUE(atmosphere->Sun().Enabled);
    EXPECT_EQ(Track, track.get());
  }
  EXPECT_EQ(Track, nullptr);
  EXPECT_FALSE(atmosphere->Sky().Enabled);
  EXPECT_FALSE(atmosphere->Sun().Enabled);
}

TEST_F(TrackLoadTest, UnloadingFreesEverythingTheLoadMade) {
  WriteLocation("full");
  WriteModel("models/full/road.tvm");
  WriteModel("models/obj/cone.tvm", 1);
  WriteTexture("Models/full/def_emmisive.dds");
  // The blinking slot makes the load fetch the glow texture too, and the model repeated in slots
  // and objects makes sure that shared data is released as well.
  Write("Models/full/track.ini", "[slot0]\nmodel=road.tvm\ncollision=1\nfx=1\n[slot1]\nmodel=road.tvm\n");
  Write("Models/full/obj.ini", "[0]\nmodel=cone.tvm\n[1]\nmodel=cone.tvm\n");
  Write("Models/full/flare.ini", "1,1,1\n");
  // The baselines are taken before the load, so whatever the rig holds itself does not count as a
  // leak.
  const int meshes = scene->MeshCount(), bodies = world->BodyCount(), texCount = textures->Count();
  const int emitters = TV.PartSystem->EmitterCount();
  auto track = Load("full");
  EXPECT_GT(scene->MeshCount(), meshes);
  EXPECT_GT(textures->Count(), texCount);
  // A setting changed while the location is up must not leave its objects behind.
  Settings.useobj = false;
  track.reset();
  EXPECT_EQ(scene->MeshCount(), meshes);
  EXPECT_EQ(world->BodyCount(), bodies);
  EXPECT_EQ(textures->Count(), texCount);
  EXPECT_EQ(TV.PartSystem->EmitterCount(), emitters);
  // Looking the name up again must fail. An equal count alone could hide one texture left behind
  // and another freed by mistake.
  EXPECT_EQ(textures->GetTexture("def_emmisive"), -1);
}

// Each broken location fails with a message that names the file (and the
// line of a line file), and leaves nothing of itself behind.
TEST_F(TrackLoadTest, BrokenLocationsNameTheFileAndLeaveNothingBehind) {
  const struct {
    const char* what;
    const char* file;
    const char* text;
    // Bad route data needs a route to be asked for, as start.ini's routes and bounds are not read
    // at -1. The other files are read for any route, so -1 is enough to make them fail.
    int route;
    const char* message;
  } cases[] = {
      {"route lacks a point", "start.ini",
       "[3]\npos1=1,0,1\npos2=1,0,1\nshow1=0,0,0\nshow2=0,0,0\nend_p1=0,0,0\n", 3,
       "Models/bad/start.ini: route 3 lacks end_p2"},
      {"route point empty", "start.ini", "[0]\npos1=\npos2=1,0,1\nshow1=0,0,0\nshow2=0,0,0\nend_p1=0,0,0\nend_p2=0,0,0\n",
       0, "Models/bad/start.ini: [0] pos1"},
      {"bounds not a point", "start.ini", "[bounds]\npos2=1,a,3\n", 0, "Models/bad/start.ini: [bounds] pos2"},
      {"object position", "obj.ini", "[4]\nmodel=x.tvm\npos=1,2\n", -1, "Models/bad/obj.ini: [4] pos"},
      {"checkpoint line", "check.ini", "1,2,3\n;\n1,,3\n", -1, "Models/bad/check.ini: line 3"},
      {"flare line", "flare.ini", "1,2,3\nlamp\n", -1, "Models/bad/flare.ini: line 2"},
      {"missing slot model", "track.ini", "[slot2]\nmodel=nothere.tvm\n", -1, "Models/bad/track.ini: [slot2] model"},
  };
  const int meshes = scene->MeshCount(), texCount = textures->Count(), emitters = TV.PartSystem->EmitterCount();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The folder is emptied between cases. Otherwise the broken file of one case would still be
    // there and fail the next one with the wrong message.
    std::filesystem::remove_all(dir_ / "Models/bad");
    WriteLocation("bad");
    Write(std::string("Models/bad/") + c.file, c.text);
    try {
      // The load is expected to throw here. If it returns, the unused location is destroyed at
      // once and the next line records the failure.
      Load("bad", c.route);
      ADD_FAILURE() << "loaded";
    } catch (const GameError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
    // These checks run after each case because the files fail at different stages, and what was
    // loaded before the error has to be released every time.
    EXPECT_EQ(Track, nullptr);
    EXPECT_EQ(scene->MeshCount(), meshes);
    EXPECT_EQ(textures->Count(), texCount);
    EXPECT_EQ(TV.PartSystem->EmitterCount(), emitters);
    EXPECT_FALSE(atmosphere->Sky().Enabled);
  }
}

TEST_F(TrackLoadTest, AMissingRequiredFileFailsTheLoad) {
  // WriteLocation is not called, so the folder holds a single required file and the message has to
  // name the other one.
  const struct {
    const char* name;
    const char* write;  // the one required file written
    const char* missing;
  } cases[] = {{"noflare", "Models/noflare/sky/sky.dds", "Models/noflare/flare.ini"},
               {"nosky", "Models/nosky/flare.ini", "sky.dds"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The sky must be a real texture so that the load gets past it, while an empty flare.ini is
    // valid and just gives no flares.
    if (std::string(c.write).ends_with(".dds")) WriteTexture(c.write);
    else Write(c.write, "");
    try {
      Load(c.name);
      ADD_FAILURE() << "loaded";
    } catch (const GameError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.missing));
    }
  }
}

TEST_F(TrackLoadTest, EveryLoadStepShowsTheLoadingScreen) {
  WriteLocation("logged");
  int frames = 0;
  // A static variable can be used in a lambda without capturing it. That keeps the lambda free of
  // captures, so it converts to a plain function pointer.
  static int* counter = nullptr;
  counter = &frames;
  TTrackEngine e = TTrackEngine::FromTV();
  e.LoadingScreen = [] { ++*counter; };
  auto track = TTrackUnit::LoadMap("logged", 0, e);
  // The four smoke markers, start.ini, obj.ini, the 14 slots and the end.
  EXPECT_EQ(frames, 4 + 1 + 1 + 14 + 1);
}

}  // namespace
