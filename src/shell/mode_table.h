#pragma once
// Which class each state family constructs.
#include <cstdint>
#include <memory>
#include <string>

#include "shell/mode_handle.h"

std::unique_ptr<ModeHandle> ConstructMode(std::uint8_t code);
