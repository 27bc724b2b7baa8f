// Car part files: the input is every kind's part file at once (each kind
// reads its own section), and a car is built from them as the shops and the
// garage build one: mods applied, figures derived, value summed.
#include <cstddef>
#include <cstdint>

#include "car/car_unit.h"
#include "fuzz_support.h"
#include "platform/os/game_error.h"
#include "platform/os/paths.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::IsolateGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const char* kind : {"body", "body/mod", "engine", "engine/mod", "gearbox", "diff", "rim", "tire",
                           "tire/mod", "susp", "susp/mod", "hydros"}) {
    fuzz::WriteScratch(std::string("data/") + kind + "/fuzz", data, size);
  }
  os::ClearPathCache();
  try {
    TCarUnit car;
    car.LoadBody("fuzz");
    car.LoadBodyMod(1, "fuzz");
    car.ApplyBodyMods();
    car.LoadEngine("fuzz");
    car.LoadEngineMod(0, "fuzz");
    car.LoadEngineMod(2, "fuzz");
    car.ApplyEngineMods();
    car.LoadGearbox("fuzz");
    car.LoadDiff("fuzz");
    car.LoadRim("fuzz", 0);
    car.LoadTire("fuzz");
    car.LoadTireMod(0, "fuzz");
    car.LoadSusp("fuzz");
    car.LoadSuspMod("fuzz");
    car.LoadHydros("fuzz");
    car.UpdatePeakTorque();
    car.UpdatePerformance();
    car.UpdateCarValue();
    (void)car.TireWidthChange();
  } catch (const GameError&) {
  }
  return 0;
}
