#pragma once
// The test drive's ghost: the pose of the player's car at every fixed step
// of a run, kept when that run sets the best time of track 1, route 0, and
// shown on the next test drive as a see-through car driving alongside,
// which nothing collides with.
//
// The recording lives beside the profile's save.dat as "ghost.dat" (save.dat
// itself never changes for it). File form, little-endian: the 8 bytes
// "HXGHOST1", then uint32 track, route, time in ms, pose count, the body
// and engine file names (uint8 length + bytes each), the poses (six float32
// each: position x, y, z in metres, rotation x, y, z in degrees), and a
// uint32 FNV-1a sum of everything before it. A file that is damaged, cut
// short or made for another track or route is ignored with a log line.
// The setting "ghost" (config.ini) turns it off.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TCarUnit;

struct TGhostPose {
  float X = 0, Y = 0, Z = 0;        // metres
  float RotX = 0, RotY = 0, RotZ = 0;  // degrees
};

struct TGhostRecording {
  int Track = 1, Route = 0;
  long long TimeMs = 0;  // the run's finish time
  std::string BodyFile, EngineFile;  // the car that drove it
  std::vector<TGhostPose> Poses;     // one per 1/120 s step from the green light
};

inline constexpr const char* kGhostFileName = "ghost.dat";
// The most steps a file may hold (an hour): a larger count is damage.
inline constexpr std::size_t kMaxGhostPoses = 120 * 3600;

std::string GhostFilePath(const std::string& profileName);
std::vector<std::uint8_t> EncodeGhost(const TGhostRecording& ghost);
// Empty with `why` filled when the bytes are not a whole ghost file.
std::optional<TGhostRecording> DecodeGhost(const std::uint8_t* data, std::size_t size, std::string& why);
// Writes the file atomically; a failure is logged, never thrown (losing a
// ghost must not spoil the end of a run).
void SaveGhost(const std::string& path, const TGhostRecording& ghost);
// The ghost of that track and route, or empty (missing, damaged or foreign,
// logged) when there is none to show.
std::optional<TGhostRecording> LoadGhost(const std::string& path, int track, int route);

// Poses of the run in progress, one a step once the race runs.
class TGhostRecorder {
 public:
  void Clear() { poses_.clear(); }
  void Record(const TCarUnit& car);
  const std::vector<TGhostPose>& Poses() const { return poses_; }

 private:
  std::vector<TGhostPose> poses_;
};

// The replay: a copy of the recorded car without a physics body, drawn
// see-through at the pose of each step. After the last pose it stays there.
class TGhostCar {
 public:
  // Builds the car (group 5) from the recording's body and engine.
  explicit TGhostCar(TGhostRecording recording);
  ~TGhostCar();
  TGhostCar(const TGhostCar&) = delete;
  TGhostCar& operator=(const TGhostCar&) = delete;

  // Puts the car at the pose of step `step` (0: the first).
  void ShowStep(long long step);
  void Draw();
  const TGhostRecording& Recording() const { return recording_; }

 private:
  TGhostRecording recording_;
  std::unique_ptr<TCarUnit> car_;
};
