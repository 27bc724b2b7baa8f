#pragma once
// The one error type of the game: a failing engine call or a malformed data
// value. The message names the file and what was wrong, because it is shown
// to the player as it stands.
#include <stdexcept>
#include <string>

struct GameError : std::runtime_error {
  explicit GameError(const std::string& message) : std::runtime_error(message) {}
};
