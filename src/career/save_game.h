#pragma once
// The player's career record and its save.dat form: one fixed 706996-byte
// little-endian record. Older save files must keep loading, so the byte
// layout below never changes; the in-memory record uses ordinary C++ types and
// is converted field by field (the compiler's struct layout plays no part).
//
// Short strings are a length byte followed by a fixed number of 8-bit
// characters; characters past the length are written as zero and ignored on
// reading. Reserved areas are kept byte for byte, so a file read and written
// again is unchanged.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/event_clock.h"

namespace save_layout {

inline constexpr std::size_t kFileSize = 706996;

// Record offsets.
inline constexpr std::size_t kSaveHeader = 0;      // short string, capacity 40
inline constexpr std::size_t kSaveDate = 41;       // short string, capacity 50
inline constexpr std::size_t kSaveVersion = 92;    // short string, capacity 10
inline constexpr std::size_t kProfileName = 103;   // short string, capacity 15
inline constexpr std::size_t kReserved119 = 119;   // 1 byte
inline constexpr std::size_t kMoney = 120;         // int32
inline constexpr std::size_t kDay = 124;           // int32
inline constexpr std::size_t kRespect = 128;       // int32
inline constexpr std::size_t kCurrentCar = 132;    // byte
inline constexpr std::size_t kEventFlags = 133;    // 101 bytes
inline constexpr std::size_t kBeatenOpponents = 234;  // 10 x 200 bytes, track-major
inline constexpr std::size_t kReserved2234 = 2234;    // 2 bytes
inline constexpr std::size_t kTrackPlace = 2236;      // 11 x int32
inline constexpr std::size_t kBestTimes = 2280;       // 11 x 11 time records, track-major
inline constexpr std::size_t kCarSlots = 4216;        // 255 slots, numbered 1..255

inline constexpr std::size_t kHeaderCapacity = 40;
inline constexpr std::size_t kDateCapacity = 50;
inline constexpr std::size_t kVersionCapacity = 10;
inline constexpr std::size_t kNameCapacity = 15;
inline constexpr int kEventFlagCount = 101;
inline constexpr int kTrackCount = 10;           // tracks 1..10
inline constexpr int kOpponentsPerTrack = 200;   // opponents 1..200
inline constexpr int kTimeTracks = 11;           // BestTimes[0..10][0..10]
inline constexpr int kTimeRoutes = 11;
inline constexpr std::size_t kTimeRecordSize = 16;
inline constexpr int kCarSlotCount = 255;
inline constexpr std::size_t kCarSlotSize = 2756;

// Offsets inside one car slot.
inline constexpr std::size_t kSlotUsed = 0;         // byte
inline constexpr std::size_t kSlotPaint = 1;        // 3 x float: red, green, blue
inline constexpr std::size_t kSlotPaintAlpha = 13;  // float
inline constexpr std::size_t kSlotReserved17 = 17;  // 16 bytes
inline constexpr std::size_t kSlotGlassTint = 33;   // byte
inline constexpr std::size_t kSlotBodyFile = 34;    // then engine, gearbox, differential,
                                                    // tire, rim, suspension, hydraulics
inline constexpr std::size_t kSlotReserved282 = 282;  // 2 bytes
inline constexpr std::size_t kSlotRimSize = 284;      // int32, inches
inline constexpr std::size_t kSlotBodyMods = 288;     // 11 file names
inline constexpr std::size_t kSlotEngineMods = 629;   // 5 file names
inline constexpr std::size_t kSlotReserved784 = 784;  // 868 bytes
inline constexpr std::size_t kSlotTireMods = 1652;    // 5 file names
inline constexpr std::size_t kSlotReserved1807 = 1807;  // 527 bytes
inline constexpr std::size_t kSlotSuspMod = 2334;       // file name
inline constexpr std::size_t kSlotReserved2365 = 2365;  // 310 bytes
inline constexpr std::size_t kSlotSummary = 2675;       // short string, capacity 70
inline constexpr std::size_t kSlotReserved2746 = 2746;  // 2 bytes
inline constexpr std::size_t kSlotCarValue = 2748;      // int32
inline constexpr std::size_t kSlotReserved2752 = 2752;  // 4 bytes

inline constexpr std::size_t kFileNameCapacity = 30;
inline constexpr std::size_t kFileNameSize = kFileNameCapacity + 1;
inline constexpr std::size_t kSummaryCapacity = 70;
inline constexpr int kPartFileCount = 8;
inline constexpr int kBodyModCount = 11;
inline constexpr int kEngineModCount = 5;
inline constexpr int kTireModCount = 5;

// Every field ends where the next begins, and the record ends at the file size.
static_assert(kSaveDate == kSaveHeader + 1 + kHeaderCapacity);
static_assert(kSaveVersion == kSaveDate + 1 + kDateCapacity);
static_assert(kProfileName == kSaveVersion + 1 + kVersionCapacity);
static_assert(kReserved119 == kProfileName + 1 + kNameCapacity);
static_assert(kMoney == kReserved119 + 1);
static_assert(kEventFlags == kCurrentCar + 1);
static_assert(kBeatenOpponents == kEventFlags + kEventFlagCount);
static_assert(kReserved2234 == kBeatenOpponents + kTrackCount * kOpponentsPerTrack);
static_assert(kTrackPlace == kReserved2234 + 2);
static_assert(kBestTimes == kTrackPlace + 4 * 11);
static_assert(kCarSlots == kBestTimes + kTimeTracks * kTimeRoutes * kTimeRecordSize);
static_assert(kFileSize == kCarSlots + kCarSlotCount * kCarSlotSize);
static_assert(kSlotReserved17 == kSlotPaintAlpha + 4);
static_assert(kSlotGlassTint == kSlotReserved17 + 16);
static_assert(kSlotReserved282 == kSlotBodyFile + kPartFileCount * kFileNameSize);
static_assert(kSlotBodyMods == kSlotRimSize + 4);
static_assert(kSlotEngineMods == kSlotBodyMods + kBodyModCount * kFileNameSize);
static_assert(kSlotReserved784 == kSlotEngineMods + kEngineModCount * kFileNameSize);
static_assert(kSlotTireMods == kSlotReserved784 + 868);
static_assert(kSlotReserved1807 == kSlotTireMods + kTireModCount * kFileNameSize);
static_assert(kSlotSuspMod == kSlotReserved1807 + 527);
static_assert(kSlotReserved2365 == kSlotSuspMod + kFileNameSize);
static_assert(kSlotSummary == kSlotReserved2365 + 310);
static_assert(kSlotReserved2746 == kSlotSummary + 1 + kSummaryCapacity);
static_assert(kSlotCarValue == kSlotReserved2746 + 2);
static_assert(kCarSlotSize == kSlotReserved2752 + 4);

}  // namespace save_layout

// One stored car: its part list as file names (see the car part files), the
// paint, and the value and summary text shown in the garage's car list.
struct TCarSlot {
  std::uint8_t Used = 0;  // 1 = a car is stored here
  float PaintRed = 0, PaintGreen = 0, PaintBlue = 0;  // 0..1
  float PaintAlpha = 0;
  std::uint8_t GlassTint = 0;
  std::string BodyFile, EngineFile, GearboxFile, DiffFile, TireFile, RimFile, SuspFile, HydroFile;
  std::int32_t RimSize = 0;  // inches
  std::array<std::string, save_layout::kBodyModCount> BodyMods;
  std::array<std::string, save_layout::kEngineModCount> EngineMods;
  std::array<std::string, save_layout::kTireModCount> TireMods;
  std::string SuspMod;
  std::string Summary;  // "body, engine, gearbox, value"
  std::int32_t CarValue = 0;  // money

  // Kept as read, written back unchanged.
  std::array<std::uint8_t, 16> Reserved17{};
  std::array<std::uint8_t, 2> Reserved282{};
  std::array<std::uint8_t, 868> Reserved784{};
  std::array<std::uint8_t, 527> Reserved1807{};
  std::array<std::uint8_t, 310> Reserved2365{};
  std::array<std::uint8_t, 2> Reserved2746{};
  std::array<std::uint8_t, 4> Reserved2752{};

  // The eight part files in their stored order: body, engine, gearbox,
  // differential, tire, rim, suspension, hydraulics.
  std::array<std::string*, save_layout::kPartFileCount> PartFiles();
  std::array<const std::string*, save_layout::kPartFileCount> PartFiles() const;
};

inline constexpr const char* kSaveHeaderText = "HALVEXMONTERA SAVEGAME. Vantor Games";
inline constexpr const char* kSaveVersionText = "1.0";

struct TSaveGame {
  std::string SaveHeader;
  std::string SaveDate;  // display form of the last save
  std::string SaveVersion;
  std::string ProfileName;  // the profile's folder name
  std::int32_t Money = 0;
  std::int32_t Day = 0;
  std::int32_t Respect = 0;
  std::uint8_t CurrentCar = 0;  // car slot number; 0 = no car
  std::array<std::uint8_t, save_layout::kEventFlagCount> EventFlags{};
  // [track 1..10 - 1][opponent 1..200 - 1]; use Beaten() for the numbers as
  // the game counts them.
  std::array<std::array<std::uint8_t, save_layout::kOpponentsPerTrack>, save_layout::kTrackCount>
      BeatenOpponents{};
  std::array<std::int32_t, 11> TrackPlace{};  // tracks 1..10 used
  // [track 0..10][route 0..10]; the clock-state bytes of each record are
  // carried along and never read.
  std::array<std::array<TEventClock, save_layout::kTimeRoutes>, save_layout::kTimeTracks> BestTimes{};
  // Index 1..255 are the stored slots. Index 0 is the quick race's player
  // car, which lives only in memory (the quick-race profile is never saved).
  std::array<TCarSlot, save_layout::kCarSlotCount + 1> CarSlots{};

  std::uint8_t Reserved119 = 0;
  std::array<std::uint8_t, 2> Reserved2234{};

  // BeatenOpponents by track 1..10 and opponent 1..200; throws GameError
  // outside those ranges.
  std::uint8_t& Beaten(int track, int opponent);
  std::uint8_t Beaten(int track, int opponent) const;
};

// The whole record in its file form (exactly save_layout::kFileSize bytes).
std::vector<std::uint8_t> SerializeSaveGame(const TSaveGame& save);
// Fills save from a file image of exactly save_layout::kFileSize bytes (any
// other size throws GameError and leaves save as it was). A length byte larger
// than its string's capacity is read as the full capacity.
void DeserializeSaveGame(const std::uint8_t* data, std::size_t size, TSaveGame& save);
