#pragma once
// The pictures a race track's models use, drawn with cairo into the track's
// folder (names relative to it): road surfaces with their markings,
// pavement, kerb, ground, walls, facades with lit windows, shop fronts, neon
// signs (and their switched-off twin def_emmisive.dds), the scrolling sign,
// the banner, fences, palms, the prop palette, the sky and the moon.
#include <string>

#include "track_theme.h"

namespace assetgen::track {

// Sign atlas layout: 4 x 4 cells; the signs of a track pick cells by index.
constexpr int kSignCols = 4, kSignRows = 4;
// Shop front atlas: 2 x 2 fronts. Neon tube atlas: 4 cells in a row.
constexpr int kShopCells = 4, kTubeCells = 4;
// Prop palette: 8 x 8 flat colour cells; PaletteUv gives a cell's centre.
constexpr int kPaletteCells = 8;
enum Swatch : int {
  kSteel = 0, kDarkSteel, kConcrete, kWood, kRed, kYellow, kBlue, kGreen,
  kSkin0 = 8, kSkin1, kSkin2, kSkin3, kDenim, kBlackCloth, kWhiteCloth, kRedCloth,
  kContainer0 = 16, kContainer1, kContainer2, kContainer3, kPalmTrunk, kRubber, kBench, kGlassDark,
  kOrange = 24, kWater, kStripeRed, kHair, kLeaf, kSand, kLampGlass, kCloth2
};
glm::vec2 PaletteUv(int swatch);

void WriteTrackTextures(const Theme& theme, unsigned seed, const std::string& dir, const std::string& tickerText,
                        const std::string& bannerText);
void WriteSky(const Theme& theme, unsigned seed, const std::string& dir);

}  // namespace assetgen::track
