// What assetgen writes, read by the game's own loaders (headless engine):
// textures keep size and pixels, a model keeps its groups, names, geometry
// and texture layers.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "dds_writer.h"
#include "glb_writer.h"
#include "mesh.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/scene.h"
#include "platform/gfx/texture_factory.h"
#include "png_writer.h"

namespace fs = std::filesystem;

namespace {

gfx::EngineDesc Headless() {
  gfx::EngineDesc d;
  d.Headless = true;
  d.Width = 320;
  d.Height = 240;
  return d;
}

// The process id in the path keeps test runs that go on at the same time out of each other's
// files. The result ends in a slash, so callers append a bare file name.
std::string Dir(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("halvex_assetgen_loader_" + std::to_string(::getpid())) / name;
  fs::create_directories(d);
  return d.string() + "/";
}

// Each channel follows its own formula in x or y, so swapped channels or a mirrored picture change
// the values. Up to 7 x 5 pixels nothing wraps: at x = 7 red would be 280, which a byte stores as
// 24.
assetgen::Image Pattern(int w, int h) {
  assetgen::Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto* p = img.At(x, y);
      p[0] = static_cast<std::uint8_t>(x * 40);
      p[1] = static_cast<std::uint8_t>(y * 60);
      p[2] = static_cast<std::uint8_t>(200 - x * 10);
      p[3] = static_cast<std::uint8_t>(80 + y * 30);
    }
  return img;
}

}  // namespace

TEST(GameLoaders, TexturesKeepSizeAndEveryPixel) {
  struct Case { const char* file; void (*write)(const assetgen::Image&, const std::string&); };
  const Case cases[] = {{"t.png", assetgen::WritePng}, {"t.dds", assetgen::WriteDds}};
  // The sides differ, so a loader that swaps width and height fails.
  assetgen::Image img = Pattern(5, 4);
  std::string dir = Dir("tex");
  gfx::Engine engine(Headless());
  gfx::TextureFactory tf(engine);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    c.write(img, dir + c.file);
    int id = tf.LoadTexture(dir + c.file, c.file);
    // A wrong size ends the test here, before the loop reads pixels by the expected size.
    ASSERT_EQ(tf.Width(id), 5);
    ASSERT_EQ(tf.Height(id), 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) {
        gfx::Color got = tf.GetPixel(id, x, y);
        const auto* want = img.At(x, y);
        // The colour comes back as floats scaled to 0..1. A tolerance of 0.6 absorbs float error
        // but not one whole step: 121 for a written 120 fails.
        EXPECT_NEAR(got.r * 255, want[0], 0.6) << x << "," << y;
        EXPECT_NEAR(got.g * 255, want[1], 0.6) << x << "," << y;
        EXPECT_NEAR(got.b * 255, want[2], 0.6) << x << "," << y;
        EXPECT_NEAR(got.a * 255, want[3], 0.6) << x << "," << y;
      }
  }
}

TEST(GameLoaders, ModelKeepsGroupsInOrderWithTheirLayers) {
  std::string dir = Dir("model");
  // Both pictures must exist before LoadTVM runs below; the groups name them without a folder, and
  // they lie beside the model.
  assetgen::WritePng(Pattern(2, 2), dir + "body.png");
  assetgen::WriteDds(Pattern(2, 2), dir + "chrome.dds");
  assetgen::Model m;
  auto& body = m.Group("body");
  assetgen::AddBox(body, {0, 0.5f, 0}, {2, 1, 4});
  body.textures[0] = "body.png";
  body.textures[1] = "chrome.dds";
  auto& glass = m.Group("glass");
  assetgen::AddCylinder(glass, {0, 1, 0}, {0, 1, 0}, 0.5f, 0.3f, 10);
  glass.blend = true;
  auto& driver = m.Group("driver");
  assetgen::AddLathe(driver, {0, 0, 0}, {0, 1, 0}, {{0.1f, 0}, {0.2f, 0.4f}, {0.1f, 0.8f}}, 8);
  assetgen::WriteGlb(m, dir + "car.tvm");

  gfx::Engine engine(Headless());
  gfx::Scene scene(engine);
  gfx::Mesh* mesh = scene.CreateMeshBuilder("car");
  mesh->LoadTVM(dir + "car.tvm", true);
  // The checks below use group numbers 0 to 2, so another count stops the test.
  ASSERT_EQ(mesh->GroupCount(), 3);
  const char* names[] = {"body", "glass", "driver"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(mesh->GroupName(i), names[i]);
  EXPECT_EQ(mesh->FindGroup("driver"), 2);
  std::size_t vertices = 0, triangles = 0;
  // Totals come from the model that was written, so changing a shape above needs no new numbers
  // here.
  for (const auto& g : m.groups) {
    vertices += g.vertices.size();
    triangles += g.indices.size() / 3;
  }
  EXPECT_EQ(mesh->VertexCount(), static_cast<int>(vertices));
  EXPECT_EQ(mesh->TriangleCount(), static_cast<int>(triangles));
  // Layer 0 and layer 1 of the body are loaded textures; glass has none.
  EXPECT_GE(mesh->GetTextureEx(0, 0), 0);
  // The layer comes first, then the group: (1, 0) is the body's second layer, (0, 1) the glass's
  // first.
  EXPECT_GE(mesh->GetTextureEx(1, 0), 0);
  EXPECT_NE(mesh->GetTextureEx(0, 0), mesh->GetTextureEx(1, 0));
  EXPECT_LT(mesh->GetTextureEx(0, 1), 0);
  EXPECT_EQ(mesh->Group(1).Blend, gfx::BlendMode::Alpha);
  // The box's first corner comes back where it was written.
  gfx::MeshVertex v = mesh->GetVertex(0);
  // Vertex 0 of the whole mesh is expected to be the first vertex of group 0.
  EXPECT_FLOAT_EQ(v.Position.x, m.groups[0].vertices[0].position.x);
  EXPECT_FLOAT_EQ(v.Position.y, m.groups[0].vertices[0].position.y);
}
