/*
 * Builds a throwaway program folder holding one synthetic track. CentreLine walks the route in
 * steps of about a metre, and MakeTestTrackFolder derives the checkpoints, AI path and finish line
 * from that one list, so they agree when the route's shape changes. The game's own folders are
 * linked first, because the generated files then go into the real Models and ai folders that step
 * leaves.
 */
#include "test_track.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <vector>

#include "dds_writer.h"
#include "glb_writer.h"
#include "image.h"
#include "mesh.h"

namespace racesim {

namespace {

namespace fs = std::filesystem;

struct Sample {
  double x = 0, z = 0, headingDeg = 0;
};

// The route's centre line, one sample a metre: straights and 90 degree
// bends of 40 m radius (positive turns right).
std::vector<Sample> CentreLine() {
  // Arc length of a quarter circle, about 62.83 m.
  const double bend = 40 * std::numbers::pi / 2;
  const struct {
    double Length, TurnDeg;
  } pieces[] = {{150, 0}, {bend, 90}, {150, 0}, {bend, -90}, {180, 0}};
  std::vector<Sample> line{{}};
  for (const auto& piece : pieces) {
    // A bend rounds to 63 steps of about 0.997 m turning 1.43 degrees each, so the list has 1 +
    // 150 + 63 + 150 + 63 + 180 = 607 samples.
    const int metres = int(std::lround(piece.Length));
    for (int m = 0; m < metres; ++m) {
      Sample s = line.back();
      s.headingDeg += piece.TurnDeg / metres;
      // Each step moves along the heading halfway through its turn, the chord's direction; using
      // the start or end heading would skew the bend.
      const double h = (s.headingDeg - piece.TurnDeg / metres / 2) * std::numbers::pi / 180;
      s.x += std::sin(h) * piece.Length / metres;
      s.z += std::cos(h) * piece.Length / metres;
      line.push_back(s);
    }
  }
  return line;
}

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Every entry of `from` linked into `to`, except those named in `own`
// (made as real folders whose entries are linked one by one).
void LinkEntries(const fs::path& from, const fs::path& to, const std::vector<std::string>& own) {
  // Links keep the path as given, so a relative `from` would be resolved from the link's own
  // folder.
  fs::create_directories(to);
  for (const fs::directory_entry& e : fs::directory_iterator(from)) {
    const std::string name = e.path().filename().string();
    bool mine = false;
    for (const std::string& o : own) mine = mine || o == name;
    if (mine)
      LinkEntries(e.path(), to / name, {});
    else
      fs::create_symlink(e.path(), to / name);
  }
}

// Only joins three numbers: start.ini gets x,y,z, but the checkpoints pass x,z,0 and the AI path
// x,z,speed.
std::string Point(double x, double y, double z) {
  std::ostringstream s;
  s << x << ',' << y << ',' << z;
  return s.str();
}

}  // namespace

std::string MakeTestTrackFolder(const std::string& gameDir, const std::string& folder) {
  const fs::path root(folder);
  // Deletes whatever the folder held; links left by an earlier run go, their targets stay.
  fs::remove_all(root);
  LinkEntries(gameDir, root, {"Models", "ai"});
  const fs::path track = root / "Models" / kTestTrackName;

  assetgen::Image sky(2, 2);
  for (auto& b : sky.rgba) b = 160;
  fs::create_directories(track / "sky");
  assetgen::WriteDds(sky, (track / "sky" / "sky.dds").string());
  WriteText(track / "flare.ini", "");
  assetgen::Model ground;
  assetgen::MeshGroup& road = ground.Group("road");
  // Half the side: x from -660 to 740 and z from -400 to 1000, around a route ending near (230,
  // 410).
  const float h = 700;
  assetgen::AddQuad(road, {40 - h, 0, 300 - h}, {40 - h, 0, 300 + h}, {40 + h, 0, 300 + h}, {40 + h, 0, 300 - h},
                    {140, 140});
  assetgen::WriteGlb(ground, (track / "ground.tvm").string());
  WriteText(track / "track.ini", "[slot0]\nmodel=ground.tvm\nshader=1\ncollision=1\n");

  const std::vector<Sample> line = CentreLine();
  const int finish = int(line.size()) - 31;  // the path runs on 30 m past the line
  std::string checks, path;
  for (int s = 0; s <= finish && s / 40 < 101; s += 40) checks += Point(line[s].x, line[s].z, 0) + "\n";
  path = "; generated: a point every 10 m, 55 km/h in and through the bends\n";
  for (std::size_t s = 10; s < line.size(); s += 10) {
    bool bend = false;
    // Looks up to 29 samples ahead, so the slow points start before the bend: the first turn is at
    // sample 151, and the point at 130 already gets 55.
    for (std::size_t ahead = s; ahead < std::min(line.size(), s + 30); ++ahead)
      bend = bend || std::fabs(line[ahead].headingDeg - line[s].headingDeg) > 1;
    path += Point(line[s].x, line[s].z, bend ? 55 : 0) + ",0\n";
  }
  WriteText(track / "check.ini", checks);
  WriteText(root / "ai" / (std::string(kTestTrackName) + ".txt"), path);

  const Sample& f = line[std::size_t(finish)];
  const double r = f.headingDeg * std::numbers::pi / 180;
  const double rx = std::cos(r) * 12, rz = -std::sin(r) * 12;  // to the right of the road, 12 m
  WriteText(track / "start.ini", "[0]\nname=generated\npos1=-12,0,8\npos2=12,0,8\nshow1=-2.5,0,0\nshow2=2.5,0,0\n"
                                 "rot1=0\nrot2=0\nend_p1=" + Point(f.x + rx, 0, f.z + rz) + "\nend_p2=" +
                                     Point(f.x - rx, 0, f.z - rz) + "\naipath=" + kTestTrackName + ".txt\n");
  return root.string() + "/";
}

}  // namespace racesim
