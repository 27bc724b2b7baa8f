// The lobby's numbers: the player's rank and places on a ladder, the
// ranking window and its rows, who drives up next, the stake's caps and the
// racer's answer.
#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <memory>

#include "career/profiles.h"
#include "career/save_game.h"
#include "modes/lobby_rules.h"
#include "lobby/scripted_random.h"

namespace {

TLadder Ladder(int count, std::initializer_list<int> beaten) {
  TLadder l;
  l.Count = count;
  for (int n : beaten) l.Beaten[std::size_t(n)] = true;
  return l;
}

TEST(LobbyLadder, RankPlaceAndWindowFollowTheBeatenEntries) {
  struct Case {
    const char* What;
    int Count;
    std::initializer_list<int> Beaten;
    int Rank, Place, FirstRow, LastRow;
  };
  const Case cases[] = {
      {"entries 1 and 2 beaten", 10, {1, 2}, 3, 9, 1, 9},
      {"nobody beaten: last but one place", 10, {}, 1, 11, 1, 9},
      {"a gap: the first unbeaten counts", 10, {1, 2, 4, 5}, 3, 9, 1, 9},
      {"seven beaten: the window starts five above", 10, {1, 2, 3, 4, 5, 6, 7}, 8, 4, 3, 11},
      {"everybody beaten: first place", 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 11, 1, 6, 14},
      {"an empty list", 0, {}, 1, 1, 1, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const TLadder ladder = Ladder(c.Count, c.Beaten);
    const int rank = FindPlayerRank(ladder);
    EXPECT_EQ(rank, c.Rank);
    EXPECT_EQ(PlayerPlace(c.Count, rank), c.Place);
    const TRankingWindow w = RankingWindowAround(rank);
    EXPECT_EQ(w.FirstRow, c.FirstRow);
    EXPECT_EQ(w.LastRow, c.LastRow);
  }
}

TEST(LobbyLadder, BeatenMarksFollowTheSectionNotTheSortedEntry) {
  auto save = std::make_unique<TSaveGame>();
  NewProfile(*save);
  auto table = std::make_unique<TOpponentTable>();
  table->OpponentCount = 3;
  // Sorted by power: entry 1 came from section 7, entry 2 from 2, entry 3 from 5.
  const int sections[] = {0, 7, 2, 5};
  for (int n = 1; n <= 3; ++n) table->Opponents[std::size_t(n)].Section = sections[n];
  save->Beaten(2, 7) = 1;
  save->Beaten(2, 5) = 1;
  save->Beaten(1, 2) = 1;  // another track's mark
  const TLadder ladder = LadderOf(*save, 2, *table);
  EXPECT_TRUE(ladder.IsBeaten(1));
  EXPECT_FALSE(ladder.IsBeaten(2));
  EXPECT_TRUE(ladder.IsBeaten(3));
  EXPECT_FALSE(ladder.IsBeaten(4)) << "past the list nobody is beaten";
  EXPECT_EQ(FindPlayerRank(ladder), 2);
}

TEST(LobbyRanking, RowsPutThePlayerBetweenTheBeatenAndTheRest) {
  // N = 10, entries 1 and 2 beaten: 11. and 10. above the player's 9.,
  // entry 3 takes 8. one row lower, and so on down to entry 9 in 2.
  const std::vector<TRankingRow> rows = RankingRows({1, 9}, 3, 10);
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_FALSE(rows[0].Player);
  EXPECT_EQ(rows[0].Entry, 1);
  EXPECT_EQ(rows[0].Place, 11);
  EXPECT_EQ(rows[1].Place, 10);
  EXPECT_TRUE(rows[2].Player);
  EXPECT_EQ(rows[2].Place, 9);
  EXPECT_EQ(rows[2].Row, 3);
  for (std::size_t i = 3; i < rows.size(); ++i) {
    const TRankingRow& r = rows[i];
    EXPECT_EQ(r.Entry, int(i));
    EXPECT_EQ(r.Row, int(i) + 1);
    EXPECT_EQ(r.Place, EntryPlace(10, 3, r.Entry)) << "the panel and the ranking agree";
  }
  EXPECT_EQ(rows.back().Place, 2);

  // A window reaching past the list shows only the entries there are; the
  // player's row comes only where the rank falls in the window.
  const std::vector<TRankingRow> tail = RankingRows({6, 14}, 11, 10);
  ASSERT_EQ(tail.size(), 6u);
  EXPECT_EQ(tail.front().Entry, 6);
  EXPECT_TRUE(tail.back().Player);
  EXPECT_EQ(tail.back().Place, 1);
  EXPECT_EQ(RankingRows({9, 17}, 3, 10).front().Row, 2) << "below the player: shifted a row";
}

TEST(LobbyDraw, TheNextRacerComesFromTheRankAndTheThreeAbove) {
  const TLadder ladder = Ladder(10, {1, 2});
  // Each draw of 3..6 gives that entry; the window's last row caps it.
  for (int v = 3; v <= 6; ++v) {
    ScriptedRandom random({v});
    int last = -1;
    EXPECT_EQ(DrawNextOpponent(ladder, 3, 9, last, random.Pick()), v);
    EXPECT_EQ(random.Ranges().front(), std::make_pair(3, 6));
  }
  ScriptedRandom capped({6});
  int last = -1;
  EXPECT_EQ(DrawNextOpponent(ladder, 3, 4, last, capped.Pick()), 4) << "capped at the window";
  // The strongest entry once the player stands at its rank: no draw.
  ScriptedRandom none({});
  EXPECT_EQ(DrawNextOpponent(Ladder(10, {1, 2, 3, 4, 5, 6, 7, 8, 9}), 10, 14, last, none.Pick()), 10);
  EXPECT_TRUE(none.Ranges().empty());
}

TEST(LobbyDraw, RedrawsBeatenAndJustLeftRacersUntilTheSixteenthTry) {
  const TLadder ladder = Ladder(10, {1, 2, 4});
  {
    // 4 is beaten, 3 just left: the draw goes on to 5.
    ScriptedRandom random({4, 3, 4, 5});
    int last = 3;
    EXPECT_EQ(DrawNextOpponent(ladder, 3, 9, last, random.Pick()), 5);
    EXPECT_EQ(random.Ranges().size(), 4u);
  }
  {
    // Only 3 ever comes up: after sixteen tries it may come again.
    ScriptedRandom random(std::vector<int>(20, 3));
    int last = 3;
    EXPECT_EQ(DrawNextOpponent(ladder, 3, 9, last, random.Pick()), 3);
    EXPECT_EQ(random.Ranges().size(), 16u);
    EXPECT_EQ(last, -1);
  }
}

TEST(LobbyDraw, WithoutACandidateTheNearestUnbeatenComesOrNobody) {
  // The developer keys moved the window below the rank: every draw would
  // give the beaten entry 5, so the nearest unbeaten one comes, undrawn.
  const TLadder ladder = Ladder(10, {1, 2, 3, 4, 5, 6, 7});
  ScriptedRandom random({});
  int last = -1;
  EXPECT_EQ(DrawNextOpponent(ladder, 8, 5, last, random.Pick()), 8);
  EXPECT_TRUE(random.Ranges().empty());
  const TLadder all = Ladder(3, {1, 2, 3});
  EXPECT_EQ(DrawNextOpponent(all, 4, 9, last, random.Pick()), -1);
}

TEST(LobbyStake, CapsByTrackEntryAndBeatenState) {
  struct Case {
    const char* What;
    int Stake, Money, Track, Entry;
    bool Beaten;
    int Expected;
  };
  const Case cases[] = {
      {"track 2, entry 7: k = 2, cap 1600", 5000, 14000, 2, 7, false, 1600},
      {"beaten: half", 5000, 14000, 2, 7, true, 800},
      {"less money than the cap", 5000, 1200, 2, 7, false, 1200},
      {"under every cap", 300, 14000, 2, 7, false, 300},
      {"track 4, entry 12: k = 3, cap 2400", 9000, 14000, 4, 12, false, 2400},
      {"track 4 beaten", 9000, 14000, 4, 12, true, 1200},
      {"track 4 never above 7000", 9000, 14000, 4, 45, false, 7000},
      {"track 1, entry 40: the track's cap 3500", 9000, 14000, 1, 40, false, 3500},
      {"track 3, entry 0: k = 1", 9000, 14000, 3, 0, false, 1200},
      {"below 0 comes back to 0", -100, 14000, 1, 1, false, 0},
      {"debt: 0", 100, -50, 1, 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(LimitStake(c.Stake, c.Money, c.Track, c.Entry, c.Beaten), c.Expected);
  }
}

TEST(LobbyAnswer, UnbeatenAcceptBeatenHalfTheTimeNobodyBelowTheMinimum) {
  EXPECT_EQ(MinimumStake(1), 50);
  EXPECT_EQ(MinimumStake(9), 50);
  EXPECT_EQ(MinimumStake(10), 100);
  EXPECT_EQ(MinimumStake(25), 150);
  struct Case {
    const char* What;
    int Entry;
    bool Beaten;
    int Stake;
    std::vector<int> Draws;
    bool Accepted;
    int Reply;
  };
  const Case cases[] = {
      {"unbeaten: the only draw is the reply", 3, false, 100, {7}, true, 7},
      {"40 against entry 1 is refused", 1, false, 40, {2}, false, 2},
      {"the minimum itself is enough", 10, false, 100, {0}, true, 0},
      {"beaten, drawn 1: accepted", 3, true, 100, {1, 8}, true, 8},
      {"beaten, drawn 2: refused", 3, true, 100, {2, 4}, false, 4},
      {"beaten, drawn 1, below the minimum", 1, true, 40, {1, 5}, false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    ScriptedRandom random(c.Draws);
    const TChallengeAnswer a = AnswerChallenge(c.Entry, c.Beaten, c.Stake, random.Pick());
    EXPECT_EQ(a.Accepted, c.Accepted);
    EXPECT_EQ(a.ReplyIndex, c.Reply);
    EXPECT_EQ(random.Ranges().back(), std::make_pair(0, 8));
    EXPECT_EQ(random.Ranges().size(), c.Draws.size());
  }
}

}  // namespace
