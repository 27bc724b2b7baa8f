#pragma once
// Furniture the fixed scenes share: street lamps (with their baked light and
// flare), buildings with lit windows, the crowd, stage truss, bunting,
// barriers, fences, drums and tires. Each takes the groups it draws into, so
// a scene decides which slot (shader, effect) a piece belongs to.
#include <glm/glm.hpp>

#include "mesh.h"
#include "scene_location.h"

namespace assetgen::scene {

struct LampStyle {
  glm::vec3 colour{1.0f, 0.78f, 0.5f};  // sodium orange by default
  float intensity = 1.6f;
  float range = 7;
  float coneDeg = 65;
};

// A street lamp at `base`, its arm reaching `armLength` towards heading
// `headingDeg`; the pole goes into `metal`, the lens into `lens` (an
// emissive group). Adds the lamp's light and flare to the location.
void StreetLamp(Location& loc, MeshGroup& metal, MeshGroup& lens, glm::vec3 base, float headingDeg, float height,
                float armLength = 1.8f, const LampStyle& style = {});

// A flood light pole at `base`, `height` tall, with `heads` lamps on a cross
// bar (1 or 2) all aimed at `aim`; the lenses go into `lens`.
void FloodPole(Location& loc, MeshGroup& metal, MeshGroup& lens, glm::vec3 base, glm::vec3 aim, float height, int heads,
               const LampStyle& style);

// A ceiling or wall light: a lens box facing `down`; adds its light.
void Fixture(Location& loc, MeshGroup& housing, MeshGroup& lens, glm::vec3 centre, glm::vec3 size,
             const LampStyle& style, bool flare = true);

// A block of a building from lo to hi: solid walls into `walls` (and an
// occluder for the baked light), the window fronts on every side that
// faces a side in `fronts` (bits: 1 +x, 2 -x, 4 +z, 8 -z) into `windows`,
// whose texture holds `floors` x `bays` windows over `tileW` x `tileH` metres.
void Building(Location& loc, MeshGroup& walls, MeshGroup& windows, glm::vec3 lo, glm::vec3 hi, int fronts,
              glm::vec2 tile);

// People standing on a ring round `centre` between radii rMin and rMax,
// from angle fromDeg to toDeg (0 = +z, 90 = +x), all facing the centre.
// The texture is tex::People (8 x 2 figures).
void Crowd(MeshGroup& g, glm::vec3 centre, float rMin, float rMax, float fromDeg, float toDeg, int count,
           unsigned seed);

// A square box truss from a to b, `size` metres across.
void Truss(MeshGroup& g, glm::vec3 a, glm::vec3 b, float size = 0.4f);

// A string of triangular flags from a to b sagging by `sag` metres; the
// flags take the four colour bands of tex::Pennants in turn.
void Bunting(MeshGroup& line, MeshGroup& flags, glm::vec3 a, glm::vec3 b, float sag, int count);

// Festoon lights: bulbs hanging from a sagging cord from a to b, every
// `lampEvery`-th one baked as a small lamp of `colour`.
void StringLights(Location& loc, MeshGroup& cord, MeshGroup& bulbs, glm::vec3 a, glm::vec3 b, float sag, int count,
                  glm::vec3 colour, int lampEvery = 3);

// A crowd barrier (feet, frame and bars) from a to b.
void Barrier(MeshGroup& g, glm::vec3 a, glm::vec3 b);

// A chain-link fence from a to b: posts into `posts`, the mesh into `mesh`
// (an alpha group), `height` metres.
void Fence(MeshGroup& posts, MeshGroup& mesh, glm::vec3 a, glm::vec3 b, float height);

// An oil drum standing at `base`.
void Drum(MeshGroup& g, glm::vec3 base, float radius = 0.29f, float height = 0.88f);
// A stack of `count` tires lying flat at `base`.
void TireStack(MeshGroup& g, glm::vec3 base, int count);

// Adds the box as a shadow caster for the baked light.
void Occlude(Location& loc, glm::vec3 lo, glm::vec3 hi);

}  // namespace assetgen::scene
