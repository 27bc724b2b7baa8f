/*
 * Answers the garage's questions from the arguments alone; SellCar and ApplyMapBoost are the two
 * functions that change the record they are given. A day yields a competition, and TrackOpen and
 * GoTargetState both take it, so a caller has to pass the same one to both. The list of used slots
 * comes from one scan, which selling repeats to find the next current car.
 */
#include "modes/garage_rules.h"

#include <algorithm>
#include <array>
#include "common/game_state.h"
#include "common/unit_texts.h"

DayCompetition CompetitionOfDay(int day) {
  using C = DayCompetition;
  // Hop, dance and freestyle each come three times in ten days, and every
  // tenth day from the fourth on the show ground is closed.
  static constexpr std::array<C, 10> kProgramme = {C::Hop,  C::Dance,     C::Freestyle, C::None,      C::Hop,
                                                   C::Dance, C::Freestyle, C::None,      C::Freestyle, C::Dance};
  // The second modulo lifts a negative remainder into the table: day -3 gives index 7 and day 13
  // gives index 3, both of them None.
  const int index = ((day % 10) + 10) % 10;
  return kProgramme[static_cast<std::size_t>(index)];
}

bool TrackOpen(int track, int respect, bool carHasHydraulics, DayCompetition competition) {
  switch (track) {
    case 1:
    case 2:
      return true;
    case 3:
      return respect >= kTrack3Respect;
    case 4:
      return respect >= kTrack4Respect;
    case kShowTrack:
      return carHasHydraulics && competition != DayCompetition::None;
    default:
      return false;
  }
}

int StepMapTrack(int track, int delta) { return std::clamp(track + delta, kFirstMapTrack, kLastMapTrack); }

std::uint8_t GoTargetState(int track, DayCompetition competition) {
  if (track != kShowTrack) return StateCode::Lobby;
  switch (competition) {
    case DayCompetition::Hop: return StateCode::HydroJump;
    case DayCompetition::Dance: return StateCode::HydroDance;
    case DayCompetition::Freestyle: return StateCode::HydroFreeStyle;
    case DayCompetition::None: break;
  }
  return StateCode::Lobby;  // never offered: the show ground is locked then
}

std::vector<int> ListedCarSlots(const TSaveGame& save) {
  std::vector<int> slots;
  for (int i = kFirstListedSlot; i <= kLastListedSlot; ++i)
    if (save.CarSlots[static_cast<std::size_t>(i)].Used != 0) slots.push_back(i);
  return slots;
}

int HighestListedSlot(const TSaveGame& save) {
  const std::vector<int> slots = ListedCarSlots(save);
  // The scan runs upwards, so the last entry is the highest slot.
  return slots.empty() ? 0 : slots.back();
}

std::int32_t SaleOffer(std::int32_t carValue) {
  return static_cast<std::int32_t>(RoundHalfEven(static_cast<double>(carValue) * 0.8));
}

SaleResult SellCar(TSaveGame& save, int slot) {
  SaleResult result;
  result.SelectedSlot = save.CurrentCar;
  if (slot < kFirstListedSlot || slot > kLastListedSlot) return result;
  TCarSlot& stored = save.CarSlots[static_cast<std::size_t>(slot)];
  if (stored.Used == 0) return result;
  result.Paid = SaleOffer(stored.CarValue);
  // The slot is freed before HighestListedSlot looks, or the sold car could be chosen again.
  // Selling current slot 5 with 2 and 7 also used makes 7 current; with no other car it becomes 0,
  // which LoadCar takes as an empty turntable.
  stored.Used = 0;
  save.Money += result.Paid;
  if (slot == save.CurrentCar) {
    save.CurrentCar = static_cast<std::uint8_t>(HighestListedSlot(save));
    result.ReloadGarage = true;
  }
  result.SelectedSlot = save.CurrentCar;
  return result;
}

PickerPixel ColourPickerPixel(double u, double v, int width, int height) {
  auto pixel = [](double fraction, int size) {
    // At u = 1 and width 1024 the product is 1024 and is clamped to 1023. The inner max keeps the
    // upper bound from falling below 0 for a picture of size 0, which std::clamp does not allow.
    return static_cast<int>(std::clamp<long long>(RoundHalfEven(fraction * size), 0, std::max(size - 1, 0)));
  };
  return {pixel(u, width), pixel(v, height)};
}

void ApplyMapBoost(TSaveGame& save) {
  save.Money += 1000;
  save.Respect += 10;
  if (save.Day == 1) save.Day = 2;
}
