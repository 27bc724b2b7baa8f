/*
 * Turns shader features into bit masks and masks into #define lines. FeaturesUsedBy finds which
 * macros a source names, SelectVariant keeps the enabled features among those, and VariantDefines
 * writes the result as text. One table pairs bits with macro names for both the search and the
 * output, so the two can't disagree.
 */
#include "platform/gfx/effect_variant.h"

#include <cctype>

namespace gfx {
namespace {

struct FeatureMacro {
  unsigned Bit;
  const char* Name;
};

constexpr FeatureMacro kMacros[] = {
    {kFeatureAlphaTest, "ALPHA_TEST"},   {kFeatureTexture0, "HAS_TEXTURE0"}, {kFeatureTexture1, "HAS_TEXTURE1"},
    {kFeatureTexture2, "HAS_TEXTURE2"},  {kFeatureTexture3, "HAS_TEXTURE3"}, {kFeatureFog, "FOG"},
    {kFeatureShadow, "SHADOW"},          {kFeatureReflection, "REFLECTION"}, {kFeatureLightRay1, "LIGHT_RAY1"},
    {kFeatureLightRay2, "LIGHT_RAY2"},
};

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The name as a whole word: FOG does not match FogEnable or FOG_COLOR.
bool NamesWord(std::string_view text, std::string_view word) {
  // A rejected hit doesn't end the search: in "XFOG FOG" the hit at 1 fails because of the X, and
  // the one at 5 matches.
  for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    bool startOk = at == 0 || !IsWordChar(text[at - 1]);
    std::size_t end = at + word.size();
    bool endOk = end == text.size() || !IsWordChar(text[end]);
    if (startOk && endOk) return true;
  }
  return false;
}

}  // namespace

// This is a plain text search without preprocessing, so a macro named only in a comment counts as
// used.
unsigned FeaturesUsedBy(std::string_view source) {
  unsigned used = 0;
  for (const FeatureMacro& m : kMacros)
    if (NamesWord(source, m.Name)) used |= m.Bit;
  return used;
}

unsigned SelectVariant(const VariantFacts& f, unsigned used) {
  unsigned on = 0;
  if (f.AlphaTest) on |= kFeatureAlphaTest;
  // The four texture bits are consecutive, so shifting reaches each one: layer 2 gives 1 << 3,
  // which is kFeatureTexture2.
  for (int layer = 0; layer < 4; ++layer)
    if (f.HasTexture[layer]) on |= kFeatureTexture0 << layer;
  if (f.Fog) on |= kFeatureFog;
  if (f.MaybeShadow) on |= kFeatureShadow;
  if (f.MaybeReflection) on |= kFeatureReflection;
  if (f.MaybeLightRay1) on |= kFeatureLightRay1;
  if (f.MaybeLightRay2) on |= kFeatureLightRay2;
  // With alpha test and fog on (1 | 32 = 33) and a source that names only FOG (32), the key is 32.
  return on & used;
}

std::string VariantDefines(unsigned variant) {
  std::string out;
  // Features that are off are written as 0 rather than left out, so every macro has a value in an
  // #if. Variant 32 gives FOG 1 and the rest 0.
  for (const FeatureMacro& m : kMacros) out += std::string("#define ") + m.Name + ((variant & m.Bit) ? " 1\n" : " 0\n");
  return out;
}

}  // namespace gfx
