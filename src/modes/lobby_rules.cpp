/*
 * Builds a snapshot of a track's ladder from the save and the opponent table, and derives the
 * lobby's decisions from it. The player's rank is the first unbeaten entry, and the places, the
 * ranking window and the draw of the next racer are worked out from that rank. The stake limits
 * and the racer's answer need only an entry number and its beaten mark beside the money, track and
 * stake. Nothing is kept here between calls: the caller holds lastShown, and chance comes in
 * through the RandomPick passed in.
 */
#include "modes/lobby_rules.h"

#include <algorithm>

#include "career/save_game.h"

namespace {

constexpr int kDrawSpan = 3;          // the rank and the three entries above it
constexpr int kTriesBeforeRepeat = 16;
constexpr int kWindowAbove = 5, kWindowRows = 9;

bool SectionBeaten(const TSaveGame& save, int track, int section) {
  // A track or section outside the save's table counts as unbeaten and is not looked up.
  if (track < 1 || track > save_layout::kTrackCount) return false;
  if (section < 1 || section > save_layout::kOpponentsPerTrack) return false;
  return save.Beaten(track, section) != 0;
}

int CapToLadder(int entry, int lastRow, int count) { return std::min({entry, lastRow, count}); }

// The unbeaten entry nearest `from` (the lower one of two as near), -1 none.
int NearestUnbeaten(const TLadder& ladder, int from) {
  for (int d = 0; d < ladder.Count; ++d) {
    for (int n : {from - d, from + d})
      if (n >= 1 && n <= ladder.Count && !ladder.IsBeaten(n)) return n;
  }
  return -1;
}

}  // namespace

TLadder LadderOf(const TSaveGame& save, int track, const TOpponentTable& table) {
  TLadder ladder;
  // The clamp keeps n inside Beaten, whose last index is kOpponentEntries.
  ladder.Count = std::clamp(table.OpponentCount, 0, kOpponentEntries);
  for (int n = 1; n <= ladder.Count; ++n)
    ladder.Beaten[std::size_t(n)] = SectionBeaten(save, track, table.Opponents[std::size_t(n)].Section);
  return ladder;
}

int FindPlayerRank(const TLadder& ladder) {
  int n = 1;
  while (n <= ladder.Count && ladder.IsBeaten(n)) ++n;
  return n;
}

int PlayerPlace(int count, int playerRank) { return count - playerRank + 2; }

int EntryPlace(int count, int playerRank, int entry) {
  // With 10 entries and rank 4 the player is 8th, entry 3 is 10 - 3 + 2 = 9th and entry 4 is 10 -
  // 4 + 1 = 7th, so no place is shown twice.
  return entry < playerRank ? count - entry + 2 : count - entry + 1;
}

TRankingWindow RankingWindowAround(int playerRank) {
  TRankingWindow w;
  w.FirstRow = std::max(playerRank - kWindowAbove, 1);
  w.LastRow = w.FirstRow + kWindowRows - 1;
  return w;
}

TRankingWindow MoveRankingWindow(const TRankingWindow& window, int rows) {
  TRankingWindow w;
  w.FirstRow = window.FirstRow + rows;
  w.LastRow = w.FirstRow + kWindowRows - 1;
  return w;
}

std::vector<TRankingRow> RankingRows(const TRankingWindow& window, int playerRank, int count) {
  std::vector<TRankingRow> rows;
  int shift = 0;
  for (int n = window.FirstRow; n <= window.LastRow; ++n) {
    // With FirstRow 1 and rank 6, entry 5 takes row 5, the player row 6 and entry 6 row 7, so nine
    // entries can fill ten rows.
    if (n >= playerRank) shift = 1;
    if (n == playerRank)
      rows.push_back({true, n, PlayerPlace(count, playerRank), n - window.FirstRow + 1});
    if (n >= 1 && n <= count) rows.push_back({false, n, count - n - shift + 2, n + shift - window.FirstRow + 1});
  }
  return rows;
}

int DrawNextOpponent(const TLadder& ladder, int playerRank, int lastRow, int& lastShown, const RandomPick& random,
                     const std::function<void(int entry)>& onTry) {
  const int count = ladder.Count;
  if (playerRank == count) return count;
  // The draw can only end on an unbeaten entry of its range; without one
  // (the window moved below the rank) it would never end.
  bool anyUnbeaten = false;
  for (int v = playerRank; v <= playerRank + kDrawSpan; ++v) {
    const int n = CapToLadder(v, lastRow, count);
    if (n >= 1 && !ladder.IsBeaten(n)) anyUnbeaten = true;
  }
  if (!anyUnbeaten) return NearestUnbeaten(ladder, CapToLadder(playerRank, lastRow, count));
  for (int tries = 1;; ++tries) {
    // Capping folds high draws onto the last entry: at rank 9 of 10, draws 9..12 give 9 once and
    // 10 three times, if lastRow allows 10.
    const int n = CapToLadder(random(playerRank, playerRank + kDrawSpan), lastRow, count);
    if (onTry) onTry(n);
    // Forgetting lastShown also ends the loop when that racer is the only unbeaten one in range.
    if (tries >= kTriesBeforeRepeat) lastShown = -1;
    if (n >= 1 && n != lastShown && !ladder.IsBeaten(n)) return n;
  }
}

int LimitStake(int stake, int money, int track, int entry, bool beaten) {
  // Entry 12 gives k = 3, so on track 2 the cap is 3 x 400 x 2 = 2400, or 1200 once beaten.
  const int k = entry / 5 + 1;
  stake = std::min(stake, money);
  if (track == 4) {
    stake = std::min({stake, k * 800, 7000});
    if (beaten) stake = std::min(stake, k * 400);
  } else {
    stake = std::min({stake, k * 400 * track, track * 3500});
    if (beaten) stake = std::min(stake, k * 200 * track);
  }
  return std::max(stake, 0);
}

int MinimumStake(int entry) { return (entry / 10 + 1) * 50; }

TChallengeAnswer AnswerChallenge(int entry, bool beaten, int stake, const RandomPick& random) {
  TChallengeAnswer a;
  a.Accepted = !beaten || random(1, 2) == 1;
  if (stake < MinimumStake(entry)) a.Accepted = false;
  a.ReplyIndex = random(0, 8);
  return a;
}
