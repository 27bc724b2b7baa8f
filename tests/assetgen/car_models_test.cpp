// The generated car models as the game loads them, looked at from outside
// along a grid of rays: what a ray meets first must show its front, since
// the game culls back faces. A back face met first is a hole the ground or
// the sky shows through (a panel wound the wrong way, a one-sided strip).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gfx/engine.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/scene.h"

namespace fs = std::filesystem;

namespace {

const std::string kGame = HALVEX_GAME_DIR;

struct Triangle {
  glm::vec3 a, b, c;
  std::string group;
};

std::vector<Triangle> LoadTriangles(const std::string& rel) {
  gfx::EngineDesc desc;
  desc.Headless = true;
  desc.Width = 64;
  desc.Height = 64;
  gfx::Engine engine(desc);
  gfx::Scene scene(engine);
  gfx::Mesh* mesh = scene.CreateMeshBuilder("model");
  mesh->LoadTVM(kGame + "/" + rel, false);
  std::vector<Triangle> out;
  for (int g = 0; g < mesh->GroupCount(); ++g) {
    const gfx::GroupGeometry& geo = *mesh->Geometry()[static_cast<std::size_t>(g)];
    for (std::size_t i = 0; i + 2 < geo.Indices.size(); i += 3)
      out.push_back({geo.Vertices[geo.Indices[i]].Position, geo.Vertices[geo.Indices[i + 1]].Position,
                     geo.Vertices[geo.Indices[i + 2]].Position, mesh->GroupName(g)});
  }
  return out;
}

// Distance along the ray to the triangle (either face), or a negative
// number. In double: the spokes are a few millimetres thick.
double Hit(const glm::dvec3& o, const glm::dvec3& d, const Triangle& t) {
  const glm::dvec3 a(t.a), e1 = glm::dvec3(t.b) - a, e2 = glm::dvec3(t.c) - a, p = glm::cross(d, e2);
  const double det = glm::dot(e1, p);
  if (std::fabs(det) < 1e-18) return -1;
  const glm::dvec3 s = o - a;
  const double u = glm::dot(s, p) / det;
  if (u < 0 || u > 1) return -1;
  const glm::dvec3 q = glm::cross(s, e1);
  const double v = glm::dot(d, q) / det;
  if (v < 0 || u + v > 1) return -1;
  return glm::dot(e2, q) / det;
}

struct Look {
  const char* name;
  glm::vec3 dir;  // the way the rays travel
};

struct RayCount {
  int seen = 0, holes = 0;
  glm::vec3 firstHole{0};
  std::string holeGroup;
};

// Casts a grid of parallel rays (spacing `step`) along `look` over the
// model; each ray whose first hit is in a judged group counts as seen or,
// meeting a back face, as a hole. Triangles are binned by their shadow on
// the grid so each ray tests only the few under it.
RayCount CastRays(const std::vector<Triangle>& tris, const Look& look, float step,
                  const std::function<bool(const std::string&)>& judged) {
  const glm::vec3 d = glm::normalize(look.dir);
  const glm::vec3 helper = std::fabs(d.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 u = glm::normalize(glm::cross(helper, d)), v = glm::cross(d, u);
  float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f}, nearest = 1e9f;
  for (const Triangle& t : tris)
    for (const glm::vec3& p : {t.a, t.b, t.c}) {
      const float c[2] = {glm::dot(p, u), glm::dot(p, v)};
      for (int k = 0; k < 2; ++k) lo[k] = std::min(lo[k], c[k]), hi[k] = std::max(hi[k], c[k]);
      nearest = std::min(nearest, glm::dot(p, d));
    }
  const int nu = int((hi[0] - lo[0]) / step) + 1, nv = int((hi[1] - lo[1]) / step) + 1;
  std::vector<std::vector<int>> bins(static_cast<std::size_t>(nu) * nv);
  for (std::size_t i = 0; i < tris.size(); ++i) {
    float a[2] = {1e9f, 1e9f}, b[2] = {-1e9f, -1e9f};
    for (const glm::vec3& p : {tris[i].a, tris[i].b, tris[i].c}) {
      const float c[2] = {glm::dot(p, u), glm::dot(p, v)};
      for (int k = 0; k < 2; ++k) a[k] = std::min(a[k], c[k]), b[k] = std::max(b[k], c[k]);
    }
    for (int x = std::max(0, int((a[0] - lo[0]) / step)); x <= std::min(nu - 1, int((b[0] - lo[0]) / step) + 1); ++x)
      for (int y = std::max(0, int((a[1] - lo[1]) / step)); y <= std::min(nv - 1, int((b[1] - lo[1]) / step) + 1); ++y)
        bins[static_cast<std::size_t>(y) * nu + x].push_back(static_cast<int>(i));
  }
  RayCount count;
  for (int y = 0; y < nv; ++y)
    for (int x = 0; x < nu; ++x) {
      // Off the grid's corners by a fraction, so rays do not run along edges.
      const glm::dvec3 o = glm::dvec3(u) * double(lo[0] + (x + 0.37f) * step) +
                           glm::dvec3(v) * double(lo[1] + (y + 0.61f) * step) + glm::dvec3(d) * double(nearest - 0.1f);
      double best = 1e30;
      int which = -1;
      for (int i : bins[static_cast<std::size_t>(y) * nu + x]) {
        const double t = Hit(o, glm::dvec3(d), tris[static_cast<std::size_t>(i)]);
        if (t > 0 && t < best) best = t, which = i;
      }
      if (which < 0 || !judged(tris[static_cast<std::size_t>(which)].group)) continue;
      const Triangle& t = tris[static_cast<std::size_t>(which)];
      if (glm::dot(glm::cross(t.b - t.a, t.c - t.a), d) < 0) {
        ++count.seen;
      } else {
        if (count.holes++ == 0) count.firstHole = glm::vec3(o + glm::dvec3(d) * best), count.holeGroup = t.group;
      }
    }
  return count;
}

std::vector<std::string> Models(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(kGame + "/" + folder, ec))
    if (e.path().extension() == ".tvm") out.push_back(folder + "/" + e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

std::string Where(const glm::vec3& p) {
  std::ostringstream s;
  s.precision(3);
  s << "(" << p.x << ", " << p.y << ", " << p.z << ")";
  return s.str();
}

}  // namespace

// Every body from behind, in front, both sides, below and above: no holes.
// Glass is drawn from both sides and is seen through, so it is left out and
// what lies behind it is not judged (the cabin's inside is not modelled).
TEST(CarModels, EveryBodyIsClosedSeenFromOutside) {
  const std::vector<std::string> bodies = Models("Models/Cars");
  if (bodies.empty()) GTEST_SKIP() << "models not generated in " << kGame << " (build game_assets)";
  ASSERT_GE(bodies.size(), 7u);
  const Look looks[] = {{"from behind", {0, 0, 1}}, {"from the front", {0, 0, -1}}, {"from the left", {1, 0, 0}},
                        {"from the right", {-1, 0, 0}}, {"from below", {0, 1, 0}},   {"from above", {0, -1, 0}},
                        {"from behind and below", {0, 0.5f, 1}}};
  for (const std::string& body : bodies) {
    SCOPED_TRACE(body);
    const std::vector<Triangle> tris = LoadTriangles(body);
    for (const Look& look : looks) {
      const RayCount c = CastRays(tris, look, 0.01f, [](const std::string& g) { return g != "glass"; });
      EXPECT_GT(c.seen, 1000) << look.name;
      EXPECT_EQ(c.holes, 0) << look.name << ": " << c.holes << " rays meet a back face first, the first at "
                            << Where(c.firstHole) << " in " << c.holeGroup;
    }
  }
}

// Wire wheels are seen face on and at an angle as the car turns: every
// spoke a ray meets first shows its front, from every side.
TEST(CarModels, WireSpokesAreSolidFromEveryAngle) {
  bool any = false;
  for (const char* rim : {"Models/Rims/rim_wire.tvm", "Models/Rims/rim_knockoff.tvm"}) {
    if (!fs::exists(kGame + "/" + rim)) continue;
    any = true;
    SCOPED_TRACE(rim);
    const std::vector<Triangle> tris = LoadTriangles(rim);
    const Look looks[] = {{"face on", {-1, 0, 0}},          {"from ahead", {-1, 0, -0.6f}}, {"from behind", {-1, 0, 0.6f}},
                          {"from above", {-1, -0.6f, 0}}, {"from below", {-1, 0.6f, 0}},  {"from inside", {1, 0.3f, 0.2f}}};
    for (const Look& look : looks) {
      const RayCount c = CastRays(tris, look, 0.002f, [](const std::string& g) { return g == "chromenotex"; });
      EXPECT_GT(c.seen, 200) << look.name;
      EXPECT_EQ(c.holes, 0) << look.name << ": " << c.holes << " rays meet the back of a spoke first, the first at "
                            << Where(c.firstHole) << " in " << c.holeGroup;
    }
  }
  if (!any) GTEST_SKIP() << "models not generated in " << kGame << " (build game_assets)";
}
