/*
 * Turns the keys held at the moment of the call into the shared DrivingKeys record, reading them
 * through TV.Input. The camera mode stays as it was when no camera key is held, while the three
 * held flags are overwritten on each poll.
 */
#include "common/driving_keys.h"

#include "common/engine_objects.h"
#include "common/helpers.h"
#include "common/key_bindings.h"
#include "common/settings.h"
#include "platform/app/key_codes.h"
#include "platform/gfx/engine.h"
#include "platform/input/input_engine.h"
#include "platform/os/game_error.h"
#include "platform/os/log.h"
#include "platform/os/paths.h"

DrivingKeyState DrivingKeys;

void PollDrivingKeys() {
  input::InputEngine* in = TV.Input;
  // Without an input engine the record keeps its last values.
  if (in == nullptr) return;
  namespace Dik = app::Dik;
  if (Settings.debug) {
    for (int k = Dik::F1; k <= Dik::F9; ++k) {
      // The subtraction relies on F1 to F9 having consecutive codes: F1 gives 0 and F9 gives 8.
      if (in->IsKeyPressed(k)) DrivingKeys.CameraMode = k - Dik::F1;
    }
  } else {
    static constexpr GameAction kActions[] = {GameAction::CameraBumper, GameAction::CameraHood,
                                              GameAction::CameraChase, GameAction::CameraCustom};
    static constexpr int kModes[] = {0, 1, 2, 7};
    for (int i = 0; i < 4; ++i) {
      if (ActionHeld(kActions[i])) DrivingKeys.CameraMode = kModes[i];
    }
  }
  if (Settings.debug && in->IsKeyPressed(Dik::Prior) && TV.Engine != nullptr) {
    // Beside the game, or in the write-out folder when that is read-only.
    const std::string path = os::WriteDir() + "screen" + DateTimeText(true) + ".jpg";
    // A failed screenshot is logged and polling goes on to the held flags.
    try {
      TV.Engine->Screenshot(path);
    } catch (const GameError& e) {
      os::LogLine(e.what());
    }
  }
  DrivingKeys.QHeld = in->IsKeyPressed(Dik::Q);
  DrivingKeys.WHeld = in->IsKeyPressed(Dik::W);
  DrivingKeys.LeftCtrlHeld = in->IsKeyPressed(Dik::LControl);
}
