#pragma once
// Named physics materials and how each pair behaves when they touch.
// kDefaultMaterial is the material every body and wheel starts with.
// Interactions are symmetric: setting (a, b) sets (b, a).
#include <string>
#include <vector>

#include "platform/physics/physics_ids.h"

namespace physics {

struct MaterialInteraction {
  float StaticFriction = 0.9f;   // friction coefficient while surfaces grip
  float KineticFriction = 0.5f;  // friction coefficient while they slide
  float Bounciness = 0.1f;       // restitution 0..1
  float Softness = 0.1f;         // 0 hard contact .. 1 very soft (contacts sink in and push back slowly)
  bool Collide = true;           // false: bodies of the pair pass through each other
  bool Continuous = false;       // fast bodies of the pair are swept so they cannot tunnel
  float ContinuousThickness = 0; // extra sweep radius for continuous collision, metres
};

class MaterialTable {
 public:
  MaterialTable();

  // The id of the material with that name (case-sensitive), creating it
  // when new. "Default" is id 0.
  MaterialId Create(const std::string& name);
  // Invalid when there is no such material.
  MaterialId Find(const std::string& name) const;
  int Count() const { return static_cast<int>(names_.size()); }
  const std::string& Name(MaterialId id) const { return names_.at(Valid(id)); }

  const MaterialInteraction& Get(MaterialId a, MaterialId b) const;
  MaterialInteraction& Edit(MaterialId a, MaterialId b);  // writes go to both orders

 private:
  // The id's index; throws GameError for an unknown material.
  int Valid(MaterialId id) const;
  std::vector<std::string> names_;
  // Dense upper triangle, grown when a material is added.
  std::vector<std::vector<MaterialInteraction>> pairs_;
};

}  // namespace physics
