/*
 * Keeps material names and a table of pair settings, both indexed by material id. Create grows the
 * two together, and lookups of a pair end in Edit.
 */
#include "platform/physics/materials.h"

#include <algorithm>

#include "platform/os/game_error.h"

namespace physics {

MaterialTable::MaterialTable() { Create("Default"); }

MaterialId MaterialTable::Create(const std::string& name) {
  MaterialId found = Find(name);
  if (found.Valid()) return found;
  names_.push_back(name);
  // Old rows gain a default column and the new row gets full length, so three materials make 3 by
  // 3.
  for (auto& row : pairs_) row.emplace_back();
  pairs_.emplace_back(names_.size());
  return MaterialId(static_cast<int>(names_.size()) - 1);
}

MaterialId MaterialTable::Find(const std::string& name) const {
  auto it = std::find(names_.begin(), names_.end(), name);
  return it == names_.end() ? MaterialId() : MaterialId(static_cast<int>(it - names_.begin()));
}

int MaterialTable::Valid(MaterialId id) const {
  if (id.Value < 0 || id.Value >= Count())
    throw GameError("physics: no material with id " + std::to_string(id.Value));
  return id.Value;
}

const MaterialInteraction& MaterialTable::Get(MaterialId a, MaterialId b) const {
  return const_cast<MaterialTable*>(this)->Edit(a, b);
}

MaterialInteraction& MaterialTable::Edit(MaterialId a, MaterialId b) {
  int i = Valid(a), j = Valid(b);
  // Pairs (2,1) and (1,2) both end at pairs_[1][2], which keeps interactions symmetric.
  if (i > j) std::swap(i, j);
  return pairs_[i][j];
}

}  // namespace physics
