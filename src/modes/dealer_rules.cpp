/*
 * Decides which cars stand on the lot and holds the small sums behind the stars, the arrows, the
 * fly-in and the passing car. PlanLot sets the fixed cars of the first day and leaves the
 * remaining spots to PickLotBodies. Chance comes in through a function argument, so the same draws
 * give the same lot. The list of recent bodies is the one piece of shared state here, and the
 * functions take it as an argument instead of reading it.
 */
#include "modes/dealer_rules.h"

#include <algorithm>

std::vector<std::string> RecentLotBodies;

namespace {

bool Holds(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

std::vector<std::string> PickLotBodies(const std::vector<std::string>& bodies,
                                       const std::vector<std::string>& recent, int count,
                                       const std::function<int(int)>& randomIndex,
                                       std::vector<std::string> placed) {
  std::vector<std::string> picked = std::move(placed);
  // With no bodies every draw would fail and the loop below would not end.
  if (bodies.empty()) return picked;
  // Fresh bodies first, then the previous visit's, then anything: the lot
  // always fills, and repeats come only when the data holds too few bodies.
  auto draw = [&](auto&& allowed) {
    std::vector<const std::string*> pool;
    for (const std::string& b : bodies)
      if (allowed(b)) pool.push_back(&b);
    // Returning here also keeps randomIndex from being called with 0.
    if (pool.empty()) return false;
    picked.push_back(*pool[static_cast<std::size_t>(randomIndex(static_cast<int>(pool.size())))]);
    return true;
  };
  // With bodies a, b, c, recent a and b, and a count of 5, c comes first, then a and b in either
  // order, then two repeats.
  while (static_cast<int>(picked.size()) < count) {
    if (draw([&](const std::string& b) { return !Holds(picked, b) && !Holds(recent, b); })) continue;
    if (draw([&](const std::string& b) { return !Holds(picked, b); })) continue;
    draw([](const std::string&) { return true; });
  }
  return picked;
}

std::vector<LotCarPlan> PlanLot(int day, const std::vector<std::string>& bodies,
                                const std::vector<std::string>& recent,
                                const std::function<int(int)>& randomIndex) {
  std::vector<LotCarPlan> plan;
  std::vector<std::string> placed;
  if (day == 1)
    for (const LotCarChoice& c : kFirstDayLot) {
      plan.push_back({c.Body, c.Engine});
      placed.push_back(c.Body);
    }
  const std::vector<std::string> all = PickLotBodies(bodies, recent, kLotCars, randomIndex, placed);
  // The picks begin with the placed bodies, so copying starts after them: at index 4 on the first
  // day, at 0 on others.
  for (std::size_t i = plan.size(); i < all.size(); ++i) plan.push_back({all[i], {}});
  return plan;
}

int LotCarStars(int maxPower, int massKg) {
  if (massKg <= 0) return 1;
  // The factor is a double, which avoids integer division: 150 hp at 1200 kg give 125 per tonne,
  // past the 100 step alone, so two stars.
  const double perTonne = maxPower * 1000.0 / massKg;
  int stars = 1;
  for (double step : {100.0, 140.0, 180.0, 230.0})
    if (perTonne >= step) ++stars;
  return stars;
}

int PreviousLotCar(int selected) { return selected <= 1 ? kLotCars : selected - 1; }
int NextLotCar(int selected) { return selected >= kLotCars ? 1 : selected + 1; }

double FlyInStep(double progress, double frameMs, bool skip) {
  if (skip) return 1;
  return std::min(1.0, progress + frameMs * kFlyInRatePerMs);
}

double PassingTimerStep(double seconds, double frameMs) { return std::max(0.0, seconds - frameMs / 1000); }
