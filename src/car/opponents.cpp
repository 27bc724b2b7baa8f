/*
 * Moves car setups between numbered sections of text files, the shared OpponentTable and a car.
 * LoadOpponentList fills the table from one list, building each setup on a scratch car to work out
 * its power, torque and value, and can sort the result by power to mass. A car then takes a setup
 * from a table slot, or straight from a file section without using the table. WriteOpponentEntry
 * goes the other way and adds the current car to a list file. Slots and sections count from 1.
 */
#include "car/opponents.h"

#include <algorithm>
#include <memory>

#include "common/parsers.h"
#include "platform/os/game_error.h"
#include "platform/os/ini_file.h"
#include "platform/os/log.h"
#include "platform/os/paths.h"

TOpponentTable OpponentTable;

namespace {

// A parse failure is thrown again with the file, section and offending text added, so the message
// leads to the entry that needs editing.
RealQuad ReadPaint(const os::IniFile& ini, const std::string& section, const std::string& fallback) {
  const std::string text = ini.ReadString(section, "p", fallback);
  try {
    return ParseRealQuad(text);
  } catch (const GameError& e) {
    throw GameError(os::GamePath(ini.Path()) + ": [" + section + "] p = \"" + text +
                    "\" needs four numbers: red, green, blue and the paint's alpha (" + e.what() + ")");
  }
}

void ReadEntry(const os::IniFile& ini, const std::string& section, TOpponentEntry& e) {
  // The slot may still hold an opponent from an earlier list, so the whole record is reset,
  // including the fields this function does not read.
  e = TOpponentEntry{};
  auto str = [&](const std::string& key) { return ini.ReadString(section, key, ""); };
  e.Nick = ini.ReadString(section, "nick", "noname");
  const RealQuad p = ReadPaint(ini, section, "1,1,1,0.1");
  e.PaintR = static_cast<float>(p.v[0]);
  e.PaintG = static_cast<float>(p.v[1]);
  e.PaintB = static_cast<float>(p.v[2]);
  e.PaintAlpha = static_cast<float>(p.v[3]);
  // The value is cut to its low eight bits, so 256 becomes 0.
  e.GlassTint = static_cast<std::uint8_t>(ini.ReadInteger(section, "gt", 0));
  e.Body = str("b");
  // "bm" records the spacer the car had; loading works it out again.
  e.Engine = str("e");
  for (int i = 0; i < 5; ++i) e.EngineMods[i] = str("e" + std::to_string(i));
  e.Rim = str("r");
  e.RimSize = ini.ReadInteger(section, "rs", 0);
  e.Tire = str("t");
  for (int i = 0; i < kTireModSlots; ++i) e.TireMods[i] = str("t" + std::to_string(i));
  e.Diff = str("d");
  e.Gearbox = str("g");
  e.Susp = str("s");
  e.SuspMod = str("sm");
  e.Hydros = str("h");
}

// A spacer matching the tires: wider tires than the tire file's get a
// negative spacer, keeping the wheel inside the arch.
void FitWheelSpacer(TCarUnit& car) {
  // Body mod slot 0 belongs to the spacer, which is why the loaders below fill body mods from slot
  // 1. Call this after the tires are loaded, because the width change depends on them.
  car.LoadBodyMod(0, "dist" + std::to_string(car.TireWidthChange() / 2));
}

}  // namespace

void LoadOpponentList(const std::string& name, bool sort, bool force) {
  TOpponentTable& t = OpponentTable;
  // A list already in the table is kept as it is, including its order: asking for the same name
  // with another sort flag changes nothing unless force is set.
  if (!force && name == t.LoadedOpponentList) return;
  for (int i = 1; i <= kOpponentEntries; ++i) t.Opponents[i].Used = false;
  // A scratch record for the figures: it is never built, so it needs none of
  // the engine objects (and cannot disturb the materials of a car on screen).
  auto scratch = std::make_unique<TCarUnit>();
  const os::IniFile ini(os::ProgramDir() + "ai/" + name + ".txt");
  // Stays -1 when the file yields no opponent, and OpponentCount then carries that value.
  int last = -1;
  for (int section = 1; section <= kOpponentSections; ++section) {
    const std::string sectionName = std::to_string(section);
    // Section numbers may have gaps: sections 1, 2 and 5 fill slots 1, 2 and 3, and the third
    // entry still remembers section 5.
    if (!ini.SectionExists(sectionName)) continue;
    int slot = 1;
    while (slot <= kOpponentEntries && t.Opponents[slot].Used) ++slot;
    if (slot > kOpponentEntries) {
      os::LogLine("ai list " + name + ": more than " + std::to_string(kOpponentEntries) +
                  " opponents, the rest are left out");
      break;
    }
    TOpponentEntry& e = t.Opponents[slot];
    ReadEntry(ini, sectionName, e);
    e.Used = true;
    e.Section = section;
    // The scratch car reads the setup back from the table, so the slot has to be filled first. The
    // mods are applied before the figures are worked out and copied into the entry.
    scratch->LoadFromOpponentEntry(slot);
    scratch->ApplyBodyMods();
    scratch->ApplyEngineMods();
    scratch->UpdatePerformance();
    scratch->UpdatePeakTorque();
    scratch->UpdateCarValue();
    e.BodyName = scratch->BodyName;
    e.EngineName = scratch->EngineName;
    e.PowerToMass = scratch->PowerToMass;
    e.MaxTorque = scratch->MaxTorque;
    e.CarValue = scratch->CarValue;
    e.MaxPower = scratch->MaxPower;
    last = slot;
  }
  t.OpponentCount = last;
  os::LogLine("ai count :" + std::to_string(last));
  scratch.reset();
  // Slot 0 is left out and the end is one past the last used slot. The weakest car by power to
  // mass comes first, so afterwards a slot number no longer tells the place in the file; Section
  // does.
  if (sort && last > 1) {
    // Stable, like the neighbour-swapping sort: equal cars keep file order.
    std::stable_sort(t.Opponents.begin() + 1, t.Opponents.begin() + last + 1,
                     [](const TOpponentEntry& a, const TOpponentEntry& b) {
                       return a.PowerToMass < b.PowerToMass;
                     });
  }
  t.LoadedOpponentList = name;
}

void TCarUnit::LoadFromOpponentEntry(int number) {
  os::LogLine("load from ai list:" + std::to_string(number));
  if (number < 1 || number > kOpponentEntries)
    throw GameError("opponent entry " + std::to_string(number) + " does not exist (1.." +
                    std::to_string(kOpponentEntries) + ")");
  const TOpponentEntry& e = Opponents[number];
  Nick = e.Nick;
  // SetPaint takes the colour in reverse order: alpha, blue, green, red.
  SetPaint(e.PaintAlpha, e.PaintB, e.PaintG, e.PaintR);
  GlassTint = e.GlassTint;
  LoadBody(e.Body);
  for (int i = 1; i < kBodyModSlots; ++i) LoadBodyMod(i, e.BodyMods[i]);
  LoadEngine(e.Engine);
  // An entry stores five engine mods; slots from 5 up get an empty name, so each slot is set on
  // every load.
  for (int i = 0; i < kEngineModSlots; ++i) LoadEngineMod(i, i < 5 ? e.EngineMods[i] : std::string());
  LoadRim(e.Rim, e.RimSize & 0xFF);
  LoadTire(e.Tire);
  for (int i = 0; i < kTireModSlots; ++i) LoadTireMod(i, e.TireMods[i]);
  LoadDiff(e.Diff);
  LoadGearbox(e.Gearbox);
  LoadSusp(e.Susp);
  LoadSuspMod(e.SuspMod);
  LoadHydros(e.Hydros);
  FitWheelSpacer(*this);
}

void TCarUnit::LoadFromOpponentFile(const std::string& file, int number) {
  const os::IniFile ini(os::ProgramDir() + file);
  const std::string section = std::to_string(number);
  auto str = [&](const std::string& key) { return ini.ReadString(section, key, ""); };
  // A section without paint keeps the car's paint.
  if (ini.ValueExists(section, "p")) {
    // The fallback is not used here, because the key was just found to exist.
    const RealQuad p = ReadPaint(ini, section, "");
    SetPaint(static_cast<float>(p.v[3]), static_cast<float>(p.v[2]), static_cast<float>(p.v[1]),
             static_cast<float>(p.v[0]));
  }
  // Unlike the paint, a missing tint does not keep the car's present value but sets it to 0.
  GlassTint = static_cast<std::uint8_t>(ini.ReadInteger(section, "gt", 0));
  LoadBody(str("b"));
  for (int i = 1; i < kBodyModSlots; ++i) LoadBodyMod(i, str("b" + std::to_string(i)));
  LoadEngine(str("e"));
  for (int i = 0; i < kEngineModSlots; ++i)
    LoadEngineMod(i, i < 5 ? str("e" + std::to_string(i)) : std::string());
  LoadRim(str("r"), ini.ReadInteger(section, "rs", 0) & 0xFF);
  LoadTire(str("t"));
  for (int i = 0; i < kTireModSlots; ++i) LoadTireMod(i, str("t" + std::to_string(i)));
  LoadDiff(str("d"));
  LoadGearbox(str("g"));
  LoadSusp(str("s"));
  LoadSuspMod(str("sm"));
  LoadHydros(str("h"));
  FitWheelSpacer(*this);
}

// The new section number follows the count of the loaded table, so list1 should be the list in it:
// with 12 opponents loaded the car becomes section 13. The table itself is not changed; a forced
// LoadOpponentList brings the new entry in.
void TCarUnit::WriteOpponentEntry() {
  os::IniFile ini(os::ProgramDir() + "ai/list1.txt");
  // With automatic saving off, the values are gathered and Save at the end writes them together.
  ini.SetAutoSave(false);
  // An empty list counts -1 entries; the new one is still number 1.
  const std::string s = std::to_string(std::max(OpponentTable.OpponentCount, 0) + 1);
  ini.WriteString(s, "nick", Nick.empty() ? "noname" : Nick);
  // The order is red, green, blue, alpha, the same order in which ReadEntry takes the four
  // numbers.
  ini.WriteString(s, "p", RealToText(PaintR) + "x" + RealToText(PaintG) + "x" + RealToText(PaintB) +
                              "x" + RealToText(PaintAlpha));
  ini.WriteInteger(s, "gt", GlassTint);
  ini.WriteString(s, "b", BodyFile);
  ini.WriteString(s, "bm", BodyMods[0]);
  ini.WriteString(s, "e", EngineFile);
  for (int i = 0; i < 5; ++i) ini.WriteString(s, "e" + std::to_string(i), EngineMods[i]);
  ini.WriteString(s, "r", RimFile);
  ini.WriteInteger(s, "rs", RimSize);
  ini.WriteString(s, "t", TireFile);
  for (int i = 0; i < kTireModSlots; ++i) ini.WriteString(s, "t" + std::to_string(i), TireMods[i]);
  ini.WriteString(s, "d", DiffFile);
  ini.WriteString(s, "g", GearboxFile);
  ini.WriteString(s, "s", SuspFile);
  ini.WriteString(s, "sm", SuspMod);
  ini.WriteString(s, "h", HydroFile);
  ini.Save();
}
