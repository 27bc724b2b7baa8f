#pragma once
// What the camera modes share inside this folder: the car's frame, the
// main camera's orientation helpers and the per-mode steps the dispatcher
// calls. Not for use outside the camera files.
#include "platform/gfx/math.h"

class TCarUnit;
namespace gfx {
class Camera;
}

namespace camera_detail {

// The car has what the car-bound modes read (a chassis mesh).
bool HasChassis(const TCarUnit& car);
// A point in the car's frame, in world space.
gfx::Vec3 CarLocal(const TCarUnit& car, float x, float y, float z);
// The chassis position and its rotation angles (degrees, x pitch, y yaw, z roll).
gfx::Vec3 CarPosition(const TCarUnit& car);
gfx::Vec3 CarAngles(const TCarUnit& car);
// The chassis rotation without its scale.
gfx::Mat4 CarRotation(const TCarUnit& car);
// Any angle in degrees wrapped into -180..180, however far out.
double WrapDegrees(double a);

// Mounted cameras (bumper, hood, cockpit, custom): placed at a car-local
// point, looking at another car-local point, turned with the body so they
// roll and pitch with it.
void PlaceMounted(gfx::Camera& cam, const TCarUnit& car, const gfx::Vec3& localPos,
                  const gfx::Vec3& localLook);
// Placed at a car-local point looking backwards along the car.
void PlaceLookBack(gfx::Camera& cam, const TCarUnit& car, const gfx::Vec3& localPos);

// The mode steps (dispatched by UpdateCamera).
void BumperStep(const TCarUnit& car);
void HoodStep(const TCarUnit& car);
void ChaseStep(const TCarUnit& car, bool snap, double stepMs);
void CockpitStep(const TCarUnit& car);
void FreeStep(double stepMs);
void CockpitLookStep(const TCarUnit& car);
void ObserverStep(const TCarUnit& car);
void CustomStep(const TCarUnit& car, bool second);
void FlyToStep(double stepMs);
void OrbitStep(const TCarUnit& car, int mode, bool snap, double stepMs);
void ShowroomStep(const TCarUnit& car, bool snap, double stepMs);
void ShowcaseStep(const TCarUnit& car, double stepMs);
void IntroStep(const TCarUnit& car, double stepMs);

}  // namespace camera_detail
