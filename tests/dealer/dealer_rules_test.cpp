// The used-car lot's rules: which bodies a visit offers, the buy button's
// threshold, the arrows, the fly-in and the passing car's clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "modes/dealer_rules.h"

namespace {

// A fixed sequence of draws, so a visit is the same every run.
std::function<int(int)> Draws(unsigned seed) {
  // The closure owns its state by value, so each Draws(seed) starts the same sequence afresh and
  // one visit cannot shift the draws of the next. The unsigned arithmetic wraps by definition on
  // overflow.
  return [state = seed](int n) mutable {
    state = state * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short periods, so the upper half is used. The
    // shift leaves 0 to 65535 and the remainder gives 0 to n - 1; n must not be 0.
    return static_cast<int>((state >> 16) % static_cast<unsigned>(n));
  };
}

std::vector<std::string> Bodies(int n) {
  std::vector<std::string> b;
  for (int i = 0; i < n; ++i) b.push_back("body" + std::to_string(i));
  return b;
}

std::vector<std::string> BodiesOf(const std::vector<LotCarPlan>& plan) {
  std::vector<std::string> b;
  for (const LotCarPlan& p : plan) b.push_back(p.Body);
  return b;
}

// An empty list shares nothing, so a first visit with no history passes the check.
bool Shares(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  return std::any_of(a.begin(), a.end(), [&](const std::string& x) { return std::count(b.begin(), b.end(), x) > 0; });
}

std::size_t Distinct(const std::vector<std::string>& a) { return std::set<std::string>(a.begin(), a.end()).size(); }

TEST(DealerLot, TheFirstDayOffersTheSameFourCarsWhateverCameBefore) {
  const std::vector<std::string> shipped = {"bellamar", "esperon", "marisol", "solano", "tacana", "toluca", "vireo"};
  // The second history names five of the seven bodies. A first day that avoided them would have
  // only bellamar and esperon left, so a lot that heeds the history would show up here.
  const std::vector<std::vector<std::string>> before = {{}, {"tacana", "vireo", "toluca", "solano", "marisol"}};
  for (unsigned seed = 1; seed <= 20; ++seed)
    for (const auto& recent : before) {
      const std::vector<LotCarPlan> plan = PlanLot(1, shipped, recent, Draws(seed));
      ASSERT_EQ(plan.size(), 5u);
      for (std::size_t k = 0; k < kFirstDayLot.size(); ++k) {
        EXPECT_EQ(plan[k].Body, kFirstDayLot[k].Body);
        EXPECT_EQ(plan[k].Engine, kFirstDayLot[k].Engine);
      }
      EXPECT_TRUE(plan[4].Engine.empty()) << "the fifth spot is drawn";
      std::vector<std::string> four = BodiesOf(plan);
      four.pop_back();
      EXPECT_FALSE(Shares({plan[4].Body}, four)) << "and is none of the four";
    }
}

TEST(DealerLot, AVisitRepeatsNoBodyOfThePreviousOneWhileOthersRemain) {
  const std::vector<std::string> bodies = Bodies(12);
  std::vector<std::string> recent;
  for (unsigned seed = 1; seed <= 30; ++seed) {
    // The first argument starts at 3, which keeps the fixed first-day lot out of this test. Twelve
    // bodies less the five of the previous visit leave seven fresh ones for five spots.
    const std::vector<std::string> lot = BodiesOf(PlanLot(2 + int(seed), bodies, recent, Draws(seed)));
    ASSERT_EQ(lot.size(), 5u);
    EXPECT_EQ(Distinct(lot), 5u);
    EXPECT_FALSE(Shares(lot, recent)) << "visit " << seed;
    // Each lot becomes the history of the next visit, so the rule is checked along a chain of
    // thirty visits.
    recent = lot;
  }
}

TEST(DealerLot, TooFewBodiesStillFillTheLotFreshOnesFirst) {
  struct Case {
    int bodies;
    // With seven bodies, two are fresh and three of the old ones fill up. With three, a lot of
    // five has to repeat some, so only three are distinct.
    std::size_t distinct;
  } cases[] = {{7, 5}, {5, 5}, {3, 3}, {1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bodies);
    const std::vector<std::string> bodies = Bodies(c.bodies);
    const std::vector<std::string> recent(bodies.begin(), bodies.begin() + std::min(c.bodies, 5));
    const std::vector<std::string> lot = BodiesOf(PlanLot(4, bodies, recent, Draws(3)));
    ASSERT_EQ(lot.size(), 5u);
    EXPECT_EQ(Distinct(lot), c.distinct);
    // Only the case of seven bodies has any fresh ones; in the others the history holds every body
    // and this check has nothing to test.
    for (const std::string& fresh : bodies) {
      if (std::count(recent.begin(), recent.end(), fresh) == 0) {
        EXPECT_EQ(std::count(lot.begin(), lot.end(), fresh), 1) << fresh << " was not offered last time";
      }
    }
  }
}

TEST(DealerLot, TheBuyButtonNeedsTheWholePrice) {
  EXPECT_TRUE(BuyOffered(7000, 7000));
  EXPECT_FALSE(BuyOffered(6999, 7000));
  EXPECT_TRUE(BuyOffered(14000, 7000));
  EXPECT_FALSE(BuyOffered(-5, 0)) << "a debt buys nothing, not even a free car";
}

TEST(DealerLot, TheArrowsWrapRoundTheFiveSpots) {
  EXPECT_EQ(PreviousLotCar(1), 5);
  EXPECT_EQ(PreviousLotCar(4), 3);
  EXPECT_EQ(NextLotCar(5), 1);
  EXPECT_EQ(NextLotCar(4), 5);
}

TEST(DealerLot, TheFlyInTakesFiveSecondsUnlessSkipped) {
  double p = 0;
  int frames = 0;
  // The cap ends the test if the fly-in stops advancing. A step is 50 / 5000 = 0.01, and a hundred
  // of them may sum to just under 1, hence the tolerance of one frame below.
  while (p < 1 && frames < 1000) {
    p = FlyInStep(p, 50, false);
    ++frames;
  }
  EXPECT_NEAR(frames, 100, 1) << "five seconds of 50 ms frames";
  EXPECT_EQ(p, 1);
  EXPECT_DOUBLE_EQ(FlyInStep(p, 50000, false), 1) << "a long frame does not overshoot";
  EXPECT_DOUBLE_EQ(FlyInStep(0, 0, true), 1) << "Space ends it at once";
}

TEST(DealerLot, ThePassingCarsClockStopsAtZero) {
  EXPECT_DOUBLE_EQ(PassingTimerStep(5, 1000), 4);
  // The timer counts seconds and the frame milliseconds: 0.01 - 0.1 would be -0.09, which is held
  // at 0.
  EXPECT_DOUBLE_EQ(PassingTimerStep(0.01, 100), 0);
}

TEST(DealerLot, StarsGrowWithPowerPerTonne) {
  struct Case {
    int power, mass, stars;
  } cases[] = {{99, 1000, 1}, {100, 1000, 2}, {150, 1000, 3}, {180, 1000, 4}, {460, 2000, 5}, {300, 0, 1}};
  for (const Case& c : cases) EXPECT_EQ(LotCarStars(c.power, c.mass), c.stars) << c.power << "/" << c.mass;
}

}  // namespace
