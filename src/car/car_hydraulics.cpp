#include "car/car_hydraulics.h"

#include <algorithm>
#include <string>

#include "car/car_physics.h"
#include "car/car_unit.h"
#include "common/key_bindings.h"
#include "common/pad_rumble.h"
#include "common/engine_objects.h"
#include "common/random.h"
#include "platform/input/input_engine.h"
#include "platform/physics/vehicle.h"
#include "platform/physics/world.h"
#include "sound/vantor_sound_system.h"

namespace {

constexpr std::uint8_t FL = 1, FR = 2, RL = 4, RR = 8;
constexpr std::array<std::uint8_t, kHydroSwitchCount> kCorners{
    FL, FL | FR, FR, FL | RL, FL | FR | RL | RR, FR | RR, RL, RL | RR, RR};

// The order presses and releases are looked at. It decides which of two
// switches pressed in the same step gets a shared pump.
constexpr std::array<int, kHydroSwitchCount> kPressOrder{0, 1, 2, 3, 4, 5, 7, 6, 8};
constexpr std::array<int, kHydroSwitchCount> kReleaseOrder{0, 1, 2, 3, 4, 5, 7, 8, 6};

std::uint8_t PumpsOf(const TCarUnit& car, int hydroSwitch) {
  if (car.PumpCount < 1 || car.PumpCount > 4) return 0;
  return car.PumpSets[car.PumpCount - 1][hydroSwitch];
}

double CylinderLength(const TCarUnit& car, int corner) {
  return (corner < 2 ? car.CylFront : car.CylRear) * 0.0254;  // inches to metres
}

void SetTargets(TCarUnit& car, int hydroSwitch, bool raised) {
  for (int c = 0; c < 4; ++c)
    if (kCorners[hydroSwitch] & (1u << c)) car.CornerTarget[c] = raised ? CylinderLength(car, c) : 0.0;
}

void Play(const std::string& name) {
  if (SoundManager) SoundManager->PlaySound(name, 0);
}

// The wheel of a corner takes its new mount point; its spin and spring
// state carry over, so the body moves without a jolt.
void RemountCorner(TCarUnit& car, int corner) {
  if (!TV.Physics || !car.VehicleId.Valid() || !TV.Physics->BodyExists(car.PhysicsBody)) return;
  physics::Vehicle& v = TV.Physics->GetVehicle(car.VehicleId);
  const physics::WheelDesc desc = CarWheelDesc(car, corner, true, car.CornerLift[corner]);
  const physics::WheelId id = car.WheelIds[corner];
  if (v.HasWheel(id))
    v.RemountWheel(id, desc);
  else
    car.WheelIds[corner] = v.AddWheel(desc);
}

}  // namespace

std::uint8_t HydroSwitchCorners(int hydroSwitch) {
  return hydroSwitch >= 0 && hydroSwitch < kHydroSwitchCount ? kCorners[hydroSwitch] : 0;
}

std::array<int, 2> HydroSwitchKeys(int hydroSwitch) {
  return hydroSwitch >= 0 && hydroSwitch < kHydroSwitchCount ? KeyBindings[HydroSwitchAction(hydroSwitch)].Keys
                                                             : std::array<int, 2>{0, 0};
}

void ReadHydraulicKeys(TCarUnit& car) {
  for (int s = 0; s < kHydroSwitchCount; ++s)
    car.Controls.HydroSwitches[s] = ActionHeld(HydroSwitchAction(s));
}

void ReleasePump(TCarUnit& car, int pump) {
  if (pump < 1 || pump > 4) return;
  const int i = pump - 1;
  const int owner = car.PumpOwner[i];
  // Only the switch that engaged the pump keeps it. A switch that merely
  // waited for it (held while the pump served another) must not keep it
  // busy: it has lifted nothing, and it would block every other switch.
  if (owner >= 0 && owner < kHydroSwitchCount && car.Controls.HydroSwitches[owner] && car.PumpBusy[i]) return;
  car.PumpBusy[i] = false;
  car.PumpOwner[i] = -1;
}

void UpdateHydraulics(TCarUnit& car, double dt) {
  if (car.PumpCount < 1) {
    // No hydraulics: switches do nothing, and a car whose kit was taken
    // out settles back on its springs.
    car.CornerTarget.fill(0.0);
    car.PumpBusy.fill(false);
    car.PumpOwner.fill(-1);
  } else {
    for (int s : kPressOrder) {
      if (!car.Controls.HydroSwitches[s]) continue;
      const std::uint8_t set = PumpsOf(car, s);
      for (int p = 0; p < car.PumpCount; ++p) {
        if (!(set & (1u << p)) || car.PumpBusy[p]) continue;
        car.PumpBusy[p] = true;
        car.PumpOwner[p] = static_cast<std::int8_t>(s);
        SetTargets(car, s, true);
        Play("hydro" + std::to_string(RandomInt(1, 4)) + ".ogg");
      }
    }
    for (int s : kReleaseOrder) {
      if (!car.PrevHydroSwitches[s] || car.Controls.HydroSwitches[s]) continue;
      const std::uint8_t set = PumpsOf(car, s);
      for (int p = 0; p < car.PumpCount; ++p)
        if (set & (1u << p)) ReleasePump(car, p + 1);
      SetTargets(car, s, false);
      Play("hydro_down" + std::to_string(RandomInt(1, 2)) + ".ogg");
      // The corner drops onto its springs: the longer the cylinders, the harder.
      RumblePads(std::max(CylinderLength(car, 0), CylinderLength(car, 2)) / 0.6, 180);
    }
  }
  car.PrevHydroSwitches = car.Controls.HydroSwitches;

  for (int c = 0; c < 4; ++c) {
    double& lift = car.CornerLift[c];
    const double target = car.CornerTarget[c];
    if (lift == target) continue;
    const double before = lift;
    if (lift < target)
      lift = std::min(target, lift + car.PumpRate * dt);
    else
      lift = std::max(target, lift - kHydroDropRate * dt);
    // A kit without batteries holds its target but never gets there.
    if (lift != before) RemountCorner(car, c);
  }
}
