#pragma once
// Which lines of which language file the game reads, as the modder's guide
// (content/lang/README.md) lists them. A translation must keep every one of
// these lines at its number; the file must be at least `Count` lines long.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

struct LangFileUse {
  std::string Name;       // relative to the language folder
  std::vector<int> Said;  // lines that must say something
  int Count;              // lines the file needs (the last one read + 1)
};

// Inclusive ranges and single lines: Lines({{0, 3}, {9, 16}, {19, 19}}).
inline std::vector<int> Lines(std::initializer_list<std::pair<int, int>> ranges) {
  std::vector<int> out;
  for (auto [from, to] : ranges)
    for (int n = from; n <= to; ++n) out.push_back(n);
  return out;
}

inline const std::vector<LangFileUse>& LangFileUses() {
  static const std::vector<LangFileUse> uses = {
      // HUD, race panel, test-drive splits (metric block with units on), the
      // hop height unit and the phone caption.
      {"hud.txt", Lines({{0, 3}, {9, 16}, {19, 20}, {29, 36}}), 37},
      {"pauza.txt", Lines({{0, 2}, {9, 11}, {19, 20}, {29, 30}, {39, 41}}), 42},
      {"jednostki.txt", Lines({{0, 10}, {20, 30}}), 31},
      {"intro.txt", Lines({{0, 2}}), 3},
      // Five buttons per menu screen at 0, 9, 19, ..., 79; the blank ones in
      // between are slots that do nothing on their screen.
      {"menu.txt",
       Lines({{0, 4},
              {9, 11},
              {13, 13},
              {32, 33},
              {43, 43},
              {52, 53},
              {62, 63},
              {72, 73},
              {80, 80},
              {83, 83}}),
       84},
      {"opcje.txt", Lines({{0, 10}, {19, 22}, {29, 31}, {39, 42}, {49, 53}, {59, 67}, {69, 71}}),
       72},
      {"klawisze.txt", Lines({{0, 20}, {29, 31}, {39, 40}, {49, 50}}), 51},
      {"autorzy.txt", Lines({{0, 0}}), 1},
      {"szybkagra.txt", {}, 1},
      {"inne.txt", Lines({{0, 0}}), 1},
      {"cam.txt", Lines({{0, 2}}), 3},
      {"garaz.txt",
       Lines({{0, 2},
              {6, 6},
              {9, 14},
              {19, 19},
              {24, 26},
              {29, 35},
              {39, 53},
              {59, 65},
              {67, 72},
              {79, 82},
              {89, 91},
              {99, 107},
              {109, 113}}),
       114},
      {"samochod.txt", Lines({{0, 8}, {23, 23}, {26, 26}}), 27},
      // Ten description lines per track from 0, 19, 39, 59 and 89 (the first
      // is its name); today's contest on the show ground 79..82, 83 without
      // hydraulics.
      {"trasyopis.txt", Lines({{0, 0}, {19, 19}, {39, 39}, {59, 59}, {79, 83}, {89, 89}}), 99},
      {"lobby.txt", Lines({{0, 7}, {10, 18}, {30, 38}}), 39},
      {"komis.txt", Lines({{0, 1}, {9, 9}}), 10},
      {"hydro.txt", Lines({{0, 1}, {9, 12}, {19, 26}, {29, 44}, {49, 49}}), 50},
      {"wyscig.txt", Lines({{0, 2}}), 3},
      {"sms/pierwszy.txt", Lines({{0, 0}}), 1},
      {"sms/drugi.txt", Lines({{0, 0}}), 1},
      {"sms/brakkasy.txt", Lines({{0, 0}}), 1},
      {"sms/bingo.txt", Lines({{0, 0}}), 1},
      {"sms/respekt50.txt", Lines({{0, 0}}), 1},
      {"sms/respekt100.txt", Lines({{0, 0}}), 1},
      {"sms/respekt150.txt", Lines({{0, 0}}), 1},
      {"sms/respekt300.txt", Lines({{0, 0}}), 1},
      {"sms/hydrojump.txt", Lines({{0, 0}}), 1},
      {"sms/hydrodance.txt", Lines({{0, 0}}), 1},
      {"sms/hydrofree.txt", Lines({{0, 0}}), 1},
  };
  return uses;
}
