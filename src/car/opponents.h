#pragma once
// The street racers of a track: ai/<name>.txt holds one numbered section per
// opponent with the driver's nick, the paint and the car's full part list.
// The lobby and the race read the table; the main menu shows a car from
// menu/car.ini in the same form.
#include <array>
#include <cstdint>
#include <string>

#include "car/car_unit.h"

struct TOpponentEntry {
  std::string Nick = "noname";
  float PaintR = 1, PaintG = 1, PaintB = 1, PaintAlpha = 0.1f;
  std::uint8_t GlassTint = 0;
  std::string Body;
  std::array<std::string, kBodyModSlots> BodyMods;  // 1..10 stay empty; 0 is worked out
  std::string Engine;
  std::array<std::string, 5> EngineMods;
  std::string Rim;
  int RimSize = 0;
  std::string Tire;
  std::array<std::string, kTireModSlots> TireMods;
  std::string Diff, Gearbox, Susp, SuspMod, Hydros;
  bool Used = false;
  // Figures of the built car, for the lobby's ranking.
  int MaxPower = 0;
  double PowerToMass = 0;
  int MaxTorque = 0;
  int CarValue = 0;
  std::string BodyName, EngineName;
  int Section = 0;  // the section number it came from
};

inline constexpr int kOpponentEntries = 201;  // entries 1..201
inline constexpr int kOpponentSections = 1000;

struct TOpponentTable {
  std::array<TOpponentEntry, kOpponentEntries + 1> Opponents;  // index 0 unused
  int OpponentCount = 0;  // the last entry filled; -1 when the list had none
  std::string LoadedOpponentList;  // the name last loaded
};
extern TOpponentTable OpponentTable;
// The names the lobby and race use.
inline auto& Opponents = OpponentTable.Opponents;
inline int& OpponentCount = OpponentTable.OpponentCount;

// Loads ai/<name>.txt into the table unless it already holds that list (or
// force is set), building each car's figures on a scratch record. With sort,
// entries are ranked by power to mass, the weakest first.
void LoadOpponentList(const std::string& name, bool sort, bool force);
