/*
 * Appends flat rectangles to a mesh group. AddTurnedBox derives five faces from the heading and
 * hands each to AddPanel, which writes four vertices and two triangles after what g already holds.
 */
#include "location_shapes.h"

#include <cmath>

namespace assetgen {

void AddPanel(MeshGroup& g, glm::vec3 bl, glm::vec3 right, glm::vec3 up, float w, float h, glm::vec2 tl,
              glm::vec2 br, const LightmapFrame& f) {
  // This cross product undoes FaceRight, so the normal points at the viewer. right and up must be
  // unit vectors for w and h to be lengths.
  glm::vec3 n = glm::normalize(glm::cross(up, right));
  glm::vec3 pBL = bl, pTL = bl + up * h, pTR = bl + up * h + right * w, pBR = bl + right * w;
  auto base = static_cast<std::uint32_t>(g.vertices.size());
  g.vertices.push_back({pBL, n, {tl.x, br.y}, f.Uv(pBL)});
  g.vertices.push_back({pTL, n, {tl.x, tl.y}, f.Uv(pTL)});
  g.vertices.push_back({pTR, n, {br.x, tl.y}, f.Uv(pTR)});
  g.vertices.push_back({pBR, n, {br.x, br.y}, f.Uv(pBR)});
  g.indices.insert(g.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void AddTurnedBox(MeshGroup& g, glm::vec3 base, float heading, glm::vec3 size, const BoxUv& uv,
                  const LightmapFrame& f) {
  const glm::vec3 fwd = HeadingForward(heading), right = HeadingRight(heading), up(0, 1, 0);
  const float hw = size.x / 2, hd = size.z / 2, h = size.y;
  auto panel = [&](glm::vec3 centreBottom, glm::vec3 n, glm::vec3 faceUp, float w, float height) {
    glm::vec3 r = FaceRight(n, faceUp);
    glm::vec3 bl = centreBottom - r * (w / 2);
    glm::vec2 tl = uv.swatch ? uv.cell : glm::vec2(0, 0);
    // A swatch collapses the uv range to one point, so the whole face takes the cell's colour;
    // otherwise a 3 m face with a 1.5 m tile gets u from 0 to 2.
    glm::vec2 brc = uv.swatch ? uv.cell : glm::vec2(w / uv.tile.x, height / uv.tile.y);
    AddPanel(g, bl, r, faceUp, w, height, tl, brc, f);
  };
  panel(base + fwd * hd, fwd, up, size.x, h);
  panel(base - fwd * hd, -fwd, up, size.x, h);
  panel(base + right * hw, right, up, size.z, h);
  panel(base - right * hw, -right, up, size.z, h);
  // Top: seen from above with the box's forward as up.
  panel(base + glm::vec3(0, h, 0) - fwd * hd, up, fwd, size.x, size.z);
}

}  // namespace assetgen
