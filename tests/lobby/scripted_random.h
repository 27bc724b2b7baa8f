#pragma once
// A stand-in for the game's generator: gives the listed values in turn
// (the low bound once they run out) and records the ranges asked for.
#include <utility>
#include <vector>

#include "modes/lobby_rules.h"

class ScriptedRandom {
 public:
  explicit ScriptedRandom(std::vector<int> values) : values_(std::move(values)) {}
  RandomPick Pick() {
    return [this](int low, int high) {
      ranges_.emplace_back(low, high);
      return next_ < values_.size() ? values_[next_++] : low;
    };
  }
  const std::vector<std::pair<int, int>>& Ranges() const { return ranges_; }

 private:
  std::vector<int> values_;
  std::size_t next_ = 0;
  std::vector<std::pair<int, int>> ranges_;
};
