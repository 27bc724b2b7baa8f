/*
 * Checks how effect source and known draw facts become a set of feature bits, and how those bits
 * become preprocessor defines. FeaturesUsedBy finds the macros a source names, SelectVariant drops
 * those a draw is known not to need, and VariantDefines writes the rest out as text. The last test
 * feeds that text back into FeaturesUsedBy, so both must agree on the macro names.
 */
#include <gtest/gtest.h>

#include "platform/gfx/effect_variant.h"

namespace {

using namespace gfx;

TEST(EffectVariant, AnEffectFencesOnlyTheFeaturesItNamesAsWholeWords) {
  struct Case {
    const char* Source;
    unsigned Used;
  };
  // The first row holds near misses: FOG_COLOR and HAS_TEXTURE01 merely begin with a macro name,
  // so they must add no bit.
  const Case cases[] = {
      {"uniform int FogEnable; vec4 FOG_COLOR; int HAS_TEXTURE01;", 0u},
      {"#if FOG\nc = mix(c, f, k);\n#endif", kFeatureFog},
      {"#if ALPHA_TEST\n discard;\n#endif\n#if HAS_TEXTURE1\n#endif", kFeatureAlphaTest | kFeatureTexture1},
      {"(LIGHT_RAY1)+LIGHT_RAY2 SHADOW REFLECTION HAS_TEXTURE3",
       kFeatureLightRay1 | kFeatureLightRay2 | kFeatureShadow | kFeatureReflection | kFeatureTexture3},
  };
  for (const Case& c : cases) EXPECT_EQ(FeaturesUsedBy(c.Source), c.Used) << c.Source;
}

TEST(EffectVariant, ADrawLeavesOutWhatIsOffAndKeepsWhatMayBeOn) {
  const unsigned used = kFeatureAlphaTest | kFeatureTexture0 | kFeatureTexture1 | kFeatureFog | kFeatureShadow |
                        kFeatureReflection | kFeatureLightRay1 | kFeatureLightRay2;
  VariantFacts all;
  EXPECT_EQ(SelectVariant(all, used), used) << "nothing known: the full program";
  EXPECT_EQ(SelectVariant(all, 0u), 0u) << "an effect without fences has one program";

  VariantFacts opaqueRoad;
  opaqueRoad.AlphaTest = false;
  opaqueRoad.HasTexture[1] = false;
  opaqueRoad.MaybeLightRay1 = opaqueRoad.MaybeLightRay2 = false;
  EXPECT_EQ(SelectVariant(opaqueRoad, used), kFeatureTexture0 | kFeatureFog | kFeatureShadow | kFeatureReflection);

  // The copy keeps the four features already off in opaqueRoad; switching off the other four
  // leaves nothing.
  VariantFacts dry = opaqueRoad;
  dry.MaybeReflection = dry.MaybeShadow = dry.Fog = false;
  dry.HasTexture[0] = false;
  EXPECT_EQ(SelectVariant(dry, used), 0u);
  // A feature the effect does not fence never splits its programs.
  EXPECT_EQ(SelectVariant(opaqueRoad, kFeatureTexture3 | kFeatureAlphaTest), unsigned(kFeatureTexture3));
}

TEST(EffectVariant, EveryMacroIsDefinedSoAnUnknownVariantStillCompiles) {
  const std::string none = VariantDefines(0), all = VariantDefines(kFeatureAll);
  for (const char* macro : {"ALPHA_TEST", "HAS_TEXTURE0", "HAS_TEXTURE1", "HAS_TEXTURE2", "HAS_TEXTURE3", "FOG",
                            "SHADOW", "REFLECTION", "LIGHT_RAY1", "LIGHT_RAY2"}) {
    EXPECT_NE(none.find(std::string("#define ") + macro + " 0\n"), std::string::npos) << macro;
    EXPECT_NE(all.find(std::string("#define ") + macro + " 1\n"), std::string::npos) << macro;
  }
  EXPECT_EQ(FeaturesUsedBy(all), kFeatureAll) << "the table names each feature once";
  // Equal offsets show that the FOG line keeps its place whatever its value, since 0 and 1 are
  // equally wide.
  EXPECT_EQ(VariantDefines(kFeatureFog).find("#define FOG 1"), VariantDefines(0).find("#define FOG 0"));
}

}  // namespace
