// The ghost file: what is written reads back, and anything else is refused
// with a reason instead of being shown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "modes/ghost_run.h"

namespace {

// Checks the ghost encoder, decoder and file functions against one fixed recording of 50 poses on
// track 1, route 0. The encoded bytes are decoded again, then damaged in several ways that must
// each be refused with a reason. Last, the recording goes through a real file, which loads only
// for its own track and route.
TGhostRecording Sample() {
  TGhostRecording g;
  g.Track = 1;
  g.Route = 0;
  g.TimeMs = 24174;
  g.BodyFile = "bellamar";
  g.EngineFile = "bellamar_v8big";
  for (int i = 0; i < 50; ++i) g.Poses.push_back({float(i), 0.5f, -900.0f + float(i), 0, float(i) * 0.1f, 0});
  return g;
}

TEST(GhostFile, WhatIsWrittenReadsBack) {
  const auto bytes = EncodeGhost(Sample());
  std::string why;
  const auto back = DecodeGhost(bytes.data(), bytes.size(), why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->TimeMs, 24174);
  EXPECT_EQ(back->BodyFile, "bellamar");
  EXPECT_EQ(back->EngineFile, "bellamar_v8big");
  ASSERT_EQ(back->Poses.size(), 50u);
  // -900 + 49 = -851, which a float holds exactly.
  EXPECT_EQ(back->Poses[49].Z, -851.0f);
  EXPECT_EQ(back->Poses[10].RotY, 1.0f);
}

TEST(GhostFile, DamagedCutOrForeignBytesAreRefused) {
  const auto good = EncodeGhost(Sample());
  struct Case {
    const char* What;
    std::vector<std::uint8_t> Bytes;
  } cases[] = {
      {"empty", {}},
      {"another file", {'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2))},
      {"one byte changed", [&] {
         auto b = good;
         // Flips one bit and keeps the size, so a length check alone would not notice.
         b[40] ^= 1;
         return b;
       }()},
      {"one byte more", [&] {
         auto b = good;
         b.push_back(0);
         return b;
       }()},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a reason left by an earlier one cannot pass the check.
    std::string why;
    EXPECT_FALSE(DecodeGhost(c.Bytes.data(), c.Bytes.size(), why)) << c.What;
    EXPECT_FALSE(why.empty()) << c.What;
  }
}

TEST(GhostFile, OnlyTheGhostOfTheTrackAndRouteAsked) {
  // The process id keeps test runs side by side from sharing the file.
  const auto path = std::filesystem::temp_directory_path() / ("halvex_ghost_file_test_" + std::to_string(::getpid()) + ".dat");
  SaveGhost(path.string(), Sample());
  EXPECT_TRUE(LoadGhost(path.string(), 1, 0));
  EXPECT_FALSE(LoadGhost(path.string(), 2, 0)) << "recorded on another track";
  EXPECT_FALSE(LoadGhost(path.string(), 1, 3)) << "recorded on another route";
  std::filesystem::remove(path);
  EXPECT_FALSE(LoadGhost(path.string(), 1, 0)) << "no file: no ghost";
}

}  // namespace
