// The garage's rules: the show ground's programme and the locks of the map,
// where "go" leads, the map's arrows, selling stored cars, and what a visit
// after a sale or on a short purse says.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "career/profiles.h"
#include "common/game_state.h"
#include "modes/garage_rules.h"
#include "ui/career_messages.h"

namespace {

using C = DayCompetition;

// Each test gets a career of its own, so a sale or boost in one cannot shift the sums of another.
// The 14000 written out in the tests below is the money NewProfile gives, so a new starting sum
// means new numbers there.
std::unique_ptr<TSaveGame> Career() {
  auto save = std::make_unique<TSaveGame>();
  NewProfile(*save);
  return save;
}

// Sets just the two fields the sale and the list are tested on, and leaves CurrentCar alone: a
// test that wants the car on the turntable sets it itself. The slot is not checked, so it must lie
// inside CarSlots.
void Store(TSaveGame& save, int slot, int value) {
  save.CarSlots[static_cast<std::size_t>(slot)].Used = 1;
  save.CarSlots[static_cast<std::size_t>(slot)].CarValue = value;
}

TEST(GarageMap, TheShowGroundFollowsTheDayAndTheTracksOpenByRespect) {
  struct Case {
    const char* what;
    int track, day, respect;
    bool hydraulics;
    bool open;
    std::uint8_t go;
  } cases[] = {
      {"day 13 has no show, even with hydraulics", 5, 13, 0, true, false, StateCode::Lobby},
      {"nor has day 17", 5, 17, 0, true, false, StateCode::Lobby},
      {"day 18 holds the freestyle", 5, 18, 0, true, true, StateCode::HydroFreeStyle},
      {"day 10 the hop", 5, 10, 0, true, true, StateCode::HydroJump},
      {"day 19 the dance", 5, 19, 0, true, true, StateCode::HydroDance},
      {"day 1 the dance", 5, 1, 0, true, true, StateCode::HydroDance},
      {"no hydraulics, no show", 5, 18, 999, false, false, StateCode::HydroFreeStyle},
      {"track 1 is always open", 1, 13, 0, false, true, StateCode::Lobby},
      {"track 2 is always open", 2, 3, 0, false, true, StateCode::Lobby},
      {"track 3 below 200 respect", 3, 2, 199, true, false, StateCode::Lobby},
      {"track 3 at 200", 3, 2, 200, false, true, StateCode::Lobby},
      {"track 4 below 40 respect", 4, 2, 39, false, false, StateCode::Lobby},
      {"track 4 at 40", 4, 2, 40, false, true, StateCode::Lobby},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The day goes through the calendar first, so a row tests the programme and the lock together:
    // day 18 gives index 8, the freestyle, which opens track 5 if the car has hydraulics.
    const C competition = CompetitionOfDay(c.day);
    EXPECT_EQ(TrackOpen(c.track, c.respect, c.hydraulics, competition), c.open);
    // A closed track has no target to compare, so the go value of a closed row is never read.
    if (c.open) {
      EXPECT_EQ(GoTargetState(c.track, competition), c.go);
    }
  }
}

TEST(GarageMap, TheProgrammeRepeatsEveryTenDays) {
  // The index is the last digit of the day: 13 and 17 fall on None, 10 on the hop, 19 on the
  // dance. Day 0 counts as a hop day.
  const C expected[10] = {C::Hop, C::Dance, C::Freestyle, C::None, C::Hop,
                          C::Dance, C::Freestyle, C::None, C::Freestyle, C::Dance};
  for (int day = 0; day < 40; ++day) EXPECT_EQ(CompetitionOfDay(day), expected[day % 10]) << "day " << day;
}

TEST(GarageMap, TheArrowsNeverLeaveTracksOneToFive) {
  // Seven clicks back from 1, then twelve on: the ends hold.
  int track = 1;
  for (int i = 0; i < 7; ++i) track = StepMapTrack(track, -1);
  EXPECT_EQ(track, 1);
  for (int i = 0; i < 12; ++i) {
    track = StepMapTrack(track, +1);
    // The first click gives 2, the fourth gives 5, and the eight after it must stay there.
    EXPECT_EQ(track, std::min(2 + i, 5));
  }
  // A step of 0 moves nothing, so these two calls show that the limits are applied even without a
  // click: 0 becomes 1 and 8 becomes 5.
  EXPECT_EQ(StepMapTrack(0, 0), 1) << "a track left outside the map by another mode comes back in";
  EXPECT_EQ(StepMapTrack(8, 0), 5);
}

TEST(GarageSale, PaysEightyPercentRoundedHalfToEven) {
  struct Case {
    int value, offer;
  } cases[] = {{10001, 8001}, {10005, 8004}, {10000, 8000}, {7000, 5600}, {1, 1}, {3, 2}, {0, 0}};
  // 10001 gives 8000.8 and pays 8001, while 3 gives 2.4 and pays 2, so neither cutting off the
  // fraction nor rounding up passes all rows.
  for (const Case& c : cases) EXPECT_EQ(SaleOffer(c.value), c.offer) << c.value;
}

TEST(GarageSale, SellingAnotherCarKeepsTheTurntableAndTheCurrentCarSelected) {
  auto save = Career();
  Store(*save, 2, 10001);
  Store(*save, 5, 9000);
  save->CurrentCar = 2;
  // Read before the sale, because SellCar adds the payment to the same field: 80% of 9000 is 7200.
  const std::int32_t money = save->Money;
  const SaleResult sale = SellCar(*save, 5);
  EXPECT_EQ(sale.Paid, 7200);
  EXPECT_EQ(save->Money, money + 7200);
  EXPECT_EQ(save->CarSlots[5].Used, 0);
  // The car on the turntable is still the same one, so there is nothing to load again.
  EXPECT_FALSE(sale.ReloadGarage);
  EXPECT_EQ(save->CurrentCar, 2);
  EXPECT_EQ(sale.SelectedSlot, 2);
}

TEST(GarageSale, SellingTheCurrentCarDrivesTheHighestRemainingOneOrNone) {
  auto save = Career();
  Store(*save, 1, 5000);
  Store(*save, 7, 6000);
  Store(*save, 23, 6000);  // beyond the list: never chosen
  save->CurrentCar = 1;
  // Slots 7 and 23 are both used, and 7 must win although 23 is higher, because the choice ends
  // with the listed slots.
  SaleResult sale = SellCar(*save, 1);
  EXPECT_TRUE(sale.ReloadGarage);
  EXPECT_EQ(save->CurrentCar, 7);
  EXPECT_EQ(sale.SelectedSlot, 7);

  sale = SellCar(*save, 7);
  EXPECT_TRUE(sale.ReloadGarage);
  EXPECT_EQ(save->CurrentCar, 0) << "the turntable is empty";
  // Both sales add up on the starting money: 80% of 5000 is 4000 and 80% of 6000 is 4800.
  EXPECT_EQ(save->Money, 14000 + 4000 + 4800);
}

TEST(GarageSale, AFreeOrUnlistedSlotSellsNothing) {
  auto save = Career();
  Store(*save, 23, 9000);
  // Slots 0 and 3 hold no car, 23 holds one but lies beyond the list, and 255 tries a number far
  // past it.
  for (int slot : {0, 3, 23, 255}) {
    const SaleResult sale = SellCar(*save, slot);
    EXPECT_EQ(sale.Paid, 0) << slot;
  }
  EXPECT_EQ(save->Money, 14000);
  // The unlisted car must also stay in its slot: a sale that paid 0 but cleared the slot would
  // pass the checks above.
  EXPECT_EQ(save->CarSlots[23].Used, 1);
}

TEST(GarageSale, TheListShowsTheUsedSlotsOfTheFirstTwentyTwo) {
  auto save = Career();
  // Stored out of order on purpose, since the list must come back ascending. 22 is the last slot
  // shown; 23 and 200 are used but left out.
  for (int slot : {22, 3, 23, 1, 200}) Store(*save, slot, 100);
  EXPECT_EQ(ListedCarSlots(*save), (std::vector<int>{1, 3, 22}));
  EXPECT_EQ(HighestListedSlot(*save), 22);
}

// The phone's rules as the garage meets them on its visits.
TEST(GarageVisits, SellingTheOnlyCarOnDayOneBringsTheFirstMessageBack) {
  auto save = Career();
  Store(*save, 1, 7000);
  save->CurrentCar = 1;
  // This visit has to come before the sale: it shows the message for a player with a car, so the
  // change to the other file below can be put down to the sale.
  EXPECT_EQ(ApplyGarageMessageRules(*save).Files, (std::vector<std::string>{"drugi.txt"}));
  SellCar(*save, 1);
  EXPECT_EQ(save->CurrentCar, 0);
  EXPECT_EQ(ApplyGarageMessageRules(*save).Files, (std::vector<std::string>{"pierwszy.txt"}));
}

TEST(GarageVisits, AShortPurseIsHelpedOnEveryVisitAndRespectMessagesComeOnce) {
  struct Visit {
    int money, respect;
    std::vector<std::string> files;
    int moneyAfter;
  };
  struct Case {
    const char* what;
    std::vector<Visit> visits;
  } cases[] = {
      {"money 50 on day 5, visit after visit",
       {{50, 0, {"brakkasy.txt"}, 300}, {50, 0, {"brakkasy.txt"}, 300}, {50, 0, {"brakkasy.txt"}, 300}}},
      {"money 60 on day 5", {{60, 0, {}, 60}, {60, 0, {}, 60}}},
      {"respect 45 and later 55",
       {{5000, 45, {"respekt50.txt"}, 5000}, {5000, 45, {}, 5000}, {5000, 55, {"respekt100.txt"}, 5000},
        {5000, 55, {}, 5000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One save serves all visits of a case, because the rule under test is what an earlier visit
    // leaves behind. With a new save per visit, respect 45 would bring its message again.
    auto save = Career();
    Store(*save, 1, 7000);
    save->CurrentCar = 1;
    save->Day = 5;
    for (const Visit& v : c.visits) {
      // Set again before each visit, since the help has just raised the purse from 50 to 300. A
      // purse of 60 gets no help and stays at 60.
      save->Money = v.money;
      save->Respect = v.respect;
      EXPECT_EQ(ApplyGarageMessageRules(*save).Files, v.files);
      EXPECT_EQ(save->Money, v.moneyAfter);
    }
  }
}

TEST(GaragePicker, AClickAnywhereOnThePickerReadsAPixelInsideIt) {
  struct Case {
    double u, v;
    int x, y;
  } cases[] = {
      {0, 0, 0, 0},          {1, 1, 1023, 255},        {0.99999, 0.5, 1023, 128},
      {0.5, 0.25, 512, 64},  {0.00048, 0.00195, 0, 0}, {0.0005, 0.002, 1, 1},
      {1.2, -0.1, 1023, 0},
  };
  // The position is rounded to the nearest pixel and then held inside the picture: 0.00048 reads
  // column 0 and 0.0005 column 1, while 0.99999 and 1.2 both end at 1023 and -0.1 at 0.
  for (const Case& c : cases) {
    const PickerPixel p = ColourPickerPixel(c.u, c.v);
    EXPECT_EQ(p.X, c.x) << c.u;
    EXPECT_EQ(p.Y, c.y) << c.v;
  }
}

TEST(GarageMap, TheDeveloperBoostPaysAndMovesDayOneOn) {
  auto save = Career();
  // Two boosts add 1000 each to the 14000, but the day moves once: the first takes it from 1 to 2
  // and the second finds it past day one.
  ApplyMapBoost(*save);
  ApplyMapBoost(*save);
  EXPECT_EQ(save->Money, 16000);
  EXPECT_EQ(save->Respect, 20);
  EXPECT_EQ(save->Day, 2);
  save->Day = 7;
  ApplyMapBoost(*save);
  EXPECT_EQ(save->Day, 7);
}

}  // namespace
