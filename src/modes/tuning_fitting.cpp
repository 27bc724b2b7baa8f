#include "modes/tuning_fitting.h"

#include "car/car_unit.h"
#include "common/engine_objects.h"
#include "modes/paint_rules.h"
#include "modes/tuning_rules.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/texture_factory.h"

namespace {

void Play(const TShopHooks& hooks, const std::string& name) {
  if (hooks.PlaySound) hooks.PlaySound(name);
}
void Settle(const TShopHooks& hooks) {
  if (hooks.SettlePhysics) hooks.SettlePhysics();
}

// The meshes exist only once the car is built; before that the part list
// alone changes.
void RebuildWheels(TCarUnit& car) {
  if (!car.Initialised) return;
  car.BuildTires(true);
  car.BuildRims(true);
}

void RebuildExhaust(TCarUnit& car) {
  if (car.Initialised) car.BuildExhaust(true);
}

// The engine file's figures again, then the fitted mods on top.
void RefreshEngine(TCarUnit& car) {
  car.ApplyEngineMods();
  car.UpdatePerformance();
  car.UpdatePeakTorque();
}

// Rim and tire from their files with every tire mod of the list applied
// again, so a changed size or mod never adds up on the old figures.
void ReloadWheelParts(TCarUnit& car) {
  car.LoadRim(car.RimFile, car.RimSize);
  car.LoadTire(car.TireFile);
  for (int slot = 0; slot < 4; ++slot) car.LoadTireMod(slot, car.TireMods[slot]);
}

void ShowGlassTint(TCarUnit& car) {
  if (car.ChassisMesh == nullptr || car.GlassGroup == kNoGroup || TV.TextureFactory == nullptr) return;
  car.ChassisMesh->SetTexture(TV.TextureFactory->GetTexture(GlassTintTexture(car.GlassTint)), car.GlassGroup);
}

}  // namespace

void FitCatalogueItem(TCarUnit& car, int category, const std::string& file, const TShopHooks& hooks) {
  if (const int slot = EngineModSlotOf(category); slot >= 0) {
    Play(hooks, "garagemod2.ogg");
    car.LoadEngine(car.EngineFile);
    car.LoadEngineMod(slot, car.EngineMods[slot] == file ? std::string() : file);
    RefreshEngine(car);
    if (category == ShopCat::Exhaust) RebuildExhaust(car);
    return;
  }
  switch (category) {
    case ShopCat::Rims:
      Play(hooks, "wheelmod.ogg");
      car.LoadRim(file, car.RimSize);
      if (car.Initialised) car.BuildRims(true);
      break;
    case ShopCat::Engine:
      Play(hooks, "garagemod2.ogg");
      car.LoadEngine(file);
      for (int slot = 0; slot < 5; ++slot) car.LoadEngineMod(slot, "");
      RefreshEngine(car);
      // The exhaust mod went with the old engine: its pipes go too.
      RebuildExhaust(car);
      break;
    case ShopCat::Gearbox:
      Play(hooks, "garagemod2.ogg");
      car.LoadGearbox(file);
      break;
    case ShopCat::Diff:
      Play(hooks, "garagemod2.ogg");
      car.LoadDiff(file);
      break;
    case ShopCat::Hydraulics:
      Play(hooks, "garagemod2.ogg");
      car.LoadHydros(car.HydroFile == file ? std::string() : file);
      break;
    default:
      break;  // the panel categories have no tiles
  }
}

void ChangeRimSize(TCarUnit& car, int delta, const TShopHooks& hooks) {
  car.RimSize = StepRimSize(car.RimSize, delta);
  Play(hooks, "garagemod1.ogg");
  ReloadWheelParts(car);
  RebuildWheels(car);
  Settle(hooks);
}

bool TireTooBig(const TCarUnit& car) { return car.TireRadius > car.MaxTireSize; }

// ---- paint and styling ------------------------------------------------------------

void StepShine(TCarUnit& car, int direction) {
  car.SetPaint(StepPaintAlpha(car.PaintAlpha, direction), car.PaintB, car.PaintG, car.PaintR);
}

void PaintFromPicker(TCarUnit& car, const gfx::Color& colour, const TShopHooks& hooks) {
  car.SetPaint(car.PaintAlpha, colour.b, colour.g, colour.r);
  if (hooks.StopSound) hooks.StopSound("menu_click.ogg");
  Play(hooks, "spray.ogg");
}

void ToggleBodySpecial(TCarUnit& car, int special, const TShopHooks& hooks) {
  Play(hooks, "garagemod1.ogg");
  car.LoadBody(car.BodyFile);
  ToggleSpecial(car.BodyMods, special);
  car.ApplyBodyMods();
  car.ApplyBodyMaterials();  // sets the glass group's tint texture again
  car.UpdateLightMaterials();
}

void StepWindowTint(TCarUnit& car, int direction, const TShopHooks& hooks) {
  car.GlassTint = static_cast<std::uint8_t>(StepGlassTint(car.GlassTint, direction));
  Play(hooks, "spray.ogg");
  ShowGlassTint(car);
}

void EnsureRideHeightMod(TCarUnit& car) {
  if (car.SuspMod.empty()) car.LoadSuspMod("0");
}

void StepCarRideHeight(TCarUnit& car, int direction, const TShopHooks& hooks) {
  const int height = StepRideHeight(RideHeightOf(car.SuspMod), direction);
  Play(hooks, "garagemod1.ogg");
  car.LoadSusp(car.SuspFile);
  car.LoadSuspMod(std::to_string(height));
  if (car.Initialised) car.BuildTires(true);
  Settle(hooks);
}

namespace {

// A new width or profile: the wheel rebuilt from its files with the size
// mods, and the spacer for the new width in body mod slot 0.
void FitTireSize(TCarUnit& car, int width, int profile, const TShopHooks& hooks) {
  Play(hooks, "garagemod1.ogg");
  const std::string stripe = car.TireMods[2], decal = car.TireMods[3];
  car.LoadRim(car.RimFile, car.RimSize);
  car.LoadTire(car.TireFile);
  car.LoadTireMod(0, std::to_string(width));
  car.LoadTireMod(1, "_" + std::to_string(profile));
  car.LoadTireMod(2, stripe);
  car.LoadTireMod(3, decal);
  car.LoadBody(car.BodyFile);
  car.LoadBodyMod(0, SpacerModName(car.TireWidthChange()));
  car.ApplyBodyMods();
  RebuildWheels(car);
  Settle(hooks);
}

}  // namespace

void StepCarTireWidth(TCarUnit& car, int direction, const TShopHooks& hooks) {
  FitTireSize(car, StepTireWidth(car.TireWidth, direction), car.TireProfile, hooks);
}

void StepCarTireProfile(TCarUnit& car, int direction, const TShopHooks& hooks) {
  FitTireSize(car, car.TireWidth, StepTireProfile(car.TireProfile, direction), hooks);
}

void FitTireStripe(TCarUnit& car, int stripe, const TShopHooks& hooks) {
  Play(hooks, "garagemod1.ogg");
  car.TireMods[2] = StripeModName(stripe);
  ReloadWheelParts(car);
  RebuildWheels(car);
  Settle(hooks);
}

void FitTireDecal(TCarUnit& car, int decal, const TShopHooks& hooks) {
  Play(hooks, "garagemod1.ogg");
  car.TireMods[3] = DecalModName(decal);
  ReloadWheelParts(car);
  // The lettering is a texture of the tire: it shows once the tires are
  // built again.
  RebuildWheels(car);
}
