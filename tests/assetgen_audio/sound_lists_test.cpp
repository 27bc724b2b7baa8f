// The sound lists the modes load: read as the sound manager reads them
// (sections "1".."100" of an INI file), every entry names a sound that exists
// under sfx/, interface sounds are flat (a positional sound at the origin
// would fade with the camera's distance), and each list holds every sound its
// modes play by name.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "decoded_sound.h"
#include "platform/os/ini_file.h"

using namespace audiotest;

namespace {
struct Entry {
  std::string name;
  int vol, loop, group;
  bool positional, music;
};

std::vector<Entry> ReadList(const std::string& list) {
  os::IniFile ini(kGame + "/sfx/" + list + ".rdi");
  std::vector<Entry> out;
  for (int i = 1; i <= 100; ++i) {
    std::string s = std::to_string(i);
    if (!ini.SectionExists(s)) continue;
    out.push_back({ini.ReadString(s, "name", ""), ini.ReadInteger(s, "vol", 100), ini.ReadInteger(s, "loop", 0),
                   ini.ReadInteger(s, "group", 0), ini.ReadBool(s, "3d", true), ini.ReadBool(s, "music", true)});
  }
  return out;
}

// What each mode plays by name through its list (car sounds are loaded by
// the cars themselves, music by the modes).
const std::map<std::string, std::vector<std::string>>& Needed() {
  static const std::map<std::string, std::vector<std::string>> needed = {
      {"intro", {"Intro.mp3"}},
      {"menu", {"menu_ontop.ogg", "menu_click.ogg", "key.ogg", "menu_music.ogg"}},
      {"garage", {"menu_ontop.ogg", "menu_click.ogg", "buy.ogg", "error.ogg", "sms.ogg", "wheelmod.ogg",
                  "garagemod1.ogg", "garagemod2.ogg", "spray.ogg", "lights.ogg"}},
      {"used", {"menu_ontop.ogg", "menu_click.ogg", "buy.ogg", "error.ogg", "lights.ogg"}},
      {"lobby", {"menu_ontop.ogg", "menu_click.ogg", "ok.ogg", "no.ogg", "key.ogg", "lights.ogg"}},
      {"race", {"menu_ontop.ogg", "menu_click.ogg", "start0.ogg", "start1.ogg", "no.ogg", "buy.ogg", "win.ogg",
                "intro.ogg", "key.ogg", "lights.ogg"}},
      {"hydro", {"menu_ontop.ogg", "menu_click.ogg", "hydro1.ogg", "hydro2.ogg", "hydro3.ogg", "hydro4.ogg",
                 "hydro_down1.ogg", "hydro_down2.ogg", "horn.ogg", "aplaus.ogg", "aplaus2.ogg", "aplaus3.ogg",
                 "aplaus4.ogg", "aplaus5.ogg", "ok.ogg", "no.ogg", "sms.ogg", "lights.ogg"}},
  };
  return needed;
}
}  // namespace

TEST(SoundLists, EveryEntryNamesAnExistingFlatSound) {
  REQUIRE_AUDIO_ASSETS();
  for (const auto& [list, needed] : Needed()) {
    SCOPED_TRACE(list + ".rdi");
    ASSERT_TRUE(std::filesystem::exists(kGame + "/sfx/" + list + ".rdi"));
    std::vector<Entry> entries = ReadList(list);
    ASSERT_FALSE(entries.empty());
    std::set<std::string> names;
    for (const Entry& e : entries) {
      SCOPED_TRACE(e.name);
      EXPECT_TRUE(std::filesystem::exists(kGame + "/sfx/" + e.name)) << "no such file under sfx/";
      EXPECT_TRUE(names.insert(e.name).second) << "listed twice: the second load is skipped";
      EXPECT_GE(e.vol, 1);
      EXPECT_LE(e.vol, 100);
      EXPECT_EQ(e.group, 0) << "the modes play these in group 0";
      EXPECT_FALSE(e.positional) << "interface sounds and music are flat";
      // Looping is for beds and music, which stream from disk.
      if (e.loop) {
        EXPECT_TRUE(e.music) << "a looped bed loaded into memory";
      }
    }
    for (const std::string& n : needed) EXPECT_TRUE(names.count(n)) << list << ".rdi lacks " << n;
  }
}

TEST(SoundLists, LoopedEntriesAreLoopsAndOneShotsAreShort) {
  REQUIRE_AUDIO_ASSETS();
  for (const auto& [list, needed] : Needed()) {
    for (const Entry& e : ReadList(list)) {
      SCOPED_TRACE(list + ": " + e.name);
      Decoded d = Decode(kGame + "/sfx/" + e.name);
      ASSERT_TRUE(d.ok);
      if (e.loop) {
        EXPECT_GE(d.Seconds(), 5.0) << "a short loop would repeat audibly";
      } else if (!e.music) {
        EXPECT_LE(d.Seconds(), 8.0) << "long one-shots belong on disk, not in memory";
      }
    }
  }
}
