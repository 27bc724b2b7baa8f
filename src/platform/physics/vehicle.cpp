#include "platform/physics/vehicle.h"

#include <algorithm>
#include <cmath>

#include "platform/os/game_error.h"
#include "platform/physics/tire_model.h"
#include "platform/physics/world.h"
#include "platform/physics/world_impl.h"

namespace physics {

namespace {

constexpr int kIterations = 4;         // solver passes over the rows per sub-step
constexpr float kBumpBias = 0.2f;      // share of bump-stop overlap removed per sub-step
constexpr float kMaxBumpSpeed = 2.0f;  // m/s the bump stop may push out an overlap with
constexpr float kMinGroundUp = 0.1f;   // steeper ground than this is a wall, not a road

float Sign(float x) { return x > 0 ? 1.0f : x < 0 ? -1.0f : 0.0f; }

}  // namespace

struct Vehicle::Wheel {
  WheelDesc Desc;
  bool Active = true;  // false: removed this step, state kept for a re-add

  float Spin = 0;       // rad/s
  float SpinAngle = 0;  // rad, for the mesh
  float Steer = 0, SteerTarget = 0, SteerDamping = 0;  // degrees
  float DriveInertia = 0;
  float SideStatic = 0, SideKinetic = 0, DriveStatic = 0, DriveKinetic = 0;
  int Material = 0;

  float Torque = 0, TorqueDamping = 0;
  float BrakeDecel = 0, BrakeLimit = 0;
  bool Locked = false;
  float LockFriction = 0, LockTorque = 0;

  bool OnGround = false, SideSliding = false, DriveSliding = false;
  float Load = 0, Compression = 0;
  float SideSlip = 0, DriveSlip = 0;
  Vec3 Contact{0.0f}, Normal{0, 1, 0};
  float PrevMountY = 0;
  bool HasPrevMount = false;

  float Inertia() const {
    // The tire's mass sits near the rim, so most of it turns at the radius.
    return std::max(0.05f, 0.8f * Desc.Mass * Desc.Radius * Desc.Radius) + DriveInertia;
  }
  void ClearCommands() {
    Torque = TorqueDamping = BrakeDecel = BrakeLimit = LockFriction = LockTorque = 0;
    Locked = false;
  }
};

Vehicle::Vehicle(World& world, int body) : world_(world), body_(body) {}
Vehicle::~Vehicle() = default;

Vehicle::Wheel& Vehicle::At(int wheel) {
  if (wheel < 0 || wheel >= kMaxWheels || !wheels_[wheel] || !wheels_[wheel]->Active)
    throw GameError("physics: the vehicle has no wheel " + std::to_string(wheel));
  return *wheels_[wheel];
}

const Vehicle::Wheel& Vehicle::At(int wheel) const { return const_cast<Vehicle*>(this)->At(wheel); }

int Vehicle::AddWheel(const WheelDesc& desc) {
  for (int i = 0; i < kMaxWheels; ++i) {
    if (wheels_[i] && wheels_[i]->Active) continue;
    if (!wheels_[i]) wheels_[i] = std::make_unique<Wheel>();
    wheels_[i]->Active = true;
    RemountWheel(i, desc);
    return i;
  }
  throw GameError("physics: a vehicle takes at most four wheels");
}

void Vehicle::RemoveWheel(int wheel) { At(wheel).Active = false; }

void Vehicle::RemountWheel(int wheel, const WheelDesc& desc) {
  Wheel& w = At(wheel);
  w.Desc = desc;
  w.Desc.Mass = std::max(0.1f, desc.Mass);
  w.Desc.Radius = std::max(0.05f, desc.Radius);
  w.Desc.SuspensionLength = std::max(0.0f, desc.SuspensionLength);
  w.Desc.SuspensionSpring = std::max(0.0f, desc.SuspensionSpring);
  w.Desc.SuspensionDamping = std::max(0.0f, desc.SuspensionDamping);
}

bool Vehicle::HasWheel(int wheel) const {
  return wheel >= 0 && wheel < kMaxWheels && wheels_[wheel] && wheels_[wheel]->Active;
}

int Vehicle::WheelCount() const {
  int n = 0;
  for (int i = 0; i < kMaxWheels; ++i) n += HasWheel(i);
  return n;
}

const WheelDesc& Vehicle::GetWheelDesc(int wheel) const { return At(wheel).Desc; }

void Vehicle::SetWheelTorque(int wheel, float torque, float damping) {
  Wheel& w = At(wheel);
  w.Torque = std::isfinite(torque) ? torque : 0;
  w.TorqueDamping = std::max(0.0f, damping);
}

void Vehicle::SetWheelBrake(int wheel, float deceleration, float torqueLimit) {
  Wheel& w = At(wheel);
  w.BrakeDecel = std::fabs(deceleration);
  w.BrakeLimit = std::fabs(torqueLimit);
}

void Vehicle::SetWheelLock(int wheel, float friction, float torque) {
  Wheel& w = At(wheel);
  w.Locked = true;
  w.LockFriction = std::max(0.0f, friction);
  w.LockTorque = std::max(w.LockTorque, std::fabs(torque));
}

void Vehicle::SetWheelDriveInertia(int wheel, float inertia) { At(wheel).DriveInertia = std::max(0.0f, inertia); }

void Vehicle::SetWheelSteerAngle(int wheel, float degrees, float damping) {
  Wheel& w = At(wheel);
  w.SteerTarget = std::isfinite(degrees) ? std::clamp(degrees, -89.0f, 89.0f) : 0;
  w.SteerDamping = std::clamp(damping, 0.0f, 0.99f);
}

float Vehicle::GetWheelSteerAngle(int wheel) const { return At(wheel).Steer; }

void Vehicle::SetTireFriction(int wheel, float sideStatic, float sideKinetic, float driveStatic, float driveKinetic) {
  Wheel& w = At(wheel);
  w.SideStatic = std::fabs(sideStatic);
  w.SideKinetic = std::fabs(sideKinetic);
  w.DriveStatic = std::fabs(driveStatic);
  w.DriveKinetic = std::fabs(driveKinetic);
}

std::array<float, 4> Vehicle::GetTireFriction(int wheel) const {
  const Wheel& w = At(wheel);
  return {w.SideStatic, w.SideKinetic, w.DriveStatic, w.DriveKinetic};
}

void Vehicle::SetWheelMaterial(int wheel, int material) {
  world_.Materials().Name(material);  // throws for an unknown material
  At(wheel).Material = material;
}

void Vehicle::SetAerodynamics(float dragArea, float airDensity) {
  dragArea_ = std::max(0.0f, dragArea);
  airDensity_ = std::max(0.0f, airDensity);
}

void Vehicle::SetRollingResistance(float coefficient) { rollingResistance_ = std::max(0.0f, coefficient); }
void Vehicle::SetSubSteps(int count) { subSteps_ = std::clamp(count, 1, 16); }

float Vehicle::GetWheelAngularVelocity(int wheel) const { return At(wheel).Spin; }
bool Vehicle::IsWheelSliding(int wheel) const { return At(wheel).SideSliding || At(wheel).DriveSliding; }
bool Vehicle::IsWheelOnGround(int wheel) const { return At(wheel).OnGround; }
float Vehicle::GetWheelLoad(int wheel) const { return At(wheel).Load; }
float Vehicle::GetWheelCompression(int wheel) const { return At(wheel).Compression; }
Vec3 Vehicle::GetWheelContactPoint(int wheel) const { return At(wheel).Contact; }
float Vehicle::GetWheelSideSlip(int wheel) const { return At(wheel).SideSlip; }
float Vehicle::GetWheelDriveSlip(int wheel) const { return At(wheel).DriveSlip; }

Mat4 Vehicle::GetWheelMatrix(int wheel) const {
  const Wheel& w = At(wheel);
  const BodyRecord& rec = world_.impl_->Body(body_);
  btTransform frame = BodyFrame(rec);
  float travel = std::clamp(w.Desc.SuspensionLength - w.Compression, 0.0f, w.Desc.SuspensionLength);
  btVector3 centre = frame * (ToBt(w.Desc.MountPoint) - btVector3(0, travel, 0));
  btMatrix3x3 local = RotationFromDegrees({0, w.Steer, 0}) * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), w.SpinAngle)) *
                      RotationFromDegrees(w.Desc.RotationDeg);
  return ToGlm(btTransform(frame.getBasis() * local, centre));
}

Vec3 Vehicle::GetWheelPosition(int wheel) const { return Vec3(GetWheelMatrix(wheel)[3]); }

void Vehicle::Reset() {
  for (auto& w : wheels_) {
    if (!w) continue;
    w->Spin = 0;
    w->Steer = w->SteerTarget;
    w->ClearCommands();
    w->SideSliding = w->DriveSliding = false;
    w->SideSlip = w->DriveSlip = 0;
    w->HasPrevMount = false;
  }
}

void Vehicle::Step(float dt) {
  WorldImpl& impl = *world_.impl_;
  BodyRecord& rec = impl.Body(body_);
  btRigidBody& rb = *rec.Rigid;
  const btTransform frame = BodyFrame(rec);
  const btMatrix3x3& basis = frame.getBasis();
  const btVector3 right = basis.getColumn(0), up = basis.getColumn(1), ahead = basis.getColumn(2);
  const btVector3 com = rb.getCenterOfMassPosition();
  const btMatrix3x3 invI = rb.getInvInertiaTensorWorld();
  const float invMass = rb.getInvMass();
  btVector3 v = rb.getLinearVelocity(), omega = rb.getAngularVelocity();
  const btVector3 gravity = ToBt(impl.Gravity);

  // Everything the sub-steps need about one wheel, found once per step.
  struct Row {
    Wheel* W = nullptr;
    bool Ground = false;
    btVector3 Hub, Contact, Normal, Ahead, Side;  // Hub and Contact relative to the centre of mass
    btRigidBody* GroundBody = nullptr;
    float KSusp = 0, KLong = 0, KSide = 0;
    float MountRate = 0;
    float StaticMu = 0, KineticMu = 0;
    float LoadSum = 0;
  };
  std::array<Row, kMaxWheels> rows;
  int rowCount = 0;

  auto effMass = [&](const btVector3& r, const btVector3& dir) {
    btVector3 rxn = r.cross(dir);
    return invMass + rxn.dot(invI * rxn);
  };

  for (auto& wp : wheels_) {
    if (!wp || !wp->Active) continue;
    Wheel& w = *wp;
    Row& row = rows[rowCount++];
    row.W = &w;
    w.Steer += (w.SteerTarget - w.Steer) * (1.0f - w.SteerDamping);
    const WheelDesc& d = w.Desc;
    // A mount point moved down in the body frame compresses the spring as
    // if the ground had come up: that is how the hydraulics lift the car.
    row.MountRate = w.HasPrevMount ? (w.PrevMountY - d.MountPoint.y) / dt : 0.0f;
    w.PrevMountY = d.MountPoint.y;
    w.HasPrevMount = true;

    btVector3 mount = frame * ToBt(d.MountPoint);
    float reach = d.SuspensionLength + d.Radius;
    RayHit hit;
    bool found = world_.CastSegment(ToGlm(mount), ToGlm(mount - up * reach), &hit, body_);
    if (found && glm::dot(hit.Normal, ToGlm(up)) < kMinGroundUp) found = false;
    w.OnGround = found;
    if (!found) {
      w.Compression = 0;
      w.Load = 0;
      w.SideSlip = w.DriveSlip = 0;
      w.SideSliding = w.DriveSliding = false;
      continue;
    }
    row.Ground = true;
    w.Compression = reach - hit.Distance;
    w.Contact = hit.Point;
    w.Normal = hit.Normal;
    btVector3 n = ToBt(hit.Normal);
    float travel = std::max(0.0f, d.SuspensionLength - w.Compression);
    row.Hub = mount - up * travel - com;
    row.Contact = ToBt(hit.Point) - com;
    row.Normal = n;
    float s = glm::radians(w.Steer);
    btVector3 steeredAhead = ahead * std::cos(s) + right * std::sin(s);
    btVector3 along = steeredAhead - n * n.dot(steeredAhead);
    if (along.length2() < 1e-8f) along = ahead;
    row.Ahead = along.normalized();
    btVector3 axle = right * std::cos(s) - ahead * std::sin(s);
    btVector3 side = axle - n * n.dot(axle) - row.Ahead * row.Ahead.dot(axle);
    row.Side = side.length2() > 1e-8f ? side.normalized() : right;
    if (impl.Bodies[hit.Body] && !impl.Bodies[hit.Body]->Static) row.GroundBody = impl.Bodies[hit.Body]->Rigid.get();
    row.KSusp = effMass(row.Hub, n);
    float r = d.Radius;
    row.KLong = effMass(row.Contact, row.Ahead) + r * r / w.Inertia();
    row.KSide = effMass(row.Contact, row.Side);
    int groundMaterial = impl.Bodies[hit.Body] ? impl.Bodies[hit.Body]->Material : 0;
    const MaterialInteraction& m = impl.Materials.Get(w.Material, groundMaterial);
    row.StaticMu = m.StaticFriction;
    row.KineticMu = w.Locked ? w.LockFriction : m.KineticFriction;
  }

  const float h = dt / static_cast<float>(subSteps_);
  auto applyImpulse = [&](const btVector3& impulse, const btVector3& r, btRigidBody* ground) {
    v += impulse * invMass;
    omega += invI * r.cross(impulse);
    if (ground) ground->applyImpulse(-impulse, (r + com) - ground->getCenterOfMassPosition());
  };
  auto pointVelocity = [&](const btVector3& r) { return v + omega.cross(r); };

  for (int sub = 0; sub < subSteps_; ++sub) {
    v += gravity * h;
    if (dragArea_ > 0) {
      float speed = v.length();
      float loss = 0.5f * airDensity_ * dragArea_ * speed * h * invMass;
      v *= 1.0f / (1.0f + loss);  // implicit, so it can never reverse the motion
    }

    struct Acc {
      float Susp = 0, Bump = 0, Long = 0, Side = 0, Brake = 0, Lock = 0;
      float CapLong = 0, CapSide = 0, BrakeTarget = 0, BrakeLo = 0, BrakeHi = 0;
      btVector3 GroundVel{0, 0, 0};
    };
    std::array<Acc, kMaxWheels> acc;

    for (int i = 0; i < rowCount; ++i) {
      Row& row = rows[i];
      Wheel& w = *row.W;
      Acc& a = acc[i];
      const float inertia = w.Inertia();
      // Caps come from the slip before this sub-step's torques act: a tire
      // that grips holds its full static friction until the torque beats it.
      if (row.Ground) {
        if (row.GroundBody) a.GroundVel = row.GroundBody->getVelocityInLocalPoint(row.Contact + com - row.GroundBody->getCenterOfMassPosition());
        btVector3 vc = pointVelocity(row.Contact) - a.GroundVel;
        float driveSlip = row.Ahead.dot(vc) - w.Spin * w.Desc.Radius;
        float sideSlip = row.Side.dot(vc);
        TireGrip drive = TireFriction(driveSlip, w.DriveStatic, w.DriveKinetic, row.StaticMu, row.KineticMu);
        TireGrip side = TireFriction(sideSlip, w.SideStatic, w.SideKinetic, row.StaticMu, row.KineticMu);
        a.CapLong = drive.Friction;
        a.CapSide = side.Friction;
        w.DriveSlip = driveSlip;
        w.SideSlip = sideSlip;
        w.DriveSliding = drive.Sliding;
        w.SideSliding = side.Sliding;
      }
      // Motor torque with its viscous loss, implicit in the loss.
      w.Spin = (w.Spin + w.Torque * h / inertia) / (1.0f + w.TorqueDamping * h / inertia);
      if (rollingResistance_ > 0 && row.Ground) {
        float slow = rollingResistance_ * w.Load * w.Desc.Radius * h / inertia;
        w.Spin -= Sign(w.Spin) * std::min(std::fabs(w.Spin), slow);
      }
      if (w.BrakeDecel > 0 && w.BrakeLimit > 0) {
        float dir = Sign(w.Spin);
        a.BrakeTarget = w.Spin - dir * std::min(std::fabs(w.Spin), w.BrakeDecel * h);
        float most = w.BrakeLimit * h;
        a.BrakeLo = dir > 0 ? -most : dir < 0 ? 0 : -most;
        a.BrakeHi = dir > 0 ? 0 : most;
      }
    }

    for (int it = 0; it < kIterations; ++it) {
      for (int i = 0; i < rowCount; ++i) {
        Row& row = rows[i];
        Wheel& w = *row.W;
        Acc& a = acc[i];
        const float inertia = w.Inertia();
        const float radius = w.Desc.Radius;
        if (row.Ground) {
          const WheelDesc& d = w.Desc;
          // Suspension: an implicit spring-damper, stable for any stiffness.
          // The spring's force reaches the body through the tire, so it acts
          // along the ground's normal: on a tilted body a push along its own
          // axis would shove a car at rest sideways.
          btVector3 vg = a.GroundVel;
          const btVector3& n = row.Normal;
          float closing = -n.dot(pointVelocity(row.Hub) - vg) + row.MountRate;
          float k = d.SuspensionSpring, c = d.SuspensionDamping;
          float soft = c + h * k;
          if (soft > 1e-6f) {
            float gamma = 1.0f / (h * soft);
            float bias = k * w.Compression / soft;
            float delta = (bias + closing - gamma * a.Susp) / (row.KSusp + gamma);
            float total = std::max(0.0f, a.Susp + delta);
            delta = total - a.Susp;
            a.Susp = total;
            applyImpulse(n * delta, row.Hub, row.GroundBody);
          }
          // Bump stop: past the travel the wheel pushes the body rigidly.
          float over = w.Compression - d.SuspensionLength;
          if (over > 0) {
            closing = -n.dot(pointVelocity(row.Hub) - vg) + row.MountRate;
            float push = std::min(kBumpBias * over / h, kMaxBumpSpeed);
            float delta = (push + closing) / row.KSusp;
            float total = std::max(0.0f, a.Bump + delta);
            delta = total - a.Bump;
            a.Bump = total;
            applyImpulse(n * delta, row.Hub, row.GroundBody);
          }
          float load = (a.Susp + a.Bump) / h;

          // Tire: friction constraint between contact patch and ground,
          // coupled to the wheel's spin along its rolling direction.
          btVector3 vc = pointVelocity(row.Contact) - vg;
          float capLong = a.CapLong * load * h;
          float capSide = a.CapSide * load * h;
          float slipLong = row.Ahead.dot(vc) - w.Spin * radius;
          // A wheel its lock still holds cannot turn: the tire then pulls on
          // the body alone and the lock takes the torque. Solving it through
          // the light wheel instead would hardly reach the heavy body.
          bool held = w.Locked && std::fabs(a.Lock) < w.LockTorque * h && std::fabs(w.Spin) < 1e-3f;
          float dl = -slipLong / (held ? row.KLong - radius * radius / inertia : row.KLong);
          float newLong = std::clamp(a.Long + dl, -capLong, capLong);
          float slipSide = row.Side.dot(vc);
          float ds = -slipSide / row.KSide;
          float newSide = std::clamp(a.Side + ds, -capSide, capSide);
          // One friction ellipse for both directions.
          if (capLong > 0 && capSide > 0) {
            float e = (newLong / capLong) * (newLong / capLong) + (newSide / capSide) * (newSide / capSide);
            if (e > 1) {
              float scale = 1.0f / std::sqrt(e);
              newLong *= scale;
              newSide *= scale;
            }
          }
          dl = newLong - a.Long;
          ds = newSide - a.Side;
          a.Long = newLong;
          a.Side = newSide;
          applyImpulse(row.Ahead * dl + row.Side * ds, row.Contact, row.GroundBody);
          if (held)
            a.Lock += dl * radius;
          else
            w.Spin -= dl * radius / inertia;
        }
        if (w.BrakeDecel > 0 && w.BrakeLimit > 0) {
          float delta = (a.BrakeTarget - w.Spin) * inertia;
          float total = std::clamp(a.Brake + delta, a.BrakeLo, a.BrakeHi);
          w.Spin += (total - a.Brake) / inertia;
          a.Brake = total;
        }
        if (w.Locked && w.LockTorque > 0) {
          float most = w.LockTorque * h;
          float delta = -w.Spin * inertia;
          float total = std::clamp(a.Lock + delta, -most, most);
          w.Spin += (total - a.Lock) / inertia;
          a.Lock = total;
        }
      }
    }

    // Predict the springs for the next sub-step from the solved motion.
    for (int i = 0; i < rowCount; ++i) {
      Row& row = rows[i];
      Wheel& w = *row.W;
      w.SpinAngle = std::fmod(w.SpinAngle + w.Spin * h, 6.2831853f);
      if (!row.Ground) continue;
      float closing = -up.dot(pointVelocity(row.Hub) - acc[i].GroundVel) + row.MountRate;
      w.Compression = std::max(0.0f, w.Compression + closing * h);
      float load = (acc[i].Susp + acc[i].Bump) / h;
      w.Load = load;
      row.LoadSum += load;
    }
  }

  for (int i = 0; i < rowCount; ++i) {
    if (rows[i].Ground) rows[i].W->Load = rows[i].LoadSum / static_cast<float>(subSteps_);
    rows[i].W->ClearCommands();
  }
  // Removed wheels not re-added by now are gone.
  for (auto& wp : wheels_)
    if (wp && !wp->Active) wp.reset();

  rb.setLinearVelocity(v);
  rb.setAngularVelocity(omega);
}

void Vehicle::AppendDebugLines(std::vector<DebugLine>& out) const {
  const BodyRecord& rec = world_.impl_->Body(body_);
  btTransform frame = BodyFrame(rec);
  for (int i = 0; i < kMaxWheels; ++i) {
    if (!HasWheel(i)) continue;
    const Wheel& w = *wheels_[i];
    Vec3 mount = ToGlm(frame * ToBt(w.Desc.MountPoint));
    Vec3 centre = GetWheelPosition(i);
    out.push_back({mount, centre, {1, 1, 0}});
    Mat4 m = GetWheelMatrix(i);
    Vec3 a = Vec3(m[1]) * w.Desc.Radius, b = Vec3(m[2]) * w.Desc.Radius;
    constexpr int kSegments = 12;
    for (int s = 0; s < kSegments; ++s) {
      float t0 = 6.2831853f * s / kSegments, t1 = 6.2831853f * (s + 1) / kSegments;
      out.push_back({centre + a * std::cos(t0) + b * std::sin(t0), centre + a * std::cos(t1) + b * std::sin(t1),
                     IsWheelSliding(i) ? Vec3(1, 0, 0) : Vec3(0, 1, 0)});
    }
    if (w.OnGround) out.push_back({w.Contact, w.Contact + w.Normal * (w.Load / 5000.0f), {0, 0.5f, 1}});
  }
}

}  // namespace physics
