// The part loaders and the figures derived from the part fields.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "car/car_unit.h"
#include "car/part_file.h"
#include "common/unit_texts.h"
#include "platform/os/game_error.h"

namespace {

int RoundInt(double v) { return static_cast<int>(RoundHalfEven(v)); }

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
  BodyMass = f.Int("mass", 0);
  CenterOfMassY = f.Real("BodyCenterOfMass_y", 0);
  CenterOfMassZ = f.Real("BodyCenterOfMass_z", 0.5);
  HeadlightRayDistance = f.Real("headlightray_distance", 0);
  ExhaustPos = f.Vec("exhaustpos", "0,0,0");
  TireXFront = f.Real("tire_x_front", 0);
  TireXRear = f.Real("tire_x_rear", 0);
  TireZFront = f.Real("tire_z_front", 0);
  TireZRear = f.Real("tire_z_rear", 0);
  MaxSteerAngle = f.Real("maxsteerangle", 35);
  ShopMod = f.Real("shopmod", 1.0);
  MaxTireSize = f.Real("max_tire_size", 0.305);
  BodyValue = f.Int("value", 0);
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
    BodyMass += f.Int("mass", 0);
    BodyValue += f.Int("value", 0);
    CenterOfMassY += f.Real("BodyCenterOfMass_y", 0);
    CenterOfMassZ += f.Real("BodyCenterOfMass_z", 0);
    TireXFront += f.Real("tire_x_front", 0);
    TireXRear += f.Real("tire_x_rear", 0);
    TireZFront += f.Real("tire_z_front", 0);
    TireZRear += f.Real("tire_z_rear", 0);
  }
}

// ---- engine -----------------------------------------------------------------------

void TCarUnit::LoadEngine(const std::string& file) {
  EngineFile = file;
  const PartFile f("engine", file);
  EngineName = JoinNames(f.Str("name", "-"), f.Str("name2", ""));
  EngineSound = f.Str("sound", "r4");
  ExhaustSound = f.Str("exsound", "ex1");
  ExhaustCount = static_cast<std::uint8_t>(f.Int("excount", 1));
  MaxRpm = f.Int("maxrpm", 0);
  MinRpm = f.Int("minrpm", 850);
  EngineClass = static_cast<std::uint8_t>(f.Int("class", 1));
  // Past 6000 rpm an engine file may leave the curve out: each point then
  // falls to 70 % of the one before.
  std::array<int, 10> obr{};
  for (int k = 1; k <= 9; ++k) {
    int fallback = 0;
    if (k >= 7) fallback = RoundInt(obr[k - 1] * 70.0 / 100.0);
    obr[k] = f.Int("obr" + std::to_string(k), fallback);
  }
  TorqueCurve.fill(0);
  TorqueCurve[0] = obr[1];
  for (int k = 1; k <= 9; ++k) TorqueCurve[k] = obr[k];
  TorqueCurve[10] = 0;
  EngineValue = f.Int("value", 0);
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
    if (int pct = f.Int("addtorqueatall%", 0))
      for (int i = 0; i <= 9; ++i) addPercent(i, pct);
    if (int nm = f.Int("addtorqueatall", 0))
      for (int i = 0; i <= 9; ++i) TorqueDelta[i] += nm;
    const int pick = MaxTorqueRpm / 1000;
    const char* pickKeys[4] = {"addtorqueatpick%", "addtorqueatpick+1%", "addtorqueatpick+2%",
                               "addtorqueatpick+3%"};
    for (int j = 0; j < 4; ++j)
      if (int pct = f.Int(pickKeys[j], 0)) addPercent(pick + j, pct);
    if (int rpm = f.Int("maxrpm", 0)) MaxRpm += rpm;
    if (int value = f.Int("value", 0)) {
      const double price = slot == 2 ? value * ShopMod / (4 - cls) : value * ShopMod;
      EngineValue += RoundInt(price);
    }
    const std::string exhaust = f.Str("exhaustmodel", "");
    if (!exhaust.empty()) ExhaustModel = exhaust;
    for (int k = 1; k <= 9; ++k) {
      if (int nm = f.Int("obr" + std::to_string(k), 0)) {
        TorqueDelta[k] += nm;
        if (k == 1) TorqueDelta[0] += nm;
      }
    }
    for (int k = 1; k <= 9; ++k) {
      if (int pct = f.Int("obr" + std::to_string(k) + "%", 0)) {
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
  for (int i = 0; i <= 9; ++i) TorqueCurve[i] += TorqueDelta[i];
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
  CarValue = RoundInt(TireValue * RimSize * 0.5) + BodyValue + EngineValue + GearboxValue +
             DiffValue + RimValue + SuspValue + GlassTint * 100 + HydroValue;
}

// ---- gearbox, differential --------------------------------------------------------------

void TCarUnit::LoadGearbox(const std::string& file) {
  GearboxFile = file;
  const PartFile f("gearbox", file);
  GearboxName = JoinNames(f.Str("name", "-"), f.Str("name2", ""));
  ReverseRatio = f.Real("GrR", 0);
  GearRatios.fill(0);
  for (int g = 1; g <= 6; ++g) GearRatios[g] = f.Real("Gr" + std::to_string(g), 0);
  GearRatios[0] = GearRatios[1];
  AutoGearbox = f.Flag("AT", false);
  GearboxValue = f.Int("value", 0);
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
  DiffRatio = f.Real("diff_ratio", 0);
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", DiffRatio);
  DiffRatioText = text;
  DiffValue = f.Int("value", 50);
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
  RimSize = rimSize != 0 ? rimSize : f.Int("size", 14);
  RimValue = f.Int("value", 0);
  RimMass = 5;  // the files carry a mass; the wheels always weigh the same
  UpdateWheelGeometry();
}

void TCarUnit::LoadTire(const std::string& file) {
  TireFile = file;
  const PartFile f("tire", file);
  TireName = f.Str("name", "-");
  TireModel = f.Str("model", "");
  TireTexture = f.Str("tex", "");
  GripSlideFront = f.Real("gripslidf", 0);
  GripSlideRear = f.Real("gripslidr", 0);
  GripSlip = f.Real("gripslip", 0);
  TireWidth = f.Int("width", 0);
  TireProfile = f.Int("profile", 0);
  TireValue = f.Int("value", 100);
  UpdateWheelGeometry();
}

void TCarUnit::LoadTireMod(int slot, const std::string& name) {
  CheckSlot(slot, kTireModSlots, "tire mod");
  TireMods[slot] = name;
  if (name.empty()) return;
  const PartFile f("tire\\mod", name);
  const std::string tex = f.Str("tex", "");
  if (!tex.empty()) TireTexture = tex;
  GripSlideFront += f.Real("gripslidf", 0);
  GripSlideRear += f.Real("gripslidr", 0);
  GripSlip += f.Real("gripslip", 0);
  if (int w = f.Int("width", 0)) TireWidth = w;
  if (int p = f.Int("profile", 0)) TireProfile = p;
  TireValue += f.Int("value", 0);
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
  SuspLength = f.Real("suslen", 0);
  SuspSpring = f.Real("susspring", 0);
  SuspShock = f.Real("susshock", 0);
  TireY = f.Real("tire_y", 0);
  TireTrick = f.Flag("tiretrick", true);
  SuspValue = f.Int("value", 0);
}

void TCarUnit::LoadSuspMod(const std::string& name) {
  SuspMod = name;
  if (name.empty()) return;
  const PartFile f("susp\\mod", name);
  SuspModName = f.Str("name", "");
  SuspLength += f.Real("suslen", 0);
  SuspSpring += f.Real("susspring", 0);
  SuspShock += f.Real("susshock", 0);
  TireY += f.Real("tire_y", 0);
  TireTrick = f.Flag("tiretrick", true);
  SuspValue += f.Int("value", 0);
}

void TCarUnit::LoadHydros(const std::string& file) {
  HydroFile = file;
  const PartFile f("hydros", file);
  HydroName = f.Str("name", "-");
  HydroName2 = f.Str("name2", "");
  HydroValue = f.Int("value", 0);
  // The switch-to-pump table knows one to four pumps.
  PumpCount = std::clamp(f.Int("pump", 0), 0, 4);
  BatteryCount = f.Int("battery", 0);
  CylFront = f.Int("cyl_f", 0);
  CylRear = f.Int("cyl_r", 0);
  GlobalOil = f.Real("global_oil", -0.1);
  // Without pumps there are no hydraulics; nothing divides by the count then.
  PumpRate = PumpCount > 0 ? BatteryCount * 0.00034 / PumpCount : 0.0;
  PumpSets = kPumpSets;
  PumpBusy.fill(false);
}
