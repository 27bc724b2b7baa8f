/*
 * Checks the scene side of the graphics library on a headless engine: mesh transforms and
 * collision, camera projection and culling, effect parsing, render surfaces, materials, particles,
 * billboards and fog. Each test builds its own engine, so tables kept per engine, such as the
 * materials, start fresh. The scene and the factories sit on top of that engine and hand out raw
 * pointers or integer ids, which the tests do not delete. Drawing tests read the frame in progress
 * through Record(), or finish it with RenderToScreen() and then read LastFrame().
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/gfx/atmosphere.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/light_engine.h"
#include "platform/gfx/material_factory.h"
#include "platform/gfx/scene.h"
#include "platform/gfx/texture_factory.h"
#include "platform/os/game_error.h"

namespace {

using gfx::Vec3;

// The 400 x 300 size matters to later expectations: a surface with scale=0.25 must come out 100 x
// 75. RecordDraws is on because the tests count draws and named events.
gfx::EngineDesc Headless() {
  gfx::EngineDesc d;
  d.Headless = true;
  d.Width = 400;
  d.Height = 300;
  d.RecordDraws = true;
  return d;
}

// A unit cube centred on the origin, 12 triangles.
void AddCube(gfx::Mesh& m, const std::string& name) {
  std::vector<gfx::MeshVertex> v(8);
  // The bits of the index pick the corner: bit 0 is x, bit 1 is y, bit 2 is z. Corner 5 (binary
  // 101) is (0.5, -0.5, 0.5). The triangle list below relies on this numbering.
  for (int i = 0; i < 8; ++i) v[std::size_t(i)].Position = {i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f};
  m.AddGroup(name, v, {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                       2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3});
}

// The tolerance is absolute and applies to each axis separately. A failed check is reported but
// does not stop the test, so all three axes show up.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MeshTransform, RotationOrderAndLocalPoints) {
  gfx::Engine e(Headless());
  gfx::Scene scene(e);
  gfx::Mesh* m = scene.CreateMeshBuilder("m");
  AddCube(*m, "body");
  // The two mixed rows pin the order of rotation. With {0, 90, 90}, roll takes +x to +y and
  // heading then leaves +y alone; heading first would send +x to -z, which roll cannot move. With
  // {90, 90, 0}, pitch first ends at -y, while heading first would end at +x.
  const struct {
    Vec3 Rot, Local, World;
  } cases[] = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // heading turns forward to the right
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // positive pitch looks down
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // roll
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},   // roll first, then heading
      {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},  // pitch before heading
  };
  for (const auto& c : cases) {
    // The offset of 10 shows that the position is added after the rotation and is not itself
    // turned.
    m->SetPosition({10, 0, 0});
    m->SetRotation(c.Rot);
    ExpectNear(m->LocalToWorld(c.Local), Vec3(10, 0, 0) + c.World);
  }
  m->SetRotation({0, 0, 0});
  m->SetScale({2, 2, 2});
  // A scale of 2 must not stretch the step: moving 1 forward from (10, 0, 0) ends at z = 1, not 2.
  m->MoveRelative({0, 0, 1});
  ExpectNear(m->GetPosition(), {10, 0, 1});
  gfx::Mesh* copy = scene.CreateMeshBuilder("c");
  // Only the matrix is handed over, so scale and position have to be recovered from it.
  copy->SetMatrix(m->GetMatrix());
  ExpectNear(copy->GetScale(), {2, 2, 2});
  ExpectNear(copy->GetPosition(), {10, 0, 1});
}

// Compares CollisionStack with the plain loop it replaces: segment i runs from From + i * step to
// To + i * step, and the stack hits if at least one of them does.
TEST(MeshGeometry, AStackOfParallelSegmentsHitsWhereAnyOfThemWould) {
  gfx::Engine e(Headless());
  gfx::Scene scene(e);
  gfx::Mesh* m = scene.CreateMeshBuilder("cube");
  AddCube(*m, "a");  // half a metre each way
  m->SetPosition({0, 0, 5});
  m->SetRotation({0, 30, 10});
  // Eleven segments 0.15 apart span 1.5, so a stack starting at -1.9 reaches up to -0.4.
  const Vec3 up(0, 0.15f, 0);
  // The grid mixes hits and misses: z = 7 lies beside the cube, and the bottoms run from a stack
  // that ends under it to one that starts above it.
  for (float z : {4.8f, 5.0f, 5.2f, 7.0f})
    for (float bottom : {-2.3f, -1.9f, -1.0f, 0.2f, 0.6f}) {
      bool any = false;
      for (int i = 0; i < 11; ++i) any = any || m->Collision({-2, bottom + 0.15f * i, z}, {2, bottom + 0.15f * i, z});
      EXPECT_EQ(m->CollisionStack({-2, bottom, z}, {2, bottom, z}, up, 11), any) << z << " " << bottom;
    }
  EXPECT_TRUE(m->CollisionStack({-2, -1.9f, 5}, {2, -1.9f, 5}, up, 11));
  // The top segment is at -2.3 + 1.5 = -0.8. Rolled by 10 degrees, the cube reaches down to about
  // -0.58, so the stack stays clear of it.
  EXPECT_FALSE(m->CollisionStack({-2, -2.3f, 5}, {2, -2.3f, 5}, up, 11)) << "the stack ends below the cube";
  EXPECT_FALSE(m->CollisionStack({-2, 0, 7}, {2, 0, 7}, up, 11)) << "beside it";
  EXPECT_TRUE(m->CollisionStack({0, 0, 0}, {0, 0, 10}, {0, 0, 0}, 1)) << "one segment, no step";
}

TEST(MeshGeometry, SegmentCollisionDuplicatesAndCompaction) {
  gfx::Engine e(Headless());
  gfx::Scene scene(e);
  gfx::Mesh* m = scene.CreateMeshBuilder("wall");
  AddCube(*m, "a");
  // The second cube lies exactly on the first. Two groups are needed for the compaction checks,
  // and the nearest hit is the same with either.
  AddCube(*m, "b");
  m->SetPosition({0, 0, 5});
  gfx::MeshHit hit;
  // The cube is moved to z = 5, so its faces are at 4.5 and 5.5. From z = 10 the first face met is
  // 10 - 5.5 = 4.5 away. Distance is a length in world units, not a fraction of the segment, which
  // would be 0.45.
  const struct {
    Vec3 From, To;
    bool Hits;
    float Distance;
  } rays[] = {
      {{0, 0, 0}, {0, 0, 10}, true, 4.5f},
      {{0, 0, 10}, {0, 0, 0}, true, 4.5f},   // from the other side
      {{0, 0, 0}, {0, 0, 4}, false, 0},       // stops short
      {{2, 0, 0}, {2, 0, 10}, false, 0},      // passes beside
      {{0, 0, 5}, {0, 3, 5}, true, 0.5f},     // from inside
  };
  for (const auto& r : rays) {
    EXPECT_EQ(m->Collision(r.From, r.To, &hit), r.Hits);
    // Distance is compared only after an expected hit; a miss promises nothing about it here.
    if (r.Hits) {
      EXPECT_NEAR(hit.Distance, r.Distance, 1e-4f);
    }
  }
  // Group -1 stands for all groups. Switching off just one would still leave the other cube in the
  // way.
  m->EnableGroup(-1, false);
  EXPECT_FALSE(m->Collision({0, 0, 0}, {0, 0, 10})) << "disabled groups are not solid";
  m->EnableGroup(-1, true);

  gfx::Mesh* dup = m->Duplicate("dup");
  gfx::Mesh* cp = m->Copy("copy");
  // Asking for the bounds here, before the edit, makes the duplicate work them out early, so
  // outdated ones would show up below.
  ExpectNear(dup->LocalBounds().Min, {-0.5f, -0.5f, -0.5f});
  gfx::MeshVertex v = m->GetVertex(0);
  // Vertex 0 is the (-0.5, -0.5, -0.5) corner, so tripling it pulls the minimum of the bounds out
  // to -1.5.
  v.Position *= 3.0f;
  m->SetVertex(0, v);
  EXPECT_EQ(dup->GetVertex(0).Position, v.Position) << "duplicates share geometry";
  EXPECT_NE(cp->GetVertex(0).Position, v.Position) << "copies own theirs";
  // The bounds are kept between frames; an edit finds them again, also in
  // a duplicate that had them before.
  ExpectNear(m->LocalBounds().Min, {-1.5f, -1.5f, -1.5f});
  ExpectNear(dup->LocalBounds().Min, {-1.5f, -1.5f, -1.5f});
  ExpectNear(cp->LocalBounds().Min, {-0.5f, -0.5f, -0.5f});
  for (gfx::MeshVertex& p : m->Geometry()[1]->Vertices) p.Position.x += 10;
  // Writing straight into the vertex list bypasses SetVertex, so Edited() has to announce the
  // change. Group 1 then spans x from 9.5 to 10.5.
  m->Geometry()[1]->Edited();
  ExpectNear(dup->LocalBounds().Max, {10.5f, 0.5f, 0.5f});

  // Compact() returns the number of groups left. These two share a material, so they merge into
  // one even though their vertices now differ.
  EXPECT_EQ(m->Compact(), 1);
  ExpectNear(m->LocalBounds().Max, {10.5f, 0.5f, 0.5f});  // the merged group's bounds
  EXPECT_EQ(cp->Compact(), 1);
  // Merging keeps all the geometry: 2 cubes x 12 triangles.
  EXPECT_EQ(cp->TriangleCount(), 24);
  cp->SetMaterial(3, 0);
  gfx::Mesh* two = scene.CreateMeshBuilder("two");
  AddCube(*two, "x");
  AddCube(*two, "y");
  // Gives the second group another material, which is enough to keep the two from being merged.
  two->SetMaterial(1, 1);
  EXPECT_EQ(two->Compact(), 2) << "groups that differ stay apart";
}

TEST(Camera, ProjectionAndCulling) {
  gfx::Engine e(Headless());
  gfx::Scene scene(e);
  gfx::Camera* cam = scene.CreateCamera("MainCamera");
  cam->SetViewFrustum(60, 1000, 0.5f);
  cam->SetPosition({0, 0, -10});
  cam->SetLookAt({0, 0, 0});
  float x = 0, y = 0;
  // The camera looks straight at the origin, so the point lands in the middle of 400 x 300. The
  // return value tells whether the point is in front of the camera.
  EXPECT_TRUE(cam->ProjectToScreen({0, 0, 0}, 400, 300, x, y));
  EXPECT_NEAR(x, 200, 0.01f);
  EXPECT_NEAR(y, 150, 0.01f);
  cam->ProjectToScreen({1, 1, 0}, 400, 300, x, y);
  EXPECT_GT(x, 200) << "+x is right";
  // Screen y grows downwards, so a point higher in the world has a smaller y.
  EXPECT_LT(y, 150) << "+y is up";
  EXPECT_FALSE(cam->ProjectToScreen({0, 0, -20}, 400, 300, x, y)) << "behind";

  cam->SetPosition({0, 5, 0});
  cam->SetLookAt({0, 0, 10});
  ExpectNear(cam->GetDirection(), glm::normalize(Vec3(0, -5, 10)));

  // The earlier checks moved the camera, so it goes back before culling is tested. One cube then
  // sits in view, one behind the camera and one past the far distance of 1000.
  cam->SetPosition({0, 0, -10});
  cam->SetLookAt({0, 0, 0});
  gfx::Mesh* inside = scene.CreateMeshBuilder("in");
  AddCube(*inside, "g");
  gfx::Mesh* behind = scene.CreateMeshBuilder("behind");
  AddCube(*behind, "g");
  behind->SetPosition({0, 0, -30});
  gfx::Mesh* far = scene.CreateMeshBuilder("far");
  AddCube(*far, "g");
  far->SetPosition({0, 0, 2000});
  scene.RenderAll();
  EXPECT_EQ(scene.CulledCount(), 2);
  // Read from the frame in progress, as RenderToScreen() has not been called. The visible cube has
  // a single group and so costs one draw.
  EXPECT_EQ(e.Record().MeshDraws, 1);
  EXPECT_EQ(e.Record().CulledObjects, 2);
}

TEST(Camera, SmallObjectCullLeavesOutOnlyWhatIsUnderAPixel) {
  gfx::Engine e(Headless());
  gfx::Scene scene(e);
  gfx::Camera* cam = scene.CreateCamera("face");
  cam->SetViewFrustum(90, 1000, 0.1f);
  cam->SetAspect(1);
  cam->SetPosition({0, 0, 0});
  cam->SetLookAt({0, 0, 1});
  // A unit cube (radius about 0.87) in a 128-pixel face: at 50 m it is
  // about 2 pixels across, at 500 m a sixth of one.
  gfx::Mesh* nearCube = scene.CreateMeshBuilder("near");
  AddCube(*nearCube, "g");
  nearCube->SetPosition({0, 0, 50});
  gfx::Mesh* farCube = scene.CreateMeshBuilder("far");
  AddCube(*farCube, "g");
  farCube->SetPosition({0, 0, 500});
  // In a 90 degree view a radius of 0.87 covers about 0.017 of the width at 50 m and 0.0017 at 500
  // m. The limit 1/128 (0.0078) drops only the far cube, 1/8 drops both, and 0 turns the test off.
  const struct {
    float fraction;
    int culled;
  } cases[] = {{0, 0}, {1.0f / 128, 1}, {1.0f / 8, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fraction);
    scene.SetSmallObjectCull(c.fraction);
    scene.RenderAll();
    EXPECT_EQ(scene.CulledCount(), c.culled);
  }
}

TEST(Effects, ParsesTechniquesPassesSurfacesAndRejectsBrokenFiles) {
  gfx::Engine e(Headless());
  gfx::Scene scene(e);
  // Holds two techniques, so that the default and switching can be told apart, and three surfaces
  // that differ in how they give size, format and filter.
  const char* good = R"(@common
uniform float RefIntens;
@vertex v
void main() { gl_Position = vec4(0.0); }
@fragment f
out vec4 o;
uniform sampler2D SceneMap;
void main() { o = vec4(RefIntens); }
@surface DownsampleMap scale=0.25
@surface Shadow size=1024x1024 format=depth
@surface Copy scale=1 filter=nearest
@technique Bloom
pass v f depth=off
pass v f blend=add
@technique Other
pass v f
)";
  gfx::Shader* s = scene.CreateShader("bloom");
  ASSERT_TRUE(s->CreateFromEffectSource(good, "bloom.fx")) << s->Error();
  // The first technique in the source is active right after loading.
  EXPECT_EQ(s->Technique(), "Bloom");
  EXPECT_EQ(s->PassCount(), 2);
  EXPECT_TRUE(s->SetTechnique("Other"));
  EXPECT_EQ(s->PassCount(), 1);
  // An unknown name is refused with false rather than an exception.
  EXPECT_FALSE(s->SetTechnique("Missing"));
  // Back to the technique with two passes, since the pass checks below use index 1.
  s->SetTechnique("Bloom");
  // One uniform stands in the common section and the other in the fragment section; both count as
  // declared.
  EXPECT_TRUE(s->Declares("RefIntens"));
  EXPECT_TRUE(s->Declares("SceneMap"));
  s->EnablePass(0, false);
  EXPECT_FALSE(s->PassEnabled(0));
  EXPECT_TRUE(s->PassEnabled(1));
  s->SetEffectParamFloat("RefIntens", 0);
  s->SetEffectParamTexture("SceneMap", 7);
  // The 5 is a fallback for a parameter that was not set. A stored 0 must win over it.
  EXPECT_EQ(s->ParamFloat("RefIntens", 5), 0);
  EXPECT_EQ(s->ParamTexture("SceneMap"), 7);
  EXPECT_EQ(s->ParamTexture("Missing"), -1);
  gfx::RenderSurface* down = scene.CreateSurfaceFromEffect(*s, "DownsampleMap");
  ASSERT_NE(down, nullptr);
  // A scaled surface follows the engine's size: 400 x 0.25 = 100 and 300 x 0.25 = 75.
  EXPECT_EQ(down->Width(), 100);
  EXPECT_EQ(down->Height(), 75);
  gfx::RenderSurface* shadow = scene.CreateSurfaceFromEffect(*s, "Shadow");
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->Format(), gfx::SurfaceFormat::Depth);
  EXPECT_EQ(scene.CreateSurfaceFromEffect(*s, "Nope"), nullptr);
  EXPECT_TRUE(s->FindSurface("Copy")->Nearest);
  EXPECT_FALSE(s->FindSurface("Shadow")->Nearest);

  // The surface rows are complete effects apart from one bad value, so nothing else can cause the
  // refusal. In size=0x4 the x separates width 0 from height 4; it is not a hexadecimal number.
  // The value 1e30 is finite, yet far too large for a surface.
  const struct {
    const char* Why;
    const char* Source;
  } bad[] = {
      {"no technique", "@vertex v\nvoid main(){}\n"},
      {"missing stage", "@vertex v\nvoid main(){}\n@technique T\npass v nofrag\n"},
      {"empty technique", "@vertex v\n@fragment f\n@technique T\n"},
      {"bad pass line", "@vertex v\n@fragment f\n@technique T\ndraw v f\n"},
      {"unknown section", "@shader x\n"},
      {"bad surface", "@vertex v\n@fragment f\n@surface S size=0x4\n@technique T\npass v f\n"},
      {"surface scale nan", "@vertex v\n@fragment f\n@surface S scale=nan\n@technique T\npass v f\n"},
      {"surface scale inf", "@vertex v\n@fragment f\n@surface S scale=inf\n@technique T\npass v f\n"},
      {"surface scale huge", "@vertex v\n@fragment f\n@surface S scale=1e30\n@technique T\npass v f\n"},
      {"surface size overflow", "@vertex v\n@fragment f\n@surface S size=99999999999x4\n@technique T\npass v f\n"},
      {"surface filter", "@vertex v\n@fragment f\n@surface S scale=1 filter=cubic\n@technique T\npass v f\n"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.Why);
    gfx::Shader* x = scene.CreateShader(b.Why);
    EXPECT_FALSE(x->CreateFromEffectSource(b.Source, "broken.fx"));
    EXPECT_FALSE(x->Loaded());
    // The error has to name the source, so that a broken effect can be found from the message
    // alone.
    EXPECT_NE(x->Error().find("broken.fx"), std::string::npos) << x->Error();
  }
  // A technique line of vertical tabs and form feeds (blanks the word
  // splitter skips) is a blank line, not a line of no words.
  gfx::Shader* blanks = scene.CreateShader("blanks");
  EXPECT_TRUE(blanks->CreateFromEffectSource("@vertex v\n@fragment f\n@technique T\n\v\f\npass v f\n", "blanks.fx"))
      << blanks->Error();
  gfx::Shader* missing = scene.CreateShader("missing");
  EXPECT_FALSE(missing->CreateFromEffectFile("/no/such/file.fx"));
}

TEST(RenderSurfaces, SizesTexturesAndRecord) {
  gfx::Engine e(Headless());
  gfx::Scene scene(e);
  gfx::TextureFactory tf(e);
  gfx::RenderSurface* shadow = scene.CreateRenderSurface("shadowrs", 1024, 1024, gfx::SurfaceFormat::Depth);
  EXPECT_EQ(shadow->Width(), 1024);
  EXPECT_EQ(shadow->Height(), 1024);
  gfx::RenderSurface* cube = scene.CreateCubeRenderSurface("CMap", 128);
  EXPECT_TRUE(cube->IsCube());
  EXPECT_NE(shadow->GetTexture(), cube->GetTexture());
  EXPECT_TRUE(tf.Exists(cube->GetTexture()));
  EXPECT_EQ(tf.Width(cube->GetTexture()), 128);
  EXPECT_EQ(scene.GetRenderSurface("CMap"), cube);
  // A surface's texture has no CPU pixels: reading or writing one is refused,
  // not a write past an empty buffer.
  tf.SetPixel(shadow->GetTexture(), 5, 5, gfx::Color{1, 0, 0, 1});
  EXPECT_EQ(tf.GetPixel(shadow->GetTexture(), 5, 5).a, 0.0f);

  cube->SetCubeCenter({1, 2, 3});
  cube->SetCubeCamera(90, 1000, 0.18f);
  // Face order is +x, -x, +y, -y, +z, -z, the order of OpenGL's cube map faces.
  const Vec3 forward[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (int f = 0; f < 6; ++f) {
    // Starting a face makes the cube's own camera current, and EndCubeRender has to follow so that
    // the scene's camera returns.
    cube->StartCubeRender(f);
    EXPECT_EQ(scene.GetCurrentCamera(), &cube->FaceCamera());
    ExpectNear(cube->FaceCamera().GetDirection(), forward[f]);
    ExpectNear(cube->FaceCamera().GetPosition(), {1, 2, 3});
    cube->EndCubeRender(f);
  }
  EXPECT_NE(scene.GetCurrentCamera(), &cube->FaceCamera()) << "the scene camera comes back";
  // Closes the frame; the six face renders are then found in LastFrame().
  e.RenderToScreen();
  EXPECT_EQ(e.LastFrame().SurfaceRenders, 6);
  EXPECT_EQ(e.LastFrame().EventCount("surface:CMap"), 6);
  EXPECT_THROW(scene.CreateRenderSurface("bad", 0, 10), GameError);
  // Past the device's limit a surface is made as large as the device allows.
  gfx::RenderSurface* huge = scene.CreateRenderSurface("huge", 2147483647, 64, gfx::SurfaceFormat::Depth);
  EXPECT_EQ(huge->Width(), 16384);
  EXPECT_EQ(huge->Height(), 64);
  EXPECT_EQ(scene.CreateCubeRenderSurface("hugecube", 2147483647)->Width(), 16384);
}

TEST(Materials, IndexZeroAndNames) {
  gfx::Engine e(Headless());
  gfx::MaterialFactory mf(e);
  EXPECT_TRUE(mf.Exists(0));
  int a = mf.CreateMaterial("CarWindows");
  EXPECT_GT(a, 0);
  // Creating a name that exists returns the index already given out, not a second material.
  EXPECT_EQ(mf.CreateMaterial("CarWindows"), a);
  // Material 0 can be changed like others, and colour values above 1 are kept rather than clamped.
  mf.SetDiffuse(0, {2, 2, 2, 1});
  EXPECT_EQ(mf.Get(0).Diffuse, (gfx::Color{2, 2, 2, 1}));
  int b = mf.CreateLightMaterial("basic material", {1, 1, 1, 1}, 0.2f, 0.1f);
  EXPECT_NEAR(mf.Get(b).Ambient.r, 0.2f, 1e-6f);
  EXPECT_NEAR(mf.Get(b).Specular.r, 0.1f, 1e-6f);
  // After deletion the name is no longer found, while the old index stays harmless to read.
  mf.DeleteMaterial(a);
  EXPECT_EQ(mf.GetMaterialByName("CarWindows"), -1);
  EXPECT_EQ(mf.Get(a).Name, mf.Get(0).Name) << "a deleted index reads as material 0";
  gfx::MaterialFactory other(e);
  EXPECT_EQ(other.GetMaterialByName("basic material"), b) << "one table per engine";

  gfx::LightEngine le(e);
  int id = le.CreateDirectionalLight({1, -1, 1}, 1, 1, 1, "MainLight");
  EXPECT_EQ(le.GetLightFromName("MainLight"), id);
  // The direction is passed with length 1.73 (the root of 3) and must be stored as a unit vector.
  EXPECT_NEAR(glm::length(le.Get(id).Direction), 1, 1e-6f);
}

TEST(Particles, EmitFollowKeyFramesStopAndReset) {
  gfx::Engine e(Headless());
  gfx::Scene scene(e);
  gfx::ParticleSystem* ps = scene.CreateParticleSystem("PartSystem");
  int em = ps->CreateEmitter(1, 10);
  ps->SetEmission(em, 0.1f, 1.0f);
  ps->SetEmitterDirection(em, {0, 1, 0}, Vec3(0));
  ps->SetEmitterPower(em, 2);
  ps->Update(em, 0.35f);
  // With 0.1 between particles, 0.35 seconds is enough for three; the fourth would be due at 0.4.
  EXPECT_EQ(ps->LiveParticles(em), 3);
  for (int i = 0; i < 20; ++i) ps->Update(em, 0.1f);
  EXPECT_LE(ps->LiveParticles(em), 10) << "never above the emitter's maximum";
  for (const gfx::Particle& p : ps->Get(em)->Particles) EXPECT_GT(p.Position.y, 0);
  ps->SetEmission(em, -1, -1);
  // Two seconds is longer than these particles live, so none can be left over.
  ps->Update(em, 2.0f);
  EXPECT_EQ(ps->LiveParticles(em), 0) << "switched off: the last ones die out";

  gfx::Emitter probe;
  // A key frame holds time, colour and size. Half way between the two, the colour is the mean of
  // red and clear blue, and the size is (1 + 3) / 2 = 2.
  probe.KeyFrames = {{0, {1, 0, 0, 1}, 1}, {1, {0, 0, 1, 0}, 3}};
  gfx::Color c;
  float size = 0;
  gfx::ParticleSystem::Sample(probe, 0.5f, c, size);
  EXPECT_TRUE(gfx::NearlyEqual(c, {0.5f, 0, 0.5f, 0.5f}));
  EXPECT_FLOAT_EQ(size, 2);

  ps->SetEmission(em, 0.01f, 5);
  ps->Update(em, 0.05f);
  EXPECT_GT(ps->LiveParticles(), 0);
  // Reset() clears the particles but leaves the emitter, which is destroyed separately below.
  ps->Reset();
  EXPECT_EQ(ps->LiveParticles(), 0);
  ps->DestroyEmitter(em);
  EXPECT_FALSE(ps->Exists(em));
  EXPECT_EQ(ps->CreateEmitter(1, 5), em + 1) << "ids are not reused";
}

TEST(Billboards, DistanceFadeAndInstances) {
  gfx::Engine e(Headless());
  gfx::Scene scene(e);
  gfx::BillboardSet* flares = scene.CreateBillboardSet("instances", 1000);
  // Full strength up to 200, nothing from 400 on, linear in between: at 300 it is (400 - 300) /
  // 200 = 0.5.
  flares->SetDistanceFade(true, 400, 200, 1.0f);
  EXPECT_FLOAT_EQ(flares->FadeAt(100), 1);
  EXPECT_FLOAT_EQ(flares->FadeAt(300), 0.5f);
  EXPECT_FLOAT_EQ(flares->FadeAt(500), 0);
  flares->SetInstance(0, {{0, 0, 10}, {2, 2, 2}, {1, 0.9f, 0.8f, 0.8f}, true});
  // At 1000 this one lies beyond the fade. It still counts as an instance but must not be drawn.
  flares->SetInstance(1, {{0, 0, 1000}, {2, 2, 2}, {1, 1, 1, 1}, true});
  // The set was made for 1000 instances, so index 5000 is out of range and must not raise the
  // count.
  flares->SetInstance(5000, {});  // ignored
  EXPECT_EQ(flares->InstanceCount(), 2);
  flares->Render();
  e.RenderToScreen();
  EXPECT_EQ(e.LastFrame().EventCount("billboards"), 1) << "the far one is faded out";

  gfx::Atmosphere atm(e);
  atm.Fog_Enable(true);
  atm.Fog_SetColor(0, 0, 0);
  atm.Fog_SetParameters(700, 900, 1);
  atm.Fog_SetType(3, 0);
  EXPECT_TRUE(atm.Fog().Enabled);
  EXPECT_EQ(atm.Fog().End, 900);
}

}  // namespace
