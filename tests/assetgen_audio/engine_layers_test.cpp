// The engine layers follow the revs the way the car code plays them: the
// high layer at rpm * 6 samples per second and the low one at rpm * 9.6. One
// engine cycle (two crank turns) must therefore span 720 samples of the high
// layer and 1152 of the low one, so both layers give the same firing pitch at
// any rpm, and the loops must hold whole cycles.
#include <gtest/gtest.h>

#include "decoded_sound.h"

using namespace audiotest;

namespace {
struct Engine {
  const char* name;
  int cylinders;
  bool evenFiring;
};
const Engine kEngines[] = {{"r4", 4, true}, {"r6", 6, true}, {"v6", 6, true}, {"v8", 8, false}};

struct Layer {
  const char* suffix;
  size_t cycle;  // samples per engine cycle
};
const Layer kLayers[] = {{"_0", 1152}, {"_1", 720}};
}  // namespace

TEST(EngineLayers, EachLayerRepeatsOncePerEngineCycle) {
  REQUIRE_AUDIO_ASSETS();
  for (const Engine& e : kEngines) {
    for (const Layer& l : kLayers) {
      std::string name = std::string(e.name) + l.suffix + ".ogg";
      SCOPED_TRACE(name);
      Decoded d = Decode(kGame + "/sfx/" + name);
      ASSERT_TRUE(d.ok);
      EXPECT_EQ(d.frames % static_cast<long>(l.cycle), 0) << "the loop does not hold whole engine cycles";
      EXPECT_GT(LoopCorrelation(d.mono, l.cycle), 0.6) << "no engine cycle at " << l.cycle << " samples";
      if (e.evenFiring) {
        size_t firing = l.cycle / static_cast<size_t>(e.cylinders);
        EXPECT_GT(LoopCorrelation(d.mono, firing), 0.4) << "no firing pulse every " << firing << " samples";
        // Half a firing interval is where an even pulse train is least alike.
        EXPECT_LT(LoopCorrelation(d.mono, firing / 2), LoopCorrelation(d.mono, firing) - 0.3);
      }
    }
  }
}

TEST(EngineLayers, LowAndHighLayersAreCutForTheirOwnPlaybackRates) {
  REQUIRE_AUDIO_ASSETS();
  // Cut for the other layer's rate, a layer's firing pulses would come every
  // cycle / cylinders samples of the other layer, off by the factor 1.6, and
  // beat against its partner.
  for (const Engine& e : kEngines) {
    for (size_t own = 0; own < 2; ++own) {
      const Layer& l = kLayers[own];
      const Layer& other = kLayers[1 - own];
      std::string name = std::string(e.name) + l.suffix + ".ogg";
      SCOPED_TRACE(name);
      Decoded d = Decode(kGame + "/sfx/" + name);
      ASSERT_TRUE(d.ok);
      size_t cyl = static_cast<size_t>(e.cylinders);
      EXPECT_GT(LoopCorrelation(d.mono, l.cycle / cyl), LoopCorrelation(d.mono, other.cycle / cyl) + 0.2);
    }
  }
}

TEST(EngineLayers, EnginesSoundDifferent) {
  REQUIRE_AUDIO_ASSETS();
  // Each engine's high layer against the others: the same length of loop but
  // a different firing pattern, so little in common sample by sample.
  std::vector<Decoded> layers;
  for (const Engine& e : kEngines) layers.push_back(Decode(kGame + "/sfx/" + std::string(e.name) + "_1.ogg"));
  for (size_t a = 0; a < layers.size(); ++a)
    for (size_t b = a + 1; b < layers.size(); ++b) {
      ASSERT_TRUE(layers[a].ok && layers[b].ok);
      size_t n = std::min(layers[a].mono.size(), layers[b].mono.size());
      double num = 0, da = 0, db = 0;
      for (size_t i = 0; i < n; ++i) {
        num += layers[a].mono[i] * layers[b].mono[i];
        da += layers[a].mono[i] * layers[a].mono[i];
        db += layers[b].mono[i] * layers[b].mono[i];
      }
      EXPECT_LT(std::fabs(num) / std::sqrt(da * db), 0.8) << kEngines[a].name << " vs " << kEngines[b].name;
    }
}
