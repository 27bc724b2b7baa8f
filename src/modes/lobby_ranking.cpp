// The ranking screen: nine places of the track's ladder around the
// player's, each racer's car with its engine, and for the ones the player
// has beaten their power and a green tick. A click on a racer's car calls
// that racer to the lobby next.
#include "car/car_unit.h"
#include "car/opponents.h"
#include "career/profiles.h"
#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/settings.h"
#include "common/unit_texts.h"
#include "common/widgets.h"
#include "modes/lobby_loop.h"
#include "platform/gfx/screen2d.h"

namespace {

const gfx::Color kGold{1, 0.8f, 0, 1}, kOrange{1, 0.5f, 0, 1};
const gfx::Color kHalfWhite{1, 1, 1, 0.5f}, kGreen{0, 1, 0, 1};

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

}  // namespace

void TLobby::DrawLobbyRanking() {
  TLobbyState& s = LobbyState;
  gfx::Screen2D& screen = *TV.Screen2D;
  const float w = Globals.ScreenWidthF, h = Globals.ScreenHeightF;
  screen.BeginBatch();
  DrawImage("blackbackh", gfx::kWhite, true, 0.5f * w, 0.5f * h, w, h);
  screen.EndBatch();

  screen.BeginBatch();
  const float x0 = 0.05f * w, y0 = 0.1f * h;
  if (Settings.debug)
    DrawTextLeft("ai_from_i: " + std::to_string(s.Window.FirstRow) + " ai_to_i: " + std::to_string(s.Window.LastRow) +
                     " player_place: " + std::to_string(s.PlayerRank),
                 kGold, 5, 0.2f * w, 0.1f * h, false);
  for (const TRankingRow& row : RankingRows(s.Window, s.PlayerRank, ladder_.Count)) {
    const float y = y0 + float(row.Row) * 0.07f * h;
    DrawTextRight(std::to_string(row.Place) + ".", kGold, 5, x0, y, false);
    if (row.Player) {
      DrawTextLeft(" " + Upper(Profile.ProfileName), kGold, 2, x0, y, false);
      DrawTextLeft(player_->BodyName + ", " + player_->EngineName + ", " + FormatPower(player_->MaxPower), kHalfWhite,
                   5, x0, y + 0.035f * h, false);
      continue;
    }
    const TOpponentEntry& e = Opponents[std::size_t(row.Entry)];
    if (!e.Used) continue;
    if (Settings.debug)
      DrawTextLeft("sort_id: " + std::to_string(row.Entry) + " f_id: " + std::to_string(e.Section) +
                       " hp: " + std::to_string(e.MaxPower) + " hpkg: " + std::to_string(e.PowerToMass),
                   kGold, 5, 0.4f * w, y, false);
    const std::string label = " " + e.BodyName;
    if (TextButtonLeft(label, gfx::kWhite, kOrange, x0, y, 2, false))
      s.HoveredButton = LobbyButton::RankingEntry + row.Entry;
    const bool beaten = ladder_.IsBeaten(row.Entry);
    DrawTextLeft(beaten ? e.EngineName + ", " + FormatPower(e.MaxPower) : e.EngineName, kHalfWhite, 5, x0,
                 y + 0.035f * h, false);
    if (beaten) DrawImage("ok", kGreen, true, x0 + MeasureTextWidth(label + "  ", 2), y, 0.02f * w, 0.02f * w);
  }
  // Over the darkened backdrop again: Back closes the ranking.
  DrawCornerButtons();
  screen.EndBatch();
}
