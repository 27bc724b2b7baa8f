#include "platform/physics/materials.h"

#include <algorithm>

#include "platform/os/game_error.h"

namespace physics {

MaterialTable::MaterialTable() { Create("Default"); }

int MaterialTable::Create(const std::string& name) {
  int found = Find(name);
  if (found >= 0) return found;
  names_.push_back(name);
  for (auto& row : pairs_) row.emplace_back();
  pairs_.emplace_back(names_.size());
  return static_cast<int>(names_.size()) - 1;
}

int MaterialTable::Find(const std::string& name) const {
  auto it = std::find(names_.begin(), names_.end(), name);
  return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

int MaterialTable::Valid(int id) const {
  if (id < 0 || id >= Count()) throw GameError("physics: no material with id " + std::to_string(id));
  return id;
}

const MaterialInteraction& MaterialTable::Get(int a, int b) const {
  Valid(a);
  Valid(b);
  if (a > b) std::swap(a, b);
  return pairs_[a][b];
}

MaterialInteraction& MaterialTable::Edit(int a, int b) {
  Valid(a);
  Valid(b);
  if (a > b) std::swap(a, b);
  return pairs_[a][b];
}

}  // namespace physics
