/*
 * Builds a small fixed scene from meshes and textures made in code and renders it through the
 * game's own driving frame. The constructor writes the settings, starts the engine, points the TV
 * globals at its objects, creates the shared resources and only then builds the scene, since each
 * stage uses the one before. RenderFrame hands callbacks to RunDrivingFrame; the track passes
 * among them fill the cube maps and the shadow map and set the road shader's parameters. Because
 * Settings, Globals, TV, RenderResources and PostEffects are shared by the whole program, only one
 * FrameScene can be alive at a time.
 */
#include "frame_scene.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <glm/gtc/constants.hpp>

#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/settings.h"
#include "engine/driving_frame.h"
#include "engine/post_effects.h"
#include "engine/reflection_cubes.h"
#include "engine/render_resources.h"
#include "platform/gfx/atmosphere.h"
#include "platform/gfx/billboards.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/light_engine.h"
#include "platform/gfx/material_factory.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/particle_system.h"
#include "platform/gfx/render_surface.h"
#include "platform/gfx/scene.h"
#include "platform/gfx/screen2d.h"
#include "platform/gfx/shader.h"
#include "platform/gfx/text2d.h"
#include "platform/gfx/texture_factory.h"
#include "platform/os/paths.h"

using gfx::Vec2;
using gfx::Vec3;

// Owns what TV points to through raw pointers. Each object is built on the engine, so this struct
// has to be destroyed before it.
struct FrameScene::Objects {
  std::unique_ptr<gfx::Screen2D> Screen2D;
  std::unique_ptr<gfx::Text2D> Text2D;
  std::unique_ptr<gfx::TextureFactory> Textures;
  std::unique_ptr<gfx::MaterialFactory> Materials;
  std::unique_ptr<gfx::Scene> Scene;
  std::unique_ptr<gfx::Atmosphere> Atmosphere;
  std::unique_ptr<gfx::LightEngine> Lights;
};

namespace {

// Appends triangles, each wound clockwise seen from the side its vertices'
// normals face (the engine's front faces).
void AddTriangles(std::vector<gfx::MeshVertex>& v, std::vector<std::uint32_t>& idx,
                  const std::vector<gfx::MeshVertex>& in, const std::vector<std::uint32_t>& tris) {
  // The indices in tris count from the start of in; adding the number of vertices already present
  // makes them valid in the combined list.
  auto base = std::uint32_t(v.size());
  v.insert(v.end(), in.begin(), in.end());
  for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
    const Vec3 &a = in[tris[t]].Position, &b = in[tris[t + 1]].Position, &c = in[tris[t + 2]].Position;
    // Only the sign of the dot product below matters, so the three normals are summed without
    // being normalised.
    Vec3 n = in[tris[t]].Normal + in[tris[t + 1]].Normal + in[tris[t + 2]].Normal;
    // Callers need not care about winding. For the ground corners (0,0,0), (1,0,0), (1,0,1) the
    // cross product is (0,-1,0), against the upward normal, so the last two indices are swapped. A
    // triangle without area gives 0 and keeps its order.
    bool outward = glm::dot(glm::cross(b - a, c - a), n) >= 0;
    idx.push_back(base + tris[t]);
    idx.push_back(base + (outward ? tris[t + 1] : tris[t + 2]));
    idx.push_back(base + (outward ? tris[t + 2] : tris[t + 1]));
  }
}

// Each face gets four vertices of its own, 24 in all, because the corners of adjoining faces need
// different normals to look flat.
void AddBox(gfx::Mesh& m, const std::string& name, Vec3 c, Vec3 size, float uvScale = 1) {
  std::vector<gfx::MeshVertex> v;
  std::vector<std::uint32_t> idx;
  Vec3 h = size * 0.5f;
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a)
    for (float s : {-1.0f, 1.0f}) {
      // Taking the next two axes in turn gives the two directions that span the face: for a = 2
      // the normal lies along z, u along x and w along y.
      Vec3 n = axes[a] * s, u = axes[(a + 1) % 3], w = axes[(a + 2) % 3];
      std::vector<gfx::MeshVertex> q(4);
      const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (int i = 0; i < 4; ++i) {
        // The products are per component, so n * h moves out by half the size along the normal
        // only. For the wall, h is (10, 2.5, 0.3), and the first corner of its +z face is (-10, 0,
        // 9.8).
        q[std::size_t(i)].Position = c + n * h + u * (h * corners[i][0]) + w * (h * corners[i][1]);
        q[std::size_t(i)].Normal = n;
        // The first set is scaled so that a texture can tile, while the second stays within 0 to 1
        // for the lightmap. The vertical coordinate is flipped: corner +1 maps to 0.
        q[std::size_t(i)].Uv0 = Vec2(corners[i][0] * 0.5f + 0.5f, 0.5f - corners[i][1] * 0.5f) * uvScale;
        q[std::size_t(i)].Uv1 = Vec2(corners[i][0] * 0.5f + 0.5f, 0.5f - corners[i][1] * 0.5f);
      }
      // The same index order serves both opposite faces, although it winds the wrong way on one of
      // them; AddTriangles turns that one round.
      AddTriangles(v, idx, q, {0, 1, 2, 0, 2, 3});
    }
  m.AddGroup(name, std::move(v), std::move(idx));
}

// A grid of cells by cells squares centred on the origin at height 0. With half 60 and 16 cells
// that is 17 by 17 vertices, 7.5 units apart.
void AddGround(gfx::Mesh& m, float half, int cells) {
  std::vector<gfx::MeshVertex> grid;
  std::vector<std::uint32_t> tris;
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x) {
      gfx::MeshVertex p;
      p.Position = {-half + 2 * half * float(x) / cells, 0, -half + 2 * half * float(z) / cells};
      p.Normal = {0, 1, 0};
      // The first texture repeats every 4 units, while the second set spans the whole ground once.
      p.Uv0 = Vec2(p.Position.x, p.Position.z) * 0.25f;
      p.Uv1 = Vec2(float(x), float(z)) / float(cells);
      grid.push_back(p);
    }
  for (int z = 0; z < cells; ++z)
    for (int x = 0; x < cells; ++x) {
      // A row holds cells + 1 vertices, so the vertex one row on is that much further. With 16
      // cells, z = 1 and x = 0 give a = 17, b = 18, c = 34 and d = 35.
      auto a = std::uint32_t(z * (cells + 1) + x), b = a + 1, c = a + std::uint32_t(cells) + 1, d = c + 1;
      tris.insert(tris.end(), {a, b, d, a, d, c});
    }
  std::vector<gfx::MeshVertex> v;
  std::vector<std::uint32_t> idx;
  AddTriangles(v, idx, grid, tris);
  m.AddGroup("road", std::move(v), std::move(idx));
}

void AddSphere(gfx::Mesh& m, Vec3 c, float r) {
  // Both loops over the points run one past the count: the last segment lies on the first in space
  // but has u = 1 instead of 0, so the texture does not run backwards across the seam.
  constexpr int kRings = 16, kSegments = 24;
  std::vector<gfx::MeshVertex> pts;
  std::vector<std::uint32_t> tris;
  for (int i = 0; i <= kRings; ++i)
    for (int s = 0; s <= kSegments; ++s) {
      // lat runs from 0 at the top to pi at the bottom, and lon once round the vertical axis.
      float lat = glm::pi<float>() * float(i) / kRings, lon = 2 * glm::pi<float>() * float(s) / kSegments;
      gfx::MeshVertex p;
      p.Normal = {std::sin(lat) * std::cos(lon), std::cos(lat), std::sin(lat) * std::sin(lon)};
      p.Position = c + p.Normal * r;
      p.Uv0 = {float(s) / kSegments, float(i) / kRings};
      pts.push_back(p);
    }
  for (int i = 0; i < kRings; ++i)
    for (int s = 0; s < kSegments; ++s) {
      auto a = std::uint32_t(i * (kSegments + 1) + s), b = a + 1, cc = a + kSegments + 1, d = cc + 1;
      // At each pole two corners of the quad coincide, so one of its two triangles has practically
      // no area and covers nothing.
      tris.insert(tris.end(), {a, b, d, a, d, cc});
    }
  std::vector<gfx::MeshVertex> v;
  std::vector<std::uint32_t> idx;
  AddTriangles(v, idx, pts, tris);
  m.AddGroup("sphere", std::move(v), std::move(idx));
}

// Small deterministic textures made in code, so the scene needs no files
// beyond the game's own shaders and common textures.
int MakeTexture(gfx::TextureFactory& tf, const std::string& name, int w, int h,
                const std::function<gfx::Color(float, float, unsigned)>& pixel) {
  std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
  // A fixed start value gives the same noise in every run and for every texture, so that frames
  // can be compared.
  unsigned seed = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The generator advances once per pixel even when the callback ignores the noise, so the
      // value depends on the pixel's place alone.
      seed = seed * 1103515245u + 12345u;
      // Coordinates are taken at pixel centres and so stay strictly between 0 and 1; at width 64
      // the first is about 0.008.
      gfx::Color c = pixel((float(x) + 0.5f) / float(w), (float(y) + 0.5f) / float(h), seed >> 16);
      std::uint8_t* p = &rgba[(std::size_t(y) * w + x) * 4];
      p[0] = gfx::ToByte(c.r);
      p[1] = gfx::ToByte(c.g);
      p[2] = gfx::ToByte(c.b);
      p[3] = gfx::ToByte(c.a);
    }
  return tf.CreateFromPixels(name, w, h, rgba);
}

}  // namespace

FrameScene::FrameScene(const FrameSceneOptions& options) : options_(options) {
  if (!options.Headless) {
    // A window needs a display. Without one the constructor returns before it touches any global,
    // ready_ is not set and RenderFrame does nothing.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return;
  }
  os::SetProgramDir(HALVEX_GAME_DIR);
  os::ClearPathCache();
  Settings.post = options.Post;
  Settings.carshadow = options.CarShadow;
  Settings.carreflex = options.CarReflection;
  Settings.roadreflex = options.RoadReflection;
  Settings.shadowres = options.ShadowRes;
  Settings.reflres = options.ReflRes;
  Settings.debug = false;

  gfx::EngineDesc desc;
  desc.Headless = options.Headless;
  desc.RecordDraws = options.RecordDraws;
  desc.Width = options.Width;
  desc.Height = options.Height;
  // Animation advances by the same amount however fast the machine draws, which keeps the frames
  // repeatable.
  desc.FixedFrameTimeMs = 1000.0 / 60.0;
  engine_ = std::make_unique<gfx::Engine>(desc);
  if (!engine_->InitWindowed(nullptr)) return;
  // The size is read back from the engine and not from the options, so that later projection and
  // bounds checks use the real one.
  Globals.ScreenWidth = engine_->Width();
  Globals.ScreenHeight = engine_->Height();
  Globals.ScreenWidthF = float(Globals.ScreenWidth);
  Globals.ScreenHeightF = float(Globals.ScreenHeight);
  Globals.FrameTime = desc.FixedFrameTimeMs;

  objects_ = std::make_unique<Objects>();
  Objects& o = *objects_;
  o.Screen2D = std::make_unique<gfx::Screen2D>(*engine_);
  o.Text2D = std::make_unique<gfx::Text2D>(*engine_);
  o.Textures = std::make_unique<gfx::TextureFactory>(*engine_);
  o.Materials = std::make_unique<gfx::MaterialFactory>(*engine_);
  o.Scene = std::make_unique<gfx::Scene>(*engine_);
  o.Atmosphere = std::make_unique<gfx::Atmosphere>(*engine_);
  o.Lights = std::make_unique<gfx::LightEngine>(*engine_);
  // Clears pointers that an earlier rig may have left; fields not assigned below, such as Input,
  // stay empty.
  TV = {};
  TV.Engine = engine_.get();
  TV.Screen2D = o.Screen2D.get();
  TV.Text2D = o.Text2D.get();
  TV.TextureFactory = o.Textures.get();
  TV.MaterialFactory = o.Materials.get();
  TV.Scene = o.Scene.get();
  TV.Atmosphere = o.Atmosphere.get();
  TV.LightEngine = o.Lights.get();
  TV.MainCamera = o.Scene->CreateCamera("MainCamera");
  TV.MainCamera->SetViewFrustum(70, 3000, 0.18f);
  TV.LightCamera = o.Scene->CreateCamera("LightCamera");
  // Only a starting value: RenderTrackPasses sets another frustum each time it draws the shadow
  // map.
  TV.LightCamera->SetViewFrustum(64, 2048, 10);
  TV.PartSystem = o.Scene->CreateParticleSystem("PartSystem");
  o.Scene->SetCamera(TV.MainCamera);

  LoadCommonTextures();
  CreateShadersAndSurfaces();
  CreateMaterials();
  // Comes last because it uses the shaders, materials and named textures that the three calls
  // above create.
  BuildScene();
  ready_ = true;
}

FrameScene::~FrameScene() {
  // The objects were built on the engine and go first. The globals are then emptied so that the
  // next scene does not find pointers to freed objects.
  objects_.reset();
  engine_.reset();
  TV = {};
  RenderResources = {};
  PostEffects = {};
}

void FrameScene::BuildScene() {
  gfx::Scene& scene = *TV.Scene;
  gfx::TextureFactory& tf = *TV.TextureFactory;
  gfx::MaterialFactory& mf = *TV.MaterialFactory;
  TRenderResources& r = RenderResources;

  int asphalt = MakeTexture(tf, "fs_asphalt", 128, 128, [](float, float, unsigned n) {
    float g = 0.36f + float(n % 64) / 640.0f;
    return gfx::Color{g, g, g * 1.02f, 0.6f};
  });
  int lightmap = MakeTexture(tf, "fs_lightmap", 64, 64, [](float u, float v, unsigned) {
    float edge = std::min({u, v, 1 - u, 1 - v});
    // Brightness climbs from 0.75 at the border to 1 at an eighth of the width inside; at a
    // distance of 0.0625 it is 0.875.
    float g = 0.75f + 0.25f * std::min(1.0f, edge * 8);
    return gfx::Color{g, g, g, 1};
  });
  int brick = MakeTexture(tf, "fs_brick", 64, 64, [](float u, float v, unsigned n) {
    // Eight rows of four bricks, with each odd row shifted by half a brick. The thresholds are
    // fractions of one brick: 0.12 of its height and 0.06 of its width are mortar.
    bool mortar = std::fmod(v * 8, 1.0f) < 0.12f || std::fmod(u * 4 + (int(v * 8) % 2) * 0.5f, 1.0f) < 0.06f;
    float k = 0.9f + float(n % 32) / 320.0f;
    return mortar ? gfx::Color{0.22f, 0.21f, 0.2f, 1} : gfx::Color{0.32f * k, 0.13f * k, 0.1f * k, 1};
  });
  int sign = MakeTexture(tf, "fs_sign", 128, 64, [](float u, float v, unsigned) {
    bool tube = std::fabs(v - 0.5f) < 0.08f && u > 0.1f && u < 0.9f;
    // The texture is twice as wide as high, so halving the vertical distance makes the ring round
    // in pixels. Its radius of 0.3 of the width is more than half the height, so only the left and
    // right arcs fit.
    bool ring = std::fabs(std::hypot(u - 0.5f, (v - 0.5f) * 0.5f) - 0.3f) < 0.02f;
    return tube || ring ? gfx::Color{1, 0.2f, 0.7f, 1} : gfx::Color{0, 0, 0, 1};
  });
  int sky = MakeTexture(tf, "fs_sky", 64, 128, [](float, float v, unsigned) {
    float t = std::clamp(v * 2, 0.0f, 1.0f);  // zenith to horizon, then the ground side
    return gfx::Color{0.16f + 0.5f * t, 0.32f + 0.45f * t, 0.72f + 0.18f * t, 1};
  });
  int flare = MakeTexture(tf, "fs_flare", 64, 64, [](float u, float v, unsigned) {
    float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
    // Falls to 0 at the inscribed circle, so the corners of the square billboard add no light;
    // squaring softens the rim.
    float a = std::clamp(1 - d, 0.0f, 1.0f);
    return gfx::Color{1, 0.97f, 0.9f, a * a};
  });

  int paint = mf.CreateMaterial("fs_paint");
  mf.SetAmbient(paint, {0.15f, 0.02f, 0.03f, 1});
  mf.SetDiffuse(paint, {0.75f, 0.06f, 0.09f, 1});
  mf.SetSpecular(paint, {1, 1, 1, 1});
  mf.SetPower(paint, 40);

  auto slot = [&](const std::string& name) {
    gfx::Mesh* m = scene.CreateMeshBuilder(name);
    // DrawSlots draws in this order and leaves out the first entry for reflections, so the road
    // has to be created before any other slot.
    slots_.push_back(m);
    return m;
  };
  gfx::Mesh* road = slot("road");
  AddGround(*road, 60, 16);
  road->SetShader(r.RoadShader);
  road->SetMaterial(r.BasicMaterial);
  road->SetTexture(asphalt);
  road->SetTextureEx(1, lightmap);

  gfx::Mesh* wall = slot("wall");
  AddBox(*wall, "bricks", {0, 2.5f, 9.5f}, {20, 5, 0.6f}, 4);
  wall->SetShader(r.LightMapShader);
  wall->SetMaterial(r.BasicMaterial);
  wall->SetTexture(brick);
  wall->SetTextureEx(1, lightmap);

  gfx::Mesh* neon = slot("sign");
  AddBox(*neon, "sign", {4.5f, 3.4f, 9.1f}, {4, 1.6f, 0.2f});
  neon->SetShader(r.LightMapEmissiveShader);
  neon->SetMaterial(r.BasicMaterial);
  // The base is black, so the pink shape comes from the sign texture in stage 3.
  neon->SetTexture(tf.GetTexture("blacktex"));
  neon->SetTextureEx(1, lightmap);
  neon->SetTextureEx(3, sign);

  gfx::Mesh* chrome = slot("chrome ball");
  AddSphere(*chrome, {-4.2f, 1.1f, 2.5f}, 1.1f);
  chrome->SetShader(r.ChromeShader);
  chrome->SetMaterial(r.MatChrome);
  chrome->SetTexture(tf.GetTexture("chrometex"));

  gfx::Mesh* shed = slot("shed");
  AddBox(*shed, "shed", {-7.5f, 1.25f, -1}, {2.5f, 2.5f, 2.5f});
  shed->SetShader(r.BasicLightShader);
  shed->SetMaterial(r.MatBuildings);
  shed->SetTexture(brick);

  gfx::Mesh* crate = slot("steel crate");
  AddBox(*crate, "crate", {7.5f, 0.75f, 5}, {1.5f, 1.5f, 1.5f});
  crate->SetShader(r.BasicNoLightShader);
  crate->SetMaterial(r.MatSteel);
  crate->SetTexture(tf.GetTexture("steeltex"));

  // The car: a body lifted high on its hydraulics, so its shadow shows on
  // the road underneath, with a tinted glass cabin on top.
  gfx::Mesh* body = scene.CreateMeshBuilder("body");
  // The group order matters: the body becomes group 0 and the glass group 1, the numbers used for
  // shaders and materials below.
  AddBox(*body, "body", {0, 1.6f, 0}, {3.8f, 0.8f, 1.9f});
  AddBox(*body, "glass", {0.2f, 2.3f, 0}, {2.0f, 0.6f, 1.6f});
  body->SetShader(r.CarShader, 0);
  body->SetMaterial(paint, 0);
  body->SetShader(r.BasicNoLightShader, 1);
  body->SetMaterial(r.CarWindows, 1);
  body->SetTexture(tf.GetTexture("glasstex2"), 1);
  body->SetBlendingMode(gfx::BlendMode::Alpha, 1);
  // Kept apart from the slots so that a pass can draw the car alone, as the shadow map does, or
  // leave it out, as its own cube map does.
  cars_.push_back(body);

  flares_ = scene.CreateBillboardSet("flares", 1000);
  flares_->SetTexture(flare);
  flares_->SetBillboardSize(1.6f, 1.6f);
  flares_->SetBlendingMode(gfx::BlendMode::Add);
  flares_->SetDistanceFade(true, 200, 120, 1);
  gfx::BillboardInstance bright;
  bright.Position = flare_;
  bright.Scale = Vec3(2);
  bright.Enabled = true;
  flares_->SetInstance(0, bright);
  for (int i = 1; i < 12; ++i) {
    gfx::BillboardInstance b;
    // Eleven small lamps from x = -7.4 to 8.6, just in front of the wall, whose near face is at z
    // = 9.2.
    b.Position = {-9.0f + 1.6f * float(i), 4.6f, 8.9f};
    b.Scale = Vec3(0.4f);
    b.Colour = {1, 0.8f, 0.5f, 1};
    b.Enabled = true;
    flares_->SetInstance(i, b);
  }

  gfx::ParticleSystem& ps = *TV.PartSystem;
  smoke_ = ps.CreateEmitter(1, 80);
  ps.SetEmitterPosition(smoke_, {2.3f, 0.4f, -0.6f});
  ps.SetEmitterDirection(smoke_, {0.3f, 1, -0.2f}, Vec3(0.2f));
  ps.SetEmitterPower(smoke_, 0.8f);
  ps.SetEmission(smoke_, 0.04f, 2.0f);
  ps.SetBillboard(smoke_, tf.GetTexture("pSmoke"), 0.7f, 0.7f);
  ps.SetKeyFrames(smoke_, {{0, {0.8f, 0.8f, 0.8f, 0.5f}, 0.6f}, {1, {0.7f, 0.7f, 0.7f, 0}, 2.0f}});
  // Runs the smoke for one second in advance, so the very first frame already shows a plume.
  for (int i = 0; i < 60; ++i) ps.UpdateAll(1.0f / 60.0f);

  gfx::Atmosphere& atm = *TV.Atmosphere;
  atm.SkySphere_Enable(true);
  atm.SkySphere_SetTexture(sky);
  atm.SkySphere_SetRadius(500);
  atm.Fog_Enable(true);
  atm.Fog_SetColor(0.55f, 0.6f, 0.7f);
  atm.Fog_SetParameters(30, 160, 1);
  atm.Sun_Enable(true);
  atm.Sun_SetTexture(flare);
  atm.Sun_SetPosition({-0.6f, 0.35f, 1});
  atm.Sun_SetBillboardSize(0.08f);
  atm.Sun_SetColor({1, 0.9f, 0.7f, 1});
  Globals.MainLightId = TV.LightEngine->CreateDirectionalLight({0.35f, -1, 0.45f}, 1, 0.97f, 0.9f, "MainLight");

  // The track's tuning as a config.ini would give it.
  r.BloomShader->SetEffectParamFloat("HighlightThreshold", 0.6f);
  r.BloomShader->SetEffectParamFloat("SceneIntensity", 1.0f);
  r.BloomShader->SetEffectParamFloat("GlowIntensity", 1.5f);
  r.BloomShader->SetEffectParamFloat("BlurWidth", 1.0f);
  r.RoadShader->SetEffectParamFloat("ShadowIntens", 0.5f);
  r.RoadShader->SetEffectParamFloat("LightmapIntens", 1.0f);
  r.RoadShader->SetEffectParamFloat("SpecularMapIntens", 1.0f);

  TV.MainCamera->SetPosition({3, 3.2f, -10});
  TV.MainCamera->SetLookAt({0, 0.8f, 1});
  PostEffects.RadialBlurActive = true;
}

// True only when the projection succeeds and the point lies inside the screen. x and y are written
// in either case, so the caller must check the result before using them.
bool FrameScene::ScreenPosition(const Vec3& world, int& x, int& y) const {
  float fx = 0, fy = 0;
  bool ok = TV.MainCamera->ProjectToScreen(world, Globals.ScreenWidth, Globals.ScreenHeight, fx, fy);
  x = int(fx);
  y = int(fy);
  return ok && x >= 0 && y >= 0 && x < Globals.ScreenWidth && y < Globals.ScreenHeight;
}

void FrameScene::DrawSlots(bool reflected) {
  // The road itself stays out of its own reflection.
  std::vector<gfx::Mesh*> list(slots_.begin() + (reflected ? 1 : 0), slots_.end());
  TV.Scene->RenderList(list);
}

void FrameScene::DrawCars() {
  for (gfx::Mesh* car : cars_) {
    car->EnableGroup(-1, true);
    car->Render();
  }
}

// Runs before the scenery is drawn, because the road shader takes the shadow texture and both
// matrices set here. Each of the first three passes depends on its own setting; the headlight ray
// is set in every frame.
void FrameScene::RenderTrackPasses() {
  TRenderResources& r = RenderResources;
  gfx::Mesh& car = *cars_.front();
  Vec3 carPos = car.GetPosition();
  // Car cube map: two faces a frame in turn, as the track draws it.
  gfx::PassTimer& timer = engine_->Passes();
  if (Settings.carreflex) {
    r.CarCubeMap->SetCubeCenter(carPos + Vec3(0, 0.5f, 0));
    r.CarCubeMap->SetCubeCamera(90, 1000, 0.18f);
    // The cursor is kept between frames, so at two faces a frame the whole cube is renewed every
    // three frames. The car is left out, since the cube's centre lies at the car itself.
    RenderCubeFaces(*TV.Scene, *r.CarCubeMap, NextCarCubeFaces(carCubeCursor_), [&] {
      TV.Atmosphere->Atmosphere_Render();
      DrawSlots(false);
      flares_->Render();
    });
    timer.Mark("car cube");
  }
  // Road reflection: the world seen from the camera mirrored in the ground,
  // on the faces the road shows.
  if (Settings.roadreflex) {
    Vec3 eye = TV.MainCamera->GetPosition();
    // Changing the sign of the height mirrors the eye in the ground plane y = 0: a camera at 3.2
    // looks from -3.2. The road would lie between this point and the world above, so it is not
    // drawn.
    r.RoadCubeMap->SetCubeCenter({eye.x, -eye.y, eye.z});
    r.RoadCubeMap->SetCubeCamera(90, 1000, 0.18f);
    RenderCubeFaces(*TV.Scene, *r.RoadCubeMap, RoadReflectionFaces(*TV.MainCamera), [&] {
      DrawSlots(true);
      DrawCars();
    });
    timer.Mark("road cube");
  }
  // Shadow map from straight above the car.
  if (Settings.carshadow) {
    const float dist = 40;
    gfx::Camera& light = *TV.LightCamera;
    light.SetViewFrustum(dist, 1025, 10);
    light.SetPosition({carPos.x, dist, carPos.z});
    // Looking exactly straight down would put the view direction parallel to the vertical axis and
    // leave the camera's roll undefined; the tiny shift in z settles it.
    light.SetLookAt({carPos.x, 0, carPos.z + 0.001f});
    r.ShadowSurface->StartRender(true, &light);
    DrawCars();
    r.ShadowSurface->EndRender();
    // The texture is handed over only after EndRender has finished it. The matrix must come from
    // the same camera, or the shadow would land in the wrong place.
    r.RoadShader->SetEffectParamTexture("shadowtexture", r.ShadowSurface->GetTexture());
    r.RoadShader->SetEffectParamMatrix("ShadowMatrix", light.GetViewProjection());
    timer.Mark("shadow map");
  }
  // One headlight ray ahead of the car.
  gfx::Camera ray;
  ray.SetAspect(1);
  ray.SetViewFrustum(30, 100, 1);
  // Taken through the car's own transform, so the light stays five units along the car's -x axis
  // even if the car moves or turns.
  Vec3 p = car.LocalToWorld({-5, 0, 0});
  ray.SetPosition({p.x, 12, p.z});
  ray.SetLookAt({p.x, 0, p.z + 0.001f});
  r.RoadShader->SetEffectParamMatrix("LightRayMatrix", ray.GetViewProjection());
  r.RoadShader->SetEffectParamFloat("LightRayIntens", 0.7f);
}

void FrameScene::RenderFrame() {
  if (!ready_) return;
  // A local that the blur step receives by address. It and the references captured below stay
  // valid because RunDrivingFrame is called before this function returns.
  int counter = frame_ % 3;
  DrivingFrameSteps s;
  // A constant step equal to the engine's fixed frame time, so the smoke does not depend on the
  // real clock.
  s.PhysicsAndCars = [&] { TV.PartSystem->UpdateAll(1.0f / 60.0f); };
  s.TrackPasses = [&] { RenderTrackPasses(); };
  s.CarEffects = [&] {
    RadialBlurCar car{true, cars_.front()->GetMatrix(), 90.0f, &counter};
    UpdateRadialBlur(car);
  };
  s.Scenery = [&] { DrawSlots(false); };
  s.Cars = [&] { DrawCars(); };
  s.FlaresAndParticles = [&] {
    flares_->Render();
    TV.PartSystem->Render();
  };
  s.ClearR = 0.1f;
  s.ClearG = 0.1f;
  s.ClearB = 0.12f;
  RunDrivingFrame(s);
  // Counted after the frame, so the first one runs with counter 0 and the value then cycles
  // through 0, 1 and 2.
  ++frame_;
}
