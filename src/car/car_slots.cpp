// A car's part list from and to the profile's car slots, and the cars the
// dealer makes up from a body and engine name.
#include <string>

#include "car/car_unit.h"
#include "car/part_file.h"
#include "common/random.h"
#include "common/unit_texts.h"
#include "platform/os/file_list.h"
#include "platform/os/game_error.h"
#include "career/profiles.h"

namespace {

// Slot 0 lies outside this range: SlotOf accepts it, so it can be loaded and stored by number, but
// BuyCar never fills it.
constexpr int kFirstGarageSlot = 1, kLastGarageSlot = 22;

// The upper bound is inclusive, so the valid indexes are 0 to kCarSlotCount. Callers ask for the
// slot before they touch the car, so a bad number throws with the car unchanged.
TCarSlot& SlotOf(int slot) {
  if (slot < 0 || slot > save_layout::kCarSlotCount)
    throw GameError("car slot " + std::to_string(slot) + " does not exist (0.." +
                    std::to_string(save_layout::kCarSlotCount) + ")");
  return Profile.CarSlots[slot];
}

// At most `limit` bytes, never splitting a UTF-8 character.
std::string Cut(const std::string& text, std::size_t limit) {
  if (text.size() <= limit) return text;
  // text[end] is the first byte to be dropped. While it is a continuation byte the cut would fall
  // inside a character, so the end moves back to that character's lead byte. With a limit of 5 and
  // a two-byte character at bytes 4 and 5, end goes from 5 to 4 and four bytes are returned.
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

std::string CutName(const std::string& name) { return Cut(name, save_layout::kFileNameCapacity); }

}  // namespace

// Fills the part list and the loaders' figures only: body and engine mods are stored as names here
// and not yet applied, and no mesh is rebuilt. Tire mods and the ride height take effect at once,
// so each follows the file it modifies.
void TCarUnit::LoadFromCarSlot(int slot) {
  const TCarSlot& s = SlotOf(slot);
  SetPaint(s.PaintAlpha, s.PaintBlue, s.PaintGreen, s.PaintRed);
  GlassTint = s.GlassTint;
  LoadBody(s.BodyFile);
  for (int i = 0; i < kBodyModSlots; ++i) LoadBodyMod(i, s.BodyMods[i]);
  LoadEngine(s.EngineFile);
  // The car has more engine mod slots than the save holds. The extra ones get an empty name, so
  // nothing stays behind from the car this record held before.
  for (int i = 0; i < kEngineModSlots; ++i)
    LoadEngineMod(i, i < save_layout::kEngineModCount ? s.EngineMods[i] : std::string());
  LoadRim(s.RimFile, s.RimSize);
  LoadTire(s.TireFile);
  for (int i = 0; i < kTireModSlots; ++i) LoadTireMod(i, s.TireMods[i]);
  LoadDiff(s.DiffFile);
  LoadGearbox(s.GearboxFile);
  LoadSusp(s.SuspFile);
  LoadSuspMod(s.SuspMod);
  LoadHydros(s.HydroFile);
}

// Reads the same parts as LoadFromCarSlot, but also applies the mods and, on a car already built,
// replaces the exhaust, tires and rims. The body mesh is not rebuilt here.
void TCarUnit::LoadFromCarSlotAndBuild(int slot) {
  const TCarSlot& s = SlotOf(slot);
  SetPaint(s.PaintAlpha, s.PaintBlue, s.PaintGreen, s.PaintRed);
  GlassTint = s.GlassTint;
  LoadBody(s.BodyFile);
  for (int i = 0; i < kBodyModSlots; ++i) LoadBodyMod(i, s.BodyMods[i]);
  LoadEngine(s.EngineFile);
  for (int i = 0; i < kEngineModSlots; ++i)
    LoadEngineMod(i, i < save_layout::kEngineModCount ? s.EngineMods[i] : std::string());
  // Needed because LoadBodyMod and LoadEngineMod only store names. The performance figures come
  // after the engine mods, which change the torque curve, and so does the exhaust, whose model a
  // mod can replace.
  ApplyBodyMods();
  ApplyEngineMods();
  UpdatePerformance();
  UpdatePeakTorque();
  if (Initialised) BuildExhaust(true);
  LoadRim(s.RimFile, s.RimSize);
  LoadTire(s.TireFile);
  for (int i = 0; i < kTireModSlots; ++i) LoadTireMod(i, s.TireMods[i]);
  LoadDiff(s.DiffFile);
  LoadGearbox(s.GearboxFile);
  LoadSusp(s.SuspFile);
  LoadSuspMod(s.SuspMod);
  if (Initialised) {
    // Comes after the tire mods and the suspension, so the new meshes use the final width, profile
    // and ride height.
    BuildTires(true);
    BuildRims(true);
  }
  LoadHydros(s.HydroFile);
  UpdateCarValue();
}

// Builds a stock car in a random colour. The engine file names the gearbox and the gearbox file
// names the differential; where either key is missing, the part named like the body is taken
// instead.
void TCarUnit::LoadNamedCar(const std::string& body, const std::string& engine) {
  const float r = static_cast<float>(RandomReal(0, 1));
  const float g = static_cast<float>(RandomReal(0, 1));
  const float b = static_cast<float>(RandomReal(0, 1));
  // The arguments run alpha, blue, green, red, so 0.1 is the alpha and red comes last.
  SetPaint(0.1f, b, g, r);
  std::string gearbox = PartFile("engine", engine).Str("def_gearbox", "");
  if (gearbox.empty()) gearbox = body;
  std::string diff = PartFile("gearbox", gearbox).Str("def_diff", "");
  if (diff.empty()) diff = body;
  // A stock car: whatever this record held before goes.
  for (std::string& m : BodyMods) m.clear();
  for (std::string& m : EngineMods) m.clear();
  for (std::string& m : TireMods) m.clear();
  SuspMod.clear();
  SuspModName.clear();
  GlassTint = 0;
  LoadBody(body);
  LoadEngine(engine);
  // Size 0 keeps the size given in the rim file.
  LoadRim(body, 0);
  LoadTire(body);
  LoadGearbox(gearbox);
  LoadDiff(diff);
  LoadSusp(body);
  LoadHydros("");
}

namespace {
// A dot anywhere in the name counts, so part files must have none to be picked by LoadRandomCar.
bool HasExtension(const std::string& name) { return name.find('.') != std::string::npos; }
}  // namespace

void TCarUnit::LoadRandomCar() {
  std::vector<std::string> bodies;
  for (std::string& name : os::ListFiles(PartFolder("body") + "*"))
    if (!HasExtension(name)) bodies.push_back(std::move(name));
  // Without this check the random range below would end at -1 and index an empty list.
  if (bodies.empty()) throw GameError(PartFolder("body") + " holds no car bodies");
  const std::string body = bodies[RandomInt(0, static_cast<int>(bodies.size()) - 1)];
  std::vector<std::string> engines;
  // Engines belong to a body by name prefix: a body "abc" can draw "abc" as well as "abc_2".
  for (std::string& name : os::ListFiles(PartFolder("engine") + body + "*"))
    if (!HasExtension(name)) engines.push_back(std::move(name));
  if (engines.empty()) throw GameError(PartFolder("engine") + " holds no engine for the body " + body);
  const std::string engine = engines[RandomInt(0, static_cast<int>(engines.size()) - 1)];
  LoadNamedCar(body, engine);
}

// Overwrites whatever the slot held. Names are cut to the save's capacity, so a longer file name
// would not find its part again when loaded.
void StoreToCarSlot(TCarUnit& car, int slot) {
  TCarSlot& s = SlotOf(slot);
  s.Used = 1;
  s.PaintRed = car.PaintR;
  s.PaintGreen = car.PaintG;
  s.PaintBlue = car.PaintB;
  s.PaintAlpha = car.PaintAlpha;
  s.GlassTint = car.GlassTint;
  s.BodyFile = CutName(car.BodyFile);
  s.EngineFile = CutName(car.EngineFile);
  s.GearboxFile = CutName(car.GearboxFile);
  s.DiffFile = CutName(car.DiffFile);
  s.TireFile = CutName(car.TireFile);
  s.RimFile = CutName(car.RimFile);
  s.SuspFile = CutName(car.SuspFile);
  s.HydroFile = CutName(car.HydroFile);
  s.RimSize = car.RimSize;
  for (int i = 0; i < save_layout::kBodyModCount; ++i) s.BodyMods[i] = CutName(car.BodyMods[i]);
  s.SuspMod = CutName(car.SuspMod);
  // Runs to the save's count and not to the car's, which is why loading has to blank the remaining
  // engine slots.
  for (int i = 0; i < save_layout::kEngineModCount; ++i) s.EngineMods[i] = CutName(car.EngineMods[i]);
  for (int i = 0; i < save_layout::kTireModCount; ++i) s.TireMods[i] = CutName(car.TireMods[i]);
  // Refreshes the price before it is copied into the slot and the summary; BuyCar then charges
  // this same figure.
  car.UpdateCarValue();
  s.CarValue = car.CarValue;
  s.Summary = Cut(car.BodyName + ", " + car.EngineName + ", " + car.GearboxName + ", " +
                      FormatMoney(car.CarValue),
                  save_layout::kSummaryCapacity);
}

bool BuyCar(TCarUnit& car) {
  for (int slot = kFirstGarageSlot; slot <= kLastGarageSlot; ++slot) {
    if (Profile.CarSlots[slot].Used != 0) continue;
    StoreToCarSlot(car, slot);
    // Must follow StoreToCarSlot, which brings CarValue up to date.
    Profile.Money -= car.CarValue;
    Profile.CurrentCar = static_cast<std::uint8_t>(slot);
    return true;
  }
  return false;
}
