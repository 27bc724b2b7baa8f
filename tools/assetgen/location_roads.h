#pragma once
// A location's street network: roads along smoothed centre lines, each with
// a carriageway, kerbs, pavements and an optional verge on both sides.
// Where roads meet, the one given later gives way: its carriageway stops at
// the edge of the earlier road's carriageway, its pavements at the edge of
// the earlier road's pavement, and the earlier road's kerbs and pavements
// open where the later carriageway joins. The mesher writes every part with
// light-map coordinates (uv1) from a top-down LightmapFrame.
#include <string>
#include <vector>

#include "location_lightmap.h"
#include "location_path.h"
#include "mesh.h"

namespace assetgen {

struct RoadStrip {
  std::string name;
  Path path;
  float width = 12;          // carriageway, kerb face to kerb face
  int lanes = 2;             // both directions together
  float pavement = 4;        // each side; 0: no kerb and no pavement
  float kerbHeight = 0.15f;  // pavement top above the carriageway
  float verge = 0;           // ground strip beyond each pavement
  float bankLeft = 0, bankRight = 0;  // height of the verges' outer edges above the road
};

struct Interval {
  float s0 = 0, s1 = 0;
};

class RoadNetwork {
 public:
  void Add(RoadStrip road) { roads_.push_back(std::move(road)); }
  const std::vector<RoadStrip>& Roads() const { return roads_; }
  const RoadStrip* Find(const std::string& name) const;
  // Works out the junctions; call once after the last Add.
  void Resolve();

  // Parts kept after Resolve, per road; side 0 is the left, 1 the right.
  const std::vector<Interval>& Carriageway(std::size_t road) const { return cuts_[road].carriageway; }
  const std::vector<Interval>& Kerb(std::size_t road, int side) const { return cuts_[road].kerb[side]; }
  const std::vector<Interval>& Pavement(std::size_t road, int side) const { return cuts_[road].pavement[side]; }
  const std::vector<Interval>& Verge(std::size_t road, int side) const { return cuts_[road].verge[side]; }

  // Whether q lies on a carriageway, at least `margin` metres inside its
  // edges; `height` gets the road surface height there.
  bool OnCarriageway(glm::vec2 q, float margin, float* height = nullptr) const;
  // Metres from q to the nearest road's outer pavement edge; negative inside.
  float Clearance(glm::vec2 q) const;
  // Ground height near q: that of the nearest road (the ground is level
  // across a road); 0 without roads.
  float GroundHeight(glm::vec2 q) const;

  // Appenders. uv0 of the carriageway: x across (0 left edge .. 1 right
  // edge), y along in units of `markPeriod` metres; pavements and verges in
  // metres / tile.
  void MeshCarriageway(std::size_t road, MeshGroup& g, const LightmapFrame& f, float markPeriod) const;
  void MeshKerbs(std::size_t road, MeshGroup& kerb, const LightmapFrame& f) const;
  void MeshPavements(std::size_t road, MeshGroup& g, const LightmapFrame& f, float tile) const;
  void MeshVerges(std::size_t road, MeshGroup& ground, MeshGroup& wall, const LightmapFrame& f,
                  float tile) const;

 private:
  struct Cuts {
    std::vector<Interval> carriageway, kerb[2], pavement[2], verge[2];
  };
  bool InsideCarriageway(glm::vec2 q, std::size_t except, float margin) const;
  std::vector<RoadStrip> roads_;
  std::vector<Cuts> cuts_;
};

// A strip along a path between two lateral offsets (left < right), with
// heights lifted by liftL/liftR above the path; appended as quads between
// the stations. uv0 = (lateral, s) / uvScale, uv1 from the frame.
void AddStrip(MeshGroup& g, const Path& path, const std::vector<float>& stations, float left, float right,
              float liftL, float liftR, glm::vec2 uvScale, const LightmapFrame& f, bool uvAcrossUnit = false);

}  // namespace assetgen
