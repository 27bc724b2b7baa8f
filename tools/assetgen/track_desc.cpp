/*
 * Turns a parsed description into a TrackDesc of plain records, taking the statements keyword by
 * keyword, so statements of different kinds may stand in any order in the file. Each reader first
 * limits the keys it accepts, then copies values over, often falling back on the initialiser
 * already in the record. Checks here cover single statements and road names; whether the course
 * fits the roads is left to LayOutCourse. The road-name pass near the end relies on the roads
 * having been read before it.
 */
#include "track_desc.h"

namespace assetgen::track {

namespace {

// Shared by road and course. Needs two points, since a single one makes no line.
std::vector<PathControl> Controls(const DescStatement& s) {
  s.NeedPoints(2, 2);
  std::vector<PathControl> out;
  for (const auto& p : s.points) {
    // Points have their own keys apart from the statement's, so Allow in the caller does not cover
    // them; r is the only one taken.
    for (const auto& [k, v] : p.keys)
      if (k != "r") s.Fail("unknown point key '" + k + "'", p.line);
    PathControl c;
    c.p = {static_cast<float>(p.values[0]), static_cast<float>(p.values[1])};
    // The height is an optional third value: "10,20" lies at y = 0, "10,20,5" at y = 5.
    c.y = p.values.size() > 2 ? static_cast<float>(p.values[2]) : 0.0f;
    c.radius = static_cast<float>(s.PointKey(p, "r", 0));
    out.push_back(c);
  }
  return out;
}

// Returns 0 or 1, which the lamps reader also uses as a bit number. There is no return after Fail,
// so Fail must not come back.
int Side(const DescStatement& s, const std::string& text) {
  if (text == "left") return 0;
  if (text == "right") return 1;
  s.Fail("side must be left or right, not '" + text + "'");
}

// One statement may list several points; each becomes its own record with the same kind. An
// optional third value is the heading in degrees, and the point's line goes along so that later
// errors can still name it.
std::vector<PlacedDesc> Placed(const DescStatement& s) {
  s.Allow({});
  s.NeedPoints(1, 2);
  std::vector<PlacedDesc> out;
  const std::string& kind = s.Word(0, "kind");
  for (const auto& p : s.points)
    out.push_back({kind, {static_cast<float>(p.values[0]), static_cast<float>(p.values[1])},
                   p.values.size() > 2 ? static_cast<float>(p.values[2]) : 0.0f, p.line});
  return out;
}

}  // namespace

TrackDesc ReadTrackDesc(const Description& d) {
  // Later code asks for statements by keyword, so a misspelt one would otherwise be passed over
  // without a word.
  d.AllowKeywords({"track", "light", "road", "course", "route", "row", "lamps", "prop", "object", "banner",
                   "ticker", "people", "water", "fence", "barrier", "spot"});
  TrackDesc t;
  t.file = d.file;
  const DescStatement* head = d.One("track", true);
  head->Allow({"name", "theme", "ambient", "seed", "road_lightmap", "other_lightmap", "glow", "threshold"});
  t.name = head->Text("name", "");
  t.theme = head->Text("theme", "downtown");
  t.ambient = head->Text("ambient", "amb_city.ogg");
  t.seed = static_cast<unsigned>(head->Int("seed", 1));
  // Passing the field itself as the fallback keeps the default in one place, the TrackDesc
  // initialiser.
  t.roadLightmap = static_cast<float>(head->Real("road_lightmap", t.roadLightmap));
  t.otherLightmap = static_cast<float>(head->Real("other_lightmap", t.otherLightmap));
  t.glow = static_cast<float>(head->Real("glow", t.glow));
  t.threshold = static_cast<float>(head->Real("threshold", t.threshold));
  if (const DescStatement* l = d.One("light", false)) {
    l->Allow({});
    t.light = {static_cast<float>(l->WordReal(0, "red")), static_cast<float>(l->WordReal(1, "green")),
               static_cast<float>(l->WordReal(2, "blue"))};
  }
  for (const DescStatement* s : d.All("road")) {
    s->Allow({"width", "lanes", "pavement", "radius", "verge", "bank_left", "bank_right"});
    RoadDesc r;
    r.name = s->Word(0, "road name");
    // Rows, lamps, spans and the spot refer to roads by name, so a name must pick out one road.
    for (const auto& o : t.roads)
      if (o.name == r.name) s->Fail("a second road named " + r.name);
    r.width = static_cast<float>(s->Real("width", r.width));
    r.lanes = s->Int("lanes", r.lanes);
    r.pavement = static_cast<float>(s->Real("pavement", r.pavement));
    r.radius = static_cast<float>(s->Real("radius", r.radius));
    r.verge = static_cast<float>(s->Real("verge", 0));
    r.bankLeft = static_cast<float>(s->Real("bank_left", 0));
    r.bankRight = static_cast<float>(s->Real("bank_right", 0));
    if (r.width < 6 || r.width > 40) s->Fail("width must be 6 to 40 metres");
    if (r.lanes != 2 && r.lanes != 4 && r.lanes != 6) s->Fail("lanes must be 2, 4 or 6");
    r.controls = Controls(*s);
    t.roads.push_back(std::move(r));
  }
  const DescStatement* course = d.One("course", true);
  course->Allow({"lane", "radius"});
  // Distance from the course's centre to the drive line on either side. LayOutCourse rejects the
  // track if a drive line comes closer than about 1 m to the carriageway's edge.
  t.lane = static_cast<float>(course->Real("lane", t.lane));
  t.courseRadius = static_cast<float>(course->Real("radius", t.courseRadius));
  t.course = Controls(*course);
  // The order of these statements matters: a route's index goes into its AI file name, the first
  // on track 1 being trasa1_route0.txt.
  for (const DescStatement* s : d.All("route")) {
    s->Allow({"from", "to", "reversed"});
    RouteDesc r;
    r.name = s->Word(0, "route name");
    // Negative values are kept as they are and resolved in LayOutCourse, once the length is known:
    // on a 1000 m course, to=-40 becomes 960.
    r.from = static_cast<float>(s->Real("from", 20));
    r.to = static_cast<float>(s->Real("to", -20));
    r.reversed = s->Int("reversed", 0) != 0;
    t.routes.push_back(r);
  }
  if (t.routes.empty() || t.routes.size() > 21) course->Fail("a track needs 1 to 21 route statements");
  for (const DescStatement* s : d.All("row")) {
    s->Allow({"side", "from", "to", "style", "floors", "depth", "setback", "plain"});
    RowDesc r;
    r.road = s->Word(0, "road name");
    r.side = Side(*s, s->Text("side", "right"));
    r.from = static_cast<float>(s->Real("from", 0));
    r.to = static_cast<float>(s->Real("to", -1));
    r.style = s->Text("style", "shops");
    r.depth = static_cast<float>(s->Real("depth", r.depth));
    r.setback = static_cast<float>(s->Real("setback", r.setback));
    r.onPlain = s->Int("plain", 0) != 0;
    std::string floors = s->Text("floors", "2-5");
    // "2-5" splits into 2 and 5. Without a dash find gives npos, so both ends parse the whole text
    // and "4" means 4 to 4. Fractions are cut off below, 2.7 giving 2.
    auto dash = floors.find('-');
    double lo = 0, hi = 0;
    if (!ParseReal(floors.substr(0, dash), lo) ||
        !ParseReal(dash == std::string::npos ? floors : floors.substr(dash + 1), hi) || lo < 1 || hi < lo)
      s->Fail("floors must be a count or a range like 2-5");
    r.floorsMin = static_cast<int>(lo);
    r.floorsMax = static_cast<int>(hi);
    t.rows.push_back(r);
  }
  for (const DescStatement* s : d.All("lamps")) {
    s->Allow({"spacing", "side", "from", "to"});
    LampsDesc l;
    l.road = s->Word(0, "road name");
    l.spacing = static_cast<float>(s->Real("spacing", l.spacing));
    if (l.spacing < 8) s->Fail("spacing must be at least 8 metres");
    l.from = static_cast<float>(s->Real("from", 0));
    l.to = static_cast<float>(s->Real("to", -1));
    std::string side = s->Text("side", "both");
    // Builds the side mask: left is 1 << 0 = 1, right is 1 << 1 = 2, and both is 3. "both" has to
    // be caught first because Side would reject it.
    l.sides = side == "both" ? 3 : (1 << Side(*s, side));
    t.lamps.push_back(l);
  }
  for (const DescStatement* s : d.All("prop"))
    for (auto& p : Placed(*s)) t.props.push_back(p);
  for (const DescStatement* s : d.All("object"))
    for (auto& p : Placed(*s)) t.objects.push_back(p);
  // Both kinds share one record and differ only in the list they end up in.
  for (const char* kw : {"banner", "ticker"})
    for (const DescStatement* s : d.All(kw)) {
      s->Allow({"at", "height", "text"});
      SpanDesc b;
      b.road = s->Word(0, "road name");
      b.at = static_cast<float>(s->Real("at", 0));
      b.height = static_cast<float>(s->Real("height", 6));
      b.text = s->Text("text", "HALVEXMONTERA");
      (std::string(kw) == "banner" ? t.banners : t.tickers).push_back(b);
    }
  for (const DescStatement* s : d.All("people")) {
    s->Allow({"count"});
    t.people.push_back({s->Word(0, "road name"), s->Int("count", 10)});
  }
  for (const DescStatement* s : d.All("water")) {
    s->Allow({"y"});
    s->NeedPoints(2, 2);
    AreaDesc a;
    glm::vec2 p0(s->points[0].values[0], s->points[0].values[1]), p1(s->points[1].values[0], s->points[1].values[1]);
    // The two points may be any opposite corners: 10,50 and 30,20 give lo 10,20 and hi 30,50.
    a.lo = glm::min(p0, p1);
    a.hi = glm::max(p0, p1);
    a.y = static_cast<float>(s->Real("y", -1.5));
    t.water.push_back(a);
  }
  for (const char* kw : {"fence", "barrier"})
    for (const DescStatement* s : d.All(kw)) {
      s->Allow({"height"});
      s->NeedPoints(2, 2);
      LineDesc f;
      // Set before the height, whose default depends on it: 1 m for a barrier, 2.2 m for a fence.
      // Both go into t.fences, so this flag is all that tells them apart later.
      f.solid = std::string(kw) == "barrier";
      f.height = static_cast<float>(s->Real("height", f.solid ? 1.0 : 2.2));
      for (const auto& p : s->points) f.points.push_back({p.values[0], p.values[1]});
      t.fences.push_back(f);
    }
  // Every statement that hangs on a road must name one.
  for (const char* kw : {"row", "lamps", "banner", "ticker", "people", "spot"})
    for (const DescStatement* s : d.All(kw)) {
      const std::string& road = s->Word(0, "road name");
      bool known = false;
      for (const auto& r : t.roads) known = known || r.name == road;
      if (!known) s->Fail("no road named " + road);
    }
  // The point need not lie exactly on the road, as LayOutCourse projects it there. The heading
  // only chooses which way along the road to face: with the road at 90 degrees, 60 means along it
  // and 250 against it.
  if (const DescStatement* s = d.One("spot", true)) {
    s->Allow({"heading"});
    s->NeedPoints(1, 2);
    t.spotRoad = s->Word(0, "road name");
    t.spot = {s->points[0].values[0], s->points[0].values[1]};
    t.spotHeading = static_cast<float>(s->Real("heading", 0));
  }
  return t;
}

}  // namespace assetgen::track
