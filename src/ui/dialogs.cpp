#include "ui/dialogs.h"

#include <cstdint>
#include <initializer_list>

#include "common/driving_keys.h"
#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/game_state.h"
#include "common/mouse.h"
#include "common/ui_sounds.h"
#include "common/widgets.h"
#include "platform/gfx/screen2d.h"
#include "sound/vantor_sound_system.h"

TDialogState DialogState;

namespace {


enum class Panel { Pause, End };

struct Row {
  int Position;     // row slot 0..2 on the panel
  int Line;         // line of pauza.txt
  int LeaveTo;      // state to hand over to, or -1 to resume
};

constexpr int kResume = -1;
const gfx::Color kHover{1, 0.5f, 0, 1};

void DrawPanel(Panel panel, float w, float h) {
  gfx::Screen2D& s = *TV.Screen2D;
  if (panel == Panel::Pause) {
    s.DrawFilledBox(-1, -1, w, h, {0, 0, 0, 0.5f});
    s.DrawFilledBox(0.65f * w, -1, w, h, {0, 0, 0, 1});
  } else {
    const gfx::Color clear{0, 0, 0, 0}, dark{0, 0, 0, 0.5f};
    s.DrawGradientBox(0.65f * w, 0.25f * h, w, h, clear, clear, dark, dark);
  }
}

// `beforeLeave` runs before a hand-over row acts (the career race end's music).
void RunDialog(Panel panel, std::initializer_list<Row> rows,
               const std::function<void()>& beforeLeave = {}) {
  if (!TV.Screen2D) return;
  // A pause panel gets out of the way while the player orbits the camera.
  if (panel == Panel::Pause) {
    const int cameraMode = DrivingKeys.CameraMode;
    if (MouseState.Right || cameraMode == 4) return;
  }
  const float w = static_cast<float>(Globals.ScreenWidth);
  const float h = static_cast<float>(Globals.ScreenHeight);

  TV.Screen2D->BeginBatch();
  DrawPanel(panel, w, h);
  TDialogState& d = DialogState;
  d.PrevDialogHovered = d.DialogHovered;
  d.DialogHovered = -1;
  const Row* hoveredRow = nullptr;
  for (const Row& row : rows) {
    const std::string& text = Globals.PauseTexts.Line(static_cast<std::size_t>(row.Line));
    float y = 0.75f * h + static_cast<float>(row.Position) * 0.05f * w;
    if (TextButtonLeft(text, gfx::kWhite, kHover, 0.65f * w, y, 1, false)) {
      d.DialogHovered = row.Position;
      hoveredRow = &row;
    }
  }
  DrawCursor("cursor");
  TV.Screen2D->EndBatch();

  if (d.DialogHovered != d.PrevDialogHovered && d.DialogHovered != -1)
    PlayUiSound("menu_ontop.ogg");

  if (!MouseClicked()) return;
  // The click is the dialog's whether or not it hit a row, so the mode
  // underneath never acts on it.
  ConsumeClick();
  // Once a hand-over is under way it is not changed half-way through the fade.
  if (!hoveredRow || Scheduler.LeaveRequested) return;
  PlayUiSound("menu_click.ogg");
  if (hoveredRow->LeaveTo == kResume) {
    d.DialogResume = true;
    return;
  }
  if (beforeLeave) beforeLeave();
  RequestLeave(static_cast<std::uint8_t>(hoveredRow->LeaveTo));
}

}  // namespace


void QuickRaceEndDialog() {
  RunDialog(Panel::Pause, {{1, 10, StateCode::Menu}, {2, 11, StateCode::Quit}});
}

void RaceGaragePauseDialog() {
  RunDialog(Panel::Pause, {{0, 9, kResume}, {1, 10, StateCode::Menu}, {2, 11, StateCode::Quit}});
}

void TestDrivePauseDialog() {
  RunDialog(Panel::Pause,
            {{0, 0, kResume}, {1, 1, StateCode::TestDrive}, {2, 2, StateCode::Garage}});
}

void HydroLobbyPauseDialog() {
  RunDialog(Panel::Pause, {{0, 29, kResume}, {1, 30, StateCode::Garage}});
}

void TestDriveEndDialog() {
  RunDialog(Panel::End, {{1, 1, StateCode::TestDrive}, {2, 2, StateCode::Garage}});
}

void CareerRacePauseDialog() {
  RunDialog(Panel::Pause,
            {{0, 39, kResume}, {1, 40, StateCode::Lobby}, {2, 41, StateCode::Garage}});
}

void CareerRaceEndDialog() {
  RunDialog(Panel::End, {{0, 19, StateCode::Lobby}, {1, 20, StateCode::Garage}}, [] {
    if (SoundManager && SoundManager->IsPlaying("win.ogg", 0)) SoundManager->FadeDown("win.ogg", 0, true, 0.1);
  });
}

void DisqualifiedDialog() { RunDialog(Panel::End, {{2, 1, StateCode::Race}}); }
