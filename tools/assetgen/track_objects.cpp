/*
 * Writes the four loose object models and the one small picture they share, and looks up an
 * object's physics values by its word. Each model is built from boxes and turned profiles, and
 * every part is coloured by collapsing its texture coordinates to one point inside a flat colour
 * cell of that picture.
 */
#include "track_objects.h"

#include <cmath>

#include "canvas.h"
#include "glb_writer.h"
#include "mesh.h"

namespace assetgen::track {

namespace {

// The model names must match the files WriteLooseObjects writes.
constexpr LooseObjectKind kKinds[] = {
    {"cone", "cone.tvm", 4, 3}, {"bin", "bin.tvm", 14, 3}, {"barrel", "barrel.tvm", 35, 3}, {"pallet", "pallet.tvm", 18, 1}};

// One small picture for all of them: orange and white cone bands, bin
// green, barrel blue with rust, pallet wood.
void Texture(const std::string& dir) {
  Canvas c(128, 128);
  cairo_t* cr = c.cr();
  struct Cell { double x, y; Rgba col; };
  const Cell cells[] = {{0, 0, {1.0, 0.42, 0.05, 1}}, {64, 0, {0.95, 0.95, 0.92, 1}},
                        {0, 64, {0.12, 0.32, 0.18, 1}}, {64, 64, {0.45, 0.32, 0.18, 1}}};
  for (const auto& cl : cells) {
    cairo_rectangle(cr, cl.x, cl.y, 64, 64);
    SetColor(cr, cl.col);
    cairo_fill(cr);
  }
  // The barrel's cell: blue drum with rust streaks (top right of the wood cell is spare).
  cairo_rectangle(cr, 96, 64, 32, 64);
  SetColor(cr, {0.1, 0.22, 0.5, 1});
  cairo_fill(cr);
  // The fixed seed gives the same rust streaks on every run.
  Rng rng(5);
  for (int i = 0; i < 30; ++i) {
    cairo_rectangle(cr, 96 + rng.Real() * 32, 64 + rng.Real() * 64, 1.5, 4 + rng.Real() * 8);
    SetColor(cr, {0.45, 0.22, 0.08, 0.6});
    cairo_fill(cr);
  }
  c.Save(dir, "objects.dds");
}

// Recolours the vertices from index from to the end, so the caller notes the vertex count before
// adding a part.
void Paint(MeshGroup& g, std::size_t from, glm::vec2 uv) {
  for (std::size_t i = from; i < g.vertices.size(); ++i) g.vertices[i].uv0 = uv;
}

MeshGroup& Base(Model& m, const char* name) {
  MeshGroup& g = m.Group(name);
  g.textures[0] = "objects.dds";
  return g;
}

}  // namespace

const LooseObjectKind* FindLooseObject(const std::string& kind) {
  for (const auto& k : kKinds)
    if (kind == k.kind) return &k;
  return nullptr;
}

void WriteLooseObjects(const std::string& out) {
  const std::string dir = out + "/Models/obj";
  Texture(dir);
  // Points in the 128 pixel picture. The barrel covers the right half of the wood cell, so wood
  // samples x = 77, left of the border at 96, and blue samples x = 111, right of it.
  const glm::vec2 orange{0.25f, 0.25f}, white{0.75f, 0.25f}, green{0.25f, 0.75f}, wood{0.6f, 0.75f},
      blue{0.87f, 0.75f};
  {
    Model m;
    MeshGroup& g = Base(m, "cone");
    std::size_t n = g.vertices.size();
    AddBox(g, {0, 0.02f, 0}, {0.38f, 0.04f, 0.38f});
    Paint(g, n, orange);
    // Three bands up the cone, white in the middle.
    const float r[4] = {0.15f, 0.11f, 0.07f, 0.025f}, y[4] = {0.04f, 0.26f, 0.44f, 0.72f};
    // Band k joins ring k to ring k + 1, so four rings give three bands, with k = 1 the white one.
    for (int k = 0; k < 3; ++k) {
      n = g.vertices.size();
      AddLathe(g, {0, 0, 0}, {0, 1, 0}, {{r[k], y[k]}, {r[k + 1], y[k + 1]}}, 12);
      Paint(g, n, k == 1 ? white : orange);
    }
    WriteGlb(m, dir + "/cone.tvm");
  }
  {
    Model m;
    MeshGroup& g = Base(m, "bin");
    std::size_t n = g.vertices.size();
    // The profile is pairs of radius and height. Starting and ending at radius 0 closes the bottom
    // and the top.
    AddLathe(g, {0, 0, 0}, {0, 1, 0}, {{0.0f, 0.0f}, {0.24f, 0.0f}, {0.28f, 0.95f}, {0.3f, 1.0f}, {0.0f, 1.02f}}, 14);
    Paint(g, n, green);
    WriteGlb(m, dir + "/bin.tvm");
  }
  {
    Model m;
    MeshGroup& g = Base(m, "barrel");
    std::size_t n = g.vertices.size();
    AddLathe(g, {0, 0, 0}, {0, 1, 0},
             {{0.0f, 0.0f}, {0.29f, 0.0f}, {0.3f, 0.3f}, {0.29f, 0.31f}, {0.3f, 0.6f}, {0.29f, 0.61f}, {0.29f, 0.88f},
              {0.0f, 0.88f}},
             16);
    Paint(g, n, blue);
    WriteGlb(m, dir + "/barrel.tvm");
  }
  {
    Model m;
    MeshGroup& g = Base(m, "pallet");
    std::size_t n = g.vertices.size();
    for (float x : {-0.5f, 0.0f, 0.5f}) AddBox(g, {x, 0.05f, 0}, {0.1f, 0.1f, 1.2f});
    for (float z : {-0.52f, -0.26f, 0.0f, 0.26f, 0.52f}) AddBox(g, {0, 0.12f, z}, {1.1f, 0.03f, 0.14f});
    Paint(g, n, wood);
    WriteGlb(m, dir + "/pallet.tvm");
  }
}

}  // namespace assetgen::track
