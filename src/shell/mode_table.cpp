#include "shell/mode_table.h"

#include <string>

#include "common/game_state.h"
#include "modes/dance_loop.h"
#include "modes/dealer_loop.h"
#include "modes/dev_drive_loop.h"
#include "modes/freestyle_loop.h"
#include "modes/garage_loop.h"
#include "modes/hydro_hop.h"
#include "modes/hydro_test_mode.h"
#include "modes/intro_loop.h"
#include "modes/lobby_loop.h"
#include "modes/menu_loop.h"
#include "modes/race_loop.h"
#include "modes/test_drive_loop.h"
#include "platform/os/game_error.h"

std::unique_ptr<ModeHandle> ConstructMode(std::uint8_t code) {
  switch (code) {
    case StateCode::Menu:
      return MakeMode<TMenu>();
    case StateCode::Intro:
      return MakeMode<TIntro>();
    case StateCode::TestDrive:
      // The developer drive stands in for the test drive while asked for.
      if (DevDriveRequested()) return MakeMode<TDevDriveLoop>();
      return MakeMode<TTestDrive>();
    case StateCode::Race:
      return MakeMode<TRace>();
    case StateCode::Garage:
      return MakeMode<TGarage>();
    case StateCode::UsedCars:
      return MakeMode<TUsedCars>();
    case StateCode::Lobby:
      return MakeMode<TLobby>();
    case StateCode::TestHydro:
      return MakeMode<TTestHydro>();
    case StateCode::HydroJump:
      return MakeMode<THydroComp_Jump>();
    case StateCode::HydroDance:
      return MakeMode<THydroComp_Dance>();
    case StateCode::HydroFreeStyle:
      return MakeMode<THydroComp_FreeStyle>();
    default:
      // Every family a start state can name has its mode; a code beside
      // them is a fault in the state handling, shown once, then the menu.
      throw GameError("There is no game mode for state " + std::to_string(code) + ".");
  }
}
