#include <array>

#include "car/car_unit.h"
#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/game_state.h"
#include "common/helpers.h"
#include "common/mouse.h"
#include "common/ui_sounds.h"
#include "common/widgets.h"
#include "engine/debug_keys.h"
#include "engine/driving_frame.h"
#include "modes/menu_live_settings.h"
#include "modes/menu_loop.h"
#include "modes/menu_quick_race.h"
#include "modes/player_driving.h"
#include "platform/app/key_codes.h"
#include "platform/gfx/particle_system.h"
#include "platform/gfx/screen2d.h"
#include "platform/input/input_engine.h"
#include "platform/os/game_error.h"
#include "platform/os/log.h"
#include "platform/os/message_box.h"
#include "sound/vantor_sound_system.h"
#include "world/freeze_files.h"
#include "world/track_unit.h"

namespace {

constexpr const char* kNightBed = "menu_music.ogg";
constexpr const char* kMusic = "Menu.mp3";
// Volume units a millisecond: the music is gone with the fade to black.
constexpr double kMusicFadeRate = 0.1;

std::array<bool, 4> HeldNumberKeys() {
  std::array<bool, 4> held{};
  if (!TV.Input) return held;
  const int keys[4] = {app::Dik::D1, app::Dik::D2, app::Dik::D3, app::Dik::D4};
  for (std::size_t i = 0; i < held.size(); ++i) held[i] = TV.Input->IsKeyPressed(keys[i]);
  return held;
}

void FadeMusicDown() {
  if (!SoundManager) return;
  for (const char* music : {kNightBed, kMusic}) SoundManager->FadeDown(music, 0, true, kMusicFadeRate);
}

void ShowMenuError(const std::string& message) {
  os::LogLine("TMenu : " + message);
  os::ShowError("Error", message);
}

}  // namespace

void TMenu::DrawOverlay() {
  if (TV.Screen2D) TV.Screen2D->BeginBatch();
  DrawMenuFrame(state_);
  int hovered = DrawMenuButtons(state_, texts_);
  state_.HoveredItem = hovered;
  const int content = DrawMenuContent(state_, texts_);
  if (content != MenuItems::None) hovered = content;
  state_.HoveredItem = hovered;
  DrawCursor();
  if (TV.Screen2D) TV.Screen2D->EndBatch();
  DrawFade();
}

void TMenu::Carry(const TMenuRequest& request) {
  if (!request.CameraTarget.empty()) {
    // A lost preset keeps the view where it is rather than the menu.
    try {
      LoadFreezeCameraTarget(MenuFreezePath(request.CameraTarget));
    } catch (const GameError& e) {
      os::LogLine(std::string("TMenu : ") + e.what());
    }
  }
  if (request.ApplySettings) ApplyLiveSettings(track_.get());
  if (request.FadeMusic) FadeMusicDown();
  if (request.Leave >= 0) RequestLeave(static_cast<std::uint8_t>(request.Leave));
  if (!request.Error.empty()) ShowMenuError(request.Error);
}

void TMenu::RunQuickRace() {
  try {
    SetUpQuickRace(HeldNumberKeys());
  } catch (const GameError& e) {
    Globals.QuickRace = false;
    state_.MenuScreen = MenuScreens::Main;
    ShowMenuError(e.what());
    return;
  }
  TMenuRequest r;
  r.FadeMusic = true;
  r.Leave = StateCode::Race;
  Carry(r);
}

void TMenu::FeedKeyTab() {
  if (!TV.Input) return;
  int newKey = 0;
  for (int k = 1; k < app::Dik::Count; ++k) {
    const bool down = TV.Input->IsKeyPressed(k);
    if (down && !keysBefore_[static_cast<std::size_t>(k)] && newKey == 0) newKey = k;
    keysBefore_[static_cast<std::size_t>(k)] = down;
  }
  const input::PadReading& pad = TV.Input->Pads().Reading();
  const TPadInput newPad = NewPadInput(padBefore_, pad);
  padBefore_ = pad;
  // The pad's A is also the menu's click: the button that binds must not
  // click the cell again under the cursor.
  if (FeedWaitingCell(state_, newKey, newPad)) {
    PlayUiSound("key.ogg");
    ConsumeClick();
  }
}

void TMenu::HandleClick() {
  if (Scheduler.LeaveRequested) return;
  if (state_.MenuScreen == MenuScreens::QuickRace) {
    RunQuickRace();
    return;
  }
  if (!MouseClicked()) return;
  const int item = state_.HoveredItem;
  if (item != MenuItems::None) PlayUiSound("menu_click.ogg");
  // The screen the main screen opens must not see the same click.
  if (state_.MenuScreen == MenuScreens::Main) ConsumeClick();
  Carry(MenuClick(state_, item));
}

void TMenu::RunFrame(double frameTimeMs) {
  const double dtS = frameTimeMs * 0.001;
  TCarUnit& car = *car_;
  TTrackUnit& track = *track_;

  ReadMouse();
  DrivingFrameSteps frame;
  frame.PhysicsAndCars = [&] { RunFixedSteps(stepper_, frameTimeMs, cars_, car, false); };
  frame.TrackPasses = [&] {
    track.RenderCarCubeMap(car);
    track.RenderRoadReflection(&car, nullptr, false);
    track.RenderShadowMap(car, nullptr, nullptr, nullptr, nullptr, true);
    track.UpdateLightRays(car, nullptr);
  };
  frame.CarEffects = [&] { car.UpdateCarEffects(dtS); };
  frame.DebugKeys = [] { HandleDebugKeys(); };
  frame.Scenery = [&] { track.RenderScenery(); };
  frame.Cars = [&] {
    car.DrawCar(true);
    car.DrawCarGlass();
  };
  frame.FlaresAndParticles = [&] {
    track.RenderFlares();
    if (TV.PartSystem) TV.PartSystem->Render();
  };
  frame.StopLights = [&] { car.UpdateStopLights(); };
  frame.Overlay = [this] { DrawOverlay(); };
  RunDrivingFrame(frame);

  if (state_.HoveredItem != state_.PrevHoveredItem && state_.HoveredItem != MenuItems::None)
    PlayUiSound("menu_ontop.ogg");
  state_.PrevHoveredItem = state_.HoveredItem;

  FeedKeyTab();
  HandleClick();

  // After the leave check the menu may be on its way out: shared state only.
  const bool restart = state_.RestartNow;
  LeaveCheck();
  if (SoundManager) SoundManager->UpdateSounds(frameTimeMs);
  track.AnimateSlotEffects(dtS);
  if (restart) {
    state_.RestartNow = false;
    // RestartProgram closes this copy once the new one is on its way; when
    // it cannot start one the settings are written and wait for the next
    // start, and the menu goes on.
    if (!RestartProgram()) {
      state_.MenuScreen = MenuScreens::Main;
      state_.RestartNeeded = false;
      TMenuRequest home;
      home.CameraTarget = MenuHomeCamera();
      Carry(home);
    }
  }
  UpdateFade(dtS);
}
