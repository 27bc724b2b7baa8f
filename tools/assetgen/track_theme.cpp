/*
 * Keeps the looks of four race tracks as one fixed table and hands them out by name. The first
 * lookup builds the table and later ones search the same copy, so callers share read-only entries.
 * An unknown name ends in an exception, not a fallback look.
 */
#include "track_theme.h"

#include <stdexcept>

namespace assetgen::track {

namespace {

// Copied into each of the four themes. It is filled during this file's static initialisation, so
// ThemeFor must not be called from another file's static initialiser, where the list could still
// be empty.
const std::vector<Rgba> kNeon = {{1.0, 0.18, 0.55, 1}, {0.2, 0.85, 1.0, 1}, {1.0, 0.55, 0.1, 1},
                                 {0.55, 1.0, 0.3, 1},  {0.75, 0.3, 1.0, 1}, {1.0, 0.9, 0.3, 1},
                                 {1.0, 0.2, 0.15, 1},  {0.3, 0.5, 1.0, 1}};

// The initialisers are positional and follow the field order of Theme. Neighbouring colours share
// the type Rgba, so swapping two, or reordering those fields, still compiles and silently changes
// the look.
std::vector<Theme> Build() {
  std::vector<Theme> t;
  // The one theme with brickA true. Its 16 words match the 4 x 4 cells of the sign atlas.
  t.push_back({"downtown", {1.0f, 0.86f, 0.62f}, {0.10f, 0.11f, 0.16f}, {1.0, 0.9, 0.7, 1},
               {1.0, 0.78, 0.45, 1}, {0.75, 0.85, 1.0, 1}, {0.45, 0.6, 1.0, 1},
               {0.42, 0.24, 0.18, 1}, {0.55, 0.52, 0.47, 1}, {0.16, 0.16, 0.17, 1}, {0.10, 0.13, 0.10, 1},
               {0.02, 0.02, 0.07, 1}, {0.16, 0.10, 0.22, 1}, {0.85, 0.45, 0.25, 1}, true,
               {"LIQUOR", "DINER", "TACOS", "BAR", "PAWN", "MOTEL", "RADIO", "TATTOO", "CLUB", "HOTEL",
                "DONUTS", "GARAGE", "RECORDS", "PIZZA", "CANTINA", "CHROME"},
               kNeon});
  t.push_back({"harbour", {1.0f, 0.66f, 0.30f}, {0.07f, 0.09f, 0.13f}, {1.0, 0.7, 0.35, 1},
               {1.0, 0.72, 0.38, 1}, {0.7, 0.9, 1.0, 1}, {0.4, 0.7, 1.0, 1},
               {0.36, 0.38, 0.40, 1}, {0.45, 0.30, 0.22, 1}, {0.20, 0.20, 0.21, 1}, {0.15, 0.15, 0.14, 1},
               {0.01, 0.03, 0.07, 1}, {0.06, 0.12, 0.20, 1}, {0.55, 0.45, 0.35, 1}, false,
               {"DOCK 7", "FISH", "BAR", "CARGO", "MOTEL", "OYSTERS", "DINER", "PIER", "SALOON", "ICE",
                "TAVERN", "ROPE", "SHIPYARD", "RUM", "MARINA", "TACKLE"},
               kNeon});
  t.push_back({"hills", {1.0f, 0.80f, 0.55f}, {0.09f, 0.08f, 0.13f}, {1.0, 0.85, 0.6, 1},
               {1.0, 0.75, 0.42, 1}, {0.8, 0.85, 1.0, 1}, {0.5, 0.6, 1.0, 1},
               {0.78, 0.70, 0.58, 1}, {0.85, 0.78, 0.70, 1}, {0.22, 0.20, 0.14, 1}, {0.16, 0.18, 0.10, 1},
               {0.03, 0.02, 0.07, 1}, {0.20, 0.10, 0.20, 1}, {0.95, 0.50, 0.30, 1}, false,
               {"VISTA", "CAFE", "MOTEL", "BAR", "GAS", "VILLA", "TACOS", "SUNSET", "DINER", "WINE",
                "CLUB", "SURF", "HOTEL", "PALMS", "BAKERY", "LOOKOUT"},
               kNeon});
  t.push_back({"avenue", {0.92f, 0.95f, 1.0f}, {0.09f, 0.10f, 0.15f}, {0.9, 0.95, 1.0, 1},
               {1.0, 0.85, 0.6, 1}, {0.75, 0.9, 1.0, 1}, {0.4, 0.55, 1.0, 1},
               {0.50, 0.52, 0.56, 1}, {0.30, 0.32, 0.36, 1}, {0.14, 0.15, 0.16, 1}, {0.08, 0.13, 0.08, 1},
               {0.01, 0.01, 0.05, 1}, {0.10, 0.08, 0.24, 1}, {0.65, 0.35, 0.55, 1}, false,
               {"BANK", "PLAZA", "CASINO", "HOTEL", "CLUB", "LOUNGE", "TOWER", "SUSHI", "NIGHT", "STEAK",
                "SHOW", "MALL", "JEWELS", "CINEMA", "AUTO", "GRILL"},
               kNeon});
  return t;
}

}  // namespace

// The match is exact and case-sensitive. The reference points into the static table, so it stays
// valid until the program's static objects are destroyed.
const Theme& ThemeFor(const std::string& name) {
  static const std::vector<Theme> themes = Build();
  for (const auto& t : themes)
    if (t.name == name) return t;
  // The names in this message are written by hand, so a theme added to Build has to be added here
  // too.
  throw std::runtime_error("unknown theme '" + name + "' (downtown, harbour, hills, avenue)");
}

}  // namespace assetgen::track
