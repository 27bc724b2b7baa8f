// The lobby's 2D layer: the frame over the scene, the player's figures, the
// racer's panel with the challenge, the stake and the answer, the two
// corner buttons with their tool tips, the status line, the pause dialog,
// the ranking screen and the cursor.
#include "car/car_unit.h"
#include "car/opponents.h"
#include "career/profiles.h"
#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/game_state.h"
#include "common/mouse.h"
#include "common/unit_texts.h"
#include "common/widgets.h"
#include "engine/debug_keys.h"
#include "engine/hud.h"
#include "modes/lobby_loop.h"
#include "platform/gfx/screen2d.h"
#include "sound/vantor_sound_system.h"
#include "ui/dialogs.h"
#include "world/ai_unit.h"
#include "world/track_unit.h"

namespace {

const gfx::Color kGrey{0.7f, 0.7f, 0.7f, 1}, kDimGrey{0.5f, 0.5f, 0.5f, 1};
const gfx::Color kDarkGreen{0, 0.5f, 0, 1}, kGreen{0, 1, 0, 1};
const gfx::Color kDarkRed{0.5f, 0, 0, 1}, kRed{1, 0, 0, 1};
const gfx::Color kHalfWhite{1, 1, 1, 0.5f}, kHalfGreen{0, 1, 0, 0.5f};

// Lines of lobby.txt.
enum LobbyLine : std::size_t {
  kChallengeLine = 0,
  kNextLine = 1,
  kStakeLine = 2,
  kRaceLine = 3,
  kRouteLine = 4,
  kPlaceLine = 5,
  kFirstTipLine = 6,  // the back and ranking buttons' tips
  kFirstAcceptLine = 10,
  kFirstRefuseLine = 30,
};

float W() { return Globals.ScreenWidthF; }
float H() { return Globals.ScreenHeightF; }

}  // namespace

void TLobby::DrawPlayerFigures() {
  const TLobbyState& s = LobbyState;
  const float x = 0.95f * W();
  const std::string place = std::to_string(PlayerPlace(ladder_.Count, s.PlayerRank));
  DrawTextRight(LobbyText(kPlaceLine) + " " + place, kGrey, 5, x, 0.09f * H(), true);
  DrawTextRight(Profile.ProfileName, gfx::kWhite, 1, x, 0.15f * H(), true);
  DrawTextRight(player_->BodyName, gfx::kWhite, 2, x, 0.2f * H(), true);
  DrawTextRight(FormatPower(player_->MaxPower), gfx::kWhite, 2, x, 0.25f * H(), true);
}

// Draws the shown racer and, as the challenge proceeds, the stake and the answer beside it.
// Figures come from the loaded car when there is one and otherwise from the racer's entry, so the
// panel can be drawn without the car. Buttons under the pointer are recorded in HoveredButton.
void TLobby::DrawOpponentPanel(double dtS) {
  TLobbyState& s = LobbyState;
  const int n = s.ShownOpponent;
  const TOpponentEntry& entry = Opponents[std::size_t(n)];
  const float x = 0.05f * W();
  DrawTextLeft(LobbyText(kPlaceLine) + " " + std::to_string(EntryPlace(ladder_.Count, s.PlayerRank, n)), kGrey, 5,
               x, 0.74f * H(), true);
  DrawTextLeft(entry.Nick, gfx::kWhite, 1, x, 0.8f * H(), true);
  DrawTextLeft(opponent_ ? opponent_->BodyName : entry.BodyName, gfx::kWhite, 2, x, 0.85f * H(), true);
  // The power is shown only for a racer already beaten; for the others the line stays empty.
  if (ladder_.IsBeaten(n)) {
    // The mark follows the nick, so its place is measured with two spaces added and in the same
    // font, 1, as the nick above.
    DrawImage("ok", kGreen, true, x + MeasureTextWidth(entry.Nick + "  ", 1), 0.8f * H(), 0.02f * W(), 0.02f * W());
    DrawTextLeft(FormatPower(opponent_ ? opponent_->MaxPower : entry.MaxPower), gfx::kWhite, 2, x, 0.9f * H(), true);
  }

  if (TextButtonLeft(LobbyText(kChallengeLine), kDarkGreen, kGreen, 0.3f * W(), 0.85f * H(), 2, true))
    s.HoveredButton = LobbyButton::Challenge;
  if (TextButtonLeft(LobbyText(kNextLine), kDarkRed, kRed, 0.3f * W(), 0.9f * H(), 2, true))
    s.HoveredButton = LobbyButton::NextOpponent;

  // The stake controls appear only while the challenge is open. The answer has its own flag and is
  // drawn whether or not they are.
  if (s.ChallengeOpen) {
    const float x0 = 0.4f * W();
    DrawTextLeft(LobbyText(kStakeLine), kDimGrey, 5, x0, 0.8f * H(), true);
    DrawTextLeft(FormatMoney(Globals.RaceStake), kGrey, 2, x0, 0.85f * H(), true);
    if (ImageButton("but8", x0 + 0.084f * W(), 0.8f * H(), 0.02f * W())) s.HoveredButton = LobbyButton::StakeUp;
    if (ImageButton("but9", x0 + 0.063f * W(), 0.8f * H(), 0.02f * W())) s.HoveredButton = LobbyButton::StakeDown;
    if (TextButtonLeft(LobbyText(kRaceLine), kDarkGreen, kGreen, x0, 0.9f * H(), 2, true))
      s.HoveredButton = LobbyButton::Propose;
  }
  if (s.ChallengeMade) DrawAnswer(dtS);
}

// Draws the reply and, after an acceptance, also moves the route draw on by dtS. The draw
// therefore advances only in frames that show this panel, and stands still while the lobby is
// paused.
void TLobby::DrawAnswer(double dtS) {
  TLobbyState& s = LobbyState;
  const float x1 = 0.6f * W();
  if (!s.Accepted) {
    DrawTextLeft(Opponents[std::size_t(s.ShownOpponent)].Nick, kHalfWhite, 5, x1, 0.85f * H(), true);
    DrawTextLeft(LobbyText(kFirstRefuseLine + std::size_t(s.ReplyIndex)), kRed, 2, x1, 0.9f * H(), true);
    return;
  }
  DrawTextLeft(LobbyText(kFirstAcceptLine + std::size_t(s.ReplyIndex)), kGreen, 2, x1, 0.9f * H(), true);
  // MessageTimer splits the answer into stages: at 2 or more only the reply shows, at 1.5 the
  // flickering route names, at 0.5 the chosen route.
  if (s.MessageTimer >= 2) return;
  DrawTextCentered(LobbyText(kRouteLine), gfx::kWhite, 2, 0.5f * W(), 0.1f * H(), true);
  const auto routeName = [this](int route) { return track_->GetRouteName(route); };
  // The step comes before the names are drawn, so they reflect this frame's state. Its true result
  // triggers the sound.
  if (StepRouteDraw(s, Globals.SelectedRoute, track_->CountRoutes(), routeName, dtS, GameRandomPick) &&
      SoundManager)
    SoundManager->PlaySound("ok.ogg", 0);
  if (s.MessageTimer > 1)
    DrawTextCentered(s.FlickerRouteName, kHalfGreen, 2, 0.5f * W(), 0.15f * H(), true);
  if (s.MessageTimer < 1) DrawTextCentered(s.SelectedRouteName, kGreen, 2, 0.5f * W(), 0.15f * H(), true);
}

void TLobby::DrawStatusLine() {
  // A line the text file does not have becomes an empty string, so a short file leaves a gap
  // instead of being read past its end.
  auto garage = [this](std::size_t line) { return line < garageTexts_.Count() ? garageTexts_.Line(line) : ""; };
  const std::string text = garage(0) + " " + FormatMoney(Profile.Money) + ", " + garage(1) + " " +
                           std::to_string(Profile.Day) + ", " + garage(2) + " " + std::to_string(Profile.Respect);
  DrawTextRight(text, kHalfWhite, 5, 0.98f * W(), 0.97f * H(), true);
}

void TLobby::DrawCornerButtons() {
  TLobbyState& s = LobbyState;
  if (ImageButton("but6", 0.03f * W(), 0.05f * H(), 0.04f * W())) s.HoveredButton = LobbyButton::Back;
  if (ImageButton("but15", 0.072f * W(), 0.05f * H(), 0.04f * W())) s.HoveredButton = LobbyButton::Ranking;
}

// Draws the layer from back to front and finds the hovered button on the way. Without a 2D screen
// it returns at once, so the hover state and the route draw do not change either.
void TLobby::DrawOverlay(double dtS) {
  if (!TV.Screen2D) return;
  TLobbyState& s = LobbyState;
  gfx::Screen2D& screen = *TV.Screen2D;
  screen.BeginBatch();
  DrawImage("usedcarstop", gfx::kWhite, true, 0.5f * W(), 0.5f * H(), W(), H());
  if (!s.Paused) {
    DrawPlayerFigures();
    // Cleared before the racer's panel and the corner buttons are drawn, since each of them only
    // sets it when the pointer is on a button.
    s.HoveredButton = LobbyButton::None;
    if (s.OpponentArrived) DrawOpponentPanel(dtS);
  }
  DrawCornerButtons();
  // The batch is closed before the debug figures, dialogs and ranking; the cursor gets a batch of
  // its own later so that it lies over them.
  screen.EndBatch();

  if (DebugState.DebugOverlay) {
    DrawHud(0);
    if (opponent_) driver_->DrawAIDebug(*opponent_);
  }
  DrawStatusLine();
  if (s.Paused) HydroLobbyPauseDialog();
  if (s.RankingShown) DrawLobbyRanking();
  if (s.HoveredButton == LobbyButton::Back || s.HoveredButton == LobbyButton::Ranking)
    DrawTextLeft(LobbyText(kFirstTipLine + std::size_t(s.HoveredButton - LobbyButton::Back)), gfx::kWhite, 5, float(MouseState.MouseX),
                 float(MouseState.MouseY) + 0.03f * W(), true);
  screen.BeginBatch();
  DrawCursor("cursor");
  screen.EndBatch();
  // The fade comes last so that it covers the cursor and the dialogs too.
  DrawFade();
}
