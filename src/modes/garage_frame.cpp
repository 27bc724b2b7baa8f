// The garage's frame: the turntable, the scene, the 2D layer with the main
// buttons and the test menu, and the clicks of every screen.
#include "car/car_physics.h"
#include "car/car_sounds.h"
#include "car/car_unit.h"
#include "career/profiles.h"
#include "common/driving_keys.h"
#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/game_state.h"
#include "common/mouse.h"
#include "common/settings.h"
#include "common/ui_sounds.h"
#include "common/unit_texts.h"
#include "common/widgets.h"
#include "engine/debug_keys.h"
#include "engine/driving_frame.h"
#include "modes/garage_loop.h"
#include "modes/race_frame.h"
#include "platform/app/key_codes.h"
#include "platform/gfx/particle_system.h"
#include "platform/gfx/screen2d.h"
#include "platform/input/input_engine.h"
#include "platform/physics/world.h"
#include "sound/vantor_sound_system.h"
#include "ui/dialogs.h"
#include "ui/phone.h"
#include "world/camera_unit.h"
#include "world/track_unit.h"

namespace {

constexpr double kTurntableDegPerMs = 0.005;  // 5 degrees a second
constexpr int kF12 = 88;

float W() { return static_cast<float>(Globals.ScreenWidth); }
float H() { return static_cast<float>(Globals.ScreenHeight); }
// Centre x of the k-th place in the button row.
float RowX(double k) { return static_cast<float>((0.03 + k * 0.042) * W()); }

bool KeyDown(int key) { return TV.Input && TV.Input->IsKeyPressed(key); }

}  // namespace

// ---- simulation -----------------------------------------------------------------------

void TGarage::FixedSteps(double frameTimeMs) {
  // A frame may cover several fixed steps or none. The camera moves once per step, also in an
  // empty garage, so it keeps pace with the physics.
  const int steps = stepper_.Advance(frameTimeMs);
  for (int i = 0; i < steps; ++i) {
    if (carShown_ && TV.Physics) {
      // The car stands on the turntable: whatever the springs do, it does
      // not roll or slide off.
      physics::World& world = *TV.Physics;
      if (car_->PhysicsBody.Valid() && world.BodyExists(car_->PhysicsBody)) {
        const physics::Vec3 v = world.GetBodyLinearVelocity(car_->PhysicsBody);
        // The sideways speed is cleared before the step, while the vertical speed is kept so that
        // the springs can still move the body.
        world.SetBodyLinearVelocity(car_->PhysicsBody, {0, v.y, 0});
      }
      StepCars(world, cars_);
    }
    UpdateCamera(*car_, kPhysicsStepMs);
  }
}

void TGarage::TurnTurntable(double frameTimeMs) {
  if (MouseState.Right) return;
  // The camera circles the car rather than the car turning: a 20 ms frame adds 0.1 degree, a full
  // circle takes 72 seconds. Holding the right button stops it.
  if (DrivingKeys.CameraMode == CameraModes::GarageOrbit && game_camera.CameraSubMode == 0)
    game_camera.OrbitAngle += frameTimeMs * kTurntableDegPerMs;
}

void TGarage::DrawScene(double frameTimeMs) {
  TTrackUnit& track = *track_;
  TCarUnit& car = *car_;
  const double dtS = frameTimeMs / 1000.0;
  // The steps capture locals by reference, so they must all run before this function returns.
  // Without a car the car steps do nothing, while the scenery and the 2D layer are still drawn.
  DrivingFrameSteps frame;
  frame.PhysicsAndCars = [&] {
    FixedSteps(frameTimeMs);
    if (carShown_) {
      if (!car.SoundsStarted2) StartCarSounds(car);
      UpdateCarSounds(car);
    }
  };
  frame.TrackPasses = [&] {
    if (!carShown_) return;
    track.RenderCarCubeMap(car);
    track.RenderShadowMap(car, nullptr, nullptr, nullptr, nullptr, true);
  };
  frame.CarEffects = [&] {
    if (carShown_) car.UpdateCarEffects(dtS);
  };
  if (Settings.debug) frame.DebugKeys = [] { HandleDebugKeys(); };
  frame.Scenery = [&] { track.RenderScenery(); };
  frame.Cars = [&] {
    if (!carShown_ || !game_camera.DrawPlayerCar) return;
    car.DrawCar(false);
    car.DrawCarGlass();
  };
  frame.FlaresAndParticles = [&] {
    track.RenderFlares();
    if (TV.PartSystem) TV.PartSystem->Render();
  };
  frame.StopLights = [&] {
    if (carShown_) car.UpdateStopLights();
  };
  frame.Overlay = [&] { Draw2D(); };
  RunDrivingFrame(frame);
}

// ---- the 2D layer ------------------------------------------------------------------------

bool TGarage::Button(int id, const char* texture, float x, float y, float size) {
  const bool over = ImageButton(texture, x, y, size);
  // Drawing a button is also its hit test: HandleClick later acts on the id noted here. While
  // paused nothing is noted, so the dialog shields the buttons below it.
  if (over && !paused_) hoveredButton_ = id;
  return over;
}

void TGarage::DrawStatus() {
  const gfx::Color white{1, 1, 1, 1};
  if (carShown_) {
    const std::string description = car_->BodyName + ", " + car_->EngineName + ", " + car_->GearboxName;
    DrawTextRight(description, {1, 1, 1, 0.5f}, 5, 0.98f * W(), 0.94f * H(), true);
  }
  const std::string status = garageTexts_[0] + " " + FormatMoney(Profile.Money) + ", " + garageTexts_[1] + " " +
                             std::to_string(Profile.Day) + ", " + garageTexts_[2] + " " +
                             std::to_string(Profile.Respect);
  DrawTextRight(status, white, 5, 0.98f * W(), 0.97f * H(), true);
}

void TGarage::DrawMainButtons() {
  const float y = 0.05f * H(), side = 0.04f * W();
  Button(0, "but0", RowX(0), y, side);
  if (carShown_) {
    Button(1, "but12", RowX(1), y, side);
    Button(2, "but2", RowX(2), y, side);
    // Half places leave gaps between the groups. Place 3.5 lies at 0.03 + 3.5 * 0.042 = 0.177 of
    // the screen width.
    Button(3, "but3", RowX(3.5), y, side);
    Button(4, "but4", RowX(5), y, side);
    Button(5, "but5", RowX(6), y, side);
  }
  Button(6, "but11", RowX(6.75), 0.035f * H(), 0.02f * W());
}

// Ids 10 to 12 are used again by other screens with other meanings (12 is the sell button in the
// car list), so a click has to be read together with OpenScreen.
void TGarage::DrawTestMenu() {
  const float y = 0.05f * H(), side = 0.04f * W();
  Button(10, "but6", RowX(0), y, side);
  Button(11, "but1", RowX(1), y, side);
  if (CarHasHydraulics()) Button(12, "but13", RowX(2), y, side);
}

void TGarage::DrawCloseButton() {
  if (!sellConfirm_) Button(10, "but6", RowX(0), 0.05f * H(), 0.04f * W());
}

void TGarage::DrawTooltip() {
  const int id = hoveredButton_;
  int line = -1;
  if (testMenuOpen_) {
    if (id >= 10 && id <= 12) line = id + 14;
  } else if (OpenScreen() == Screen::Main && !Phone.PhoneVisible) {
    if (id >= 0 && id <= 5) line = id + 9;
  } else if (id >= 10 && id <= 14) {
    line = id + 19;
  }
  if (line < 0 || static_cast<std::size_t>(line) >= garageTexts_.Count()) return;
  DrawTextLeft(garageTexts_[static_cast<std::size_t>(line)], {1, 1, 1, 1}, 5, static_cast<float>(MouseState.MouseX),
               static_cast<float>(MouseState.MouseY) + 0.03f * W(), true);
}

void TGarage::Draw2D() {
  // Without a screen no button is noted, so hoveredButton_ stays -1 and clicks do nothing. Below,
  // the order of calls is the order of layers, with the fade last so that it covers the cursor
  // too.
  if (!TV.Screen2D) return;
  gfx::Screen2D& screen = *TV.Screen2D;
  if (!shopOpen_) {
    screen.BeginBatch();
    DrawImage("garagetop", gfx::kWhite, false, 0, 0, W(), H());
    screen.EndBatch();
    DrawStatus();
  }
  DrawPhone();

  if (mapOpen_) DrawMap();
  if (carsOpen_) DrawCarList();
  if (specsOpen_) DrawSpecs();
  if (shopOpen_ && shop_) DrawGarageShop(*shop_);

  screen.BeginBatch();
  const Screen open = OpenScreen();
  if (open == Screen::TestMenu) {
    DrawTestMenu();
  } else if (open == Screen::Main && !Phone.PhoneVisible) {
    DrawMainButtons();
  } else if (open != Screen::Shop) {
    DrawCloseButton();
  }
  if (!shopOpen_ && !specsOpen_ && !Phone.PhoneVisible)
    DrawImage("helper", {1, 1, 1, 0.5f}, true, W() - 0.025f * W(), 0.025f * W(), 0.05f * W(), 0.05f * W());
  screen.EndBatch();
  DrawTooltip();
  if (sellConfirm_) DrawSaleConfirmation();

  if (paused_) {
    RaceGaragePauseDialog();  // draws its own cursor
  } else {
    screen.BeginBatch();
    DrawCursor();
    screen.EndBatch();
  }
  DrawFade();
}

// ---- clicks ------------------------------------------------------------------------------

void TGarage::CloseScreens() {
  mapOpen_ = carsOpen_ = sellConfirm_ = specsOpen_ = testMenuOpen_ = false;
  if (shopOpen_) CloseShop();
  Phone.PhoneVisible = false;
  game_camera.CamDistTarget = 0;
}

// The shop works through pointers to the garage's own car, camera and texts, so the garage has to
// outlive it; CloseShop destroys it.
void TGarage::OpenShop() {
  TGarageShopHost host;
  host.Car = car_.get();
  host.Slot = Profile.CurrentCar;
  host.Profile = &Profile;
  host.Camera = &game_camera;
  host.GarageTexts = &garageTexts_;
  host.RebuildCar = [this] {
    // A new engine may sound different: its sounds are loaded afresh.
    StopCarSounds(*car_);
    UnloadCarSounds(*car_);
    car_->InitCar(0, 0, 0, true, 90, true);
    cars_[0].Car = car_.get();
  };
  // Only a request is noted, because the shop may call this from its own code, where destroying it
  // would pull the object from under the running call. RunFrame closes it after the clicks.
  host.Close = [this] { shopCloseRequested_ = true; };
  // The pause dialog is drawn over the shop and takes the clicks.
  host.ClicksAllowed = [this] { return !paused_; };
  shop_.reset(OpenGarageShop(host));
  shopOpen_ = true;
}

void TGarage::CloseShop() {
  shop_.reset();
  shopOpen_ = false;
  shopCloseRequested_ = false;
  // Sub-mode 0 is also what lets the turntable turn again.
  game_camera.CameraSubMode = 0;
  game_camera.CamDistTarget = 0;
}

void TGarage::SaveAndLeave(std::uint8_t state) {
  SaveProfileOnLeave();
  RequestLeave(state);
}

void TGarage::HandleMainClick(int id) {
  switch (id) {
    case 0: SaveAndLeave(StateCode::UsedCars); break;
    case 1:
      SaveProfileOnLeave();
      testMenuOpen_ = true;
      break;
    case 2: mapOpen_ = true; break;
    case 3: OpenShop(); break;
    case 4:
      carsOpen_ = true;
      selectedSlot_ = Profile.CurrentCar;
      break;
    case 5: specsOpen_ = true; break;
    case 6:
      paused_ = true;
      // Clears an earlier answer, which would otherwise close the dialog in the same frame.
      DialogState.DialogResume = false;
      break;
    default: break;
  }
}

void TGarage::HandleTestMenuClick(int id) {
  switch (id) {
    case 10: testMenuOpen_ = false; break;
    case 11: SaveAndLeave(StateCode::TestDrive); break;
    case 12:
      if (CarHasHydraulics()) SaveAndLeave(StateCode::TestHydro);
      break;
    default: break;
  }
}

void TGarage::HandleClick() {
  // The sound plays when the cursor reaches a new button, not while it rests there. This needs
  // both ids, so the call has to come after the scene is drawn.
  if (prevHoveredButton_ != hoveredButton_ && hoveredButton_ != -1) PlayUiSound("menu_ontop.ogg");
  if (!MouseClicked() || paused_ || Scheduler.LeaveRequested) return;
  const int id = hoveredButton_;
  if (id == -1) return;
  PlayUiSound("menu_click.ogg");
  switch (OpenScreen()) {
    case Screen::Main:
      if (!Phone.PhoneVisible) {
        HandleMainClick(id);
      } else if (id == 10) {
        CloseScreens();
      }
      break;
    case Screen::TestMenu: HandleTestMenuClick(id); break;
    case Screen::Map: HandleMapClick(id); break;
    case Screen::Cars:
    case Screen::SellConfirm: HandleCarListClick(id); break;
    case Screen::Specs:
      if (id == 10) CloseScreens();
      break;
    case Screen::Shop: break;  // the shop acts on its own widgets
  }
}

// ---- the frame ---------------------------------------------------------------------------

void TGarage::RunFrame(double frameTimeMs) {
  if (Settings.debug && KeyDown(kF12) && carShown_) car_->LoadFromCarSlotAndBuild(Profile.CurrentCar);
  // The old id is kept for the hover sound, and the new one starts empty because drawing fills it
  // in.
  prevHoveredButton_ = hoveredButton_;
  hoveredButton_ = -1;

  ReadMouse();
  PhoneCloseClick();
  TurnTurntable(frameTimeMs);
  if (Settings.debug) {
    PollDrivingKeys();
    // The debug keys may pick another camera; modes below FlyTo are put back to the garage's
    // orbit.
    if (DrivingKeys.CameraMode < CameraModes::FlyTo) DrivingKeys.CameraMode = CameraModes::GarageOrbit;
  }
  // Set ahead of DrawScene, whose physics steps then run with the handbrake on.
  if (carShown_) car_->Controls.HandbrakeKey = true;
  if (shopOpen_ && shop_) FrameGarageShop(*shop_, frameTimeMs);
  if (mapOpen_) MapKeys();

  DrawScene(frameTimeMs);

  if (paused_ && DialogState.DialogResume) {
    // The dialog closes before the clicks are handled, but Button noted nothing while paused, so
    // the click that answered it does not also press a button underneath.
    DialogState.DialogResume = false;
    paused_ = false;
  }
  HandleClick();
  if (shopCloseRequested_) CloseShop();

  if (Scheduler.LeaveRequested) assets_.FadeMusicDown();
  if (SoundManager) SoundManager->UpdateSounds(frameTimeMs);
  const bool escape = KeyDown(app::Dik::Escape);
  // Acts on the press, not the hold, so a key kept down does not open the dialog again after it
  // closes.
  if (escape && !escapeWasDown_ && !paused_ && !Scheduler.LeaveRequested) {
    paused_ = true;
    DialogState.DialogResume = false;
  }
  escapeWasDown_ = escape;

  // Saved once more when the screen has faded out, before LeaveCheck gets the chance to leave.
  if (Scheduler.LeaveRequested && Scheduler.FadeOutDone) SaveProfileOnLeave();
  LeaveCheck();
  UpdateFade(frameTimeMs * 0.001);
}
