/*
 * Collects the models, lamps, textures and settings of one scene and writes its folder. BuildScene
 * creates a Location, lets the caller's function fill it and then calls Write, which bakes the
 * light maps, saves the models and finishes with the sky and the text files. Texture works at once
 * instead: a picture is painted and saved when it is first asked for. Write has to come last,
 * because baking takes the lamps and occluders as they stand at that moment.
 */
#include "scene_location.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "dds_writer.h"
#include "glb_writer.h"
#include "png_writer.h"
#include "scene_files.h"

namespace assetgen::scene {

namespace {
constexpr double kPi = 3.14159265358979323846;
// Both the room reserved in each slot's model and the number quoted when Surface runs out of it.
constexpr std::size_t kMaxGroups = 48;

// Write bakes a light map only for slots with one of these shaders; the others keep their vertices
// and textures as built.
bool LightMapped(int code) {
  return code == shader::kRoad || code == shader::kLightMapEmissive || code == shader::kLightMap;
}

// Flares and checkpoints are written x, z, y.
std::string PointXZY(glm::vec3 p) { return Real(p.x) + "," + Real(p.z) + "," + Real(p.y); }

void PaintSky(Canvas& c, const NightSky& s) {
  cairo_t* cr = c.cr();
  const double w = c.Width(), h = c.Height();
  // v runs from the zenith (0) through the horizon (0.5) to the nadir (1).
  SetLinear(cr, 0, 0, 0, h, {{0.0, s.zenith}, {0.38, s.zenith.Mix(s.horizon, 0.6)}, {0.5, s.horizon},
                             {0.52, s.horizon.Scaled(0.5)}, {1.0, Rgba{0.01, 0.01, 0.012, 1}}});
  cairo_paint(cr);
  // One generator feeds the stars, the glow and the roofs in turn. The same seed gives the same
  // sky, and one more draw anywhere changes all that follows it.
  Rng rng(s.starSeed);
  for (int i = 0; i < 900; ++i) {
    // The product of two random numbers leans towards 0: the mean is a quarter of 0.46. Stars end
    // just above the horizon at 0.5 and fade towards it, with half their brightness left at v
    // 0.25.
    double x = rng.Real() * w, v = rng.Real() * rng.Real() * 0.46;  // more near the zenith
    double bright = rng.Range(0.25, 1.0) * (1.0 - v / 0.5);
    double r = rng.Real() < 0.04 ? 1.3 : 0.6;
    SetColor(cr, Rgba{0.85, 0.9, 1.0, bright});
    cairo_arc(cr, x, v * h, r, 0, 2 * kPi);
    cairo_fill(cr);
  }
  // The glow of the city over the roofs, stronger in a few directions.
  for (int i = 0; i < 24; ++i) {
    double x = w * i / 24.0 + rng.Range(-20, 20);
    double strength = s.glowStrength * rng.Range(0.4, 1.0);
    SetRadial(cr, x, h * 0.5, 0, h * 0.16, {{0.0, s.cityGlow.WithAlpha(strength * 0.5)}, {1.0, s.cityGlow.WithAlpha(0)}});
    // The rectangle ends at the horizon, so only the upper half of each glow is drawn; it is wide
    // and high enough for the whole radius of 0.16 h.
    cairo_rectangle(cr, x - h * 0.2, h * 0.3, h * 0.4, h * 0.2);
    cairo_fill(cr);
  }
  // Far roofs against the glow.
  SetColor(cr, Rgba{0.015, 0.015, 0.02, 1});
  double x = 0;
  cairo_move_to(cr, 0, h * 0.5);
  while (x < w) {
    // On a 1024 by 512 sky, roofs are about 6 to 20 pixels wide and 2 to 15 high. The last may run
    // past the right edge, where the canvas cuts it off.
    double bw = rng.Range(w / 160, w / 50), top = h * (0.5 - rng.Range(0.004, 0.03));
    cairo_line_to(cr, x, top);
    cairo_line_to(cr, x + bw, top);
    x += bw;
  }
  cairo_line_to(cr, w, h * 0.5);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void PaintMoon(Canvas& c) {
  cairo_t* cr = c.cr();
  const double s = c.Width(), r = s * 0.3;
  SetColor(cr, pal::kBlack);
  cairo_paint(cr);
  // The halo fades from the disc's edge out to the edge of the picture; the disc is painted over
  // its middle next.
  SetRadial(cr, s / 2, s / 2, r, s / 2, {{0.0, Rgba{0.5, 0.55, 0.65, 0.5}}, {1.0, Rgba{0, 0, 0, 0}}});
  cairo_paint(cr);
  SetRadial(cr, s / 2 - r * 0.3, s / 2 - r * 0.3, 0, r * 1.2, {{0.0, Rgba{1, 1, 0.96, 1}}, {1.0, Rgba{0.78, 0.8, 0.85, 1}}});
  cairo_arc(cr, s / 2, s / 2, r, 0, 2 * kPi);
  cairo_fill(cr);
  Rng rng(11);
  for (int i = 0; i < 9; ++i) {
    // Centres stay within 0.7 r and spots are at most 0.2 r wide in radius, so none reaches past
    // the disc.
    double a = rng.Range(0, 2 * kPi), d = rng.Range(0, r * 0.7);
    SetColor(cr, Rgba{0.55, 0.57, 0.62, 0.35});
    cairo_arc(cr, s / 2 + std::cos(a) * d, s / 2 + std::sin(a) * d, rng.Range(r * 0.06, r * 0.2), 0, 2 * kPi);
    cairo_fill(cr);
  }
}
}  // namespace

// The name is the key: asking again for a known group returns it as it is and ignores the textures
// passed. Entry 0 holds the base picture and 3 the glow; Write fills 1 with the light map.
MeshGroup& Surface(Model& m, const std::string& name, const std::string& base, const std::string& glow) {
  for (auto& g : m.groups)
    if (g.name == name) return g;
  // Growing past the reserved room would move the groups and break every reference the scene still
  // holds, so it throws instead.
  if (m.groups.size() == m.groups.capacity()) throw std::runtime_error("slot model: more than " + std::to_string(kMaxGroups) + " groups");
  MeshGroup& g = m.Group(name);
  g.textures[0] = base;
  g.textures[3] = glow;
  return g;
}

Location::Location(std::string name, std::string outDir)
    : name_(std::move(name)), out_(std::move(outDir)), folder_(out_ + "/Models/" + name_) {}

Model& Location::Slot(int index, const SlotDesc& desc) {
  if (index < 0 || index > 13) throw std::runtime_error(name_ + ": slot " + std::to_string(index) + " out of 0..13");
  // The index names both the slot's section in track.ini and its light map file, so it has to be
  // unique.
  for (const auto& s : slots_)
    if (s.index == index) throw std::runtime_error(name_ + ": slot " + std::to_string(index) + " used twice");
  slots_.push_back({index, desc, {}});
  // Scenes hold on to group references while they add more groups.
  slots_.back().model.groups.reserve(kMaxGroups);
  return slots_.back().model;
}

void Location::AddLamp(const Lamp& lamp, bool flare) {
  rig_.lamps.push_back(lamp);
  // The lamp lights the bake either way; the flag only decides whether its position is also listed
  // in flare.ini.
  if (flare) flares_.push_back(lamp.position);
}

std::string Location::Texture(const std::string& file, int w, int h, const std::function<void(Canvas&)>& paint) {
  const std::string rel = "tex/" + file;
  // Only the file name is compared. A second call with another size or painter gets the first
  // picture, so different pictures need different names.
  if (std::find(painted_.begin(), painted_.end(), file) == painted_.end()) {
    Canvas c(w, h);
    paint(c);
    c.Save(folder_, rel);
    painted_.push_back(file);
  }
  return rel;
}

void Location::Write(int lightmapSide) {
  // Sorting moves the entries, so a model reference from Slot must not be used after this. It also
  // puts the sections of track.ini in index order.
  std::sort(slots_.begin(), slots_.end(), [](const SlotEntry& a, const SlotEntry& b) { return a.index < b.index; });
  bool blinks = false;
  for (auto& s : slots_) {
    if (LightMapped(s.desc.shader)) {
      std::vector<MeshGroup*> groups;
      for (auto& g : s.model.groups) groups.push_back(&g);
      // Baking replaces the groups' vertices and sets uv1, so it has to happen before the model is
      // saved below.
      Image map = BakeLightmap(groups, rig_, lightmapSide);
      const std::string rel = "tex/lm_" + std::to_string(s.index) + ".png";
      WritePng(map, folder_ + "/" + rel);
      for (auto& g : s.model.groups) g.textures[1] = rel;
    }
    if (s.desc.fx == fx::kBlink) blinks = true;
    WriteGlb(s.model, folder_ + "/" + s.desc.model);
  }
  // One picture serves every blinking slot of the scene: the caller's if set, otherwise near
  // black.
  if (blinks) {
    Canvas c(32, 32);
    if (blinkOff_) blinkOff_(c);
    else {
      SetColor(c.cr(), Rgba{0.02, 0.02, 0.02, 1});
      cairo_paint(c.cr());
    }
    WriteDds(c.ToImage(), folder_ + "/def_emmisive.dds");
  }
  WriteSky();
  WriteTexts();
}

bool BuildScene(const std::string& name, const std::string& outDir, int lightmapSide,
                const std::function<void(Location&)>& build) {
  try {
    // Whatever is thrown while building or writing is reported with the scene's name and turned
    // into false. Files saved before that are not removed here.
    Location loc(name, outDir);
    build(loc);
    loc.Write(lightmapSide);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "scene %s: %s\n", name.c_str(), e.what());
    return false;
  }
  return true;
}

void Location::WriteSky() const {
  Canvas sky(1024, 512);
  PaintSky(sky, sky_);
  WriteDds(sky.ToImage(), folder_ + "/sky/sky.dds");
  if (sky_.moon) {
    Canvas moon(128, 128);
    PaintMoon(moon);
    WriteDds(moon.ToImage(), folder_ + "/sky/moon.dds");
  }
}

void Location::WriteTexts() const {
  const LocationConfig& c = config_;
  Ini config;
  config.Comment(name_ + ": lighting, shaders and sound of the scene (written by assetgen)");
  config.Section("bloom");
  config.Key("HighlightThreshold", c.bloomThreshold);
  config.Key("SceneIntensity", 1.0);
  config.Key("GlowIntensity", c.bloomGlow);
  config.Key("BlurWidth", 1.0);
  config.Section("light");
  config.Key("col.r", c.lightColour.r);
  config.Key("col.g", c.lightColour.g);
  config.Key("col.b", c.lightColour.b);
  config.Section("lightmap");
  // The light maps store light / scale, so the scale comes back here.
  config.Key("road_intens", c.roadLightmap * rig_.scale);
  config.Key("other_intens", c.otherLightmap * rig_.scale);
  config.Section("RoadShader");
  config.Key("RefIntens", c.roadReflection);
  config.Key("SpecularMapIntens", c.roadSpecular);
  config.Key("ShadowIntens", c.shadow);
  config.Key("shadowcamdist", 64);
  config.Section("Car");
  config.Key("blend_factor_mod", 1.0);
  config.Key("reflect_on_road", true);
  config.Key("LightRayIntens", c.lightRays);
  config.Section("flare");
  config.Key("size", c.flareSize);
  config.Section("ambient");
  config.Key("sound", c.ambientSound);
  config.Save(folder_ + "/config.ini");

  Ini track;
  track.Comment(name_ + ": the scene's meshes (written by assetgen)");
  track.Section("track");
  track.Key("pos.x", 0);
  track.Key("pos.y", 0);
  track.Key("pos.z", 0);
  for (const auto& s : slots_) {
    track.Section("slot" + std::to_string(s.index));
    track.Key("model", s.desc.model);
    track.Key("shader", s.desc.shader);
    track.Key("fx", s.desc.fx);
    track.Key("fxgroup", s.desc.fxgroup);
    track.Key("collision", s.desc.collision);
    // Follows the same flag as the line above, so the two keys always agree.
    track.Key("collisionoptimize", s.desc.collision);
    track.Key("alpha", s.desc.alpha);
    track.Key("compact", false);
    track.Key("visible", true);
    track.Key("doubles", s.desc.doubles);
  }
  track.Save(folder_ + "/track.ini");

  Ini obj;
  obj.Comment(name_ + ": loose objects (written by assetgen)");
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    const LooseObject& o = objects_[i];
    obj.Section(std::to_string(i));
    // Written as x, y, z, unlike the flares and checkpoints below.
    obj.Key("pos", o.position);
    obj.Key("rot", o.rotation);
    obj.Key("model", o.model);
    obj.Key("mass", o.mass);
    obj.Key("bounding", o.bounding);
    obj.Key("collision", true);
  }
  obj.Save(folder_ + "/obj.ini");

  std::vector<std::string> flareLines, checkLines;
  // Height goes last: a point at (1, 2, 3) becomes "1,3,2".
  for (glm::vec3 p : flares_) flareLines.push_back(PointXZY(p));
  for (glm::vec3 p : checkpoints_) checkLines.push_back(PointXZY(p));
  SaveLines(folder_ + "/flare.ini", flareLines);
  // A scene has no route; one checkpoint at its centre keeps recovery sane.
  if (checkLines.empty()) checkLines.push_back("0,0,0");
  SaveLines(folder_ + "/check.ini", checkLines);
}

}  // namespace assetgen::scene
