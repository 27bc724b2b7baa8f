// The save.dat byte layout: every field at its offset, new-career values,
// lossless round trips. Offsets are written out here as plain numbers on
// purpose, so a slip in the layout constants cannot hide itself.
#include <gtest/gtest.h>

#include <random>

#include "platform/os/game_error.h"
#include "profiles/profile_fixture.h"
#include "career/save_game.h"

namespace {

// Pins the binary image that SerializeSaveGame writes and DeserializeSaveGame reads. The tests
// start from a new career, or from a record that FillRecord stuffs with seeded random data, turn
// it into bytes, and then inspect those at literal offsets or read them back. The image is a
// 4216-byte head followed by car slots 1 to 255 of 2756 bytes each. Further tests cover over-long
// text, a bad length byte, a wrong image size and flags out of range.
std::unique_ptr<TSaveGame> NewRecord() {
  auto save = std::make_unique<TSaveGame>();
  NewProfile(*save);
  return save;
}

// Fills every field, reserved areas included, with values that differ from
// each other and from the defaults.
void FillRecord(TSaveGame& s, unsigned seed) {
  // The standard fixes the mt19937 sequence, so one seed gives the same record on every run and a
  // failed round trip can be repeated.
  std::mt19937 rng(seed);
  auto byte = [&] { return static_cast<std::uint8_t>(rng()); };
  auto text = [&](std::size_t length) {
    std::string t;
    for (std::size_t i = 0; i < length; ++i) t.push_back(static_cast<char>('a' + rng() % 26));
    return t;
  };
  auto bytes = [&](auto& array) {
    for (auto& b : array) b = byte();
  };
  s.SaveHeader = text(40);
  s.SaveDate = text(50);
  s.SaveVersion = text(3);
  s.ProfileName = text(15);
  s.Reserved119 = byte();
  s.Money = static_cast<std::int32_t>(rng());
  s.Day = -7;
  s.Respect = static_cast<std::int32_t>(rng());
  s.CurrentCar = byte();
  bytes(s.EventFlags);
  for (auto& track : s.BeatenOpponents) bytes(track);
  bytes(s.Reserved2234);
  for (auto& place : s.TrackPlace) place = static_cast<std::int32_t>(rng());
  for (auto& track : s.BestTimes) {
    for (TEventClock& t : track) {
      t.Minutes = static_cast<float>(rng() % 100);
      t.Seconds = static_cast<float>(rng() % 60) + 0.25f;
      t.Milliseconds = static_cast<float>(rng() % 1000);
      t.Started = byte();
      t.Running = byte();
      t.Reserved[0] = byte();
      t.Reserved[1] = byte();
    }
  }
  // Slot 0 is skipped because the image has no place for it.
  for (int i = 1; i <= 255; ++i) {
    TCarSlot& c = s.CarSlots[i];
    c.Used = byte();
    c.PaintRed = 0.1f * static_cast<float>(rng() % 10);
    // A negative value and 1e-30 survive only if floats are carried as they are, not clamped or
    // scaled as colours.
    c.PaintGreen = -1.5f;
    c.PaintBlue = 1e-30f;
    c.PaintAlpha = 0.75f;
    c.GlassTint = byte();
    // The remainder runs from 0 to 30, so a name can be empty or fill its 30-character field.
    for (std::string* part : c.PartFiles()) *part = text(rng() % 31);
    c.RimSize = static_cast<std::int32_t>(rng());
    for (auto& m : c.BodyMods) m = text(rng() % 31);
    for (auto& m : c.EngineMods) m = text(rng() % 31);
    for (auto& m : c.TireMods) m = text(rng() % 31);
    c.SuspMod = text(30);
    c.Summary = text(70);
    c.CarValue = static_cast<std::int32_t>(rng());
    bytes(c.Reserved17);
    bytes(c.Reserved282);
    bytes(c.Reserved784);
    bytes(c.Reserved1807);
    bytes(c.Reserved2365);
    bytes(c.Reserved2746);
    bytes(c.Reserved2752);
  }
}

TEST(SaveLayout, NewCareerBytesAtTheirOffsets) {
  auto save = NewRecord();
  std::vector<std::uint8_t> b = SerializeSaveGame(*save);
  // Stops the test here, since the reads below would run past a shorter vector. 4216 + 255 * 2756
  // = 706996.
  ASSERT_EQ(b.size(), 706996u);
  EXPECT_EQ(b[0], 36);
  EXPECT_EQ(ShortAt(b, 0), "HALVEXMONTERA SAVEGAME. Vantor Games");
  EXPECT_EQ(ShortAt(b, 92), "1.0");
  EXPECT_EQ(I32At(b, 120), 14000);
  EXPECT_EQ(b[120], 0xB0);  // 14000 = 0x36B0, low byte first
  EXPECT_EQ(b[121], 0x36);
  EXPECT_EQ(I32At(b, 124), 1);
  EXPECT_EQ(I32At(b, 128), 0);
  EXPECT_EQ(b[132], 0);
  // 101 event flags, then 10 * 200 beaten flags: 133 + 101 + 2000 = 2234.
  for (std::size_t i = 133; i < 2234; ++i) ASSERT_EQ(b[i], 0) << "event or beaten flag at " << i;
  for (int i = 0; i < 11; ++i) EXPECT_EQ(I32At(b, 2236 + 4 * i), 0);
  // 11 tracks by 11 routes make 121 clocks of 16 bytes: 2280 + 121 * 16 = 4216, where the car
  // slots begin.
  for (int rec = 0; rec < 121; ++rec) {
    std::size_t at = 2280 + 16 * rec;
    ASSERT_EQ(F32At(b, at), 99.0f) << "record " << rec;
    ASSERT_EQ(F32At(b, at + 4), 99.0f) << "record " << rec;
    ASSERT_EQ(F32At(b, at + 8), 999.0f) << "record " << rec;
  }
  for (int slot = 1; slot <= 255; ++slot) ASSERT_EQ(b[4216 + (slot - 1) * 2756], 0) << "slot " << slot;
}

TEST(SaveLayout, EveryFieldLandsAtItsOffset) {
  auto save = NewRecord();
  TSaveGame& s = *save;
  s.SaveDate = "24/12/2024 18:30:05";
  s.ProfileName = "kivro";
  s.Money = -2;
  // Four different bytes, so a swapped order shows: 0x04 must come first, at 124, and 0x01 last,
  // at 127.
  s.Day = 0x01020304;
  s.Respect = 77;
  s.CurrentCar = 9;
  s.EventFlags[0] = 11;
  s.EventFlags[100] = 12;
  s.Beaten(1, 1) = 21;
  s.Beaten(3, 7) = 22;
  // Track and opponent both count from 1, so this last flag sits at 234 + 9 * 200 + 199 = 2233.
  s.Beaten(10, 200) = 23;
  s.TrackPlace[0] = 31;
  s.TrackPlace[10] = 32;
  // The second clock, at 2280 + 16 = 2296: three floats, two flag bytes and two reserved ones fill
  // its 16 bytes.
  s.BestTimes[0][1] = TEventClock{1, 2, 3, 4, 5, {6, 7}};
  s.BestTimes[10][10].Minutes = 41;
  TCarSlot& first = s.CarSlots[1];
  first.Used = 1;
  first.PaintRed = 0.5f;
  first.PaintGreen = 0.25f;
  first.PaintBlue = 0.125f;
  first.PaintAlpha = 2.0f;
  first.GlassTint = 3;
  first.BodyFile = "body";
  first.EngineFile = "engine";
  first.GearboxFile = "gearbox";
  first.DiffFile = "diff";
  first.TireFile = "tire";
  first.RimFile = "rim";
  first.SuspFile = "susp";
  first.HydroFile = "hydro";
  first.RimSize = 17;
  first.BodyMods[0] = "bm0";
  first.BodyMods[10] = "bm10";
  first.EngineMods[0] = "em0";
  first.EngineMods[4] = "em4";
  first.TireMods[0] = "tm0";
  first.TireMods[4] = "tm4";
  first.SuspMod = "sm";
  first.Summary = "Body, Engine, Gearbox, 1 000 $";
  first.CarValue = 123456;
  s.CarSlots[255].Used = 1;
  s.CarSlots[255].CarValue = 99;

  std::vector<std::uint8_t> b = SerializeSaveGame(s);
  EXPECT_EQ(ShortAt(b, 41), "24/12/2024 18:30:05");
  EXPECT_EQ(ShortAt(b, 103), "kivro");
  EXPECT_EQ(I32At(b, 120), -2);
  EXPECT_EQ(b[124], 0x04);
  EXPECT_EQ(b[127], 0x01);
  EXPECT_EQ(I32At(b, 128), 77);
  EXPECT_EQ(b[132], 9);
  EXPECT_EQ(b[133], 11);
  EXPECT_EQ(b[233], 12);
  EXPECT_EQ(b[234], 21);
  EXPECT_EQ(b[234 + 2 * 200 + 6], 22);
  EXPECT_EQ(b[2233], 23);
  EXPECT_EQ(I32At(b, 2236), 31);
  EXPECT_EQ(I32At(b, 2276), 32);
  EXPECT_EQ(F32At(b, 2296), 1.0f);
  EXPECT_EQ(F32At(b, 2300), 2.0f);
  EXPECT_EQ(F32At(b, 2304), 3.0f);
  EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 2308, b.begin() + 2312), (std::vector<std::uint8_t>{4, 5, 6, 7}));
  EXPECT_EQ(F32At(b, 2280 + 120 * 16), 41.0f);

  // The offsets below count from the start of slot 1. A part name takes 31 bytes, a length byte
  // and 30 characters, hence the steps 34, 65, 96 and so on.
  const std::size_t slot = 4216;
  struct Text {
    std::size_t offset;
    const char* value;
  };
  for (const Text& t : {Text{34, "body"}, Text{65, "engine"}, Text{96, "gearbox"}, Text{127, "diff"},
                        Text{158, "tire"}, Text{189, "rim"}, Text{220, "susp"}, Text{251, "hydro"},
                        Text{288, "bm0"}, Text{288 + 10 * 31, "bm10"}, Text{629, "em0"},
                        Text{629 + 4 * 31, "em4"}, Text{1652, "tm0"}, Text{1652 + 4 * 31, "tm4"},
                        Text{2334, "sm"}, Text{2675, "Body, Engine, Gearbox, 1 000 $"}}) {
    EXPECT_EQ(ShortAt(b, slot + t.offset), t.value) << "slot offset " << t.offset;
  }
  EXPECT_EQ(b[slot + 0], 1);
  EXPECT_EQ(F32At(b, slot + 1), 0.5f);
  EXPECT_EQ(F32At(b, slot + 5), 0.25f);
  EXPECT_EQ(F32At(b, slot + 9), 0.125f);
  EXPECT_EQ(F32At(b, slot + 13), 2.0f);
  EXPECT_EQ(b[slot + 33], 3);
  EXPECT_EQ(I32At(b, slot + 284), 17);
  EXPECT_EQ(I32At(b, slot + 2748), 123456);
  // Slot 255 lies 254 strides in, at 704240, and ends exactly where the image does.
  const std::size_t last = 4216 + 254 * 2756;
  EXPECT_EQ(b[last], 1);
  EXPECT_EQ(I32At(b, last + 2748), 99);
}

// Equal images show that reading loses nothing that was written. A field the writer left out would
// be missing from both, so some fields are also compared with the original record.
TEST(SaveLayout, FilledRecordRoundTripsByteForByte) {
  auto save = std::make_unique<TSaveGame>();
  FillRecord(*save, 1234);
  std::vector<std::uint8_t> first = SerializeSaveGame(*save);
  auto back = std::make_unique<TSaveGame>();
  DeserializeSaveGame(first.data(), first.size(), *back);
  EXPECT_EQ(SerializeSaveGame(*back), first);
  EXPECT_EQ(back->CarSlots[200].Summary, save->CarSlots[200].Summary);
  EXPECT_EQ(back->CarSlots[255].Reserved784, save->CarSlots[255].Reserved784);
  EXPECT_EQ(back->BestTimes[7][3].Running, save->BestTimes[7][3].Running);
}

TEST(SaveLayout, ShortStringsAreCutToTheirCapacity) {
  auto save = NewRecord();
  save->CarSlots[1].BodyFile = std::string(31, 'x');              // one over 30
  // The last letter takes two bytes, which makes 31. A cut at byte 30 would leave half of it, so
  // both bytes go and 29 characters remain.
  save->CarSlots[1].EngineFile = std::string(29, 'y') + "\xC3\xA9";  // "é" across the limit
  save->ProfileName = std::string(20, 'p');
  std::vector<std::uint8_t> b = SerializeSaveGame(*save);
  EXPECT_EQ(ShortAt(b, 4216 + 34), std::string(30, 'x'));
  EXPECT_EQ(ShortAt(b, 4216 + 65), std::string(29, 'y')) << "a UTF-8 letter is not split";
  EXPECT_EQ(ShortAt(b, 103), std::string(15, 'p'));
  EXPECT_EQ(b[119], 0) << "the next field is untouched";
}

TEST(SaveLayout, LengthByteBeyondCapacityReadsTheCapacity) {
  auto save = NewRecord();
  std::vector<std::uint8_t> b = SerializeSaveGame(*save);
  b[103] = 200;  // a profile name claiming 200 characters in a 15-character field
  // The characters start at 104, after the length byte. A reader that believed the 200 would run
  // on through byte 303, over the money and the flags.
  std::memset(&b[104], 'n', 15);
  auto back = std::make_unique<TSaveGame>();
  DeserializeSaveGame(b.data(), b.size(), *back);
  EXPECT_EQ(back->ProfileName, std::string(15, 'n'));
}

TEST(SaveLayout, QuickRaceSlotZeroIsNeverPartOfTheFile) {
  auto save = NewRecord();
  std::vector<std::uint8_t> before = SerializeSaveGame(*save);
  save->CarSlots[0].Used = 1;
  save->CarSlots[0].BodyFile = "quick";
  EXPECT_EQ(SerializeSaveGame(*save), before);

  // Reads into the same record, whose slot 0 still holds the car set above, so the reader may not
  // reset the whole record first.
  DeserializeSaveGame(before.data(), before.size(), *save);
  EXPECT_EQ(save->CarSlots[0].BodyFile, "quick") << "reading a file keeps the quick race's car";
}

TEST(SaveLayout, WrongImageSizeIsRefusedAndChangesNothing) {
  auto save = NewRecord();
  save->Money = 5;
  // Bytes 120 to 123 lie inside these 1000, so a reader that filled fields before checking the
  // size would leave Money at -1.
  std::vector<std::uint8_t> shortImage(1000, 0xFF);
  EXPECT_THROW(DeserializeSaveGame(shortImage.data(), shortImage.size(), *save), GameError);
  EXPECT_EQ(save->Money, 5);
}

TEST(SaveLayout, BeatenFlagsOutsideTheirRangeAreRefused) {
  auto save = NewRecord();
  // One step past the ends: tracks run from 1 to 10, opponents from 1 to 200. Beaten hands out a
  // reference, so an unchecked index would let a caller write into other data.
  for (auto [track, opponent] : {std::pair{0, 1}, {11, 1}, {1, 0}, {1, 201}}) {
    EXPECT_THROW(save->Beaten(track, opponent), GameError) << track << "/" << opponent;
  }
}

}  // namespace
