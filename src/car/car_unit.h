#pragma once
// TCarUnit: one car, from its part list to the meshes on screen.
//
// A car is created empty (Create), filled from a part list (the loaders in
// car_parts.cpp, the slot and named-car operations in car_slots.cpp, or an
// opponent entry in opponents.cpp), built into meshes and materials by
// InitCar (car_build.cpp) and freed by Destroy. The physics body, the
// drive-train, the hydraulics and the sounds work on the same record; their
// fields are declared here so that every part of the game reads one car.
//
// Units: lengths in metres, masses in kg, revs in rpm, torque in N m, power
// in horsepower, prices in money units; tire widths in mm, profiles in
// percent, rim sizes in inches, hydraulic cylinders in inches.
#include <array>
#include <cstdint>
#include <string>

#include "car/car_controls.h"
#include "common/parsers.h"
#include "platform/physics/physics_ids.h"
#include "platform/physics/wheel_commands.h"

namespace gfx {
class Mesh;
}

class TCarUnit;


inline constexpr int kBodyModSlots = 11;
inline constexpr int kEngineModSlots = 11;  // part lists fill 0..4
inline constexpr int kTireModSlots = 5;
inline constexpr int kTorquePoints = 11;    // k x 1000 rpm, k = 0..10
inline constexpr int kGearSlots = 11;       // GearRatios 0..10
// Group index meaning "the chassis model has no such group".
inline constexpr int kNoGroup = 99;

class TCarUnit {
 public:
  TCarUnit();
  ~TCarUnit();  // frees what Create and InitCar made (Destroy)
  TCarUnit(const TCarUnit&) = delete;
  TCarUnit& operator=(const TCarUnit&) = delete;

  // ---- part list ---------------------------------------------------------------
  std::string BodyFile, EngineFile, GearboxFile, DiffFile, TireFile, RimFile, SuspFile, HydroFile;
  std::array<std::string, kBodyModSlots> BodyMods;     // 0 wheel spacer, 1..9 specials
  std::array<std::string, kEngineModSlots> EngineMods; // 0 camshaft, 1 head, 2 intake, 3 exhaust, 4 fuel
  std::array<std::string, kTireModSlots> TireMods;     // 0 width, 1 profile, 2 stripe, 3 decal
  std::string SuspMod;                                 // ride height "0" .. "-160"
  int RimSize = 0;                                     // inches; 0 = the rim file's size
  float PaintR = 1, PaintG = 0.5f, PaintB = 0, PaintAlpha = 0.1f;
  float Paint2R = 1, Paint2G = 1, Paint2B = 1, Paint2Alpha = 0.1f;
  std::uint8_t GlassTint = 0;                          // 0..5
  std::string Nick;                                    // an opponent driver's name

  // ---- body ----------------------------------------------------------------------
  std::string BodyName = "-", BodyModel = "-", BodyTexture;
  int DriveType = 1;          // 0 front pair, 1 rear pair, 2 all four
  int BodyMass = 0;
  double CenterOfMassY = 0;
  double CenterOfMassZ = 0.5; // 0 at the rear axle, 1 at the front (the physics writes z back)
  double HeadlightRayDistance = 0;
  Vector3 ExhaustPos;
  double TireXFront = 0, TireXRear = 0, TireZFront = 0, TireZRear = 0;
  double MaxSteerAngle = 35;  // degrees
  double ShopMod = 1.0;       // price factor of this body's engine mods
  double MaxTireSize = 0.305; // largest tire radius the arches take
  int BodyValue = 0;
  Vector3 HoodCam, ChaseCam, BumperCam, CockpitCam;
  Vector3 CustomCam1, CustomCam1Target, CustomCam2, CustomCam2Target;

  // ---- engine ----------------------------------------------------------------------
  std::string EngineName = "-";
  std::string EngineSound = "r4", ExhaustSound = "ex1";
  std::uint8_t ExhaustCount = 1;
  int MaxRpm = 0, MinRpm = 850;
  std::uint8_t EngineClass = 1;  // 1..3
  std::array<double, kTorquePoints> TorqueCurve{};  // base curve plus the fitted mods
  std::array<double, kTorquePoints> TorqueDelta{};  // what the mods add
  std::array<double, kTorquePoints> BoostTorque{};  // the forced-intake mod's own gain
  double MaxBoostTorque = 0;
  bool HasTurbo = false, HasSupercharger = false;
  int EngineValue = 0;
  std::string ExhaustModel = "1";
  std::string DefGearbox;
  std::array<std::string, kEngineModSlots> EngineModNames;

  // ---- gearbox and differential ----------------------------------------------------
  std::string GearboxName = "-";
  double ReverseRatio = 0;
  std::array<double, kGearSlots> GearRatios{};  // 0 takes Gr1 too; 7..10 are 0
  bool AutoGearbox = false;
  int TopGear = 0;
  int GearboxValue = 0;
  std::string DefDiff;
  double DiffRatio = 0;
  std::string DiffRatioText;
  std::string DiffName = "-";  // shown by the shop and the dealer
  int DiffValue = 50;

  // ---- wheels -----------------------------------------------------------------------
  std::string RimName = "-", RimModel, RimMaterialFile, RimTexture;
  int RimValue = 0;
  double RimMass = 5;
  std::string TireName = "-";  // shown by the dealer
  std::string TireModel, TireTexture;
  double GripSlideFront = 0, GripSlideRear = 0, GripSlip = 0;
  int TireWidth = 0, TireProfile = 0;  // mm, percent
  int TireValue = 100;
  double RimDiameter = 0, TireWidthM = 0, SidewallHeight = 0, TireRadius = 0;
  std::string TireSizeText;

  // ---- suspension and hydraulics ------------------------------------------------------
  std::string SuspName, SuspModName;
  double SuspLength = 0, SuspSpring = 0, SuspShock = 0, TireY = 0;
  bool TireTrick = true;
  int SuspValue = 0;
  std::string HydroName = "-", HydroName2;
  int HydroValue = 0;
  int PumpCount = 0, BatteryCount = 0;
  double CylFront = 0, CylRear = 0;  // inches
  double GlobalOil = -0.1;
  double PumpRate = 0;               // metres of lift per millisecond

  // ---- derived figures ------------------------------------------------------------------
  int MaxPower = 0, MaxPowerRpm = 0;
  double PowerToMass = 0;
  int MaxTorque = 0, MaxTorqueRpm = 0;
  int CarValue = 0;

  // ---- assembly: engine objects -----------------------------------------------------------
  std::uint8_t CarGroup = 0;  // 0 is the player's car; names engine objects and the sound group
  int PaintMaterial = -1, Paint2Material = -1, StopLightMaterial = -1;
  int BodyTextureId = -1, TireTextureId = -1, RimTextureId = -1;
  gfx::Mesh* ChassisMesh = nullptr;
  double ChassisRadius = 0;  // m: the chassis model's farthest point from its origin (BuildBody)
  // Stand-ins with fewer draws and triangles (reduced_meshes.h): for the
  // shadow map the chassis, one tire drawn at each tire and the exhaust; for
  // the road's reflection the chassis, one tire and one rim.
  gfx::Mesh* ShadowMesh = nullptr;
  gfx::Mesh* TireShadowMesh = nullptr;
  gfx::Mesh* ExhaustShadowMesh = nullptr;
  gfx::Mesh* ReflectedChassisMesh = nullptr;
  gfx::Mesh* ReflectedTireMesh = nullptr;
  gfx::Mesh* ReflectedRimMesh = nullptr;
  std::array<gfx::Mesh*, 4> TireMeshes{};  // 0 front-left, 1 front-right, 2 rear-left, 3 rear-right
  std::array<gfx::Mesh*, 4> RimMeshes{};
  gfx::Mesh* ExhaustMesh = nullptr;
  std::array<gfx::Mesh*, 4> SuspensionMeshes{};  // rear differential, rear axle, rear crank, front
  gfx::Mesh* LightFlare = nullptr;
  int LightFlareTextureId = -1;
  std::array<int, 4> TireSmoke{-1, -1, -1, -1};
  std::array<int, 2> ExhaustSmoke{-1, -1};
  int Sparks = -1;
  float SparksTimer = 0;  // seconds the sparks stay where the last hit put them
  int HeadlightsGroup = 0, StoplightsGroup = kNoGroup, StandlightsGroup = kNoGroup,
      StandlightsWhiteGroup = kNoGroup, StandlightsRedGroup = kNoGroup, DriverGroup = kNoGroup,
      BodyGroup = kNoGroup, GlassGroup = kNoGroup;
  bool Created = false;
  bool Initialised = false;
  bool LightsOn = false;
  bool TintedLights = false;  // body special 8
  bool SpecialPaint = false;  // body special 9
  std::array<int, 9> GearTextures{};  // "gear-1" .. "gear" + TopGear, player's car only
  int GearTextureCount = 0;
  // Frame dividers of the radial blur and the car sounds.
  int BlurFrameCounter = 0, SoundFrameCounter = 0;

  // ---- race progress and the safe point (world/car_recovery.h) ----------------------------
  int nearest_check = -1;          // checkpoint nearest in x/z
  double nearest_check_dist = 0;   // x/z distance to it
  // Checkpoint of the last safe state, -1 until the first one (InitCar
  // clears it): a car that never stood on all four wheels near a
  // checkpoint is never put back.
  int last_good_saved_check = -1;
  Vector3 last_good_saved_pos;     // 1 m above the chassis origin, world
  Vector3 last_good_saved_rot;     // chassis angles, degrees
  int last_restore_check = -1;     // checkpoint of the last recovery

  // ---- physics, driver inputs and drive-train (filled by the physics) ---------------------------
  physics::BodyId PhysicsBody;
  physics::VehicleId VehicleId;
  std::array<physics::WheelId, 4> WheelIds{};  // 0, 1 front; even index on the left
  // What the controls and the drive-train give each corner's wheel for the
  // next step, sent to the vehicle once per step (SendWheelCommands).
  std::array<physics::WheelCommand, 4> WheelCommands{};
  Vector3 Position;
  TCarControls Controls;  // what the driver (keyboard, AI, controller) asks for
  bool LockAllWheels = false, HoldRevs = false, KeepSteer = false, VelocityDamping = false;
  double Throttle = 0, Brake = 0, ClutchOpen = 0, ShiftTimer = 0;
  std::int8_t Gear = 0;
  bool GearChangeSound = false;
  double Steer = 0, SteerLimit = 0, SteerRate = 0, SteerHold = 0, SteerOffset = 0;
  double DrivenWheelSpin = 0, GroundWheelSpin = 0, WheelSpeed = 0, WheelSpeedKmh = 0;
  double Speed = 0, SideSpeed = 0, SideSlip = 0, Acceleration = 0;
  double EngineRpm = 0, WheelRpm = 0, FreeRpm = 0, DisplayRpm = 0, RpmFraction = 0;
  double WheelTorque = 0, DriveTorque = 0;
  std::array<double, 4> SkidLevel{}, WheelLoad{};
  std::array<bool, 4> WasSliding{};  // each wheel's slide at the previous step (SkidLevel)
  bool CollidedFlag = false;
  int PenaltyCount = 0;
  double PenaltyCooldown = 1;
  // Race start: the car has rolled up to the start line and waits there.
  bool AtStartLine = false;

  // ---- hydraulics state --------------------------------------------------------------------
  std::array<bool, 9> PrevHydroSwitches{};  // Controls.HydroSwitches at the previous step
  // PumpSets[pumpCount - 1][switch]: bit p - 1 set when the switch uses pump p.
  std::array<std::array<std::uint8_t, 9>, 4> PumpSets{};
  std::array<bool, 4> PumpBusy{};
  std::array<std::int8_t, 4> PumpOwner{-1, -1, -1, -1};  // the switch that engaged each busy pump
  std::array<double, 4> CornerLift{}, CornerTarget{};  // fl, fr, rl, rr

  // ---- sounds state ------------------------------------------------------------------------
  double BoostLevel = 0, PrevBoostLevel = 0;
  bool SoundsStarted1 = false, SoundsStarted2 = false;

  // ---- part loaders (car_parts.cpp) ------------------------------------------------------------
  // Each stores the file name in the part list and fills its fields from
  // data\<kind>\<file>; a missing file reads every key's default. A vector
  // with a malformed number throws GameError naming the file and key.
  void LoadBody(const std::string& file);
  void LoadBodyMod(int slot, const std::string& name);    // name only; ApplyBodyMods uses it
  void LoadEngine(const std::string& file);
  void LoadEngineMod(int slot, const std::string& name);  // name only; ApplyEngineMods uses it
  void LoadGearbox(const std::string& file);
  void LoadDiff(const std::string& file);
  void LoadRim(const std::string& file, int rimSize);     // rimSize 0: the file's size
  void LoadTire(const std::string& file);
  void LoadTireMod(int slot, const std::string& name);    // applied at once
  void LoadSusp(const std::string& file);
  void LoadSuspMod(const std::string& name);              // applied at once; "" clears the slot
  void LoadHydros(const std::string& file);               // "" removes the hydraulics

  // Body mods of slots 0..10 on top of the body file's figures. Applying
  // again starts from the body file's figures, so mods never add up twice.
  void ApplyBodyMods();
  // Engine mods of slots 0..10 on top of the engine file's curve, revs,
  // value and exhaust model (also from the file each time).
  void ApplyEngineMods();
  void UpdatePerformance();
  void UpdatePeakTorque();
  void UpdateCarValue();
  void UpdateWheelGeometry();

  // Linear in the torque curve; 0 rpm and below give point 0, 10000 rpm and
  // above give point 10 (0).
  double TorqueAt(double rpm) const;
  double BoostTorqueAt(double rpm) const;
  double PowerAt(double rpm) const;  // horsepower
  // The tire file's width minus the width now fitted (tire mods change it).
  int TireWidthChange() const;

  // ---- part lists (car_slots.cpp) -----------------------------------------------------------------
  // Car slots of the profile (Profile.CarSlots).
  void LoadFromCarSlot(int slot);
  void LoadFromCarSlotAndBuild(int slot);
  void LoadNamedCar(const std::string& body, const std::string& engine);
  void LoadRandomCar();

  // ---- opponents (opponents.cpp) ------------------------------------------------------------------
  void LoadFromOpponentEntry(int number);
  void LoadFromOpponentFile(const std::string& file, int number);
  void WriteOpponentEntry();

  // ---- assembly (car_materials.cpp, car_build.cpp, car_effects.cpp) ----------------------------------
  void Create(int group);
  void SetPaint(float alpha, float blue, float green, float red);
  void SetPaint2(float alpha, float blue, float green, float red);
  void InitCar(double x, double y, double z, bool loadSounds, double heading, bool noLoadingScreen);
  void BuildBody();
  void BuildTires(bool rebuild);
  void BuildRims(bool rebuild);
  void BuildExhaust(bool rebuild);
  void BuildSuspensionModels(bool rebuild);
  // Puts the four tires at their mount points on the chassis (the physics
  // moves them once the car has a body; without one they stay here).
  void PlaceWheelsOnChassis();
  void ApplyBodyMaterials();
  void ApplyGroupMaterial(gfx::Mesh& mesh, int group, const std::string& type);
  // Walks a model's ".mi" file (model path without the extension) and
  // applies each group's type.
  void ApplyMaterialFile(gfx::Mesh& mesh, const std::string& modelPathNoExt);
  void UpdateLightMaterials();
  void UpdateStopLights();
  void UpdateCarEffects(double dtSeconds);
  void Destroy();

  // ---- drawing (car_draw.cpp) ------------------------------------------------------------------
  void DrawCar(bool withDriver);
  void DrawCarGlass();
  void DrawCarWhole();
  // The car in the road's reflection: the stand-ins, each group as the car's
  // own mesh has it now.
  void DrawCarReflected();
  void DrawCarShadow(bool shadowOnly);
  void DrawWheels(bool tiresOnly);
  void DrawRims();
  void DrawExhausts();
  void DrawExhausts(gfx::Mesh& exhaust);
  void DrawSuspension();

 private:
  friend struct CarPartsAccess;
  // The figures of the last body and engine files, so mods apply once.
  struct BodyBase {
    int Mass = 0, Value = 0;
    double CenterOfMassY = 0, CenterOfMassZ = 0.5;
    double TireXFront = 0, TireXRear = 0, TireZFront = 0, TireZRear = 0;
  } bodyBase_;
  struct EngineBase {
    std::array<double, kTorquePoints> Curve{};
    int MaxRpm = 0, Value = 0;
    std::string ExhaustModel = "1";
  } engineBase_;
  void FreeModels();
  void CreateEmitters();
  void FreeEmitters();
  void LoadGearTextures();
  void FreeGearTextures();
};

// Applies the body-mod rules to one chassis group's material type: slot
// fitted flags for body mods 0..10. Sets tintedLights / specialPaint when the
// rules of slots 8 and 9 fire.
std::string BodyModMaterialType(const std::string& type, const std::array<bool, kBodyModSlots>& fitted,
                                bool& tintedLights, bool& specialPaint);

// The car slots of the profile.
void StoreToCarSlot(TCarUnit& car, int slot);
// First free slot 1..22: stores the car, pays its value, makes it current.
// False (nothing changed) when all 22 are used.
bool BuyCar(TCarUnit& car);
