/*
 * Loads and saves a still scene as five lines of text: car position, car rotation, camera
 * position, look-at point and field of view. The loaders open the text through FreezeFile, which
 * turns lines into numbers on request, and hand it to PlaceCar, PlaceCamera or both.
 * WriteFreezeFile produces the same layout from the live car and main camera. Line order is the
 * whole format, so reader and writer must change together.
 */
#include "world/freeze_files.h"

#include "car/car_physics.h"
#include "car/car_unit.h"
#include "common/engine_objects.h"
#include "common/parsers.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/mesh.h"
#include "platform/os/atomic_file.h"
#include "platform/os/game_error.h"
#include "platform/os/log.h"
#include "platform/os/paths.h"
#include "platform/os/text_list.h"
#include "platform/physics/world.h"
#include "world/camera_unit.h"

namespace {

// The file as messages show it: below the program folder, with "/".
std::string Shown(const std::string& file) {
  std::string shown = file;
  const std::string& dir = os::ProgramDir();
  // A path that does not start with the program folder is shown whole.
  if (shown.compare(0, dir.size(), dir) == 0) shown.erase(0, dir.size());
  for (char& c : shown)
    if (c == '\\') c = '/';
  return shown;
}

class FreezeFile {
 public:
  explicit FreezeFile(const std::string& file) : shown_(Shown(file)) {
    if (!os::FileExists(file)) throw GameError(shown_ + ": the freeze file is missing");
    lines_ = os::TextList::LoadFromFile(file);
  }

  // Line numbers from 1, as an editor shows them.
  template <typename F>
  auto Parsed(int line, F parse) const -> decltype(parse(std::string())) {
    if (std::size_t(line) > lines_.Count())
      throw GameError(shown_ + ": line " + std::to_string(line) + " is missing (a freeze file has five lines)");
    try {
      return parse(lines_[std::size_t(line - 1)]);
    } catch (const GameError& e) {
      // The parser's message gains the file and line number, so whoever edits the text by hand can
      // find the bad entry.
      throw GameError(shown_ + ": line " + std::to_string(line) + ": " + e.what());
    }
  }

  gfx::Vec3 Vector(int line) const {
    const Vector3 v = Parsed(line, [](const std::string& t) { return ParseVector(t); });
    return {float(v.x), float(v.y), float(v.z)};
  }
  double Real(int line) const {
    return Parsed(line, [](const std::string& t) { return TextToReal(t); });
  }

 private:
  std::string shown_;
  os::TextList lines_;
};

void PlaceCar(TCarUnit& car, const FreezeFile& f) {
  // Both vectors are parsed before anything moves, so a bad line throws with the car still where
  // it was.
  const gfx::Vec3 pos = f.Vector(1), rot = f.Vector(2);
  if (TV.Physics && TV.Physics->BodyExists(car.PhysicsBody)) {
    TV.Physics->SetBodyPosition(car.PhysicsBody, pos);
    TV.Physics->SetBodyRotation(car.PhysicsBody, rot);
    // With a physics body the pose goes to the body and the meshes follow from it; without one,
    // the branch below sets chassis, wheels and car.Position itself.
    SyncCarMeshes(car);
  } else if (car.ChassisMesh != nullptr) {
    car.ChassisMesh->SetPosition(pos);
    car.ChassisMesh->SetRotation(rot);
    car.PlaceWheelsOnChassis();
    car.Position = {pos.x, pos.y, pos.z};
  }
}

void PlaceCamera(const FreezeFile& f, bool targetsOnly) {
  const gfx::Vec3 pos = f.Vector(3), look = f.Vector(4);
  const double fov = f.Real(5);
  game_camera.CamPosTarget = pos;
  game_camera.CamLookTarget = look;
  // With targetsOnly the current position and look-at point stay, which leaves the fly-to mode a
  // distance to glide over. The lens has no such target and changes at once in both cases.
  if (!targetsOnly) {
    game_camera.CamPos = pos;
    game_camera.CamLook = look;
    if (TV.MainCamera) {
      TV.MainCamera->SetPosition(pos);
      TV.MainCamera->SetLookAt(look);
    }
  }
  SetMainCameraLens(0.18, fov);
}

std::string VectorLine(const gfx::Vec3& v) { return VectorToText(v.x, v.y, v.z); }

}  // namespace

void LoadFreezeScene(TCarUnit& car, const std::string& file) {
  const FreezeFile f(file);
  PlaceCar(car, f);
  PlaceCamera(f, false);
}

void LoadFreezeCar(TCarUnit& car, const std::string& file) {
  os::LogLine("load car pos");
  PlaceCar(car, FreezeFile(file));
  os::LogLine("load car pos end");
}

void LoadFreezeCamera(const std::string& file) { PlaceCamera(FreezeFile(file), false); }

void LoadFreezeCameraTarget(const std::string& file) { PlaceCamera(FreezeFile(file), true); }

void WriteFreezeFile(const TCarUnit& car, bool withCarPose, const std::string& path) {
  std::string text;
  if (withCarPose && car.ChassisMesh != nullptr) {
    text += VectorLine(car.ChassisMesh->GetPosition()) + "\r\n";
    text += VectorLine(car.ChassisMesh->GetRotation()) + "\r\n";
  } else {
    text += "-\r\n-\r\n";
  }
  // Without a main camera the file still gets a valid view: from the origin along +z, with the
  // last field of view set.
  gfx::Vec3 pos{0.0f}, look{0.0f, 0.0f, 1.0f};
  double fov = game_camera.CurrentFov;
  if (TV.MainCamera) {
    pos = TV.MainCamera->GetPosition();
    // Any point along the view gives the same direction back.
    look = pos + TV.MainCamera->GetDirection() * 10.0f;
    fov = TV.MainCamera->FieldOfView();
  }
  text += VectorLine(pos) + "\r\n" + VectorLine(look) + "\r\n" + RealToText(fov) + "\r\n";
  os::WriteFileAtomically(os::GamePath(path), text);
}

std::string FreezeFilePath() { return os::WriteDir() + "freeze.frz"; }
