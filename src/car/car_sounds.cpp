/*
 * Turns a car's driving state into volumes, pitches and positions for the sound manager.
 * CarSoundTable is the one list that both loading and unloading walk, and the name helpers keep
 * its entries in step with the names used during play. StartCarSounds sets the engine loops going
 * silently, and UpdateCarSounds then makes them audible, while it starts and stops the idle and
 * traction loops itself. Playback goes through CarSfx, so a call made before LoadCarSounds simply
 * has no effect.
 */
#include "car/car_sounds.h"

#include <algorithm>
#include <cmath>

#include "car/car_unit.h"
#include "common/engine_objects.h"
#include "common/random.h"
#include "platform/gfx/camera.h"
#include "platform/physics/world.h"
#include "sound/vantor_sound_system.h"

namespace {

const Vector3 kStill{0, 0, 0};

// Round half to even, as every figure of the car's sound is rounded.
int Round(double v) { return static_cast<int>(std::nearbyint(v)); }
// Caps the top only; negative values are raised to 0 later, in CarSfx::Volume.
int Clamp100(int v) { return std::min(v, 100); }

bool IsPlayer(const TCarUnit& car) { return car.CarGroup == 0; }

// The engine file names a stem; its layers are files beside each other.
std::string Layer(const std::string& stem, const char* layer) { return stem + layer + ".ogg"; }
// A stem "r4" gives "r4_0.ogg" and "r4_1.ogg". The idle layer belongs to the exhaust stem instead:
// "ex1" gives "ex1.ogg" and "ex1_i.ogg".
std::string EngineLow(const TCarUnit& car) { return Layer(car.EngineSound, "_0"); }
std::string EngineHigh(const TCarUnit& car) { return Layer(car.EngineSound, "_1"); }
std::string Exhaust(const TCarUnit& car) { return Layer(car.ExhaustSound, ""); }
std::string Idle(const TCarUnit& car) { return Layer(car.ExhaustSound, "_i"); }

// The car's sounds in its group, each call skipped when the car does not
// have that sound loaded.
class CarSfx {
 public:
  // Dereferences SoundManager, so every caller tests it for null first.
  explicit CarSfx(const TCarUnit& car) : sm_(*SoundManager), group_(car.CarGroup) {}
  bool Has(const std::string& n) const { return sm_.Find(n, group_) != nullptr; }
  bool Playing(const std::string& n) { return Has(n) && sm_.IsPlaying(n, group_); }
  void Play(const std::string& n) {
    if (Has(n)) sm_.PlaySound(n, group_);
  }
  void PlayIfStopped(const std::string& n) {
    if (Has(n)) sm_.PlayIfStopped(n, group_, 100);
  }
  void Stop(const std::string& n) {
    if (Playing(n)) sm_.StopSound(n, group_);
  }
  void Pause(const std::string& n) {
    if (Has(n)) sm_.PauseSound(n, group_);
  }
  void Volume(const std::string& n, int percent) {
    if (Has(n)) sm_.SetSoundVolume(n, std::clamp(percent, 0, 100), group_);
  }
  // The floor of 1 keeps a standing engine, whose pitch works out as 0, from passing a zero
  // frequency.
  void Frequency(const std::string& n, int hz) {
    if (Has(n)) sm_.SetSoundFrequency(n, std::max(hz, 1), group_);
  }
  void Place(const std::string& n, const Vector3& at) {
    if (Has(n)) sm_.SetSoundPosition(n, group_, at, kStill);
  }

 private:
  TVantorSoundSystem& sm_;
  int group_;
};

// A point of the chassis (body frame) in the world.
Vector3 ChassisPoint(const TCarUnit& car, double x, double y, double z) {
  // With a body, the matrix turns and moves the point; the w of 1 is what lets the translation
  // count. Without one the offset is added to Position unrotated.
  if (TV.Physics && TV.Physics->BodyExists(car.PhysicsBody)) {
    const glm::vec4 p = TV.Physics->GetBodyMatrix(car.PhysicsBody) * glm::vec4(float(x), float(y), float(z), 1.0f);
    return {p.x, p.y, p.z};
  }
  return {car.Position.x + x, car.Position.y + y, car.Position.z + z};
}

void PlaceSounds(const TCarUnit& car, CarSfx& sfx) {
  const Vector3 front = ChassisPoint(car, 0, 0, car.TireZFront);
  // Twin exhausts sound from between their pipes.
  const Vector3& e = car.ExhaustPos;
  const Vector3 exhaust = car.ExhaustCount >= 2 ? ChassisPoint(car, 0, e.y, e.z) : ChassisPoint(car, e.x, e.y, e.z);
  const Vector3 body = ChassisPoint(car, 0, 0, 0);
  for (const std::string& n : {EngineLow(car), EngineHigh(car), std::string("gear.ogg"), std::string("turbo_sss.ogg"),
                               std::string("turbo_off.ogg")})
    sfx.Place(n, front);
  if (IsPlayer(car)) sfx.Place(Exhaust(car), exhaust);
  sfx.Place(Idle(car), exhaust);
  sfx.Place("traction.ogg", body);
  // skid.ogg is not placed here because the table loads it as non-positional.
  if (IsPlayer(car)) sfx.Place("road.ogg", body);
  for (const char* hit : {"hit1.ogg", "hit2.ogg", "hit3.ogg"}) sfx.Place(hit, body);
}

void PlaceListener() {
  const gfx::Camera* cam = TV.MainCamera;
  // Without a camera the listener stays where it was last put.
  if (!cam) return;
  const gfx::Vec3 p = cam->GetPosition(), f = cam->GetDirection(), u = cam->GetUp();
  SoundManager->SetListenerPosition({p.x, p.y, p.z}, kStill);
  SoundManager->SetListenerOrientation({f.x, f.y, f.z}, {u.x, u.y, u.z});
}

}  // namespace

// Fades the low layer out between 3000 and 4000 rpm: 3500 gives 0.5.
double LowLayerFactor(double rpm) {
  if (rpm <= 3000) return 1;
  if (rpm >= 4000) return 0;
  return (4000 - rpm) / 1000;
}

// Runs opposite to the other two factors, so the caller uses 1 minus the result. At 2500 rpm it
// returns 0.5 and the high layer plays at half; from 3000 it returns 0 and the layer is at full,
// just as the low one begins to fade.
double HighLayerFactor(double rpm) {
  // The share of the low layer's loudness the high layer leaves out.
  if (rpm < 2000) return 1;
  if (rpm >= 3000) return 0;
  return (3000 - rpm) / 1000;
}

// Full up to 1000 rpm and silent from 2000; 1500 gives 0.5.
double IdleLayerFactor(double rpm) {
  if (rpm <= 1000) return 1;
  if (rpm > 2000) return 0;
  return (2000 - rpm) / 1000;
}

// The names come from the car's current EngineSound and ExhaustSound. Unload the sounds before
// fitting another engine, or UnloadCarSounds will look for the new names and leave the old layers
// loaded.
std::vector<TCarSoundEntry> CarSoundTable(const TCarUnit& car) {
  const bool player = IsPlayer(car);
  std::vector<TCarSoundEntry> t;
  t.push_back({EngineLow(car), 100, true, true});
  t.push_back({EngineHigh(car), 100, true, true});
  if (player) t.push_back({Exhaust(car), 100, true, true});
  t.push_back({Idle(car), 100, true, true});
  t.push_back({"traction.ogg", 100, true, true});
  if (player) t.push_back({"skid.ogg", 100, false, true});
  if (player) t.push_back({"road.ogg", 100, true, true});
  t.push_back({"gear.ogg", player ? 100 : 80, true, false});
  t.push_back({"turbo_sss.ogg", 100, true, true});
  t.push_back({"turbo_off.ogg", 100, true, false});
  for (const char* hit : {"hit1.ogg", "hit2.ogg", "hit3.ogg"}) t.push_back({hit, 100, true, false});
  return t;
}

void LoadCarSounds(TCarUnit& car) {
  // InitCar writes the "car sfx load" line before it calls this.
  if (!SoundManager) return;
  for (const TCarSoundEntry& e : CarSoundTable(car))
    SoundManager->LoadSound(e.Name, e.Volume, car.CarGroup, false, e.Positional, e.Loop, 1);
}

void UnloadCarSounds(TCarUnit& car) {
  if (!SoundManager) return;
  CarSfx sfx(car);
  for (const TCarSoundEntry& e : CarSoundTable(car))
    if (sfx.Has(e.Name)) SoundManager->UnloadSound(e.Name, car.CarGroup);
}

void StartCarSounds(TCarUnit& car) {
  if (SoundManager) {
    CarSfx sfx(car);
    std::vector<std::string> loops{EngineLow(car), EngineHigh(car)};
    if (car.HasTurbo || car.HasSupercharger) loops.push_back("turbo_sss.ogg");
    if (IsPlayer(car)) {
      loops.push_back(Exhaust(car));
      loops.push_back("road.ogg");
    }
    for (const std::string& n : loops) {
      // A loop already running keeps its volume, so the second start call does not silence it.
      if (sfx.Playing(n)) continue;
      // Muted before it starts, so the loop is not heard at its loaded volume before the first
      // update.
      sfx.Volume(n, 0);
      sfx.Play(n);
    }
  }
  // Outside the sound manager check on purpose of the count: a caller waiting for SoundsStarted2
  // gets there after two calls even with no sound.
  if (!car.SoundsStarted1)
    car.SoundsStarted1 = true;
  else
    car.SoundsStarted2 = true;
}

// Gear changes and hits are left to play out; they are short one-shots.
void StopCarSounds(TCarUnit& car) {
  if (SoundManager) {
    CarSfx sfx(car);
    const bool player = IsPlayer(car);
    if (player) sfx.Stop(Exhaust(car));
    sfx.Stop(Idle(car));
    sfx.Stop(EngineLow(car));
    sfx.Stop(EngineHigh(car));
    if (player) {
      sfx.Stop("skid.ogg");
      sfx.Stop("road.ogg");
    }
    sfx.Stop("traction.ogg");
    sfx.Stop("turbo_sss.ogg");
    sfx.Stop("turbo_off.ogg");
  }
  car.SoundsStarted1 = car.SoundsStarted2 = false;
}

void UpdateCarSounds(TCarUnit& car) {
  if (!car.Initialised || !SoundManager) return;
  CarSfx sfx(car);
  const bool player = IsPlayer(car);
  const double rpm = car.DisplayRpm, thr = car.Throttle;

  if (car.GearChangeSound) {
    sfx.Play("gear.ogg");
    // Cleared here so that one shift plays one sound.
    car.GearChangeSound = false;
  }
  if (player && car.CollidedFlag && std::fabs(car.Speed) > 5)
    sfx.PlayIfStopped("hit" + std::to_string(RandomInt(1, 3)) + ".ogg");
  if (player) {
    // Side speed 2 gives 0.6 and volume 48; from about 3.3 on it stays at 80.
    const double v = std::clamp(std::fabs(car.SideSpeed) * 0.3, 0.0, 1.0);
    const int volume = Round(v * 80);
    sfx.Frequency("skid.ogg", Round(car.Speed * 10) + 22000);
    sfx.Volume("skid.ogg", volume);
    // The gap between 50 and 10 stops the skid from flickering: it starts above 50 and then
    // carries on, at the current volume, until it drops below 10.
    if (volume > 50) sfx.PlayIfStopped("skid.ogg");
    if (volume < 10) sfx.Pause("skid.ogg");
  }

  // The loops follow the engine every second frame; that is quick enough
  // to hear and halves the calls into the sound library.
  if (++car.SoundFrameCounter <= 1) return;
  // The counter returns at 1 and gets here at 2, so all below runs on every second call. The
  // one-shots above run on each call, so a flag raised for a single frame is not missed.
  car.SoundFrameCounter = 0;

  if (car.HasTurbo) {
    // The share of the peak boost at these revs, scaled by throttle; the test avoids dividing by a
    // zero peak.
    const double boost = car.MaxBoostTorque > 0 ? car.BoostTorqueAt(rpm) / car.MaxBoostTorque * thr : 0.0;
    car.BoostLevel = std::clamp(boost, 0.0, 1.0);
    // The whine never drops below 40 and reaches 100 at a boost level of 0.6.
    sfx.Volume("turbo_sss.ogg", Clamp100(Round(car.BoostLevel * 100 + 40)));
    // Blow-off: the boost falls away while the throttle is no longer floored.
    if (car.BoostLevel - car.PrevBoostLevel < -0.05 && thr != 1) sfx.PlayIfStopped("turbo_off.ogg");
    // Holds the level from two calls ago by the next comparison, so the 0.05 drop is measured over
    // two frames.
    car.PrevBoostLevel = car.BoostLevel;
  }
  // Uses the same file as the turbo, so on a car with both this volume replaces the one set above.
  if (car.HasSupercharger) sfx.Volume("turbo_sss.ogg", Round(thr * 82));
  if (player) sfx.Volume("road.ogg", Clamp100(Round(std::fabs(car.Speed * 0.4) + 20)));

  // The low layer runs 1.6 times as fast as the high one: 3000 rpm gives 28800 against 18000.
  sfx.Frequency(EngineLow(car), Round(rpm * 6 * 1.6));
  sfx.Frequency(EngineHigh(car), Round(rpm * 6));
  // Can exceed 100, so the cap comes after the layer factor. Full throttle with RpmFraction 0.5
  // gives 107.5; at 3500 rpm the low layer gets 54 and the high one 100.
  const double loud = thr * 20 + 85 + car.RpmFraction * 5;
  sfx.Volume(EngineLow(car), Clamp100(Round(loud * LowLayerFactor(rpm))));
  sfx.Volume(EngineHigh(car), Clamp100(Round(loud * (1 - HighLayerFactor(rpm)))));

  if (player) {
    sfx.Frequency(Exhaust(car), Round(rpm * 3) + 8000);
    sfx.Volume(Exhaust(car), Clamp100(Round(thr * 20 + 70)));
  }

  const int idle = Clamp100(Round((thr * 5 + 95) * IdleLayerFactor(rpm)));
  sfx.Volume(Idle(car), idle);
  // Volume 1 neither starts nor stops the loop, which keeps it from toggling at the edge of
  // hearing. StartCarSounds leaves the idle out, so this is where it begins.
  if (idle > 1 && !sfx.Playing(Idle(car))) sfx.Play(Idle(car));
  if (idle <= 0) sfx.Stop(Idle(car));

  // The wheel that slides most sets the level for the whole car.
  const double skid = *std::max_element(car.SkidLevel.begin(), car.SkidLevel.end());
  const int traction = std::clamp(Round(skid * 100), 0, 100);
  sfx.Volume("traction.ogg", traction);
  if (traction > 1 && !sfx.Playing("traction.ogg")) sfx.Play("traction.ogg");
  if (traction == 0) sfx.Stop("traction.ogg");

  PlaceSounds(car, sfx);
  PlaceListener();
}
