#pragma once
// Fields of the per-frame state dump (HALVEX_STATE_DUMP): every frame the
// shell writes one JSON object with frame, GameState, NextGameState,
// FadeAlpha, MouseX and MouseY, followed by every field registered here in
// registration order. A mode registers what tests want to see of it (money,
// speed, gear, race flags...) in its constructor; the StateDumpField handle
// removes it again when the mode is destroyed.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

using StateDumpValue = std::function<nlohmann::json()>;

// Adds (or replaces) a named field. The callback runs only while a dump is
// being written, once per frame.
void SetStateDumpField(const std::string& name, StateDumpValue value);
void RemoveStateDumpField(const std::string& name);
// Adds the registered fields to `line`, in registration order.
void AppendStateDumpFields(nlohmann::ordered_json& line);

// Registers a field for the lifetime of the handle.
class StateDumpField {
 public:
  StateDumpField() = default;
  StateDumpField(std::string name, StateDumpValue value);
  ~StateDumpField();
  StateDumpField(StateDumpField&& other) noexcept;
  StateDumpField& operator=(StateDumpField&& other) noexcept;
  StateDumpField(const StateDumpField&) = delete;
  StateDumpField& operator=(const StateDumpField&) = delete;

 private:
  std::string name_;
};
