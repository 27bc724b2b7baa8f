#pragma once
// Typed ids of the physics world's objects, so that a body id handed where
// a vehicle, wheel or material id belongs does not compile. Each holds the
// small integer the world gave out; one made by default is invalid.
namespace physics {

template <class Tag>
struct Id {
  int Value = -1;
  constexpr Id() = default;
  constexpr explicit Id(int value) : Value(value) {}
  constexpr bool Valid() const { return Value >= 0; }
  friend constexpr bool operator==(const Id&, const Id&) = default;
};

struct BodyTag;
struct VehicleTag;
struct WheelTag;
struct MaterialTag;
using BodyId = Id<BodyTag>;
using VehicleId = Id<VehicleTag>;
using WheelId = Id<WheelTag>;  // a wheel's slot in its vehicle
using MaterialId = Id<MaterialTag>;

// The material every body and wheel starts with ("Default").
inline constexpr MaterialId kDefaultMaterial{0};

}  // namespace physics
