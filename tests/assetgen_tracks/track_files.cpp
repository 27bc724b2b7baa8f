/*
 * Loads the data of a generated track from the game folder and turns it into plain values that
 * tests can measure. Routes come from start.ini, which names an AI path file for each of them, and
 * the road comes from the models of the shader 1 slots in track.ini, flattened to triangles in the
 * x-z plane. The results are returned by value, so they outlive the readers, engine and scene used
 * to load them.
 */
#include "track_files.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/gfx/engine.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/scene.h"
#include "platform/os/ini_file.h"
#include "platform/os/text_list.h"

namespace tracks_test {

std::string GameDir() { return HALVEX_GAME_DIR; }

gfx::EngineDesc HeadlessDesc() {
  gfx::EngineDesc d;
  d.Headless = true;
  d.Width = 64;
  d.Height = 64;
  return d;
}
std::string TrackDir(int track) { return GameDir() + "/Models/trasa" + std::to_string(track) + "/"; }

std::vector<Vector3> ReadXzyLines(const std::string& path) {
  std::vector<Vector3> out;
  const os::TextList list = os::TextList::LoadFromFile(path);
  for (const auto& l : list.Lines()) {
    if (l.empty() || l[0] == ';') continue;
    out.push_back(ParseVectorXZY(l));
  }
  return out;
}

std::vector<RouteRead> ReadRoutes(int track) {
  os::IniFile ini(TrackDir(track) + "start.ini");
  std::vector<RouteRead> out;
  // Gaps in the numbering are skipped, so a route's index in the result can differ from its
  // section number. That is why the number is kept in the route.
  for (int i = 0; i <= 20; ++i) {
    std::string s = std::to_string(i);
    if (!ini.SectionExists(s)) continue;
    RouteRead r;
    r.section = i;
    // No defaults: a missing point key must fail here as it fails the load.
    auto point = [&](const char* key) {
      if (!ini.ValueExists(s, key)) throw std::runtime_error("route " + s + " lacks " + key);
      return ParseVector(ini.ReadString(s, key, ""));
    };
    r.start1 = point("pos1");
    r.start2 = point("pos2");
    r.place1 = point("show1");
    r.place2 = point("show2");
    r.finish1 = point("end_p1");
    r.finish2 = point("end_p2");
    r.heading = ini.ReadFloat(s, "rot1", 0);
    r.reversed = ini.ReadBool(s, "reversed", false);
    r.aiPath = ini.ReadString(s, "aipath", "");
    const os::TextList path = os::TextList::LoadFromFile(GameDir() + "/ai/" + r.aiPath);
    for (const auto& l : path.Lines()) {
      if (l.empty() || l[0] == ';') continue;
      RealQuad q = ParseRealQuad(l);
      // The four numbers on a line are x, z, maxspeed and type. The type is read as a real and
      // rounded, so 1.9999 becomes 2 where a plain cast would give 1.
      r.ai.push_back({q.v[0], q.v[1], q.v[2], static_cast<int>(std::lround(q.v[3]))});
    }
    // In driving order, as the driver reads it: a reversed route's file backwards.
    if (r.reversed) std::reverse(r.ai.begin(), r.ai.end());
    out.push_back(r);
  }
  return out;
}

namespace {
// Twice the signed area of triangle o, a, b: the sign tells on which side of the line o-a the
// point b lies. With o (0,0), a (1,0) and b (0,1) it is 1, and swapping a and b gives -1.
double Cross(Point2 o, Point2 a, Point2 b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); }
}  // namespace

bool RoadTriangles::Contains(double x, double z, double margin) const {
  // Inside one triangle, and every point `margin` away in eight directions
  // inside one too (the union of triangles may split the road anywhere).
  auto inside = [&](Point2 p) {
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
      Point2 a = corners[i], b = corners[i + 1], c = corners[i + 2];
      double d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
      // Signs on both sides of zero put the point outside. Testing for a mix, not for one fixed
      // sign, accepts triangles of either winding, and the tolerance keeps points on a shared edge
      // inside.
      bool neg = d1 < -1e-9 || d2 < -1e-9 || d3 < -1e-9, pos = d1 > 1e-9 || d2 > 1e-9 || d3 > 1e-9;
      if (!(neg && pos)) return true;
    }
    return false;
  };
  if (!inside({x, z})) return false;
  for (int k = 0; k < 8; ++k) {
    double a = k * 3.14159265358979 / 4;
    if (!inside({x + margin * std::cos(a), z + margin * std::sin(a)})) return false;
  }
  return true;
}

RoadTriangles LoadRoad(int track) {
  os::IniFile ini(TrackDir(track) + "track.ini");
  gfx::Engine engine(HeadlessDesc());
  gfx::Scene scene(engine);
  RoadTriangles out;
  for (int i = 0; i < 14; ++i) {
    std::string s = "slot" + std::to_string(i);
    // A slot without a shader key reads as 0 and is left out.
    if (!ini.SectionExists(s) || ini.ReadInteger(s, "shader", 0) != 1) continue;
    gfx::Mesh* mesh = scene.CreateMeshBuilder("Ground");
    mesh->LoadTVM(TrackDir(track) + ini.ReadString(s, "model", ""), false);
    for (const auto& g : mesh->Geometry())
      for (auto idx : g->Indices) out.corners.push_back({g->Vertices[idx].Position.x, g->Vertices[idx].Position.z});
  }
  return out;
}

double Distance2D(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace tracks_test
