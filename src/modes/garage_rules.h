#pragma once
// The garage's rules, apart from drawing: which competition the show ground
// holds on a day, which track of the map is open, where "go" leads, and
// selling and switching the stored cars. They work on a career record so
// they can be checked without an engine.
#include <cstdint>
#include <vector>

#include "career/save_game.h"

// The show ground's programme by Day mod 10.
enum class DayCompetition : int { Hop = 0, Dance = 1, Freestyle = 2, None = 3 };
DayCompetition CompetitionOfDay(int day);

inline constexpr int kFirstMapTrack = 1, kLastMapTrack = 5;
// Track 5 is the show ground, where the day's hydraulics competition runs.
inline constexpr int kShowTrack = 5;
inline constexpr int kTrack3Respect = 200, kTrack4Respect = 40;

// Tracks 1 and 2 are always open; 3 opens at 200 respect, 4 at 40; the show
// ground needs hydraulics on the car and a competition that day.
bool TrackOpen(int track, int respect, bool carHasHydraulics, DayCompetition competition);
// The map's arrows: one track back or on, never outside 1..5.
int StepMapTrack(int track, int delta);
// The state "go" hands over to: the street-race lobby, or on the show ground
// the day's competition (hop 70, dance 80, freestyle 90).
std::uint8_t GoTargetState(int track, DayCompetition competition);

// The car list shows the used slots among the first 22, in slot order.
inline constexpr int kFirstListedSlot = 1, kLastListedSlot = 22;
std::vector<int> ListedCarSlots(const TSaveGame& save);
// The highest used slot among 1..22, 0 when none is left.
int HighestListedSlot(const TSaveGame& save);

// What the garage pays for a stored car: 80 % of its value, rounded to the
// nearest unit with halves to even (10001 pays 8001, 10005 pays 8004).
std::int32_t SaleOffer(std::int32_t carValue);

struct SaleResult {
  std::int32_t Paid = 0;
  // The car on the turntable was sold: the garage loads again (with the new
  // current car, or none).
  bool ReloadGarage = false;
  int SelectedSlot = 0;  // the car list's selection afterwards
};
// Sells a used slot among 1..22: frees it and pays the offer. Selling the
// current car makes the highest remaining slot current (0 when none).
// Another slot, or one not in use, changes nothing and pays 0.
SaleResult SellCar(TSaveGame& save, int slot);

// The paint shop's colour picker, a 1024 x 256 picture: the pixel under the
// cursor at (u, v), fractions of its width and height from ImagePicker.
// Rounded to the nearest pixel and kept inside the picture, so a click on
// its right or bottom edge takes the last column or row instead of reading
// past it (which would paint the car black). A replacement picture of
// another size is read by its own size.
inline constexpr int kPickerWidth = 1024, kPickerHeight = 256;
struct PickerPixel {
  int X = 0, Y = 0;
};
PickerPixel ColourPickerPixel(double u, double v, int width = kPickerWidth, int height = kPickerHeight);

// The developer's map keys (C with numeric-pad plus), every frame held:
// 1000 money and 10 respect more, and day 1 moves on to day 2.
void ApplyMapBoost(TSaveGame& save);
