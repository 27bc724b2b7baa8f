#pragma once
// The pictures of the fixed scenes' surfaces, painted with cairo: floors,
// walls, signs, posters, banners, the crowd, lamps. Every painter fills the
// whole canvas; those that tile do so seamlessly.
#include <string>

#include "canvas.h"

namespace assetgen::scene::tex {

// A plain surface with a little grain (paint, plastic, metal seen from afar).
void Grain(Canvas& c, Rgba colour, double amount = 0.06, unsigned seed = 1);
// Poured concrete: blotches, stains and a joint line along two edges.
void Concrete(Canvas& c, Rgba colour, unsigned seed, bool joints = true);
// Worn asphalt; with `lane` a dashed line along the middle of v.
void Asphalt(Canvas& c, unsigned seed);
// Red brick in running bond, 8 courses.
void Brick(Canvas& c, Rgba brick, unsigned seed);
// Painted cinder blocks, a darker band below.
void BlockWall(Canvas& c, Rgba upper, Rgba lower, unsigned seed);
// Corrugated sheet metal, ribs along v.
void Corrugated(Canvas& c, Rgba colour, unsigned seed);
// Roller shutter slats.
void Shutter(Canvas& c, Rgba colour);
// Pegboard with spanners, hammers, screwdrivers and pliers hung on it.
void ToolWall(Canvas& c, unsigned seed);
// Diamond tread plate.
void TreadPlate(Canvas& c);
// Plank wood (workbench tops, pallets).
void Wood(Canvas& c, Rgba colour, unsigned seed);
// A lowrider poster: a sunset, a car's silhouette and a headline.
void Poster(Canvas& c, int variant);
// A building front: `floors` x `bays` windows on a wall colour (base), and
// the same windows' glow for the emissive layer (lit ones only).
void Facade(Canvas& c, Rgba wall, int floors, int bays, unsigned seed);
void FacadeGlow(Canvas& c, int floors, int bays, unsigned seed);
// A neon sign's tubes for the emissive layer (black elsewhere) and its
// backing board for the base layer.
void NeonText(Canvas& c, const std::string& text, Rgba tube, bool script = false);
void SignBoard(Canvas& c, Rgba board);
// A glowing lamp lens (emissive), warm or cold.
void LampGlow(Canvas& c, Rgba colour);
// Stripes of pennant colours, one per quarter of v.
void Pennants(Canvas& c);
// The crowd: 8 x 2 standing people with alpha, varied clothes and poses.
void People(Canvas& c, unsigned seed);
// A wide banner with a headline and a subline.
void Banner(Canvas& c, const std::string& headline, const std::string& sub, Rgba back, Rgba ink);
// Black stage boards.
void StageBoards(Canvas& c);
// A dance floor of coloured squares (base) and their glow (emissive).
void DanceFloor(Canvas& c, bool glow);
// Chain-link fence with alpha.
void ChainLink(Canvas& c);
// Tire rubber with a tread band.
void Rubber(Canvas& c);
// Dark glass with a soft reflection.
void Glass(Canvas& c, Rgba tint);
// A glowing shop window: shelves and light (emissive).
void ShopWindowGlow(Canvas& c, Rgba light, unsigned seed);

}  // namespace assetgen::scene::tex
