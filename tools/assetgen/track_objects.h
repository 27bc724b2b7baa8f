#pragma once
// The loose objects tracks scatter (Models/obj/): cones, bins, barrels and
// pallets, each standing on its own origin, with the physics the track's
// obj.ini gives them.
#include <string>

namespace assetgen::track {

struct LooseObjectKind {
  const char* kind;   // the description's word
  const char* model;  // file under Models/obj/
  int massKg;
  int bounding;       // body shape code: 1 box, 3 upright cylinder
};

// The known kinds; nullptr for another word.
const LooseObjectKind* FindLooseObject(const std::string& kind);
// Writes every object model and its texture under out/Models/obj/.
void WriteLooseObjects(const std::string& out);

}  // namespace assetgen::track
