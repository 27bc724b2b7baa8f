/*
 * Turns a slip speed into a friction coefficient that fades exponentially from static to kinetic
 * past the threshold.
 */
#include "platform/physics/tire_model.h"

#include <algorithm>
#include <cmath>

namespace physics {

TireGrip TireFriction(float slipSpeed, float staticSlip, float kineticSlip, float staticFriction,
                      float kineticFriction) {
  float slip = std::fabs(slipSpeed);
  float s = std::max(staticSlip, kMinSlipSpeed);
  float k = std::max(kineticSlip, kMinSlipSpeed);
  // Written as a negation so that a NaN slip counts as gripping.
  if (!(slip > s)) return {staticFriction, false};
  float fade = std::exp(-(slip - s) / k);
  return {kineticFriction + (staticFriction - kineticFriction) * fade, true};
}

}  // namespace physics
