// The text files of a location: INI files read leniently (a missing file
// or key gives the default), points that must be numbers, and the two line
// files whose points are written x, z, y.
#include "world/track_files.h"

#include "platform/os/game_error.h"
#include "platform/os/ini_file.h"
#include "platform/os/paths.h"
#include "platform/os/text_list.h"
#include "world/track_unit.h"

namespace track_detail {

std::string LocationPath(const std::string& name, const std::string& file) {
  return os::ProgramDir() + "Models\\" + name + "\\" + file;
}

std::string ShownPath(const std::string& name, const std::string& file) {
  std::string shown = "Models/" + name + "/" + file;
  for (char& c : shown)
    if (c == '\\') c = '/';
  return shown;
}

namespace {

// A point key of an INI section; a value that is not three numbers fails
// the load with the file, section and key in the message.
Vector3 ReadPoint(const os::IniFile& ini, const std::string& shown, const std::string& section,
                  const std::string& key, const std::string& fallback) {
  // The fallback goes through the same parser as a value from the file, so it has to be a valid
  // vector too.
  const std::string text = ini.ReadString(section, key, fallback);
  try {
    return ParseVector(text);
  } catch (const GameError& e) {
    throw GameError(shown + ": [" + section + "] " + key + ": " + e.what());
  }
}

// The lines of a flare.ini or check.ini: a comment (first character ';')
// or an empty line keeps its number but holds no point.
std::vector<std::optional<Vector3>> ReadPointLines(const std::string& name, const std::string& file) {
  const os::TextList lines = os::TextList::LoadFromFile(LocationPath(name, file));
  std::vector<std::optional<Vector3>> points;
  points.reserve(lines.Count());
  for (std::size_t l = 0; l < lines.Count(); ++l) {
    const std::string& line = lines[l];
    // empty() has to come first, because front() on an empty string is undefined. Only a ';' in
    // the very first column makes a comment: with a blank before it the line goes to the parser.
    if (line.empty() || line.front() == ';' || line.find_first_not_of(" \t") == std::string::npos) {
      // An empty entry keeps index l equal to the line number minus 1, which ReadCheckpoints
      // relies on.
      points.emplace_back();
      continue;
    }
    try {
      points.emplace_back(ParseVectorXZY(line));
    } catch (const GameError& e) {
      throw GameError(ShownPath(name, file) + ": line " + std::to_string(l + 1) + ": " + e.what());
    }
  }
  return points;
}

}  // namespace

// TrackName must be set first, as it picks the folder. Every field here is assigned on each call,
// so a second load keeps no value of the location before it.
void ReadConfig(TTrackUnit& t) {
  const os::IniFile ini(LocationPath(t.TrackName, "config.ini"));
  t.HighlightThreshold = ini.ReadFloat("bloom", "HighlightThreshold", 0.6);
  t.SceneIntensity = ini.ReadFloat("bloom", "SceneIntensity", 1.0);
  t.GlowIntensity = ini.ReadFloat("bloom", "GlowIntensity", 1.5);
  t.BlurWidth = ini.ReadFloat("bloom", "BlurWidth", 1.0);
  t.LightColor = {ini.ReadFloat("light", "col.r", 1.0), ini.ReadFloat("light", "col.g", 1.0),
                  ini.ReadFloat("light", "col.b", 1.0)};
  t.RoadLightmapIntens = ini.ReadFloat("lightmap", "road_intens", 1.0);
  t.OtherLightmapIntens = ini.ReadFloat("lightmap", "other_intens", 1.0);
  t.RefIntens = ini.ReadFloat("RoadShader", "RefIntens", 1.0);
  t.SpecularMapIntens = ini.ReadFloat("RoadShader", "SpecularMapIntens", 1.0);
  t.ShadowIntens = ini.ReadFloat("RoadShader", "ShadowIntens", 0.5);
  t.ShadowCamDist = ini.ReadInteger("RoadShader", "shadowcamdist", 128);
  t.BlendFactorMod = ini.ReadFloat("Car", "blend_factor_mod", 1.0);
  t.ReflectOnRoad = ini.ReadBool("Car", "reflect_on_road", true);
  t.LightRayIntens = ini.ReadFloat("Car", "LightRayIntens", 0.7);
  t.FlareSize = ini.ReadFloat("flare", "size", 2.0);
  t.AmbientSound = ini.ReadString("ambient", "sound", "");
}

void ReadTrackIni(TTrackUnit& t, const std::function<void()>& beforeSlot) {
  const os::IniFile ini(LocationPath(t.TrackName, "track.ini"));
  t.TrackPos = {ini.ReadFloat("track", "pos.x", 0), ini.ReadFloat("track", "pos.y", 0),
                ini.ReadFloat("track", "pos.z", 0)};
  for (int i = 0; i < kTrackSlots; ++i) {
    // Runs before the section test, so absent slots count as well and a caller can use it as a
    // steady progress step. Calling an empty std::function would throw, hence the check.
    if (beforeSlot) beforeSlot();
    const std::string section = "slot" + std::to_string(i);
    // A slot without a section is skipped, not cleared: it keeps what the record held before,
    // Loaded included.
    if (!ini.SectionExists(section)) continue;
    TTrackSlot& s = t.Slots[std::size_t(i)];
    s.Model = ini.ReadString(section, "model", "");
    s.Shader = ini.ReadInteger(section, "shader", 0);
    s.Fx = ini.ReadInteger(section, "fx", 0);
    s.FxGroup = ini.ReadInteger(section, "fxgroup", 0);
    s.Collision = ini.ReadBool(section, "collision", false);
    s.CollisionOptimize = ini.ReadBool(section, "collisionoptimize", false);
    s.Alpha = ini.ReadBool(section, "alpha", false);
    s.Compact = ini.ReadBool(section, "compact", false);
    s.Visible = ini.ReadBool(section, "visible", true);
    s.Doubles = ini.ReadBool(section, "doubles", false);
    // Loaded says only that the section was read. Drawing also asks for a mesh, which is not made
    // here.
    s.Loaded = true;
  }
}

void ReadObjects(TTrackUnit& t) {
  const std::string shown = ShownPath(t.TrackName, "obj.ini");
  const os::IniFile ini(LocationPath(t.TrackName, "obj.ini"));
  // The numbers may have gaps: sections "0" and "5" alone fill Objects[0] and Objects[5]. Sections
  // numbered kTrackObjects or higher are not read.
  for (int i = 0; i < kTrackObjects; ++i) {
    const std::string section = std::to_string(i);
    if (!ini.SectionExists(section)) continue;
    TTrackObject& o = t.Objects[std::size_t(i)];
    o.Position = ReadPoint(ini, shown, section, "pos", "0x0x0");
    o.Rotation = ReadPoint(ini, shown, section, "rot", "0x0x0");
    o.Model = ini.ReadString(section, "model", "");
    // The value is not checked here. CreateObjectBody refuses a mass of 0 or less, which the
    // default of 1 passes.
    o.Mass = ini.ReadInteger(section, "mass", 1);
    // Code 4 ends up as the convex hull in ObjectBodyShape.
    o.Bounding = ini.ReadInteger(section, "bounding", 4);
    o.Shader = ini.ReadInteger(section, "shader", 0);
    o.Fx = ini.ReadInteger(section, "fx", 0);
    o.FxGroup = ini.ReadInteger(section, "fxgroup", 0);
    o.Collision = ini.ReadBool(section, "collision", true);
    o.Alpha = ini.ReadBool(section, "alpha", false);
    o.Compact = ini.ReadBool(section, "compact", false);
    o.Visible = ini.ReadBool(section, "visible", true);
    o.Doubles = ini.ReadBool(section, "doubles", false);
    // Set last, because ReadPoint can throw: an object with a bad position or rotation is not
    // marked as loaded here.
    o.Loaded = true;
  }
}

void ReadStart(TTrackUnit& t, int route) {
  const std::string shown = ShownPath(t.TrackName, "start.ini");
  const os::IniFile ini(LocationPath(t.TrackName, "start.ini"));
  // pos1 and pos2 are the ends of one barrier line, pos3 and pos4 of the other. CarOnBoundLine
  // tests a line only within 70 m of its first point, so the default at -10000 keeps a barrier
  // that is not given out of play.
  const char* boundKeys[4] = {"pos1", "pos2", "pos3", "pos4"};
  for (int i = 0; i < 4; ++i)
    t.BoundLines[std::size_t(i)] = ReadPoint(ini, shown, "bounds", boundKeys[i], "-10000,0,-10000");

  const std::string section = std::to_string(route);
  // An unknown route is no error: the bounds above are already set, while the lines, car places
  // and path name stay as they were.
  if (!ini.SectionExists(section)) return;
  // The six points have no default: a route without one of them cannot be
  // driven, so it fails the load instead of putting a car at the origin.
  const auto point = [&](const char* key) {
    // Asking for the key first tells a missing key from a malformed value in the message, and
    // means the fallback passed below is not needed.
    if (!ini.ValueExists(section, key))
      throw GameError(shown + ": route " + section + " lacks " + key);
    return ReadPoint(ini, shown, section, key, "");
  };
  t.StartLine = {point("pos1"), point("pos2")};
  // GetCarPlace and GetCarHeading give the second entry for index 2 and the first for any other
  // index.
  t.CarPlace = {point("show1"), point("show2")};
  t.CarHeading = {ini.ReadFloat(section, "rot1", 0), ini.ReadFloat(section, "rot2", 0)};
  // An end_p1 whose x is exactly 0 stands for "no finish line": HasFinishLine looks at nothing
  // else, and CarOnFinishLine then answers false.
  t.FinishLine = {point("end_p1"), point("end_p2")};
  t.AIPathName = ini.ReadString(section, "aipath", "");
  // Turns round the order of the checkpoints in CompareRacePositions, where the lower number then
  // leads.
  t.Reversed = ini.ReadBool(section, "reversed", false);
}

void ReadCheckpoints(TTrackUnit& t) {
  if (!os::FileExists(LocationPath(t.TrackName, "check.ini"))) return;
  const auto points = ReadPointLines(t.TrackName, "check.ini");
  // Has to come before the copy, which indexes a fixed array by line. Comments and empty lines
  // count toward the limit too, since each takes up a number.
  if (points.size() > std::size_t(kTrackCheckpoints))
    throw GameError(ShownPath(t.TrackName, "check.ini") + ": " + std::to_string(points.size()) +
                    " checkpoints, at most " + std::to_string(kTrackCheckpoints) + " can be used");
  // A line without a point leaves its checkpoint as it was, and the numbers after it do not move
  // up.
  for (std::size_t l = 0; l < points.size(); ++l)
    if (points[l]) t.Checkpoints[l] = *points[l];
  // Five lines give 4. An empty file leaves the value alone, because -1 would make GetNearestCheck
  // find no checkpoint at all.
  if (!points.empty()) t.LastCheckpoint = int(points.size()) - 1;
}

std::vector<std::optional<Vector3>> ReadFlareLines(const std::string& name) {
  if (!os::FileExists(LocationPath(name, "flare.ini")))
    throw GameError(ShownPath(name, "flare.ini") +
                    ": the file is missing (every location needs one; it may be empty)");
  return ReadPointLines(name, "flare.ini");
}

// Counts sections, not the highest number: "0", "1" and "5" give 3, so the result is no upper
// bound for route numbers. A missing file has no sections and gives 0.
int CountRoutesIn(const std::string& path) {
  const os::IniFile ini(path);
  int count = 0;
  for (int i = 0; i < kTrackRoutes; ++i) count += ini.SectionExists(std::to_string(i)) ? 1 : 0;
  return count;
}

}  // namespace track_detail

using namespace track_detail;

// Opens and parses start.ini again on each call, as GetRouteName does, so keep the result where it
// is needed often.
int TTrackUnit::CountRoutes() const { return CountRoutesIn(LocationPath(TrackName, "start.ini")); }

// The "-" stands for a missing file, route or name alike.
std::string TTrackUnit::GetRouteName(int route) const {
  const os::IniFile ini(LocationPath(TrackName, "start.ini"));
  return ini.ReadString(std::to_string(route), "name", "-");
}

// Needs no track record, only the number: 3 reads start.ini in the folder "trasa3".
int CountTrackRoutes(int track) { return CountRoutesIn(LocationPath("trasa" + std::to_string(track), "start.ini")); }
