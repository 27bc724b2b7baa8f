// Exhaust tips and the suspension seen from below (axle, differential and
// the hydraulic cylinders), with their ".mi" files.
//
// The exhaust tip's outlet is at the origin, pointing to -z (backwards);
// the suspension pieces stand on y = 0 and are 0.3 tall (the car stretches
// them between wheel and frame), the axle spans x -0.5 .. 0.5.
#include <cstdio>
#include <string>

#include "car_shapes.h"
#include "generator.h"

namespace assetgen::car {
namespace {

using glm::vec3;

void Exhaust(const std::string& out, int style) {
  Model m;
  m.groups.reserve(4);
  MeshGroup& chrome = m.Group("chrome");
  MeshGroup& dark = m.Group("basicmat");
  MeshGroup& pipe = m.Group("basicref_steel");
  const float r = style == 1 ? 0.035f : style == 2 ? 0.05f : 0.045f;
  // The pipe back from under the floor to the tip.
  AddCylinder(pipe, {0, 0.02f, 0.75f}, {0, -0.03f, -1}, 0.03f, 0.6f, 10, false);
  if (style == 3) {
    // A flared trumpet.
    AddLathe(chrome, {0, 0, 0.2f}, {0, 0, -1}, {{0.032f, 0.0f}, {0.036f, 0.12f}, {0.05f, 0.19f}, {0.075f, 0.24f}}, 20);
    Disc(dark, {0, 0, -0.035f}, {0, 0, -1}, 0.07f, 20);
  } else {
    AddCylinder(chrome, {0, 0, 0.18f}, {0, 0, -1}, r, 0.18f, 18, false);
    AddLathe(chrome, {0, 0, 0.0f}, {0, 0, -1}, {{r, 0.0f}, {r + 0.006f, 0.005f}, {r * 0.8f, 0.012f}}, 18);
    Disc(dark, {0, 0, 0.004f}, {0, 0, -1}, r * 0.8f, 18);
    if (style == 2) AddCylinder(chrome, {0, 0, 0.2f}, {0, 0, -1}, r * 0.7f, 0.2f, 14, false);
  }
  SaveModel(m, out, "Models/exhaust/" + std::to_string(style));
}

void Suspension(const std::string& out) {
  {
    Model m;
    m.groups.reserve(2);
    MeshGroup& steel = m.Group("basicref_steel");
    MeshGroup& dark = m.Group("basicmat");
    Ellipsoid(steel, {0, 0, 0}, {0.16f, 0.15f, 0.17f}, 8, 14);
    AddCylinder(dark, {0, 0, 0.1f}, {0, 0, 1}, 0.05f, 0.35f, 10, true);  // prop shaft stub
    SaveModel(m, out, "Models/susp/rear_diff");
  }
  {
    Model m;
    m.groups.reserve(2);
    MeshGroup& steel = m.Group("basicref_steel");
    AddCylinder(steel, {-0.5f, 0, 0}, {1, 0, 0}, 0.04f, 1.0f, 12, true);
    SaveModel(m, out, "Models/susp/rear_axle");
  }
  auto cylinder = [&](const std::string& name, bool arm) {
    Model m;
    m.groups.reserve(4);
    MeshGroup& chrome = m.Group("chrome");
    MeshGroup& dark = m.Group("basicmat");
    MeshGroup& gold = m.Group("goldnotex");
    // The ram, its body and the coil round it: a lowrider's lift cylinder.
    AddCylinder(chrome, {0, 0.0f, 0}, {0, 1, 0}, 0.045f, 0.17f, 14, true);
    AddCylinder(chrome, {0, 0.16f, 0}, {0, 1, 0}, 0.022f, 0.14f, 10, true);
    for (int k = 0; k < 6; ++k) Torus(gold, {0, 0.03f + 0.045f * k, 0}, {0, 1, 0}, 0.07f, 0.01f, 16, 5);
    AddCylinder(dark, {0, -0.02f, 0}, {0, 1, 0}, 0.08f, 0.025f, 14, true);
    AddCylinder(dark, {0, 0.29f, 0}, {0, 1, 0}, 0.07f, 0.02f, 14, true);
    if (arm) {
      MeshGroup& steel = m.Group("basicref_steel");
      AddCylinder(steel, {0, 0, 0}, glm::normalize(vec3(-1, 0.05f, 0.4f)), 0.025f, 0.45f, 8, true);
      AddCylinder(steel, {0, 0, 0}, glm::normalize(vec3(-1, 0.05f, -0.4f)), 0.025f, 0.45f, 8, true);
    }
    SaveModel(m, out, "Models/susp/" + name);
  };
  cylinder("rear_crank", false);
  cylinder("front", true);
}

bool Run(const std::string& out) {
  try {
    for (int s = 1; s <= 3; ++s) Exhaust(out, s);
    Suspension(out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "car underside: %s\n", e.what());
    return false;
  }
  return true;
}

const assetgen::Register reg{{"car_underside", 1, Run}};

}  // namespace
}  // namespace assetgen::car
