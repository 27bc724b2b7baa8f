// The part loaders and the figures derived from the part fields.
#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdio>

#include "car/car_unit.h"
#include "car/part_file.h"
#include "common/unit_texts.h"
#include "platform/os/game_error.h"

namespace {

// Saturates: a price or figure past the int range must not wrap (or be
// undefined) on the way in.
int RoundInt(double v) {
  const double r = RoundHalfEven(v);
  if (!(r > double(INT_MIN))) return r == r ? INT_MIN : 0;
  if (r >= double(INT_MAX)) return INT_MAX;
  return static_cast<int>(r);
}

// The physical ranges of the part figures. A part file (or a save) can hold
// any number; these keep every sum of them inside an int and every car one
// that drives. Lengths in metres, masses in kg, torque in N m.
constexpr int kMaxPrice = 10'000'000;
constexpr int kMaxMass = 20'000;
constexpr int kMaxRpm = 30'000;
constexpr int kMaxTorque = 10'000;
constexpr int kMaxTorquePercent = 1'000;
constexpr double kMaxPlacement = 10;  // wheel positions, centre of mass
constexpr double kMaxRatio = 30;
constexpr double kMaxGrip = 10;
constexpr double kMaxSuspLength = 2;
constexpr double kMaxSpring = 1e7, kMaxShock = 1e6;
constexpr int kMinRimSize = 10, kMaxRimSize = 30;  // inches
constexpr int kMinTireWidth = 100, kMaxTireWidth = 500;  // mm, for a mod's new width
constexpr int kMinTireProfile = 10, kMaxTireProfile = 100;  // % of the width

void CheckSlot(int slot, int count, const char* what) {
  if (slot < 0 || slot >= count)
    throw GameError(std::string(what) + " slot " + std::to_string(slot) + " does not exist (0.." +
                    std::to_string(count - 1) + ")");
}

// The pump each hydraulic switch uses for each pump count (bit p-1 = pump p),
// switches in the order front-left, front, front-right, left, all, right,
// rear-left, rear, rear-right.
constexpr std::uint8_t P1 = 1, P2 = 2, P3 = 4, P4 = 8;
constexpr std::array<std::array<std::uint8_t, 9>, 4> kPumpSets{{
    {P1, P1, P1, P1, P1, P1, P1, P1, P1},
    {P1, P1, P1, P1 | P2, P1 | P2, P1 | P2, P2, P2, P2},
    {P1, P1, P1, P1 | P2, P1 | P2 | P3, P1 | P3, P2, P2 | P3, P3},
    {P1, P1 | P2, P2, P1 | P3, P1 | P2 | P3 | P4, P2 | P4, P3, P3 | P4, P4},
}};

}  // namespace


// ---- body -----------------------------------------------------------------------

void TCarUnit::LoadBody(const std::string& file) {
  BodyFile = file;
  const PartFile f("body", file);
  BodyName = f.Str("name", "-");
  BodyModel = f.Str("model", "-");
  BodyTexture = f.Str("tex", "");
  DriveType = f.Int("drive", 1);
  BodyMass = f.Int("mass", 0, 0, kMaxMass);
  CenterOfMassY = f.Real("BodyCenterOfMass_y", 0, -kMaxPlacement, kMaxPlacement);
  CenterOfMassZ = f.Real("BodyCenterOfMass_z", 0.5, -kMaxPlacement, kMaxPlacement);
  HeadlightRayDistance = f.Real("headlightray_distance", 0);
  ExhaustPos = f.Vec("exhaustpos", "0,0,0");
  TireXFront = f.Real("tire_x_front", 0, -kMaxPlacement, kMaxPlacement);
  TireXRear = f.Real("tire_x_rear", 0, -kMaxPlacement, kMaxPlacement);
  TireZFront = f.Real("tire_z_front", 0, -kMaxPlacement, kMaxPlacement);
  TireZRear = f.Real("tire_z_rear", 0, -kMaxPlacement, kMaxPlacement);
  MaxSteerAngle = f.Real("maxsteerangle", 35, 0, 80);
  ShopMod = f.Real("shopmod", 1.0, 0, 100);
  MaxTireSize = f.Real("max_tire_size", 0.305, 0, 1);
  BodyValue = f.Int("value", 0, 0, kMaxPrice);
  HoodCam = f.Vec("hoodcam", "0,0,0");
  ChaseCam = f.Vec("chasecam", "0,0,0");
  BumperCam = f.Vec("bumpercam", "0,0,0");
  CockpitCam = f.Vec("cocpitcam", "0,0,0");
  CustomCam1 = f.Vec("customcam1", "0,0,0");
  CustomCam1Target = f.Vec("customcam1t", "0,0,0");
  CustomCam2 = f.Vec("customcam2", "0,0,0");
  CustomCam2Target = f.Vec("customcam2t", "0,0,0");
  bodyBase_ = {BodyMass,  BodyValue,  CenterOfMassY, CenterOfMassZ,
               TireXFront, TireXRear, TireZFront,    TireZRear};
}

void TCarUnit::LoadBodyMod(int slot, const std::string& name) {
  CheckSlot(slot, kBodyModSlots, "body mod");
  BodyMods[slot] = name;
}

void TCarUnit::ApplyBodyMods() {
  BodyMass = bodyBase_.Mass;
  BodyValue = bodyBase_.Value;
  CenterOfMassY = bodyBase_.CenterOfMassY;
  CenterOfMassZ = bodyBase_.CenterOfMassZ;
  TireXFront = bodyBase_.TireXFront;
  TireXRear = bodyBase_.TireXRear;
  TireZFront = bodyBase_.TireZFront;
  TireZRear = bodyBase_.TireZRear;
  for (const std::string& mod : BodyMods) {
    if (mod.empty()) continue;
    const PartFile f("body\\mod", mod);
    // Each mod's figure is bounded, so the sums of all slots stay in range.
    BodyMass += f.Int("mass", 0, -kMaxMass, kMaxMass);
    BodyValue += f.Int("value", 0, -kMaxPrice, kMaxPrice);
    CenterOfMassY += f.Real("BodyCenterOfMass_y", 0, -kMaxPlacement, kMaxPlacement);
    CenterOfMassZ += f.Real("BodyCenterOfMass_z", 0, -kMaxPlacement, kMaxPlacement);
    TireXFront += f.Real("tire_x_front", 0, -kMaxPlacement, kMaxPlacement);
    TireXRear += f.Real("tire_x_rear", 0, -kMaxPlacement, kMaxPlacement);
    TireZFront += f.Real("tire_z_front", 0, -kMaxPlacement, kMaxPlacement);
    TireZRear += f.Real("tire_z_rear", 0, -kMaxPlacement, kMaxPlacement);
  }
}

// ---- engine -----------------------------------------------------------------------

void TCarUnit::LoadEngine(const std::string& file) {
  EngineFile = file;
  const PartFile f("engine", file);
  EngineName = JoinNames(f.Str("name", "-"), f.Str("name2", ""));
  EngineSound = f.Str("sound", "r4");
  ExhaustSound = f.Str("exsound", "ex1");
  ExhaustCount = static_cast<std::uint8_t>(f.Int("excount", 1, 0, 8));
  MaxRpm = f.Int("maxrpm", 0, 0, kMaxRpm);
  MinRpm = f.Int("minrpm", 850, 0, kMaxRpm);
  EngineClass = static_cast<std::uint8_t>(f.Int("class", 1, 1, 3));
  // Past 6000 rpm an engine file may leave the curve out: each point then
  // falls to 70 % of the one before.
  std::array<int, 10> obr{};
  for (int k = 1; k <= 9; ++k) {
    int fallback = 0;
    if (k >= 7) fallback = RoundInt(obr[k - 1] * 70.0 / 100.0);
    obr[k] = f.Int("obr" + std::to_string(k), fallback, 0, kMaxTorque);
  }
  TorqueCurve.fill(0);
  TorqueCurve[0] = obr[1];
  for (int k = 1; k <= 9; ++k) TorqueCurve[k] = obr[k];
  TorqueCurve[10] = 0;
  EngineValue = f.Int("value", 0, 0, kMaxPrice);
  DefGearbox = f.Str("def_gearbox", "");
  ExhaustModel = "1";
  // The forced-intake figures belong to the mods; a fresh engine has none.
  HasTurbo = HasSupercharger = false;
  BoostTorque.fill(0);
  MaxBoostTorque = 0;
  TorqueDelta.fill(0);
  engineBase_ = {TorqueCurve, MaxRpm, EngineValue, ExhaustModel};
}

void TCarUnit::LoadEngineMod(int slot, const std::string& name) {
  CheckSlot(slot, kEngineModSlots, "engine mod");
  EngineMods[slot] = name;
}

void TCarUnit::ApplyEngineMods() {
  TorqueCurve = engineBase_.Curve;
  MaxRpm = engineBase_.MaxRpm;
  EngineValue = engineBase_.Value;
  ExhaustModel = engineBase_.ExhaustModel;
  HasTurbo = HasSupercharger = false;
  BoostTorque.fill(0);
  MaxBoostTorque = 0;

  // Every percentage refers to the base curve, so two 10 % mods add 20 %.
  const std::array<double, kTorquePoints> base = TorqueCurve;
  TorqueDelta.fill(0);
  std::array<double, kTorquePoints> before = TorqueDelta;
  const int cls = std::clamp<int>(EngineClass, 1, 3);  // the intake's price divides by 4 - class

  for (int slot = 0; slot < kEngineModSlots; ++slot) {
    const std::string& mod = EngineMods[slot];
    if (mod.empty()) {
      EngineModNames[slot].clear();
      continue;
    }
    UpdatePeakTorque();  // on the base curve: the "pick" keys aim at its peak
    const PartFile f("engine\\mod", mod);
    EngineModNames[slot] = f.Str("name", "-") + " " + f.Str("name2", "");
    auto addPercent = [&](int point, int percent) {
      if (point >= 0 && point <= 9) TorqueDelta[point] += base[point] * percent / 100.0;
    };
    auto percentKey = [&](const std::string& key) { return f.Int(key, 0, -100, kMaxTorquePercent); };
    auto torqueKey = [&](const std::string& key) { return f.Int(key, 0, -kMaxTorque, kMaxTorque); };
    if (int pct = percentKey("addtorqueatall%"))
      for (int i = 0; i <= 9; ++i) addPercent(i, pct);
    if (int nm = torqueKey("addtorqueatall"))
      for (int i = 0; i <= 9; ++i) TorqueDelta[i] += nm;
    const int pick = MaxTorqueRpm / 1000;
    const char* pickKeys[4] = {"addtorqueatpick%", "addtorqueatpick+1%", "addtorqueatpick+2%",
                               "addtorqueatpick+3%"};
    for (int j = 0; j < 4; ++j)
      if (int pct = percentKey(pickKeys[j])) addPercent(pick + j, pct);
    if (int rpm = f.Int("maxrpm", 0, -kMaxRpm, kMaxRpm)) MaxRpm = std::clamp(MaxRpm + rpm, 0, kMaxRpm);
    if (int value = f.Int("value", 0, -kMaxPrice, kMaxPrice)) {
      const double price = slot == 2 ? value * ShopMod / (4 - cls) : value * ShopMod;
      EngineValue = RoundInt(double(EngineValue) + price);  // saturates: the shop factor multiplies
    }
    const std::string exhaust = f.Str("exhaustmodel", "");
    if (!exhaust.empty()) ExhaustModel = exhaust;
    for (int k = 1; k <= 9; ++k) {
      if (int nm = torqueKey("obr" + std::to_string(k))) {
        TorqueDelta[k] += nm;
        if (k == 1) TorqueDelta[0] += nm;
      }
    }
    for (int k = 1; k <= 9; ++k) {
      if (int pct = percentKey("obr" + std::to_string(k) + "%")) {
        addPercent(k, pct);
        if (k == 1) addPercent(0, pct);
      }
    }
    const int forced = f.Int("forced_intake", 0);
    if (forced == 1) HasSupercharger = true;
    if (forced == 2) HasTurbo = true;
    if (forced != 0) {
      MaxBoostTorque = 0;
      for (int i = 0; i < kTorquePoints; ++i) {
        BoostTorque[i] = TorqueDelta[i] - before[i];
        MaxBoostTorque = std::max(MaxBoostTorque, BoostTorque[i]);
      }
      for (double& p : BoostTorque) p = std::max(p, 0.0);
    }
    before = TorqueDelta;
  }
  // However many mods add up, the curve stays that of an engine.
  for (int i = 0; i <= 9; ++i) TorqueCurve[i] = std::clamp(TorqueCurve[i] + TorqueDelta[i], 0.0, double(kMaxTorque));
}

double TCarUnit::TorqueAt(double rpm) const {
  if (!(rpm > 0)) return TorqueCurve[0];
  if (rpm >= 10000) return TorqueCurve[10];
  const int k = static_cast<int>(rpm / 1000);
  const double t = rpm / 1000 - k;
  return TorqueCurve[k] + (TorqueCurve[k + 1] - TorqueCurve[k]) * t;
}

double TCarUnit::BoostTorqueAt(double rpm) const {
  if (!(rpm > 0)) return BoostTorque[0];
  if (rpm >= 10000) return BoostTorque[10];
  const int k = static_cast<int>(rpm / 1000);
  const double t = rpm / 1000 - k;
  return BoostTorque[k] + (BoostTorque[k + 1] - BoostTorque[k]) * t;
}

double TCarUnit::PowerAt(double rpm) const {
  return rpm * (TorqueAt(rpm) / 1.3557483731019522777) / 5252;
}

namespace {
// The first rpm from 500 up to MaxRpm (10 rpm steps) where f is largest.
// The torque curve is flat from 10000 rpm on, so there torque can no longer
// rise and power rises or falls steadily: only the last step can still win.
// A mistyped maxrpm of millions then costs one more call, not a long hang.
template <typename F>
bool ScanPeak(int maxRpm, F f, double& best, int& bestRpm) {
  const long long n = RoundHalfEven(maxRpm / 10.0);
  if (n < 50) return false;
  best = f(500);
  bestRpm = 500;
  const long long last = n * 10;
  auto consider = [&](long long rpm) {
    const double v = f(static_cast<double>(rpm));
    if (v > best) {
      best = v;
      bestRpm = static_cast<int>(rpm);
    }
  };
  for (long long rpm = 510; rpm <= std::min(last, 10000LL); rpm += 10) consider(rpm);
  if (last > 10000) consider(last);
  return true;
}
}  // namespace

void TCarUnit::UpdatePeakTorque() {
  double best = 0;
  int rpm = 0;
  if (ScanPeak(MaxRpm, [this](double r) { return TorqueAt(r); }, best, rpm)) {
    MaxTorque = static_cast<int>(std::ceil(best));
    MaxTorqueRpm = rpm;
  } else {
    MaxTorque = MaxTorqueRpm = 0;
  }
}

void TCarUnit::UpdatePerformance() {
  double best = 0;
  int rpm = 0;
  if (ScanPeak(MaxRpm, [this](double r) { return PowerAt(r); }, best, rpm)) {
    MaxPower = RoundInt(best);
    MaxPowerRpm = rpm;
  } else {
    MaxPower = MaxPowerRpm = 0;
  }
  // A body file without a mass would divide by zero; such a car has no ratio.
  PowerToMass = BodyMass > 0 ? static_cast<double>(MaxPower) / BodyMass : 0.0;
}

void TCarUnit::UpdateCarValue() {
  // Summed as a real: the figures are bounded, but a sum of many must still
  // never wrap.
  CarValue = RoundInt(TireValue * double(RimSize) * 0.5 + double(BodyValue) + EngineValue + GearboxValue +
                      DiffValue + RimValue + SuspValue + GlassTint * 100.0 + HydroValue);
}

// ---- gearbox, differential --------------------------------------------------------------

void TCarUnit::LoadGearbox(const std::string& file) {
  GearboxFile = file;
  const PartFile f("gearbox", file);
  GearboxName = JoinNames(f.Str("name", "-"), f.Str("name2", ""));
  ReverseRatio = f.Real("GrR", 0, 0, kMaxRatio);
  GearRatios.fill(0);
  for (int g = 1; g <= 6; ++g) GearRatios[g] = f.Real("Gr" + std::to_string(g), 0, 0, kMaxRatio);
  GearRatios[0] = GearRatios[1];
  AutoGearbox = f.Flag("AT", false);
  GearboxValue = f.Int("value", 0, 0, kMaxPrice);
  DefDiff = f.Str("def_diff", "");
  TopGear = 0;
  for (int g = 1; g < kGearSlots; ++g) {
    if (GearRatios[g] == 0) {
      TopGear = g - 1;
      break;
    }
  }
}

void TCarUnit::LoadDiff(const std::string& file) {
  DiffFile = file;
  const PartFile f("diff", file);
  DiffName = JoinNames(f.Str("name", "-"), f.Str("name2", ""));
  DiffRatio = f.Real("diff_ratio", 0, 0, kMaxRatio);
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", DiffRatio);
  DiffRatioText = text;
  DiffValue = f.Int("value", 50, 0, kMaxPrice);
}

// ---- wheels ------------------------------------------------------------------------------

void TCarUnit::UpdateWheelGeometry() {
  RimDiameter = RimSize * 2.54 / 100;
  TireWidthM = TireWidth / 1000.0;
  SidewallHeight = TireWidth * (TireProfile / 100.0) / 10 / 100;
  TireRadius = RimDiameter / 2 + SidewallHeight;
  TireSizeText = std::to_string(TireWidth) + "/" + std::to_string(TireProfile);
}

void TCarUnit::LoadRim(const std::string& file, int rimSize) {
  RimFile = file;
  const PartFile f("rim", file);
  RimName = f.Str("name", "-");
  RimModel = f.Str("model", "");
  RimMaterialFile = f.Str("mifile", RimModel);
  RimTexture = f.Str("tex", "");
  // The size may come from a save or an opponent list as well as the file.
  RimSize = std::clamp(rimSize != 0 ? rimSize : f.Int("size", 14), kMinRimSize, kMaxRimSize);
  RimValue = f.Int("value", 0, 0, kMaxPrice);
  RimMass = 5;  // the files carry a mass; the wheels always weigh the same
  UpdateWheelGeometry();
}

void TCarUnit::LoadTire(const std::string& file) {
  TireFile = file;
  const PartFile f("tire", file);
  TireName = f.Str("name", "-");
  TireModel = f.Str("model", "");
  TireTexture = f.Str("tex", "");
  GripSlideFront = f.Real("gripslidf", 0, 0, kMaxGrip);
  GripSlideRear = f.Real("gripslidr", 0, 0, kMaxGrip);
  GripSlip = f.Real("gripslip", 0, 0, kMaxGrip);
  TireWidth = f.Int("width", 0, 0, kMaxTireWidth);
  TireProfile = f.Int("profile", 0, 0, kMaxTireProfile);
  TireValue = f.Int("value", 100, 0, kMaxPrice);
  UpdateWheelGeometry();
}

void TCarUnit::LoadTireMod(int slot, const std::string& name) {
  CheckSlot(slot, kTireModSlots, "tire mod");
  TireMods[slot] = name;
  if (name.empty()) return;
  const PartFile f("tire\\mod", name);
  const std::string tex = f.Str("tex", "");
  if (!tex.empty()) TireTexture = tex;
  GripSlideFront = std::clamp(GripSlideFront + f.Real("gripslidf", 0, -kMaxGrip, kMaxGrip), 0.0, kMaxGrip);
  GripSlideRear = std::clamp(GripSlideRear + f.Real("gripslidr", 0, -kMaxGrip, kMaxGrip), 0.0, kMaxGrip);
  GripSlip = std::clamp(GripSlip + f.Real("gripslip", 0, -kMaxGrip, kMaxGrip), 0.0, kMaxGrip);
  if (f.Int("width", 0) != 0) TireWidth = f.Int("width", 0, kMinTireWidth, kMaxTireWidth);
  if (f.Int("profile", 0) != 0) TireProfile = f.Int("profile", 0, kMinTireProfile, kMaxTireProfile);
  TireValue += f.Int("value", 0, -kMaxPrice, kMaxPrice);
  UpdateWheelGeometry();
}

int TCarUnit::TireWidthChange() const {
  const PartFile f("tire", TireFile);
  return f.Int("width", 0) - TireWidth;
}

// ---- suspension, hydraulics ---------------------------------------------------------------------

void TCarUnit::LoadSusp(const std::string& file) {
  SuspFile = file;
  const PartFile f("susp", file);
  SuspName = f.Str("name", "");
  SuspLength = f.Real("suslen", 0, 0, kMaxSuspLength);
  SuspSpring = f.Real("susspring", 0, 0, kMaxSpring);
  SuspShock = f.Real("susshock", 0, 0, kMaxShock);
  TireY = f.Real("tire_y", 0, -kMaxPlacement, kMaxPlacement);
  TireTrick = f.Flag("tiretrick", true);
  SuspValue = f.Int("value", 0, 0, kMaxPrice);
}

void TCarUnit::LoadSuspMod(const std::string& name) {
  SuspMod = name;
  if (name.empty()) return;
  const PartFile f("susp\\mod", name);
  SuspModName = f.Str("name", "");
  SuspLength = std::clamp(SuspLength + f.Real("suslen", 0, -kMaxSuspLength, kMaxSuspLength), 0.0, kMaxSuspLength);
  SuspSpring = std::clamp(SuspSpring + f.Real("susspring", 0, -kMaxSpring, kMaxSpring), 0.0, kMaxSpring);
  SuspShock = std::clamp(SuspShock + f.Real("susshock", 0, -kMaxShock, kMaxShock), 0.0, kMaxShock);
  TireY += f.Real("tire_y", 0, -kMaxPlacement, kMaxPlacement);
  TireTrick = f.Flag("tiretrick", true);
  SuspValue += f.Int("value", 0, -kMaxPrice, kMaxPrice);
}

void TCarUnit::LoadHydros(const std::string& file) {
  HydroFile = file;
  const PartFile f("hydros", file);
  HydroName = f.Str("name", "-");
  HydroName2 = f.Str("name2", "");
  HydroValue = f.Int("value", 0, 0, kMaxPrice);
  // The switch-to-pump table knows one to four pumps.
  PumpCount = std::clamp(f.Int("pump", 0), 0, 4);
  BatteryCount = f.Int("battery", 0, 0, 100);
  CylFront = f.Int("cyl_f", 0, 0, 100);  // inches
  CylRear = f.Int("cyl_r", 0, 0, 100);
  GlobalOil = f.Real("global_oil", -0.1, -kMaxSuspLength, kMaxSuspLength);
  // Without pumps there are no hydraulics; nothing divides by the count then.
  PumpRate = PumpCount > 0 ? BatteryCount * 0.00034 / PumpCount : 0.0;
  PumpSets = kPumpSets;
  PumpBusy.fill(false);
}
