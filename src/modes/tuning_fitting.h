#pragma once
// What a shop click does to the car on the turntable: the part list
// changes, the figures that depend on it are worked out again and, when
// the car is built, the meshes it concerns are rebuilt in place.
//
// The engine pieces around the car come in as hooks; an unset hook means
// "do without", so the part-list rules run on a car that was never built.
#include <functional>
#include <string>

#include "platform/gfx/color.h"

class TCarUnit;

struct TShopHooks {
  // Plays an interface sound of the garage's sound list by file name.
  std::function<void(const std::string& name)> PlaySound;
  // Stops one ("menu_click.ogg" gives way to the spray).
  std::function<void(const std::string& name)> StopSound;
  // Lets the physics settle the car on its new wheels or springs.
  std::function<void()> SettlePhysics;
  // Around every change of the car (the shop calls them): the car's own
  // sounds can follow a new engine or a forced intake.
  std::function<void()> BeforeChange, AfterChange;
};

// ---- mechanical categories -------------------------------------------------------

// A click on a catalogue tile of `category` (rims, engines, engine mods,
// gearbox, differential, hydraulics): fits `file`, or takes it off again
// where the category allows (an engine mod or the hydraulics already fitted).
void FitCatalogueItem(TCarUnit& car, int category, const std::string& file, const TShopHooks& hooks);
// The rim size buttons: −1 or +1 inch within 13..26, the wheel rebuilt.
void ChangeRimSize(TCarUnit& car, int delta, const TShopHooks& hooks);
// The tires rub in the arches.
bool TireTooBig(const TCarUnit& car);

// ---- paint and styling ------------------------------------------------------------

void StepShine(TCarUnit& car, int direction);
void PaintFromPicker(TCarUnit& car, const gfx::Color& colour, const TShopHooks& hooks);
void ToggleBodySpecial(TCarUnit& car, int special, const TShopHooks& hooks);
void StepWindowTint(TCarUnit& car, int direction, const TShopHooks& hooks);
// The ride height panel needs a number to step from: an empty mod becomes "0".
void EnsureRideHeightMod(TCarUnit& car);
void StepCarRideHeight(TCarUnit& car, int direction, const TShopHooks& hooks);
// Width (−1 / +1 by 10 mm) and profile (−1 / +1 by 5 %) of the tires, with
// the spacer that keeps the wider or narrower tread inside the arch.
void StepCarTireWidth(TCarUnit& car, int direction, const TShopHooks& hooks);
void StepCarTireProfile(TCarUnit& car, int direction, const TShopHooks& hooks);
void FitTireStripe(TCarUnit& car, int stripe, const TShopHooks& hooks);
void FitTireDecal(TCarUnit& car, int decal, const TShopHooks& hooks);
