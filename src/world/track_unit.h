#pragma once
// TTrackUnit: the location a mode plays in (a race track, or the fixed scene
// of the menu, the garage, the dealer or a hydraulics arena). A location is
// the folder Models\<name>\ of plain files: config.ini (lighting, shader and
// sound tuning), track.ini (up to 14 map meshes, the "slots"), obj.ini (up to
// 101 loose objects), start.ini (bounds and routes), flare.ini (light
// flares), check.ini (checkpoints), sky\sky.dds and sky\moon.dds.
//
// A mode's constructor makes exactly one with LoadMap, its destructor frees
// it (UnLoadMap, run by the destructor). While one is alive, `Track` points
// at it, so the modes' helpers reach the current location.
//
// Errors: a file that must be there and is not (flare.ini, sky\sky.dds), a
// route that lacks one of its six points, or a number that cannot be read
// throws GameError naming the file ("Models/trasa2/start.ini: route 3 lacks
// end_p2"), and the line for the line files. Everything created up to that
// point is freed again before the error leaves LoadMap.
//
// Units: metres, degrees, seconds (dtS).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/parsers.h"
#include "platform/gfx/math.h"
#include "platform/physics/physics_ids.h"
#include "world/reflection_pieces.h"

namespace gfx {
class Atmosphere;
class BillboardSet;
class Camera;
class Mesh;
class ParticleSystem;
class Scene;
class TextureFactory;
}  // namespace gfx
namespace physics {
class World;
}
class TCarUnit;
class TVantorSoundSystem;

inline constexpr int kTrackSlots = 14;
inline constexpr int kTrackObjects = 101;
inline constexpr int kTrackCheckpoints = 101;
inline constexpr int kTrackRoutes = 21;  // start.ini sections "0" .. "20"
inline constexpr int kTrackFlares = 1000;

// One map mesh of track.ini ("slot" + index).
struct TTrackSlot {
  gfx::Mesh* Mesh = nullptr;
  physics::BodyId BodyId;  // static collision body, invalid without
  std::string Model;  // file under models\<track>\ .
  int Shader = 0;     // render set-up code 0..7
  int Fx = 0;         // effect code 0..5
  int FxGroup = 0;    // mesh group of the fx 1 texture swap
  bool Collision = false, CollisionOptimize = false, Alpha = false, Compact = false;
  bool Loaded = false;  // its section exists
  bool Visible = false, Doubles = false;
  bool CollisionFromCache = false;  // its body's tree was read from the cache beside the model
};

// One loose object of obj.ini (section "0" .. "100").
// A piece of a drawn slot for the reflection cubes (reflection_pieces.h):
// the slot's triangles of one tile, in groups set up as the slot's.
struct TReflectionPiece {
  gfx::Mesh* Mesh = nullptr;
  int Slot = 0;
  std::vector<int> SourceGroups;  // the slot mesh's group behind each of the piece's groups
  gfx::Vec3 Centre{0.0f};         // bounding sphere, world
  float Radius = 0;
};

struct TTrackObject {
  Vector3 Position, Rotation;  // rotation angles x, y, z in degrees
  gfx::Mesh* Mesh = nullptr;
  int Bounding = 0;  // body shape code (1 box, 2 sphere, 3 cylinder, 4 hull)
  physics::BodyId BodyId;
  std::string Model;  // file under models\obj\ .
  int Mass = 0;       // kg
  int Shader = 0, Fx = 0, FxGroup = 0;
  bool Collision = false, Alpha = false, Loaded = false, Compact = false, Visible = false, Doubles = false;
};

// The engine objects a location is built in. LoadMap without one takes the
// process-wide ones (TV, SoundManager, the loading screen).
struct TTrackEngine {
  gfx::Scene* Scene = nullptr;
  gfx::TextureFactory* Textures = nullptr;
  gfx::Atmosphere* Atmosphere = nullptr;
  gfx::ParticleSystem* Particles = nullptr;  // the smoke markers; none without
  gfx::Camera* MainCamera = nullptr;
  gfx::Camera* LightCamera = nullptr;
  physics::World* Physics = nullptr;     // no collision bodies without
  TVantorSoundSystem* Sound = nullptr;   // no ambient sound without
  void (*LoadingScreen)() = nullptr;     // one frame between the load steps
  // Tools: write each collision slot's cache (track_collision.h) beside its
  // model from the mesh exactly as the load prepared it, so later loads
  // skip building the tree.
  bool WriteCollisionCaches = false;
  static TTrackEngine FromTV();
};

class TTrackUnit {
 public:
  // Loads Models\<name>\ (see the files above). route: the start.ini section
  // to read, or -1 for none (the fixed scenes). Sets Track.
  static std::unique_ptr<TTrackUnit> LoadMap(const std::string& name, int route);
  static std::unique_ptr<TTrackUnit> LoadMap(const std::string& name, int route, const TTrackEngine& engine);
  ~TTrackUnit();  // UnLoadMap when not done yet
  TTrackUnit(const TTrackUnit&) = delete;
  TTrackUnit& operator=(const TTrackUnit&) = delete;
  // Releases everything LoadMap created; a second call does nothing.
  void UnLoadMap();

  // ---- start.ini queries (the lobby, the main menu) --------------------------
  // How many of the sections "0" .. "20" exist (they need not follow on).
  int CountRoutes() const;
  // Key "name" of the route's section, "-" when missing.
  std::string GetRouteName(int route) const;

  // ---- drawing (while the scene is drawn) --------------------------------------
  // Loaded, visible slots in index order.
  void RenderSlots();
  // The same, only the slots whose alpha flag is `alpha` (the dealer draws
  // the opaque ones first and the see-through ones later in its frame).
  void RenderSlotsByAlpha(bool alpha);
  // Every loaded object when the setting useobj is on (visible is not read).
  void RenderObjects();
  // The slots and the objects in one sorted draw: the props in front hide
  // the road and walls behind them before those are shaded, and everything
  // see-through goes on top of all of it.
  void RenderScenery();
  // The road reflection's view: the pieces of the visible slots that show in
  // the road cube from the current camera (reflection_pieces.h: never the
  // road surface), then the flares.
  void RenderReflectedSlots();
  // The pieces of the visible slots that show in `cube` from the current
  // camera (a cube face's), drawn as one sorted list; the slots' effects
  // (blink, scroll, pulse, wobble) as the slots have them now.
  void RenderCubeSlots(ReflectionCube cube);
  // The track's light flares (one instanced draw).
  void RenderFlares();

  // ---- per-frame effects --------------------------------------------------------
  // Blink (fx 1), scroll (fx 3), pulse (fx 4) and wobble (fx 5) of the
  // loaded, visible slots.
  void AnimateSlotEffects(double dtS);
  // The four smoke markers to the route's line ends, a little astray each frame.
  void UpdateMarkerSmoke(double dtS);

  // ---- render passes (before the scene is drawn) ----------------------------------
  // The car shadow map through the light camera: the given cars, then the
  // objects; the road shader gets the map and its matrix. Nothing while car
  // A is not built or the setting carshadow is off.
  void RenderShadowMap(TCarUnit& a, TCarUnit* b, TCarUnit* c, TCarUnit* d, TCarUnit* e, bool shadowOnly);
  // The head-light rays of one or two cars onto the road shader.
  void UpdateLightRays(TCarUnit& a, TCarUnit* b);
  // The car's reflection cube, every second call (setting carreflex).
  void RenderCarCubeMap(TCarUnit& car);
  // The road reflection cube around the camera mirrored in the ground, every
  // call (setting roadreflex); the cars in it when ReflectOnRoad.
  void RenderRoadReflection(TCarUnit* car1, TCarUnit* car2, bool extraDraw);

  // ---- checkpoints, places and the route's lines (track_checkpoints.cpp) ----------
  // Distances are x/z distances from the chassis origin (Position), heights
  // ignored. Checkpoint `index` 0 .. LastCheckpoint; another index gives
  // infinity (there is no such checkpoint).
  // The checkpoint nearest to the car, ties to the lower index; -1 when every
  // one is 9999 m or more away.
  int GetNearestCheck(const TCarUnit& car) const;
  double CheckDistance2D(const TCarUnit& car, int index) const;
  // The player's place, 1 or 2, from the checkpoints the cars are nearest
  // to (in driving order: the lower index is ahead on a reversed route);
  // refreshes both cars' nearest_check and nearest_check_dist. A car that
  // has finished (finished[0] the player, [1] the opponent) is ahead. Cars
  // nearest the same checkpoint: the one nearer the next checkpoint is
  // ahead, and at the route's last checkpoint the one nearer the finish
  // line. Equal distances rank the player second.
  int CompareRacePositions(TCarUnit& player, TCarUnit& opponent, const std::array<bool, 2>& finished) const;
  // Nearest checkpoint and its distance into the car's fields (what the
  // race's HUD refreshes every frame through CompareRacePositions).
  void RefreshNearestCheck(TCarUnit& car) const;
  // Whether the line touches the car's chassis mesh anywhere in the band
  // from 0.75 m below to 0.75 m above the chassis origin (11 level
  // segments; the points' own heights are not used).
  bool LineTouchesCar(const Vector3& p1, const Vector3& p2, const TCarUnit& car) const;
  // The finish line, only within 70 m (x/z) of its first point; no finish
  // line (FinishLine[0].x = 0), never.
  bool CarOnFinishLine(const TCarUnit& car) const;
  // Either barrier line, each only within 70 m of its first point.
  bool CarOnBoundLine(const TCarUnit& car) const;
  // The start line, wherever the car is.
  bool CarOnStartLine(const TCarUnit& car) const;
  // Car place and heading (degrees) 1 (the player's) or 2 (the opponent's).
  Vector3 GetCarPlace(int index) const;
  double GetCarHeading(int index) const;

  // ---- the location -----------------------------------------------------------------
  std::string TrackName;
  std::array<Vector3, kTrackCheckpoints> Checkpoints{};
  int LastCheckpoint = 0;
  std::array<int, 2> FinishSmoke{-1, -1}, StartSmoke{-1, -1};  // emitter ids, ends 1 and 2
  Vector3 TrackPos;
  std::array<TTrackObject, kTrackObjects> Objects{};
  std::array<TTrackSlot, kTrackSlots> Slots{};
  std::vector<TReflectionPiece> ReflectionPieces;  // made with the slots

  // config.ini
  double HighlightThreshold = 0, SceneIntensity = 0, GlowIntensity = 0, BlurWidth = 0;
  Vector3 LightColor;
  std::string AmbientSound;
  double RoadLightmapIntens = 0, OtherLightmapIntens = 0, RefIntens = 0, SpecularMapIntens = 0, ShadowIntens = 0;
  int ShadowCamDist = 0;  // height of the shadow camera, metres
  double BlendFactorMod = 0;
  bool ReflectOnRoad = false;
  double LightRayIntens = 0, FlareSize = 0;

  // The route (start.ini); index 0 is end 1 of a line, or car 1 (the player).
  std::array<Vector3, 2> StartLine{}, CarPlace{}, FinishLine{};
  std::array<double, 2> CarHeading{};  // degrees about the vertical axis
  std::string AIPathName;
  bool Reversed = false;
  std::array<Vector3, 4> BoundLines{};  // barrier lines 1-2 and 3-4

  // Effect state.
  double BlinkTimer = 0, ScrollOffset = 0, PulseTimer = 0, WobbleTimer = 0;
  int SavedEmissiveTexture = -1;

  int SkyTexture = -1, FlareTexture = -1;
  gfx::BillboardSet* FlareMesh = nullptr;
  std::uint8_t RoadReflectionCounter = 0, CarCubeCounter = 0;

  const TTrackEngine& Engine() const { return engine_; }

 private:
  TTrackUnit() = default;
  void Load(int route);
  void CreateSky();
  void PushShaderSettings();
  void CreateMarkerSmoke();
  void CreateSlotMeshes();
  void CreateReflectionPieces();
  void CreateObjectMeshes();
  void CreateFlares();
  // The objects RenderObjects draws.
  void AddObjects(std::vector<gfx::Mesh*>& list) const;
  void LoadingStep();
  void NoteTextures(const gfx::Mesh& mesh);
  void DrawSlotsWhere(bool onlyAlpha, bool alpha);

  TTrackEngine engine_;
  bool unloaded_ = false;
  bool hasMoon_ = false;
  bool ambientLoaded_ = false;
  // The highest texture id the load created, so a load that fails half way
  // still releases what it made.
  int lastTexture_ = -1;
};

// The number of routes of Models\trasa<track>\start.ini, no track needed.
int CountTrackRoutes(int track);

// The current location while one is loaded; null otherwise.
extern TTrackUnit* Track;
