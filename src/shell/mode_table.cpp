#include "shell/mode_table.h"

#include "common/game_state.h"
#include "modes/intro_loop.h"
#include "modes/placeholder_mode.h"

std::unique_ptr<ModeHandle> ConstructMode(std::uint8_t code) {
  switch (code) {
    case StateCode::Intro:
      return MakeMode<TIntro>();
    default:
      return MakeMode<TPlaceholderMode>(code);
  }
}
