#pragma once
// The lobby's rules that need no screen: where the player stands on a
// track's ladder, the places shown for the player and the other racers, the
// nine-row window of the ranking screen, which racer drives up next, the
// stake's caps and the racer's answer to a challenge. The lobby calls them
// from its frame; the tests call them alone.
//
// The ladder is the track's opponent list sorted by power to mass, entry 1
// the weakest car and entry Count the strongest. A racer counts as beaten by
// the section it came from, so a beaten mark survives a change of order.
#include <array>
#include <functional>
#include <vector>

#include "car/opponents.h"

struct TSaveGame;

// The beaten marks of a ladder, by entry 1..Count (index 0 unused).
struct TLadder {
  int Count = 0;
  std::array<bool, kOpponentEntries + 1> Beaten{};
  // Entries outside 1..Count are never beaten.
  bool IsBeaten(int entry) const { return entry >= 1 && entry <= Count && Beaten[std::size_t(entry)]; }
};
// The ladder of `track` as the profile has it: each entry beaten when its
// section is marked for the track.
TLadder LadderOf(const TSaveGame& save, int track, const TOpponentTable& table);

// The first entry not yet beaten, counting from 1; Count + 1 once all are.
int FindPlayerRank(const TLadder& ladder);
// The player's place on the track: Count - rank + 2 (as the race stores it).
int PlayerPlace(int count, int playerRank);
// The place shown for entry n: the racers the player has beaten stand
// below the player, so they move one place down.
int EntryPlace(int count, int playerRank, int entry);

// The ranking screen's window: nine entries starting five above the
// player's rank (never before entry 1).
struct TRankingWindow {
  int FirstRow = 1, LastRow = 9;
};
TRankingWindow RankingWindowAround(int playerRank);
// The window moved by `rows` entries (the developer keys), LastRow following.
TRankingWindow MoveRankingWindow(const TRankingWindow& window, int rows);

// One line of the ranking screen: the player's own or a ladder entry's,
// with its place and its row (1 the first below the title).
struct TRankingRow {
  bool Player = false;
  int Entry = 0;  // the ladder entry (the player's rank for the player's row)
  int Place = 0;
  int Row = 0;
};
// The rows of the window: every used entry from FirstRow to LastRow, and the
// player's row where the rank falls inside the window; entries from the
// player's rank on are shown one row lower, below the player.
std::vector<TRankingRow> RankingRows(const TRankingWindow& window, int playerRank, int count);

// A whole number low..high, both included (the game's generator in play).
using RandomPick = std::function<int(int low, int high)>;

// Who drives up next, when nobody was called from the ranking: the strongest
// entry once the player stands at its rank; otherwise a draw among the rank
// and the three entries above it (capped at the window's last row and at
// Count) until one comes up that is not beaten and did not just leave
// (after 16 tries the one that left may come again). When no entry of the
// draw can qualify (the window was moved below the rank), the unbeaten
// entry nearest the draw's range comes; -1 when every entry is beaten.
// `lastShown` is updated as the draw goes. `onTry` sees each drawn entry.
int DrawNextOpponent(const TLadder& ladder, int playerRank, int lastRow, int& lastShown, const RandomPick& random,
                     const std::function<void(int entry)>& onTry = {});

// The most the stake may be against entry n on `track` with `money` at hand:
// never more than the money; on track 4 at most (n / 5 + 1) x 800 and 7000
// (half the first cap against a beaten racer), on other tracks at most
// (n / 5 + 1) x 400 x track and track x 3500 (half the first cap again for
// a beaten one); never below 0.
int LimitStake(int stake, int money, int track, int entry, bool beaten);
// The least a racer races for: (n / 10 + 1) x 50.
int MinimumStake(int entry);

// The racer's answer: an unbeaten one accepts, a beaten one half of the
// time (one draw of 1..2, made only for a beaten racer); below the minimum
// stake nobody does. The reply line is drawn 0..8 either way.
struct TChallengeAnswer {
  bool Accepted = false;
  int ReplyIndex = 0;
};
TChallengeAnswer AnswerChallenge(int entry, bool beaten, int stake, const RandomPick& random);
