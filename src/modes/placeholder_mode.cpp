/*
 * Runs a simple full-screen menu that stands in for a game state. The constructor reduces the
 * state code to its family and derives the title and the target list from it. RunFrame then reads
 * the mouse and Escape, finds the row under the mouse, draws the screen and turns a click or a key
 * press into a leave request, which LeaveCheck handles at the end of the frame.
 * Scheduler.LeaveRequested is shared with the rest of the game and blocks a second request.
 */
#include "modes/placeholder_mode.h"

#include <algorithm>

#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/game_state.h"
#include "common/mouse.h"
#include "common/ui_sounds.h"
#include "platform/app/key_codes.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/screen2d.h"
#include "platform/gfx/text2d.h"
#include "platform/gfx/texture_factory.h"
#include "platform/input/input_engine.h"
#include "sound/vantor_sound_system.h"

namespace {

std::vector<TPlaceholderMode::Target> TargetsOf(std::uint8_t family) {
  using S = std::uint8_t;
  // The cases compare against family codes, so the caller must have taken off the last digit
  // first.
  switch (family) {
    case StateCode::Garage:
      return {{"Used-car dealer", S{StateCode::UsedCars}},   {"Test drive", S{StateCode::TestDrive}},
              {"Street race lobby", S{StateCode::Lobby}},    {"Hydraulics test", S{StateCode::TestHydro}},
              {"Hop competition", S{StateCode::HydroJump}},  {"Dance competition", S{StateCode::HydroDance}},
              {"Freestyle competition", S{StateCode::HydroFreeStyle}}};
    case StateCode::Lobby:
      return {{"Race", S{StateCode::Race}}, {"Garage", S{StateCode::Garage}}};
    default:  // the dealer and the hydraulics modes go back to the garage
      return {{"Garage", S{StateCode::Garage}}};
  }
}

gfx::Color White(float a = 1) { return {1, 1, 1, a}; }

// Measures a capital and a letter with a descender, so the result covers the height of a mixed
// line of text.
float FontPx(const char* font) {
  float w = 0, h = 0;
  TV.Text2D->MeasureText("Ag", font, w, h);
  return h;
}

}  // namespace

std::string TPlaceholderMode::FamilyTitle(std::uint8_t family) {
  switch (family) {
    case StateCode::Menu: return "Main menu";
    case StateCode::Race: return "Street race";
    case StateCode::Garage: return "Garage";
    case StateCode::UsedCars: return "Used-car dealer";
    case StateCode::TestDrive: return "Test drive";
    case StateCode::Lobby: return "Street race lobby";
    case StateCode::TestHydro: return "Hydraulics test";
    case StateCode::HydroJump: return "Hop competition";
    case StateCode::HydroDance: return "Dance competition";
    case StateCode::HydroFreeStyle: return "Freestyle competition";
    case StateCode::Intro: return "Halvexmontera";
    default: return "State " + std::to_string(family);
  }
}

// The code is rounded down to its ten, so 43 becomes family 40. title_ and targets_ are computed
// from family_, which works because family_ is declared before them in the class; members are
// initialised in declaration order.
TPlaceholderMode::TPlaceholderMode(std::uint8_t code)
    : family_(static_cast<std::uint8_t>(code - code % 10)),
      title_(FamilyTitle(family_)),
      targets_(TargetsOf(family_)),
      escapeTarget_(StateCode::Menu) {
  // Leave ignores requests while this flag is set, so one left over from the previous mode would
  // keep the buttons and Escape from working.
  Scheduler.LeaveRequested = false;
  StartFadeIn();
}

TPlaceholderMode::~TPlaceholderMode() = default;

int TPlaceholderMode::HoveredTarget(int mouseX, int mouseY) const {
  if (TV.Text2D == nullptr) return -1;
  const float w = static_cast<float>(Globals.ScreenWidth), h = static_cast<float>(Globals.ScreenHeight);
  for (std::size_t i = 0; i < targets_.size(); ++i) {
    float tw = 0, th = 0;
    TV.Text2D->MeasureText(targets_[i].Label, "2", tw, th);
    // Row centres and font must match those in Draw, or the clickable area drifts away from the
    // visible text. At 1280 x 720 row 2 is centred at y = 360 + 2 x 51.2 = 462.4.
    const float cx = 0.5f * w, cy = 0.5f * h + static_cast<float>(i) * 0.04f * w;
    if (mouseX >= cx - tw / 2 && mouseX <= cx + tw / 2 && mouseY >= cy - th / 2 && mouseY <= cy + th / 2) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void TPlaceholderMode::Draw(int hovered) {
  if (TV.Engine == nullptr || TV.Screen2D == nullptr || TV.Text2D == nullptr) return;
  const float w = static_cast<float>(Globals.ScreenWidth), h = static_cast<float>(Globals.ScreenHeight);
  TV.Engine->Clear(gfx::kBlack);

  TV.Screen2D->BeginBatch();
  const gfx::Color top{0.10f, 0.11f, 0.14f, 1}, bottom{0.02f, 0.02f, 0.03f, 1};
  TV.Screen2D->DrawGradientBox(0, 0, w, h, top, top, bottom, bottom);
  const gfx::Color accent{1.0f, 0.55f, 0.1f, 1};
  // The accent line scales with the width but keeps at least 2 pixels, which applies below a width
  // of 1000.
  TV.Screen2D->DrawFilledBox(0.3f * w, 0.37f * h, 0.7f * w, 0.37f * h + std::max(2.0f, 0.002f * w), accent);
  TV.Screen2D->EndBatch();

  auto centred = [&](const std::string& text, const char* font, float x, float y, const gfx::Color& c) {
    float tw = 0, th = 0;
    TV.Text2D->MeasureText(text, font, tw, th);
    const float shadow = w * 0.002f;
    // The shadow goes down first, shifted right and down by 0.002 of the width, so the text proper
    // covers it.
    TV.Text2D->DrawText(text, x - tw / 2 + shadow, y - th / 2 + shadow, {0, 0, 0, 0.7f}, font);
    TV.Text2D->DrawText(text, x - tw / 2, y - th / 2, c, font);
  };
  centred(title_, "1", 0.5f * w, 0.3f * h, White());
  centred("Coming in a later build", "2", 0.5f * w, 0.42f * h, {0.7f, 0.7f, 0.7f, 1});
  for (std::size_t i = 0; i < targets_.size(); ++i) {
    const bool hot = static_cast<int>(i) == hovered;
    centred(targets_[i].Label, "2", 0.5f * w, 0.5f * h + static_cast<float>(i) * 0.04f * w,
            hot ? gfx::Color{1, 0, 0, 1} : White());
  }
  // The centre lies one and a half line heights above the bottom edge, which leaves about one line
  // free below the text.
  centred("Esc  back to the main menu", "5", 0.5f * w, h - 1.5f * FontPx("5"), White(0.5f));

  // The cursor: the game's cursor texture once the interface textures are
  // loaded, a plain arrow until then.
  {
    const float x = static_cast<float>(MouseState.MouseX), y = static_cast<float>(MouseState.MouseY);
    const float s = w * 0.025f;
    TV.Screen2D->BeginBatch();
    // Looked up again every frame, so the arrow gives way to the texture as soon as it is there. A
    // negative handle selects the lines.
    int cursor = TV.TextureFactory != nullptr ? TV.TextureFactory->GetTexture("cursor") : -1;
    if (cursor >= 0) {
      TV.Screen2D->DrawTexture(cursor, x, y, x + s, y + s);
    } else {
      // Three lines form a triangle with its tip at the mouse position. At a width of 1280, s is
      // 32 and the left edge is 25.6 pixels long.
      TV.Screen2D->DrawLine(x, y, x, y + s * 0.8f, White(), 2);
      TV.Screen2D->DrawLine(x, y, x + s * 0.56f, y + s * 0.56f, White(), 2);
      TV.Screen2D->DrawLine(x, y + s * 0.8f, x + s * 0.56f, y + s * 0.56f, White(), 2);
    }
    TV.Screen2D->EndBatch();
  }
  // The fade comes after the cursor so that it darkens the whole picture, and before the frame is
  // shown.
  DrawFade();
  TV.Engine->RenderToScreen();
}

void TPlaceholderMode::Leave(std::uint8_t state) {
  // The first request wins; a later click or key press cannot change the target during the fade.
  if (Scheduler.LeaveRequested) return;
  RequestLeave(state);
}

void TPlaceholderMode::RunFrame(double frameTimeMs) {
  ReadMouse();
  const bool escape = TV.Input != nullptr && TV.Input->IsKeyPressed(app::Dik::Escape);
  const bool clicked = MouseClicked();
  // Only the change from up to down counts, so holding the key gives one press.
  const bool escapePressed = escape && !escapeWasDown_;
  escapeWasDown_ = escape;

  const int hovered = HoveredTarget(MouseState.MouseX, MouseState.MouseY);
  Draw(hovered);

  // Plays when the mouse enters a row, not while it rests there. Leaving all rows stores −1, so
  // coming back to the same row sounds again.
  if (hovered != lastHovered_ && hovered != -1) PlayUiSound("menu_ontop.ogg");
  lastHovered_ = hovered;
  // A click on a row takes precedence over Escape pressed in the same frame.
  if (clicked && hovered >= 0 && !Scheduler.LeaveRequested) {
    PlayUiSound("menu_click.ogg");
    Leave(targets_[hovered].State);
  } else if (escapePressed) {
    Leave(escapeTarget_);
  }

  // After the leave check this frame touches only shared state: the mode is
  // released as soon as it returns.
  LeaveCheck();
  if (SoundManager) SoundManager->UpdateSounds(frameTimeMs);
  // The fade counts in seconds, the sound manager above in milliseconds.
  UpdateFade(frameTimeMs * 0.001);
}
