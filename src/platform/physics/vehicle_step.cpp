// One world step of a vehicle, in its stages: the suspension geometry
// found once per step (steering, mount movement, the ground under each
// wheel), then in every sub-step gravity and drag, the tire caps and the
// drive-line, the solver passes over suspension, tire, brake and lock, and
// the integration of spin and springs.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/physics/tire_model.h"
#include "platform/physics/vehicle.h"
#include "platform/physics/wheel_record.h"
#include "platform/physics/world.h"
#include "platform/physics/world_impl.h"

namespace physics {

namespace {

constexpr int kIterations = 4;         // solver passes over the rows per sub-step
constexpr float kBumpBias = 0.2f;      // share of bump-stop overlap removed per sub-step
constexpr float kMaxBumpSpeed = 2.0f;  // m/s the bump stop may push out an overlap with
constexpr float kMinGroundUp = 0.1f;   // steeper ground than this is a wall, not a road

float Sign(float x) { return x > 0 ? 1.0f : x < 0 ? -1.0f : 0.0f; }

// The chassis during one step: its frame stays as the step began, its
// velocities are what the sub-steps solve (handed back to Bullet at the end).
struct Chassis {
  explicit Chassis(const BodyRecord& rec)
      : Frame(BodyFrame(rec)),
        Right(Frame.getBasis().getColumn(0)),
        Up(Frame.getBasis().getColumn(1)),
        Ahead(Frame.getBasis().getColumn(2)),
        Com(rec.Rigid->getCenterOfMassPosition()),
        InvI(rec.Rigid->getInvInertiaTensorWorld()),
        InvMass(rec.Rigid->getInvMass()),
        V(rec.Rigid->getLinearVelocity()),
        Omega(rec.Rigid->getAngularVelocity()) {}

  const btTransform Frame;
  const btVector3 Right, Up, Ahead, Com;
  const btMatrix3x3 InvI;
  const float InvMass;
  btVector3 V, Omega;

  // The mass an impulse along `dir` at `r` (from the centre of mass) meets.
  float EffectiveMass(const btVector3& r, const btVector3& dir) const {
    btVector3 rxn = r.cross(dir);
    return InvMass + rxn.dot(InvI * rxn);
  }
  btVector3 PointVelocity(const btVector3& r) const { return V + Omega.cross(r); }
  // The ground takes the opposite impulse when it is a dynamic body.
  void ApplyImpulse(const btVector3& impulse, const btVector3& r, btRigidBody* ground) {
    V += impulse * InvMass;
    Omega += InvI * r.cross(impulse);
    if (ground) ground->applyImpulse(-impulse, (r + Com) - ground->getCenterOfMassPosition());
  }
};

// Everything the sub-steps need about one wheel, found once per step.
struct ContactRow {
  WheelRecord* W = nullptr;
  bool Ground = false;
  btVector3 Hub, Contact, Normal, Ahead, Side;  // Hub and Contact relative to the centre of mass
  btRigidBody* GroundBody = nullptr;
  float KSusp = 0, KLong = 0, KSide = 0;
  float MountRate = 0;
  float StaticMu = 0, KineticMu = 0;
  float LoadSum = 0;
};

// One wheel's impulses gathered over the passes of a sub-step, and the
// limits found at its start.
struct SubStepImpulses {
  float Susp = 0, Bump = 0, Long = 0, Side = 0, Brake = 0, Lock = 0;
  float CapLong = 0, CapSide = 0, BrakeTarget = 0, BrakeLo = 0, BrakeHi = 0;
  // The spring's terms, the same in every pass (Soft 0: no spring).
  float Soft = 0, Gamma = 0, Bias = 0;
  btVector3 GroundVel{0, 0, 0};
};

// ---- suspension geometry (once per step) ------------------------------------------------------

void FollowSteering(WheelRecord& w) { w.Steer += (w.SteerTarget - w.Steer) * (1.0f - w.SteerDamping); }

// A mount point moved down in the body frame compresses the spring as if
// the ground had come up: that is how the hydraulics lift the car.
float TrackMount(WheelRecord& w, float dtS) {
  const float y = w.Desc.MountPoint.y;
  float rate = w.HasPrevMount ? (w.PrevMountY - y) / dtS : 0.0f;
  w.PrevMountY = y;
  w.HasPrevMount = true;
  return rate;
}

// One ray from the mount point down the suspension finds the ground; the
// row then holds the contact's directions and effective masses.
void FindGround(const World& world, const WorldImpl& impl, BodyId self, const Chassis& body, ContactRow& row) {
  WheelRecord& w = *row.W;
  const WheelDesc& d = w.Desc;
  btVector3 mount = body.Frame * ToBt(d.MountPoint);
  float reach = d.SuspensionLength + d.Radius;
  RayHit hit;
  bool found = world.CastSegment(ToGlm(mount), ToGlm(mount - body.Up * reach), &hit, self);
  if (found && glm::dot(hit.Normal, ToGlm(body.Up)) < kMinGroundUp) found = false;
  w.OnGround = found;
  if (!found) {
    w.Compression = 0;
    w.Load = 0;
    w.SideSlip = w.DriveSlip = 0;
    w.SideSliding = w.DriveSliding = false;
    return;
  }
  row.Ground = true;
  w.Compression = reach - hit.Distance;
  w.Contact = hit.Point;
  w.Normal = hit.Normal;
  btVector3 n = ToBt(hit.Normal);
  float travel = std::max(0.0f, d.SuspensionLength - w.Compression);
  row.Hub = mount - body.Up * travel - body.Com;
  row.Contact = ToBt(hit.Point) - body.Com;
  row.Normal = n;
  float s = glm::radians(w.Steer);
  btVector3 steeredAhead = body.Ahead * std::cos(s) + body.Right * std::sin(s);
  btVector3 along = steeredAhead - n * n.dot(steeredAhead);
  if (along.length2() < 1e-8f) along = body.Ahead;
  row.Ahead = along.normalized();
  btVector3 axle = body.Right * std::cos(s) - body.Ahead * std::sin(s);
  btVector3 side = axle - n * n.dot(axle) - row.Ahead * row.Ahead.dot(axle);
  row.Side = side.length2() > 1e-8f ? side.normalized() : body.Right;
  const BodyRecord* ground = impl.Find(hit.Body);
  if (ground && !ground->Static) row.GroundBody = ground->Rigid.get();
  row.KSusp = body.EffectiveMass(row.Hub, n);
  float r = d.Radius;
  row.KLong = body.EffectiveMass(row.Contact, row.Ahead) + r * r / w.Inertia();
  row.KSide = body.EffectiveMass(row.Contact, row.Side);
  MaterialId groundMaterial = ground ? ground->Material : kDefaultMaterial;
  const MaterialInteraction& m = impl.Materials.Get(w.Material, groundMaterial);
  row.StaticMu = m.StaticFriction;
  row.KineticMu = w.Locked ? w.LockFriction : m.KineticFriction;
}

// ---- start of a sub-step ----------------------------------------------------------------------

void AddGravityAndDrag(Chassis& body, const btVector3& gravity, float dragArea, float airDensity, float subStepS) {
  body.V += gravity * subStepS;
  if (dragArea > 0) {
    float speed = body.V.length();
    float loss = 0.5f * airDensity * dragArea * speed * subStepS * body.InvMass;
    body.V *= 1.0f / (1.0f + loss);  // implicit, so it can never reverse the motion
  }
}

// Tire force caps come from the slip before this sub-step's torques act: a
// tire that grips holds its full static friction until the torque beats it.
void FindTireCaps(const ContactRow& row, const Chassis& body, SubStepImpulses& a) {
  if (!row.Ground) return;
  WheelRecord& w = *row.W;
  if (row.GroundBody)
    a.GroundVel = row.GroundBody->getVelocityInLocalPoint(row.Contact + body.Com -
                                                          row.GroundBody->getCenterOfMassPosition());
  btVector3 vc = body.PointVelocity(row.Contact) - a.GroundVel;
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

// Drive-line: the motor's torque and loss and the rolling resistance turn
// the spin directly; the brake's window is set for the solver passes.
void RunDriveLine(const ContactRow& row, float rollingResistance, float subStepS, SubStepImpulses& a) {
  WheelRecord& w = *row.W;
  const float h = subStepS;
  const float inertia = w.Inertia();
  // Motor torque with its viscous loss, implicit in the loss.
  w.Spin = (w.Spin + w.Torque * h / inertia) / (1.0f + w.TorqueDamping * h / inertia);
  if (rollingResistance > 0 && row.Ground) {
    float slow = rollingResistance * w.Load * w.Desc.Radius * h / inertia;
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

// ---- solver passes ----------------------------------------------------------------------------

// The implicit spring-damper's softness and bias for this sub-step: the
// compression holds still over the passes, so they are found once.
void FindSpringTerms(const ContactRow& row, float subStepS, SubStepImpulses& a) {
  if (!row.Ground) return;
  const WheelRecord& w = *row.W;
  const float h = subStepS;
  float k = w.Desc.SuspensionSpring, c = w.Desc.SuspensionDamping;
  float soft = c + h * k;
  if (!(soft > 1e-6f)) return;
  a.Soft = soft;
  a.Gamma = 1.0f / (h * soft);
  a.Bias = k * w.Compression / soft;
}

// Suspension: an implicit spring-damper, stable for any stiffness, and the
// bump stop past the travel. The spring's force reaches the body through
// the tire, so it acts along the ground's normal: on a tilted body a push
// along its own axis would shove a car at rest sideways. Returns the load.
float SolveSuspension(const ContactRow& row, Chassis& body, float subStepS, SubStepImpulses& a) {
  const WheelRecord& w = *row.W;
  const WheelDesc& d = w.Desc;
  const float h = subStepS;
  btVector3 vg = a.GroundVel;
  const btVector3& n = row.Normal;
  float closing = -n.dot(body.PointVelocity(row.Hub) - vg) + row.MountRate;
  if (a.Soft > 0) {
    const float gamma = a.Gamma;
    float delta = (a.Bias + closing - gamma * a.Susp) / (row.KSusp + gamma);
    float total = std::max(0.0f, a.Susp + delta);
    delta = total - a.Susp;
    a.Susp = total;
    body.ApplyImpulse(n * delta, row.Hub, row.GroundBody);
  }
  // Bump stop: past the travel the wheel pushes the body rigidly.
  float over = w.Compression - d.SuspensionLength;
  if (over > 0) {
    closing = -n.dot(body.PointVelocity(row.Hub) - vg) + row.MountRate;
    float push = std::min(kBumpBias * over / h, kMaxBumpSpeed);
    float delta = (push + closing) / row.KSusp;
    float total = std::max(0.0f, a.Bump + delta);
    delta = total - a.Bump;
    a.Bump = total;
    body.ApplyImpulse(n * delta, row.Hub, row.GroundBody);
  }
  return (a.Susp + a.Bump) / h;
}

// Tire: friction constraint between contact patch and ground, coupled to
// the wheel's spin along its rolling direction, capped by the load.
// `inertia` is the wheel's (found once per pass: the ground's impulse is a
// call into Bullet, after which the wheel would be read again).
void SolveTire(const ContactRow& row, Chassis& body, float load, float inertia, float subStepS, SubStepImpulses& a) {
  WheelRecord& w = *row.W;
  const float h = subStepS;
  const float radius = w.Desc.Radius;
  btVector3 vc = body.PointVelocity(row.Contact) - a.GroundVel;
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
  body.ApplyImpulse(row.Ahead * dl + row.Side * ds, row.Contact, row.GroundBody);
  if (held)
    a.Lock += dl * radius;
  else
    w.Spin -= dl * radius / inertia;
}

// The brake and the lock act on the spin alone, within their torque limits.
void SolveBrakeAndLock(WheelRecord& w, float inertia, float subStepS, SubStepImpulses& a) {
  if (w.BrakeDecel > 0 && w.BrakeLimit > 0) {
    float delta = (a.BrakeTarget - w.Spin) * inertia;
    float total = std::clamp(a.Brake + delta, a.BrakeLo, a.BrakeHi);
    w.Spin += (total - a.Brake) / inertia;
    a.Brake = total;
  }
  if (w.Locked && w.LockTorque > 0) {
    float most = w.LockTorque * subStepS;
    float delta = -w.Spin * inertia;
    float total = std::clamp(a.Lock + delta, -most, most);
    w.Spin += (total - a.Lock) / inertia;
    a.Lock = total;
  }
}

// ---- integration ------------------------------------------------------------------------------

// Turns the wheel's mesh by its spin and predicts the spring for the next
// sub-step from the solved motion.
void IntegrateWheel(ContactRow& row, const Chassis& body, const SubStepImpulses& a, float subStepS) {
  WheelRecord& w = *row.W;
  const float h = subStepS;
  w.SpinAngle = std::fmod(w.SpinAngle + w.Spin * h, 6.2831853f);
  if (!row.Ground) return;
  float closing = -body.Up.dot(body.PointVelocity(row.Hub) - a.GroundVel) + row.MountRate;
  w.Compression = std::max(0.0f, w.Compression + closing * h);
  float load = (a.Susp + a.Bump) / h;
  w.Load = load;
  row.LoadSum += load;
}

}  // namespace

// A vehicle's step is begun (steering, mounts, the ground under each
// wheel), then its sub-steps run, then it ends (loads, commands, the solved
// velocities handed back to Bullet).
struct Vehicle::StepState {
  StepState(Vehicle& v, float dtS)
      : V(v),
        Impl(*v.world_.impl_),
        Rec(Impl.Body(v.body_)),
        Body(Rec),
        Gravity(ToBt(Impl.Gravity)),
        H(dtS / static_cast<float>(v.subSteps_)) {
    for (auto& wp : v.wheels_) {
      if (!wp || !wp->Active) continue;
      ContactRow& row = Rows[RowCount++];
      row.W = wp.get();
      FollowSteering(*wp);
      row.MountRate = TrackMount(*wp, dtS);
      FindGround(v.world_, Impl, v.body_, Body, row);
      if (row.GroundBody) OnDynamicGround = true;
    }
  }

  void StartSubStep() {
    AddGravityAndDrag(Body, Gravity, V.dragArea_, V.airDensity_, H);
    for (int i = 0; i < RowCount; ++i) {
      Acc[i] = SubStepImpulses{};
      FindTireCaps(Rows[i], Body, Acc[i]);
      FindSpringTerms(Rows[i], H, Acc[i]);
      RunDriveLine(Rows[i], V.rollingResistance_, H, Acc[i]);
    }
  }

  void SolveRow(int i) {
    const float inertia = Rows[i].W->Inertia();
    if (Rows[i].Ground) {
      float load = SolveSuspension(Rows[i], Body, H, Acc[i]);
      SolveTire(Rows[i], Body, load, inertia, H, Acc[i]);
    }
    SolveBrakeAndLock(*Rows[i].W, inertia, H, Acc[i]);
  }

  void EndSubStep() {
    for (int i = 0; i < RowCount; ++i) IntegrateWheel(Rows[i], Body, Acc[i], H);
  }

  static void RunSideBySide(std::span<StepState*> states);

  void Run() {
    for (int sub = 0; sub < V.subSteps_; ++sub) {
      StartSubStep();
      for (int it = 0; it < kIterations; ++it)
        for (int i = 0; i < RowCount; ++i) SolveRow(i);
      EndSubStep();
    }
    End();
  }

  void End() {
    for (int i = 0; i < RowCount; ++i) {
      if (Rows[i].Ground) Rows[i].W->Load = Rows[i].LoadSum / static_cast<float>(V.subSteps_);
      Rows[i].W->ClearCommands();
    }
    // Removed wheels not re-added by now are gone.
    for (auto& wp : V.wheels_)
      if (wp && !wp->Active) wp.reset();
    Rec.Rigid->setLinearVelocity(Body.V);
    Rec.Rigid->setAngularVelocity(Body.Omega);
  }

  Vehicle& V;
  WorldImpl& Impl;
  BodyRecord& Rec;
  Chassis Body;
  const btVector3 Gravity;
  const float H;
  std::array<ContactRow, kMaxWheels> Rows;
  int RowCount = 0;
  bool OnDynamicGround = false;  // a wheel pushes another body
  std::array<SubStepImpulses, kMaxWheels> Acc;
};

// Vehicles whose wheels touch only static ground share nothing during
// their sub-steps, so theirs run side by side, wheel row by wheel row:
// each vehicle's arithmetic is exactly what it would be alone, and the
// processor works on the next vehicle's row while one row's divisions are
// still under way.
void Vehicle::StepState::RunSideBySide(std::span<StepState*> states) {
  if (states.empty()) return;
  const int subSteps = states[0]->V.SubSteps();
  int rows = 0;
  for (StepState* s : states) rows = std::max(rows, s->RowCount);
  for (int sub = 0; sub < subSteps; ++sub) {
    for (StepState* s : states) s->StartSubStep();
    for (int it = 0; it < kIterations; ++it)
      for (int i = 0; i < rows; ++i)
        for (StepState* s : states)
          if (i < s->RowCount) s->SolveRow(i);
    for (StepState* s : states) s->EndSubStep();
  }
  for (StepState* s : states) s->End();
}

void Vehicle::StepAll(std::span<Vehicle* const> vehicles, float dtS) {
  // In order, a vehicle on another body (which may be the next vehicle)
  // runs alone once those begun before it are done, and the ones after it
  // begin only then: each reads the bodies it touches as the one-by-one
  // order leaves them.
  std::vector<StepState> states;
  states.reserve(vehicles.size());
  std::vector<StepState*> batch;
  batch.reserve(vehicles.size());
  for (Vehicle* v : vehicles) {
    if (!batch.empty() && batch[0]->V.SubSteps() != v->SubSteps()) {
      StepState::RunSideBySide(batch);
      batch.clear();
    }
    StepState& s = states.emplace_back(*v, dtS);
    if (s.OnDynamicGround) {
      StepState::RunSideBySide(batch);
      batch.clear();
      s.Run();
    } else {
      batch.push_back(&s);
    }
  }
  StepState::RunSideBySide(batch);
}

}  // namespace physics
