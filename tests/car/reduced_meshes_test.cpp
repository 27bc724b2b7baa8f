// The car's stand-in meshes for the shadow map and the road's reflection.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "car/reduced_meshes.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/scene.h"
#include "platform/gfx/shader.h"

namespace {

gfx::EngineDesc Headless() {
  gfx::EngineDesc d;
  d.Headless = true;
  d.Width = 64;
  d.Height = 64;
  return d;
}

// A square of side 2 in the y = 0 plane cut into n x n cells, two
// triangles each, shifted by `x` along x.
void AddGrid(gfx::Mesh& m, const std::string& name, int n, float x = 0) {
  std::vector<gfx::MeshVertex> v;
  std::vector<std::uint32_t> idx;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      gfx::MeshVertex p;
      p.Position = {x - 1 + 2.0f * float(i) / float(n), 0, -1 + 2.0f * float(j) / float(n)};
      p.Uv0 = {float(i) / float(n), float(j) / float(n)};
      v.push_back(p);
    }
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const std::uint32_t a = std::uint32_t(j * (n + 1) + i), b = a + 1, c = a + std::uint32_t(n + 1), d = c + 1;
      idx.insert(idx.end(), {a, c, b, b, c, d});
    }
  m.AddGroup(name, v, idx);
}

TEST(ShadowCaster, MergesGroupsThatDrawTheSameDepthAndDropsWhatWritesNone) {
  gfx::Engine engine(Headless());
  gfx::Scene scene(engine);
  gfx::Mesh* car = scene.CreateMeshBuilder("car");
  // Groups as a chassis has them: materials, colours and textures that make
  // no difference to depth, and the settings that do.
  for (int g = 0; g < 7; ++g) AddGrid(*car, "part" + std::to_string(g), 2, float(g) * 3);
  car->SetMaterial(3, 0);
  car->SetColor({1, 0, 0, 1}, 1);
  car->SetTexture(5, 2);
  car->SetBlendingMode(gfx::BlendMode::Alpha, 3);  // glass: writes no depth
  car->SetAlphaTest(true, 100, true, 4);            // a grille: its texture's holes cast no shadow
  car->SetTexture(6, 4);
  car->SetDoubleSided(true, 5);                     // open sheet: both faces
  gfx::Shader* own = scene.CreateShader("own");
  car->SetShader(own, 6);                           // an effect decides depth its own way
  car->SetPosition({1, 2, 3});

  gfx::Mesh* caster = MakeShadowCaster(*car, "caster", 0.0f);
  EXPECT_FALSE(caster->Enabled()) << "drawn by the car's shadow pass only";
  EXPECT_EQ(caster->GetPosition(), car->GetPosition());
  ASSERT_EQ(caster->GroupCount(), 5);  // 0 1 2 merged, 3 off, 4, 5, 6 apart
  int enabledTriangles = 0, off = 0;
  for (int g = 0; g < caster->GroupCount(); ++g) {
    const gfx::MeshGroup& group = caster->Group(g);
    if (!group.Enabled) {
      ++off;
      continue;
    }
    enabledTriangles += int(caster->Geometry()[std::size_t(g)]->Indices.size() / 3);
    if (group.AlphaTest) {
      EXPECT_EQ(group.Textures[0], car->Group(4).Textures[0]);
      EXPECT_EQ(group.AlphaRef, 100);
    }
    if (group.Effect != nullptr) {
      EXPECT_EQ(group.Effect, own);
    }
  }
  EXPECT_EQ(off, 1);
  // Every part but the glass; a flat part loses its inner points even at
  // error 0, but keeps two triangles.
  EXPECT_GE(enabledTriangles, 6 * 2);
  EXPECT_EQ(car->GroupCount(), 7) << "the car's own mesh is untouched";
}

TEST(LowDetailCopy, FewerTrianglesSameGroupsAndTheCarsSettingsAtEachDraw) {
  gfx::Engine engine(Headless());
  gfx::Scene scene(engine);
  gfx::Mesh* car = scene.CreateMeshBuilder("car");
  AddGrid(*car, "flat roof", 16);  // 512 triangles of one plane
  AddGrid(*car, "trim", 1, 3);
  car->SetScale({2, 2, 2});

  gfx::Mesh* low = MakeLowDetailCopy(*car, "low", 0.01f);
  ASSERT_EQ(low->GroupCount(), car->GroupCount());
  EXPECT_LT(low->Geometry()[0]->Indices.size() / 3, 32u) << "a flat surface needs few triangles";
  EXPECT_EQ(low->Geometry()[1]->Indices.size(), 6u) << "nothing to take from two triangles";
  const gfx::BoundingBox a = car->LocalBounds(), b = low->LocalBounds();
  EXPECT_NEAR(glm::length(a.Min - b.Min) + glm::length(a.Max - b.Max), 0, 1e-4f) << "the outline stays";
  EXPECT_EQ(car->Geometry()[0]->Indices.size(), 16u * 16u * 6u);

  car->SetMaterial(4, 1);
  car->EnableGroup(0, false);
  CopyGroupSettings(*car, *low);
  EXPECT_EQ(low->GetMaterial(1), 4);
  EXPECT_FALSE(low->GroupEnabled(0));
}

}  // namespace
