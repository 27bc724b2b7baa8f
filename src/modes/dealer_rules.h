#pragma once
// The used-car lot's rules, apart from drawing: which cars stand on the lot,
// when the buy button shows, browsing the five spots and the fly-in's end.
#include <array>
#include <functional>
#include <string>
#include <vector>

inline constexpr int kLotCars = 5;

struct LotCarChoice {
  const char* Body;
  const char* Engine;
};
// The first day's lot, spots 1 to 4: cheap, honest cars a new player can
// afford with the starting money (only three bodies come that cheap, so the
// Vireo stands twice, with either engine). Spot 5 is drawn at random as on
// any day.
inline constexpr std::array<LotCarChoice, 4> kFirstDayLot = {{
    {"tacana", "tacana_r4"},
    {"vireo", "vireo_r4"},
    {"toluca", "toluca_v6"},
    {"vireo", "vireo_v6"},
}};

// Bodies of the previous visit, kept for the whole run: a new visit offers
// others where it can.
extern std::vector<std::string> RecentLotBodies;

// Fills the lot up to `count` bodies from `bodies`, after the ones already
// `placed`. No body stands twice on the lot while there are enough of
// them, and none of `recent` (the previous visit) while enough others
// remain: when the fresh ones run out the rest come from the previous
// visit, and only when every body is on the lot already may one stand
// twice. randomIndex(n) gives 0..n-1.
std::vector<std::string> PickLotBodies(const std::vector<std::string>& bodies,
                                       const std::vector<std::string>& recent, int count,
                                       const std::function<int(int)>& randomIndex,
                                       std::vector<std::string> placed = {});

struct LotCarPlan {
  std::string Body;
  std::string Engine;  // empty: one of the body's engines at random
};
// The five cars of a visit on `day`: the first day's four and one more, or
// five drawn as above.
std::vector<LotCarPlan> PlanLot(int day, const std::vector<std::string>& bodies,
                                const std::vector<std::string>& recent,
                                const std::function<int(int)>& randomIndex);

// The buy button shows only when the money covers the price.
inline bool BuyOffered(long long money, long long price) { return money >= price; }

// The card's stars, 1 to 5, from horsepower per tonne: under 100 one star,
// then one more at 100, 140, 180 and 230 (a stock four-cylinder coupe has
// one or two, a big-block cruiser four or five).
int LotCarStars(int maxPower, int massKg);

// The arrows: "previous" steps down from 1 to 5, "next" up from 5 to 1.
int PreviousLotCar(int selected);
int NextLotCar(int selected);

// One step of the fly-in: its progress in 0..1 after a frame of frameMs;
// skip (Escape or Space with the left button up) ends it at once.
double FlyInStep(double progress, double frameMs, bool skip);
inline constexpr double kFlyInRatePerMs = 0.0002;

// The passing car: seconds until the next one, after a frame.
double PassingTimerStep(double seconds, double frameMs);
inline constexpr double kFirstPassingCarS = 5, kPassingCarEveryS = 25;
