#pragma once
// Compile-time variants of an effect's programs. A software rasteriser runs
// every branch of a shader for every pixel even when a uniform switches it
// off, and a `discard` anywhere in a shader stops it from testing depth
// before shading. So an effect's stages may fence a feature with
//   #if ALPHA_TEST ... #endif
// and the engine compiles, on first use, the program with exactly the
// features a draw needs (1 = in, 0 = left out). The program compiled at load
// has every feature in: it behaves as if the fences were not there.
#include <string>
#include <string_view>

namespace gfx {

enum EffectFeature : unsigned {
  kFeatureAlphaTest = 1u << 0,   // ALPHA_TEST: the group discards below its AlphaRef
  kFeatureTexture0 = 1u << 1,    // HAS_TEXTURE0..3: the layer has a texture
  kFeatureTexture1 = 1u << 2,
  kFeatureTexture2 = 1u << 3,
  kFeatureTexture3 = 1u << 4,
  kFeatureFog = 1u << 5,         // FOG: distance fog is on
  kFeatureShadow = 1u << 6,      // SHADOW: ShadowEnable may be on
  kFeatureReflection = 1u << 7,  // REFLECTION: RefIntens may be above 0
  kFeatureLightRay1 = 1u << 8,   // LIGHT_RAY1/2: LightRayIntens(2) may be above 0
  kFeatureLightRay2 = 1u << 9,
  kFeatureAll = (1u << 10) - 1,
};

// What a draw knows about the features. Effect parameters the game never set
// count as "maybe on": the shader's own default and runtime test decide.
struct VariantFacts {
  bool AlphaTest = true;
  bool HasTexture[4] = {true, true, true, true};
  bool Fog = true;
  bool MaybeShadow = true;
  bool MaybeReflection = true;
  bool MaybeLightRay1 = true;
  bool MaybeLightRay2 = true;
};

// The features whose macro the effect's source names (its fences).
unsigned FeaturesUsedBy(std::string_view source);
// The variant a draw needs: the used features that are on. Features the
// effect does not fence are left out of the key, so effects without fences
// keep one program.
unsigned SelectVariant(const VariantFacts& facts, unsigned used);
// The #define lines of a variant: every feature macro, 1 or 0.
std::string VariantDefines(unsigned variant);

}  // namespace gfx
