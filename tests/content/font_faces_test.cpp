// The font faces named in localconfig.ini are installed (a missing one falls
// back to the default face without a word), with the styles the screen fonts
// ask of them: font3 is drawn bold, font4 in italics.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include "content_dirs.h"
#include "platform/os/ini_file.h"

namespace {

// Installed files of the family whose weight/slant are at least the asked ones.
int CountFaces(const std::string& family, int minWeight, int minSlant) {
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcObjectSet* props = FcObjectSetBuild(FC_WEIGHT, FC_SLANT, nullptr);
  FcFontSet* set = FcFontList(nullptr, pat, props);
  int n = 0;
  for (int i = 0; set && i < set->nfont; ++i) {
    int weight = 0, slant = 0;
    FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(set->fonts[i], FC_SLANT, 0, &slant);
    if (weight >= minWeight && slant >= minSlant) ++n;
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(props);
  FcPatternDestroy(pat);
  return n;
}

}  // namespace

TEST(FontFaces, LocalConfigNamesInstalledFacesWithTheirStyles) {
  ASSERT_TRUE(FcInit());
  os::IniFile local((GameDir() / "localconfig.ini").string());
  ASSERT_TRUE(local.Exists()) << GameDir() / "localconfig.ini";
  EXPECT_EQ(local.ReadString("setup", "lang", ""), "english");
  struct Case {
    const char* key;
    int weight, slant;
  } cases[] = {
      {"font1", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN},
      {"font2", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN},
      {"font3", FC_WEIGHT_BOLD, FC_SLANT_ROMAN},
      {"font4", FC_WEIGHT_REGULAR, FC_SLANT_ITALIC},  // oblique (110) counts too
  };
  for (const Case& c : cases) {
    std::string face = local.ReadString("setup", c.key, "");
    ASSERT_FALSE(face.empty()) << c.key;
    EXPECT_GT(CountFaces(face, c.weight, c.slant), 0)
        << c.key << "=" << face << " is not installed with the style it is drawn in";
  }
}
