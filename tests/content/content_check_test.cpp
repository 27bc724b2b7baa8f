// The content check: every file the game's code and data name must be in the
// runtime folder. The names are collected with a short list of explicit
// patterns over the source (string literals, comments skipped) and over the
// data lists the game reads (sound lists, playlists, dance steps, language
// files, the keys of the car part files that name models, textures and sounds,
// the textures the models name, the locations' ambient sounds).
// Names the code builds at run time from a stem and a number are
// listed in ComposedNames() and checked once their stem appears in the source.
// A missing file is reported with the place that names it; all of them in
// one failure.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>

#include "content_dirs.h"
#include "lang_table.h"
#include "platform/os/ini_file.h"
#include "platform/os/paths.h"

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

std::string Trim(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

struct Literal {
  std::string text;   // unescaped, backslashes turned into "/"
  std::string where;  // file:line
};

// String literals of a C++ source, outside comments and character literals.
std::vector<Literal> Literals(const fs::path& file, const std::string& shownName) {
  std::ifstream in(file, std::ios::binary);
  std::string src{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<Literal> out;
  int line = 1;
  for (std::size_t i = 0; i < src.size(); ++i) {
    char c = src[i];
    if (c == '\n') {
      ++line;
    } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
      while (i < src.size() && src[i] != '\n') ++i;
      --i;
    } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
      std::size_t end = src.find("*/", i + 2);
      if (end == std::string::npos) break;
      line += static_cast<int>(std::count(src.begin() + i, src.begin() + end, '\n'));
      i = end + 1;
    } else if (c == '#' && src.compare(i, 8, "#include") == 0) {
      while (i < src.size() && src[i] != '\n') ++i;
      --i;
    } else if (c == '\'') {
      for (++i; i < src.size() && src[i] != '\''; ++i)
        if (src[i] == '\\') ++i;
    } else if (c == '"') {
      std::string text;
      for (++i; i < src.size() && src[i] != '"' && src[i] != '\n'; ++i) {
        if (src[i] == '\\' && i + 1 < src.size()) {
          char e = src[++i];
          text += (e == '\\') ? '/' : e;  // only \\ and \" occur in file names
        } else {
          text += src[i];
        }
      }
      out.push_back({text, shownName + ":" + std::to_string(line)});
    }
  }
  return out;
}

// Files the game writes rather than reads; a literal naming one is no reference.
const std::set<std::string> kWrittenByTheGame = {"debugfile.txt", "config.ini", "save.dat"};

bool HasExtension(const std::string& lower, std::initializer_list<const char*> exts) {
  for (const char* e : exts) {
    std::string x = e;
    if (lower.size() > x.size() && lower.compare(lower.size() - x.size(), x.size(), x) == 0)
      return true;
  }
  return false;
}

// "name.ext": letters, digits, "_" and "-" before one of the extensions.
bool IsBareName(const std::string& lower, std::initializer_list<const char*> exts) {
  if (!HasExtension(lower, exts)) return false;
  std::size_t dot = lower.rfind('.');
  if (dot == 0) return false;
  for (std::size_t i = 0; i < dot; ++i) {
    unsigned char c = lower[i];
    if (!std::isalnum(c) && c != '_' && c != '-') return false;
  }
  return true;
}

// A path under one of the data folders, ending in a data file's extension,
// with no wildcard or format placeholder in it.
bool IsDataPath(const std::string& lower) {
  static const std::set<std::string> kFolders = {"textures", "models", "shaders", "sfx",
                                                 "music",    "lang",   "ai",      "freeze",
                                                 "dance",    "menu",   "data"};
  std::size_t slash = lower.find('/');
  if (slash == std::string::npos || !kFolders.count(lower.substr(0, slash))) return false;
  if (lower.find_first_of("*?%<>") != std::string::npos) return false;
  std::string file = lower.substr(lower.rfind('/') + 1);
  return file.find('.') > 0 && file.find('.') != std::string::npos &&
         HasExtension(lower, {".png", ".dds", ".jpg", ".tvm", ".ogg", ".wav", ".mp3", ".txt",
                              ".ini", ".rdi", ".frz", ".fx"});
}

// Names built at run time: when a literal contains the stem, these files must exist.
struct Composed {
  std::string stem;  // lower case, "/" separators
  std::vector<std::string> files;
};

std::vector<std::string> Numbered(const std::string& prefix, int from, int to,
                                  const std::string& suffix) {
  std::vector<std::string> out;
  for (int n = from; n <= to; ++n) out.push_back(prefix + std::to_string(n) + suffix);
  return out;
}

std::vector<Composed> ComposedNames() {
  std::vector<Composed> out;
  // Button pairs "but" + n + "0"/"1" of the garage, dealer, lobby and hydraulics screens.
  Composed buttons{"textures/gui/but", {}};
  for (int n = 0; n <= 16; ++n)
    for (int state = 0; state <= 1; ++state)
      buttons.files.push_back("Textures/gui/but" + std::to_string(n) + std::to_string(state) +
                              ".png");
  out.push_back(buttons);
  out.push_back({"textures/2d/sl/", Numbered("Textures/2d/sl/", 0, 3, ".png")});
  out.push_back({"textures/gui/map_track", Numbered("Textures/gui/map_track", 1, 5, ".dds")});
  out.push_back({"textures/gui/track", Numbered("Textures/gui/track", 1, 5, ".png")});
  // Gear indicators: -1 (reverse) to the top gear, per gearbox size, and the automatic set.
  Composed gears{"textures/2d/gears/", Numbered("Textures/2d/gears/auto/", -1, 6, ".png")};
  for (int top = 1; top <= 6; ++top)
    for (const std::string& f :
         Numbered("Textures/2d/gears/" + std::to_string(top) + "/", -1, top, ".png"))
      gears.files.push_back(f);
  out.push_back(gears);
  // The dance strip's step letters, one texture per switch.
  Composed letters{"textures/gui/dancecircle.dds", {}};
  for (const char* k : {"q", "w", "e", "a", "s", "d", "z", "x", "c"})
    letters.files.push_back(std::string("Textures/gui/") + k + ".dds");
  out.push_back(letters);
  // Every location needs its flare list and sky; the race tracks their routes.
  Composed locations{"/flare.ini", {}};
  for (const char* loc : {"menu", "garaz", "komis", "hydrocomp", "hydrocomp_dance", "hydrotest",
                          "trasa1", "trasa2", "trasa3", "trasa4", "trasa5"}) {
    locations.files.push_back(std::string("Models/") + loc + "/flare.ini");
    locations.files.push_back(std::string("Models/") + loc + "/sky/sky.dds");
  }
  out.push_back(locations);
  out.push_back({"/start.ini", Numbered("Models/trasa", 1, 5, "/start.ini")});
  return out;
}

class ContentCheck {
 public:
  explicit ContentCheck(const fs::path& gameDir)
      : gameDir_(gameDir), languages_(Languages(gameDir / "lang")) {
    os::SetProgramDir(gameDir.string());
    os::ClearPathCache();
  }

  void Require(const std::string& path, const std::string& from) {
    if (!Exists(path)) missing_[path].insert(from);
  }
  // A bare text file name: a language file (or phone message) of every language.
  void RequireLangText(const std::string& name, const std::string& from) {
    for (const std::string& lang : languages_) {
      std::string top = "lang/" + lang + "/" + name, sms = "lang/" + lang + "/sms/" + name;
      if (!Exists(top) && !Exists(sms)) missing_[top].insert(from);
    }
  }
  void RequireInEveryLanguage(const std::string& name, const std::string& from) {
    for (const std::string& lang : languages_) Require("lang/" + lang + "/" + name, from);
  }

  void ScanSources(const fs::path& srcRoot) {
    std::vector<Composed> composed = ComposedNames();
    std::vector<bool> composedSeen(composed.size(), false);
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(srcRoot, ec)) {
      std::string ext = e.path().extension().string();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      std::string shown = e.path().lexically_relative(srcRoot.parent_path()).generic_string();
      for (const Literal& lit : Literals(e.path(), shown)) {
        std::string lower = Lower(lit.text);
        for (std::size_t i = 0; i < composed.size(); ++i)
          if (!composedSeen[i] && lower.find(composed[i].stem) != std::string::npos) {
            composedSeen[i] = true;
            for (const std::string& f : composed[i].files)
              Require(f, lit.where + " (\"" + lit.text + "\" + ...)");
          }
        if (kWrittenByTheGame.count(fs::path(lower).filename().string())) continue;
        std::string message = lower.rfind("/sms/", 0) == 0  ? lit.text.substr(5)
                              : lower.rfind("sms/", 0) == 0 ? lit.text.substr(4)
                                                            : "";
        if (IsDataPath(lower)) {
          Require(lit.text, lit.where);
        } else if (IsBareName(Lower(message), {".txt"})) {
          RequireInEveryLanguage("sms/" + message, lit.where);
        } else if (IsBareName(lower, {".ogg", ".wav", ".mp3"})) {
          Require("sfx/" + lit.text, lit.where);
        } else if (IsBareName(lower, {".txt"})) {
          RequireLangText(lit.text, lit.where);
        } else if (lower == "localconfig.ini") {
          Require(lit.text, lit.where);
        }
      }
    }
  }

  // name= entries of every sound list.
  void ScanSoundLists() {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(gameDir_ / "sfx", ec)) {
      if (Lower(e.path().extension().string()) != ".rdi") continue;
      std::string shown = "sfx/" + e.path().filename().string();
      std::ifstream in(e.path());
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        std::string t = Trim(line);
        std::size_t eq = t.find('=');
        if (t.empty() || t[0] == ';' || eq == std::string::npos) continue;
        if (Lower(Trim(t.substr(0, eq))) != "name") continue;
        std::string value = Trim(t.substr(eq + 1));
        if (!value.empty()) Require("sfx/" + value, shown + ":" + std::to_string(n));
      }
    }
  }

  // One sound per line; the dance songs also need their step files.
  void ScanPlaylists() {
    struct List {
      const char* path;
      bool steps;
    } lists[] = {{"music/raceplaylist.txt", false}, {"dance/danceplaylist.txt", true}};
    for (const List& l : lists) {
      if (!Exists(l.path)) continue;  // itself a reference of the code, checked there
      os::TextList list = os::TextList::LoadFromFile(os::GamePath(os::ProgramDir() + l.path));
      for (std::size_t n = 0; n < list.Count(); ++n) {
        std::string song = Trim(list.Line(n));
        if (song.empty()) continue;
        std::string from = std::string(l.path) + ":" + std::to_string(n + 1);
        Require("sfx/" + song, from);
        if (l.steps) Require("dance/_" + song, from);
      }
    }
  }

  // Keys of the car part files that name a model, texture or sound; the car
  // code builds the path from the value (or from the default it reads when
  // the key is absent) the way each pattern shows, "%" standing for it.
  void ScanPartFiles() {
    struct AssetKey {
      const char* folder;  // under data/, also the file's section name
      const char* key;
      const char* fallbackKey;    // read instead when `key` is absent
      const char* fallbackValue;  // the car code's default when both are absent
      std::vector<std::string> patterns;
    };
    const AssetKey keys[] = {
        {"body", "model", nullptr, nullptr, {"Models/Cars/%.tvm", "Models/Cars/%.mi"}},
        {"body", "tex", nullptr, nullptr, {"Models/Cars/%"}},
        {"engine", "sound", nullptr, "r4", {"sfx/%_0.ogg", "sfx/%_1.ogg"}},
        {"engine", "exsound", nullptr, "ex1", {"sfx/%.ogg", "sfx/%_i.ogg"}},
        {"engine/mod", "exhaustmodel", nullptr, nullptr, {"Models/exhaust/%.tvm", "Models/exhaust/%.mi"}},
        {"rim", "model", nullptr, nullptr, {"Models/Rims/%.tvm"}},
        {"rim", "mifile", "model", nullptr, {"Models/Rims/%.mi"}},
        {"rim", "tex", nullptr, nullptr, {"Models/Rims/%"}},
        {"tire", "model", nullptr, nullptr, {"Models/Tires/%.mi"}},
        {"tire", "tex", nullptr, nullptr, {"Models/Tires/%"}},
        {"tire/mod", "tex", nullptr, nullptr, {"Models/Tires/%"}},
    };
    for (const AssetKey& k : keys) {
      std::string section = k.folder;
      std::replace(section.begin(), section.end(), '/', '\\');
      std::error_code ec;
      for (const auto& e : fs::directory_iterator(gameDir_ / "data" / k.folder, ec)) {
        if (!e.is_regular_file()) continue;
        const os::IniFile part(e.path().string());
        std::string value = Trim(part.ReadString(section, k.key, ""));
        if (value.empty() && k.fallbackKey) value = Trim(part.ReadString(section, k.fallbackKey, ""));
        if (value.empty() && k.fallbackValue) value = k.fallbackValue;
        if (value.empty()) continue;
        std::string from = std::string("data/") + k.folder + "/" + e.path().filename().string() +
                           " (" + k.key + "=" + value + ")";
        for (std::string path : k.patterns) {
          path.replace(path.find('%'), 1, value);
          Require(path, from);
        }
      }
    }
  }

  // The texture files the models name, relative to the model's folder. A
  // .tvm is a binary glTF: a 20-byte header, then the JSON chunk with the
  // "images" array whose "uri" entries are the file names.
  void ScanModels() {
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(gameDir_ / "Models", ec)) {
      if (!e.is_regular_file() || Lower(e.path().extension().string()) != ".tvm") continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      std::string shown = e.path().lexically_relative(gameDir_).generic_string();
      // A damaged model is the model loader's error, not a missing name.
      if (bytes.size() < 20 || bytes.compare(0, 4, "glTF") != 0) continue;
      std::uint32_t jsonSize = 0;
      for (int i = 0; i < 4; ++i)
        jsonSize |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[12 + i])) << (8 * i);
      std::string json = bytes.substr(20, jsonSize);
      std::string folder = e.path().parent_path().lexically_relative(gameDir_).generic_string();
      const std::string key = "\"uri\":\"";
      for (std::size_t at = json.find(key); at != std::string::npos; at = json.find(key, at + 1)) {
        std::size_t begin = at + key.size(), end = json.find('"', begin);
        if (end == std::string::npos) break;
        Require(folder + "/" + json.substr(begin, end - begin), shown);
      }
    }
  }

  // A location's looped ambient sound, named in its config.ini.
  void ScanLocations() {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(gameDir_ / "Models", ec)) {
      if (!e.is_directory()) continue;
      const os::IniFile config((e.path() / "config.ini").string());
      std::string sound = Trim(config.ReadString("ambient", "sound", ""));
      if (!sound.empty())
        Require("sfx/" + sound, "Models/" + e.path().filename().string() + "/config.ini");
    }
  }

  void ScanLanguageTable() {
    for (const LangFileUse& use : LangFileUses())
      RequireInEveryLanguage(use.Name, "the language files the screens read");
  }

  std::string Report() const {
    std::ostringstream out;
    for (const auto& [path, from] : missing_) {
      out << "missing " << path << "  <-";
      int shown = 0;
      for (const std::string& f : from) {
        if (shown++ == 3) {
          out << " and " << from.size() - 3 << " more";
          break;
        }
        out << " " << f;
      }
      out << "\n";
    }
    return out.str();
  }
  std::size_t MissingCount() const { return missing_.size(); }

 private:
  // As the game opens files: backslashes or slashes, any case.
  static bool Exists(const std::string& rel) {
    return os::FileExists(os::GamePath(os::ProgramDir() + rel));
  }

  fs::path gameDir_;
  std::vector<std::string> languages_;
  std::map<std::string, std::set<std::string>> missing_;
};

}  // namespace

TEST(ContentCheck, EveryReferencedFileIsInTheRuntimeFolder) {
  ASSERT_TRUE(fs::is_directory(GameDir())) << GameDir();
  ContentCheck check(GameDir());
  check.ScanSources(fs::path(HALVEX_SOURCE_DIR) / "src");
  check.ScanSoundLists();
  check.ScanPlaylists();
  check.ScanPartFiles();
  check.ScanModels();
  check.ScanLocations();
  check.ScanLanguageTable();
  EXPECT_EQ(check.MissingCount(), 0u) << "files missing from " << GameDir().string() << ":\n"
                                      << check.Report();
}

// The scanner itself, on a small source: what counts as a reference, what not.
TEST(ContentCheck, ScannerFindsLiteralsOutsideComments) {
  fs::path dir = fs::temp_directory_path() / ("halvex-content-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  {
    std::ofstream f(dir / "mode.cpp");
    f << "#include \"common/x.h\"\n"
         "// \"Textures\\\\gui\\\\commented.png\" is not loaded\n"
         "/* \"Textures\\\\gui\\\\block.png\"\n   spans lines */\n"
         "char q = '\"'; auto a = LoadTexture(\"Textures\\\\gui\\\\real.png\", \"real\");\n"
         "Play(\"menu_click.ogg\"); const char* s = \"a \\\"quoted\\\" word\";\n";
  }
  std::vector<Literal> lits = Literals(dir / "mode.cpp", "mode.cpp");
  fs::remove_all(dir);
  std::vector<std::string> texts;
  for (const Literal& l : lits) texts.push_back(l.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Textures/gui/real.png", "real", "menu_click.ogg",
                                             "a \"quoted\" word"}));
  ASSERT_EQ(lits.size(), 4u);
  EXPECT_EQ(lits[0].where, "mode.cpp:5");
  EXPECT_EQ(lits[2].where, "mode.cpp:6");
}

// Each kind of reference on a small source tree and runtime folder: the
// report names exactly the files that are not there, each once, with where
// it is named.
TEST(ContentCheck, ReportsEachKindOfMissingReference) {
  fs::path root =
      fs::temp_directory_path() / ("halvex-content-kinds-" + std::to_string(::getpid()));
  fs::remove_all(root);
  auto write = [&](const fs::path& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel, std::ios::binary) << text;
  };
  write("src/modes/shop.cpp",
        "Load(\"Textures\\\\gui\\\\shop.png\"); Load(\"textures/GUI/gone.dds\");\n"
        "Play(\"menu_click.ogg\"); Play(\"buy.ogg\"); Texts(\"intro.txt\"); Texts(\"komis.txt\");\n"
        "Msg(\"sms\\\\drugi.txt\"); Log(\"debugfile.txt\"); Lights(\"Textures\\\\2d\\\\sl\\\\\" + "
        "n);\n");
  write("game/Textures/gui/Shop.png", "");  // found whatever the case
  write("game/sfx/menu_click.ogg", "");
  write("game/sfx/used.rdi", "; list\n[1]\nname = menu_click.ogg\n[2]\nname=till.ogg\n");
  write("game/dance/danceplaylist.txt", "groove.ogg\n\n");
  write("game/sfx/groove.ogg", "");
  write("game/Textures/2d/sl/0.png", "");
  for (const char* lang : {"english", "polski"}) {
    write(std::string("game/lang/") + lang + "/intro.txt", "x\n");
    write(std::string("game/lang/") + lang + "/sms/drugi.txt", "x\n");
  }
  write("game/lang/english/komis.txt", "x\n");
  // Part files: a key present, a key absent with the car code's default, and
  // a material file named after the model when it has no name of its own.
  write("game/data/engine/big_v12", "[engine]\nsound=v12\n");
  write("game/sfx/v12_0.ogg", "");
  write("game/sfx/ex1.ogg", "");
  write("game/sfx/ex1_i.ogg", "");
  write("game/data/rim/spoke", "[rim]\nmodel=rim_spoke\n");
  write("game/Models/Rims/rim_spoke.tvm", "");
  // A model naming two textures beside it, one of them there.
  {
    std::string json = R"({"images":[{"uri":"asphalt.dds"},{"uri":"line.png"}]})";
    std::string glb = "glTF";
    auto put32 = [&glb](std::uint32_t v) {
      for (int i = 0; i < 4; ++i) glb += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    put32(2);
    put32(static_cast<std::uint32_t>(20 + json.size()));
    put32(static_cast<std::uint32_t>(json.size()));
    glb += "JSON" + json;
    write("game/Models/trasa9/road.tvm", glb);
    write("game/Models/trasa9/line.png", "");
  }
  write("game/Models/trasa9/config.ini", "[bloom]\nGlowIntensity=1.2\n[ambient]\nsound=amb_harbor.ogg\n");

  ContentCheck check(root / "game");
  check.ScanSources(root / "src");
  check.ScanSoundLists();
  check.ScanPlaylists();
  check.ScanPartFiles();
  check.ScanModels();
  check.ScanLocations();
  std::string report = check.Report();
  fs::remove_all(root);
  os::SetProgramDir(GameDir().string());
  os::ClearPathCache();

  const char* expected[] = {
      "missing Models/Rims/rim_spoke.mi  <- data/rim/spoke (mifile=rim_spoke)",
      "missing Models/trasa9/asphalt.dds  <- Models/trasa9/road.tvm",
      "missing Textures/2d/sl/1.png  <- src/modes/shop.cpp:3 (\"Textures/2d/sl/\" + ...)",
      "missing Textures/2d/sl/2.png  <- src/modes/shop.cpp:3",
      "missing Textures/2d/sl/3.png  <- src/modes/shop.cpp:3",
      "missing dance/_groove.ogg  <- dance/danceplaylist.txt:1",
      "missing lang/polski/komis.txt  <- src/modes/shop.cpp:2",
      "missing sfx/amb_harbor.ogg  <- Models/trasa9/config.ini",
      "missing sfx/buy.ogg  <- src/modes/shop.cpp:2",
      "missing sfx/till.ogg  <- sfx/used.rdi:5",
      "missing sfx/v12_1.ogg  <- data/engine/big_v12 (sound=v12)",
      "missing textures/GUI/gone.dds  <- src/modes/shop.cpp:1",
  };
  std::istringstream lines(report);
  std::vector<std::string> got;
  for (std::string l; std::getline(lines, l);) got.push_back(l);
  ASSERT_EQ(got.size(), std::size(expected)) << report;
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_EQ(got[i].rfind(expected[i], 0), 0u) << got[i] << "\nexpected " << expected[i];
}

// Every hand-written file under content/ (texts, sound lists, playlists, part
// files, shaders) ends its lines with LF alone, so a diff of one line stays one
// line. The game's readers still take CR LF from modders (tests/platform_os).
TEST(ContentCheck, HandWrittenFilesUseLfLineEnds) {
  const fs::path root = fs::path(HALVEX_SOURCE_DIR) / "content";
  ASSERT_TRUE(fs::is_directory(root)) << root;
  std::ostringstream problems;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::size_t cr = bytes.find('\r');
    if (cr != std::string::npos)
      problems << e.path().lexically_relative(root).generic_string() << ": CR at line "
               << 1 + std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cr), '\n') << "\n";
  }
  EXPECT_EQ(problems.str(), "");
}
