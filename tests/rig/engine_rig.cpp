/*
 * Sets up and tears down the engine objects for one test. The constructor clears the shared
 * records, stores program folder and screen size, lets the test change settings, then has the
 * owner create the requested pieces. The destructor releases them and clears the records again.
 * Both ends go through ResetProcessState, which throws while TV still holds an engine, scene or
 * physics world, so one rig must be gone before the next is built.
 */
#include "rig/engine_rig.h"

#include <string>

#include "car/car_physics.h"
#include "car/opponents.h"
#include "career/profiles.h"
#include "common/driving_keys.h"
#include "common/event_clock.h"
#include "common/game_globals.h"
#include "common/game_state.h"
#include "common/mouse.h"
#include "common/settings.h"
#include "common/unit_texts.h"
#include "engine/debug_keys.h"
#include "engine/hud.h"
#include "engine/post_effects.h"
#include "engine/render_resources.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/text2d.h"
#include "platform/os/game_error.h"
#include "platform/os/paths.h"
#include "sound/vantor_sound_system.h"
#include "ui/dialogs.h"
#include "ui/phone.h"
#include "world/camera_unit.h"

namespace rig {

void ResetProcessState() {
  // Checked before the first record is touched, so a refused call leaves all of them as they were.
  if (TV.Engine || TV.Scene || TV.Physics)
    throw GameError("test rig: engine objects are still alive; their owner must release them first");
  SoundManager.reset();
  Settings = TGameSettings{};
  Globals = GameGlobals{};
  Scheduler = SchedulerState{};
  MouseState = TMouseState{};
  DrivingKeys = DrivingKeyState{};
  EventClock = TEventClock{};
  Profile = TSaveGame{};
  Phone = TPhoneState{};
  DialogState = TDialogState{};
  Hud = THudState{};
  game_camera = TGameCamera{};
  RenderResources = TRenderResources{};
  PostEffects = TPostEffectState{};
  DebugState = TDebugState{};
  PhysicsSettings = TPhysicsSettings{};
  PhysicsMaterials = TPhysicsMaterials{};
  OpponentTable = TOpponentTable{};
  SetMouseWindow(nullptr);
}

EngineRig::EngineRig(const RigDesc& desc, const std::function<void()>& configure) {
  ResetProcessState();
  os::SetProgramDir(desc.ProgramDir.empty() ? std::string(HALVEX_GAME_DIR) : desc.ProgramDir);
  os::ClearPathCache();
  const int width = desc.Width > 0 ? desc.Width : 800;
  const int height = desc.Height > 0 ? desc.Height : 600;
  Globals.ScreenWidth = width;
  Globals.ScreenHeight = height;
  Globals.ScreenWidthF = float(width);
  Globals.ScreenHeightF = float(height);
  // The engine below takes its size from the local width and height, so changing
  // Globals.ScreenWidth here does not resize it.
  if (configure) configure();

  gfx::EngineDesc engineDesc;
  engineDesc.Headless = !desc.Gl;
  engineDesc.Width = width;
  engineDesc.Height = height;
  engineDesc.FixedFrameTimeMs = desc.FixedFrameTimeMs;
  engineDesc.RecordDraws = desc.RecordDraws;
  gfx::Engine& engine = owner_.CreateEngine(engineDesc);
  ready_ = engine.InitWindowed(nullptr);
  // With no display only the engine has been made; input, text and the rest do not exist, so
  // Ready() must be checked before Input() is used.
  if (!ready_) return;
  owner_.CreateTwoD();
  if (desc.Fonts) {
    const int divisors[8] = {28, 65, 85, 18, 100, 50, 65, 100};
    // Whole-number division: at width 800 font "1" gets 800 / 28 = 28 and font "8" gets 800 / 100
    // = 8.
    for (int i = 0; i < 8; ++i) TV.Text2D->CreateFont(std::to_string(i + 1), "DejaVu Sans", width / divisors[i]);
  }
  if (desc.Scene || desc.RenderResources) owner_.CreateSceneAndCameras();
  owner_.CreateTextureFactory();
  if (desc.Materials || desc.RenderResources) owner_.CreateMaterialFactory();
  if (desc.Physics) {
    InitPhysics(owner_.CreatePhysicsWorld());
    owner_.AddRelease(CleanUpPhysics);
  }
  owner_.CreateInput(nullptr, width, height);
  if (desc.Scene || desc.RenderResources) owner_.CreateParticleSystem();
  if (desc.RenderResources) {
    LoadCommonTextures();
    CreateShadersAndSurfaces();
    CreateMaterials();
    // Empties the table during the owner's release; ResetProcessState would do so only after that
    // release.
    owner_.AddRelease([] { RenderResources = TRenderResources{}; });
  }
  if (desc.Lights) owner_.CreateLightEngine();
}

EngineRig::~EngineRig() {
  // The owner must release before the reset, which throws if TV is still filled.
  SoundManager.reset();
  owner_.Release();
  ResetProcessState();
}

gfx::Engine& EngineRig::Engine() { return *TV.Engine; }
input::InputEngine& EngineRig::Input() { return *TV.Input; }

}  // namespace rig
