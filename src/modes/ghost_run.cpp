/*
 * Turns a recorded run into bytes and back, keeps it on disk, and replays it as a see-through car.
 * While a run is on, poses are sampled from the car's physics body; the recording is then encoded
 * with a closing check sum and written to its file. Loading goes the other way and hands out a
 * recording only if it decodes, belongs to the requested track and route, and holds a pose and a
 * body name. The replay car depends on having that first pose. Encoder and decoder share one field
 * order, so a change to either needs the same change in the other.
 */
#include "modes/ghost_run.h"

#include <cstring>
#include <filesystem>

#include "car/car_physics.h"
#include "car/car_unit.h"
#include "career/profiles.h"
#include "common/engine_objects.h"
#include "platform/gfx/mesh.h"
#include "platform/os/atomic_file.h"
#include "platform/os/game_error.h"
#include "platform/os/log.h"
#include "platform/os/paths.h"
#include "platform/physics/world.h"

namespace {

// Eight characters with no terminating zero, so it is copied and compared by length, not as a C
// string.
constexpr char kMagic[8] = {'H', 'X', 'G', 'H', 'O', 'S', 'T', '1'};
constexpr std::uint8_t kGhostCarGroup = 5;
// How much of the ghost shows: enough to follow, little enough to see through.
constexpr float kGhostOpacity = 0.35f;

// Each byte is xored in before the multiplication, which is what makes this FNV-1a and not FNV-1.
// The unsigned product wraps at 32 bits, as the hash expects.
std::uint32_t Fnv1a(const std::uint8_t* data, std::size_t size) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

// Writes the low byte first whatever the machine's own byte order: 0x01020304 goes out as 04 03 02
// 01.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}
// Passes on the float's bit pattern, so the value read back is exactly the one recorded.
void PutF32(std::vector<std::uint8_t>& out, float f) {
  std::uint32_t v;
  std::memcpy(&v, &f, 4);
  PutU32(out, v);
}
// The length has to fit in one byte, so a name longer than 255 bytes is cut to its first 255.
void PutName(std::vector<std::uint8_t>& out, const std::string& s) {
  const std::size_t n = s.size() < 255 ? s.size() : 255;
  out.push_back(std::uint8_t(n));
  out.insert(out.end(), s.begin(), s.begin() + std::ptrdiff_t(n));
}

// Reads the fields in order; any read past the end marks the whole read bad.
struct Reader {
  const std::uint8_t* Data;
  std::size_t Size, Pos = 0;
  bool Ok = true;
  // Pos never passes Size, so the subtraction cannot wrap. Ok is never set back to true: after one
  // failed read the later ones fail too and give 0 or an empty name, so a caller can read several
  // fields and test Ok once.
  bool Need(std::size_t n) {
    if (Size - Pos < n) Ok = false;
    return Ok;
  }
  std::uint32_t U32() {
    if (!Need(4)) return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(Data[Pos + std::size_t(i)]) << (8 * i);
    Pos += 4;
    return v;
  }
  float F32() {
    const std::uint32_t v = U32();
    float f;
    std::memcpy(&f, &v, 4);
    return f;
  }
  std::string Name() {
    if (!Need(1)) return "";
    const std::size_t n = Data[Pos++];
    if (!Need(n)) return "";
    std::string s(reinterpret_cast<const char*>(Data + Pos), n);
    Pos += n;
    return s;
  }
};

}  // namespace

std::string GhostFilePath(const std::string& profileName) {
  return ProfileFolder(profileName) + "/" + kGhostFileName;
}

std::vector<std::uint8_t> EncodeGhost(const TGhostRecording& g) {
  std::vector<std::uint8_t> out(kMagic, kMagic + 8);
  PutU32(out, std::uint32_t(g.Track));
  PutU32(out, std::uint32_t(g.Route));
  PutU32(out, std::uint32_t(g.TimeMs));
  PutU32(out, std::uint32_t(g.Poses.size()));
  PutName(out, g.BodyFile);
  PutName(out, g.EngineFile);
  for (const TGhostPose& p : g.Poses)
    for (float f : {p.X, p.Y, p.Z, p.RotX, p.RotY, p.RotZ}) PutF32(out, f);
  // Must stay the last field written, because it sums all the bytes already in the buffer, the
  // magic included.
  PutU32(out, Fnv1a(out.data(), out.size()));
  return out;
}

std::optional<TGhostRecording> DecodeGhost(const std::uint8_t* data, std::size_t size, std::string& why) {
  if (size < 8 || std::memcmp(data, kMagic, 8) != 0) {
    why = "not a ghost file";
    return std::nullopt;
  }
  // Twelve bytes are the magic plus the sum, the least for which the last four do not overlap the
  // magic.
  if (size < 12 || Fnv1a(data, size - 4) != Reader{data + size - 4, 4}.U32()) {
    why = "damaged (check sum)";
    return std::nullopt;
  }
  Reader r{data, size - 4};
  r.Pos = 8;
  TGhostRecording g;
  g.Track = int(r.U32());
  g.Route = int(r.U32());
  g.TimeMs = r.U32();
  const std::uint32_t count = r.U32();
  g.BodyFile = r.Name();
  g.EngineFile = r.Name();
  // The count is limited before it is used for the size and the resize. A pose is six floats of 4
  // bytes, so 2 poses need exactly 48 bytes left; as the length must match exactly, the pose reads
  // below cannot run short.
  if (!r.Ok || count > kMaxGhostPoses || r.Size - r.Pos != std::size_t(count) * 24) {
    why = "damaged (its length does not match its poses)";
    return std::nullopt;
  }
  g.Poses.resize(count);
  for (TGhostPose& p : g.Poses) {
    p.X = r.F32();
    p.Y = r.F32();
    p.Z = r.F32();
    p.RotX = r.F32();
    p.RotY = r.F32();
    p.RotZ = r.F32();
  }
  return g;
}

void SaveGhost(const std::string& path, const TGhostRecording& ghost) {
  const std::vector<std::uint8_t> bytes = EncodeGhost(ghost);
  try {
    // A new profile may have no folder yet: it is made when the mode leaves.
    os::CreateDirectories(std::filesystem::path(path).parent_path().string());
    os::WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    os::LogLine("ghost : saved " + std::to_string(ghost.Poses.size()) + " steps to " + path);
  } catch (const std::exception& e) {
    os::LogLine(std::string("ghost : not saved: ") + e.what());
  }
}

std::optional<TGhostRecording> LoadGhost(const std::string& path, int track, int route) {
  std::string bytes;
  if (!os::ReadWholeFile(path, bytes)) return std::nullopt;  // no best run yet
  std::string why;
  auto ghost = DecodeGhost(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), why);
  if (!ghost) {
    os::LogLine("ghost : " + path + " ignored: " + why);
    return std::nullopt;
  }
  if (ghost->Track != track || ghost->Route != route) {
    os::LogLine("ghost : " + path + " ignored: recorded on track " + std::to_string(ghost->Track) + " route " +
                std::to_string(ghost->Route));
    return std::nullopt;
  }
  // TGhostCar takes the first pose and loads the car by its body name, so a recording lacking
  // either stops here.
  if (ghost->Poses.empty() || ghost->BodyFile.empty()) {
    os::LogLine("ghost : " + path + " ignored: it holds no run");
    return std::nullopt;
  }
  return ghost;
}

// A step without a live physics body adds no pose. At the limit of 432000 poses recording stops
// and the earlier ones are kept.
void TGhostRecorder::Record(const TCarUnit& car) {
  if (!TV.Physics || !car.PhysicsBody.Valid() || !TV.Physics->BodyExists(car.PhysicsBody)) return;
  if (poses_.size() >= kMaxGhostPoses) return;
  const physics::Vec3 p = TV.Physics->GetBodyPosition(car.PhysicsBody);
  const physics::Vec3 r = TV.Physics->GetBodyRotation(car.PhysicsBody);
  poses_.push_back({p.x, p.y, p.z, r.x, r.y, r.z});
}

// The recording must hold at least one pose, since front() is taken from it. The parameter has
// been moved from, so the body reads recording_ only.
TGhostCar::TGhostCar(TGhostRecording recording) : recording_(std::move(recording)) {
  car_ = std::make_unique<TCarUnit>();
  car_->Create(kGhostCarGroup);
  car_->LoadNamedCar(recording_.BodyFile, recording_.EngineFile);
  car_->SetPaint(0.1f, 1.0f, 0.85f, 0.6f);
  const TGhostPose& first = recording_.Poses.front();
  car_->InitCar(first.X, first.Y, first.Z, false, first.RotY, true);
  // A ghost is only seen: nothing may hit it.
  RemoveCarBody(*car_);
  for (gfx::Mesh* m : {car_->ChassisMesh, car_->ExhaustMesh, car_->TireMeshes[0], car_->TireMeshes[1],
                       car_->TireMeshes[2], car_->TireMeshes[3], car_->RimMeshes[0], car_->RimMeshes[1],
                       car_->RimMeshes[2], car_->RimMeshes[3]}) {
    // Not each car has all of these parts, so a missing mesh is passed over.
    if (!m) continue;
    m->SetBlendingMode(gfx::BlendMode::Alpha);
    m->SetAlphaTest(false, 0, false);
    m->SetColor({0.8f, 0.9f, 1.0f, kGhostOpacity});
    m->SetCastShadow(false);
  }
  // InitCar received only RotY of the first pose's rotation; this applies all three angles.
  ShowStep(0);
}

// Defined here, where TCarUnit is a complete type, as the unique_ptr needs it to delete the car.
TGhostCar::~TGhostCar() = default;

// Steps outside the recording are clamped: with 3 poses, step -1 shows pose 0 and step 7 shows
// pose 2.
void TGhostCar::ShowStep(long long step) {
  if (!car_->ChassisMesh || recording_.Poses.empty()) return;
  const std::size_t last = recording_.Poses.size() - 1;
  const TGhostPose& p = recording_.Poses[step < 0 ? 0 : (std::size_t(step) > last ? last : std::size_t(step))];
  car_->ChassisMesh->SetPosition({p.X, p.Y, p.Z});
  car_->ChassisMesh->SetRotation({p.RotX, p.RotY, p.RotZ});
  car_->Position = {p.X, p.Y, p.Z};
  // The wheels are separate meshes, so they are placed after the chassis has its new pose.
  car_->PlaceWheelsOnChassis();
}

void TGhostCar::Draw() { car_->DrawCarWhole(); }
