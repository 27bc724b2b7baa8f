/*
 * Keeps named callbacks in one insertion-ordered vector and evaluates them into a JSON object when
 * a dump line is written. A handle carries just the name, and that name is what removes the entry
 * again.
 */
#include "common/state_dump.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct Entry {
  std::string Name;
  StateDumpValue Value;
};

// Built on first use, so a handle constructed during static initialisation elsewhere still finds a
// ready list.
std::vector<Entry>& Fields() {
  static std::vector<Entry> fields;
  return fields;
}

}  // namespace

void SetStateDumpField(const std::string& name, StateDumpValue value) {
  auto& f = Fields();
  auto it = std::find_if(f.begin(), f.end(), [&](const Entry& e) { return e.Name == name; });
  if (it != f.end()) {
    // Replacing in place keeps the field's position in the dump.
    it->Value = std::move(value);
  } else {
    f.push_back({name, std::move(value)});
  }
}

void RemoveStateDumpField(const std::string& name) {
  auto& f = Fields();
  f.erase(std::remove_if(f.begin(), f.end(), [&](const Entry& e) { return e.Name == name; }), f.end());
}

void AppendStateDumpFields(nlohmann::ordered_json& line) {
  for (const Entry& e : Fields()) {
    if (e.Value) line[e.Name] = e.Value();
  }
}

StateDumpField::StateDumpField(std::string name, StateDumpValue value) : name_(std::move(name)) {
  SetStateDumpField(name_, std::move(value));
}

StateDumpField::~StateDumpField() {
  if (!name_.empty()) RemoveStateDumpField(name_);
}

// Emptying the source's name stops its destructor from removing the field that now belongs to this
// handle.
StateDumpField::StateDumpField(StateDumpField&& other) noexcept : name_(std::exchange(other.name_, {})) {}

StateDumpField& StateDumpField::operator=(StateDumpField&& other) noexcept {
  if (this != &other) {
    if (!name_.empty()) RemoveStateDumpField(name_);
    name_ = std::exchange(other.name_, {});
  }
  return *this;
}
