/*
 * Turns the career record into a byte image of fixed size and back. Out and In place numbers and
 * texts at the offsets of save_layout, and their At gives a view whose offset 0 is the start of a
 * nested record, so one helper serves each time or car slot. The write and read sides mirror each
 * other field by field, so a change to one needs the same change in the other. Reserved bytes are
 * carried through unchanged, which keeps their content across a load and a save.
 */
#include "career/save_game.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/os/game_error.h"

using namespace save_layout;

namespace {

// Writes at explicit offsets, so the code reads like the layout table.
class Out {
 public:
  // The pointer is borrowed and no write is checked against the buffer's end, so the buffer must
  // cover the whole layout and outlive this view.
  explicit Out(std::uint8_t* base) : base_(base) {}
  Out At(std::size_t offset) const { return Out(base_ + offset); }

  void U8(std::size_t at, std::uint8_t v) const { base_[at] = v; }
  // The cast to unsigned keeps the bit pattern: -1 is stored as four FF bytes, and In::I32 turns
  // them back into -1.
  void I32(std::size_t at, std::int32_t v) const { U32(at, static_cast<std::uint32_t>(v)); }
  void U32(std::size_t at, std::uint32_t v) const {
    // The low byte goes first whatever the machine's own byte order: 14000 is 0x36B0 and is stored
    // as B0 36 00 00.
    for (int i = 0; i < 4; ++i) base_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  // The float's bits are stored as they are, so a value comes back exactly, without rounding
  // through text.
  void F32(std::size_t at, float v) const { U32(at, std::bit_cast<std::uint32_t>(v)); }
  template <std::size_t N>
  void Bytes(std::size_t at, const std::array<std::uint8_t, N>& v) const {
    std::memcpy(base_ + at, v.data(), N);
  }
  // A text longer than the capacity is cut, never in the middle of a UTF-8
  // sequence, so a cut name still shows as text.
  void Short(std::size_t at, std::size_t capacity, const std::string& text) const {
    // At most capacity bytes of text are stored. For a cut text, text[length] is the first byte
    // dropped; while that is a UTF-8 continuation byte, the cut moves back. With capacity 4, the
    // bytes 61 62 63 C3 A9 would be cut before A9, so length drops to 3 and the whole two-byte
    // character goes.
    std::size_t length = std::min(text.size(), capacity);
    if (length < text.size()) {
      while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    }
    // The length takes a single byte, so a capacity must not exceed 255.
    base_[at] = static_cast<std::uint8_t>(length);
    std::memcpy(base_ + at + 1, text.data(), length);
    // The field takes 1 + capacity bytes however short the text is; zeroing the rest makes its
    // bytes depend on the text alone.
    std::memset(base_ + at + 1 + length, 0, capacity - length);
  }

 private:
  std::uint8_t* base_;
};

// The reading counterpart of Out, also without bounds checks: DeserializeSaveGame compares the
// size before it creates one.
class In {
 public:
  explicit In(const std::uint8_t* base) : base_(base) {}
  In At(std::size_t offset) const { return In(base_ + offset); }

  std::uint8_t U8(std::size_t at) const { return base_[at]; }
  std::uint32_t U32(std::size_t at) const {
    std::uint32_t v = 0;
    // Each byte is widened to 32 unsigned bits before the shift; as a plain int, a top byte of
    // 0x80 or more would be shifted into the sign bit.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(base_[at + i]) << (8 * i);
    return v;
  }
  std::int32_t I32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
  float F32(std::size_t at) const { return std::bit_cast<float>(U32(at)); }
  template <std::size_t N>
  void Bytes(std::size_t at, std::array<std::uint8_t, N>& v) const {
    std::memcpy(v.data(), base_ + at, N);
  }
  std::string Short(std::size_t at, std::size_t capacity) const {
    // The length byte comes from the file and can be as high as 255. Limiting it to the capacity
    // keeps the read inside its own field: a stored 200 in a field of 15 yields 15 characters.
    std::size_t length = std::min<std::size_t>(base_[at], capacity);
    return std::string(reinterpret_cast<const char*>(base_ + at + 1), length);
  }

 private:
  const std::uint8_t* base_;
};

// Fills bytes 0 to 15 of one time record: three floats, then four single bytes. The caller passes
// a view that already starts at the record.
void WriteTime(const Out& out, const TEventClock& t) {
  out.F32(0, t.Minutes);
  out.F32(4, t.Seconds);
  out.F32(8, t.Milliseconds);
  out.U8(12, t.Started);
  out.U8(13, t.Running);
  out.U8(14, t.Reserved[0]);
  out.U8(15, t.Reserved[1]);
}

void ReadTime(const In& in, TEventClock& t) {
  t.Minutes = in.F32(0);
  t.Seconds = in.F32(4);
  t.Milliseconds = in.F32(8);
  t.Started = in.U8(12);
  t.Running = in.U8(13);
  t.Reserved[0] = in.U8(14);
  t.Reserved[1] = in.U8(15);
}

// The kSlot offsets count from the start of the slot, so out must be a view made with At for that
// slot.
void WriteSlot(const Out& out, const TCarSlot& slot) {
  out.U8(kSlotUsed, slot.Used);
  out.F32(kSlotPaint, slot.PaintRed);
  out.F32(kSlotPaint + 4, slot.PaintGreen);
  out.F32(kSlotPaint + 8, slot.PaintBlue);
  out.F32(kSlotPaintAlpha, slot.PaintAlpha);
  out.Bytes(kSlotReserved17, slot.Reserved17);
  out.U8(kSlotGlassTint, slot.GlassTint);
  // The part names lie one after another from kSlotBodyFile on, kFileNameSize bytes apart, in the
  // order PartFiles lists them.
  auto parts = slot.PartFiles();
  for (int i = 0; i < kPartFileCount; ++i) {
    out.Short(kSlotBodyFile + i * kFileNameSize, kFileNameCapacity, *parts[i]);
  }
  out.Bytes(kSlotReserved282, slot.Reserved282);
  out.I32(kSlotRimSize, slot.RimSize);
  for (int i = 0; i < kBodyModCount; ++i) {
    out.Short(kSlotBodyMods + i * kFileNameSize, kFileNameCapacity, slot.BodyMods[i]);
  }
  for (int i = 0; i < kEngineModCount; ++i) {
    out.Short(kSlotEngineMods + i * kFileNameSize, kFileNameCapacity, slot.EngineMods[i]);
  }
  out.Bytes(kSlotReserved784, slot.Reserved784);
  for (int i = 0; i < kTireModCount; ++i) {
    out.Short(kSlotTireMods + i * kFileNameSize, kFileNameCapacity, slot.TireMods[i]);
  }
  out.Bytes(kSlotReserved1807, slot.Reserved1807);
  out.Short(kSlotSuspMod, kFileNameCapacity, slot.SuspMod);
  out.Bytes(kSlotReserved2365, slot.Reserved2365);
  out.Short(kSlotSummary, kSummaryCapacity, slot.Summary);
  out.Bytes(kSlotReserved2746, slot.Reserved2746);
  out.I32(kSlotCarValue, slot.CarValue);
  out.Bytes(kSlotReserved2752, slot.Reserved2752);
}

void ReadSlot(const In& in, TCarSlot& slot) {
  slot.Used = in.U8(kSlotUsed);
  slot.PaintRed = in.F32(kSlotPaint);
  slot.PaintGreen = in.F32(kSlotPaint + 4);
  slot.PaintBlue = in.F32(kSlotPaint + 8);
  slot.PaintAlpha = in.F32(kSlotPaintAlpha);
  in.Bytes(kSlotReserved17, slot.Reserved17);
  slot.GlassTint = in.U8(kSlotGlassTint);
  // These pointers lead into the slot itself, so assigning through them in the loop fills its
  // named members.
  auto parts = slot.PartFiles();
  for (int i = 0; i < kPartFileCount; ++i) {
    *parts[i] = in.Short(kSlotBodyFile + i * kFileNameSize, kFileNameCapacity);
  }
  in.Bytes(kSlotReserved282, slot.Reserved282);
  slot.RimSize = in.I32(kSlotRimSize);
  for (int i = 0; i < kBodyModCount; ++i) {
    slot.BodyMods[i] = in.Short(kSlotBodyMods + i * kFileNameSize, kFileNameCapacity);
  }
  for (int i = 0; i < kEngineModCount; ++i) {
    slot.EngineMods[i] = in.Short(kSlotEngineMods + i * kFileNameSize, kFileNameCapacity);
  }
  in.Bytes(kSlotReserved784, slot.Reserved784);
  for (int i = 0; i < kTireModCount; ++i) {
    slot.TireMods[i] = in.Short(kSlotTireMods + i * kFileNameSize, kFileNameCapacity);
  }
  in.Bytes(kSlotReserved1807, slot.Reserved1807);
  slot.SuspMod = in.Short(kSlotSuspMod, kFileNameCapacity);
  in.Bytes(kSlotReserved2365, slot.Reserved2365);
  slot.Summary = in.Short(kSlotSummary, kSummaryCapacity);
  in.Bytes(kSlotReserved2746, slot.Reserved2746);
  slot.CarValue = in.I32(kSlotCarValue);
  in.Bytes(kSlotReserved2752, slot.Reserved2752);
}

// Tracks and opponents count from 1 here, while the arrays start at 0. Checking before the
// subtraction stops a 0 from turning into index -1.
void CheckBeatenRange(int track, int opponent) {
  if (track < 1 || track > kTrackCount || opponent < 1 || opponent > kOpponentsPerTrack) {
    throw GameError("beaten-opponent flag out of range: track " + std::to_string(track) +
                    ", opponent " + std::to_string(opponent) + " (tracks 1..10, opponents 1..200)");
  }
}

}  // namespace

// This order is part of the file format, because WriteSlot and ReadSlot use the position in the
// list as the position in the file. Both overloads must list the members alike, or names would
// load into the wrong parts.
std::array<std::string*, kPartFileCount> TCarSlot::PartFiles() {
  return {&BodyFile, &EngineFile, &GearboxFile, &DiffFile, &TireFile, &RimFile, &SuspFile, &HydroFile};
}

std::array<const std::string*, kPartFileCount> TCarSlot::PartFiles() const {
  return {&BodyFile, &EngineFile, &GearboxFile, &DiffFile, &TireFile, &RimFile, &SuspFile, &HydroFile};
}

// Returns a reference, so a caller can set the flag through it: track 2, opponent 5 is
// BeatenOpponents[1][4].
std::uint8_t& TSaveGame::Beaten(int track, int opponent) {
  CheckBeatenRange(track, opponent);
  return BeatenOpponents[track - 1][opponent - 1];
}

std::uint8_t TSaveGame::Beaten(int track, int opponent) const {
  CheckBeatenRange(track, opponent);
  return BeatenOpponents[track - 1][opponent - 1];
}

std::vector<std::uint8_t> SerializeSaveGame(const TSaveGame& save) {
  // Starting from zeros gives bytes that no field covers a fixed value.
  std::vector<std::uint8_t> file(kFileSize, 0);
  Out out(file.data());
  out.Short(kSaveHeader, kHeaderCapacity, save.SaveHeader);
  out.Short(kSaveDate, kDateCapacity, save.SaveDate);
  out.Short(kSaveVersion, kVersionCapacity, save.SaveVersion);
  out.Short(kProfileName, kNameCapacity, save.ProfileName);
  out.U8(kReserved119, save.Reserved119);
  out.I32(kMoney, save.Money);
  out.I32(kDay, save.Day);
  out.I32(kRespect, save.Respect);
  out.U8(kCurrentCar, save.CurrentCar);
  out.Bytes(kEventFlags, save.EventFlags);
  for (int t = 0; t < kTrackCount; ++t) {
    out.Bytes(kBeatenOpponents + t * kOpponentsPerTrack, save.BeatenOpponents[t]);
  }
  out.Bytes(kReserved2234, save.Reserved2234);
  for (int t = 0; t < 11; ++t) out.I32(kTrackPlace + 4 * t, save.TrackPlace[t]);
  for (int t = 0; t < kTimeTracks; ++t) {
    for (int r = 0; r < kTimeRoutes; ++r) {
      // Routes vary fastest: route r of track t is record t * kTimeRoutes + r, so all routes of
      // track 0 come before the first of track 1.
      WriteTime(out.At(kBestTimes + (t * kTimeRoutes + r) * kTimeRecordSize), save.BestTimes[t][r]);
    }
  }
  for (int slot = 1; slot <= kCarSlotCount; ++slot) {
    // Slots in the file count from 0, so car slot 1 sits right at kCarSlots and slot 0 is not
    // written.
    WriteSlot(out.At(kCarSlots + (slot - 1) * kCarSlotSize), save.CarSlots[slot]);
  }
  return file;
}

void DeserializeSaveGame(const std::uint8_t* data, std::size_t size, TSaveGame& save) {
  // Every read below relies on this exact size. It is checked before the first assignment, so a
  // record of the wrong length throws with save still untouched.
  if (size != kFileSize) {
    throw GameError("save record has " + std::to_string(size) + " bytes, expected " +
                    std::to_string(kFileSize));
  }
  In in(data);
  save.SaveHeader = in.Short(kSaveHeader, kHeaderCapacity);
  save.SaveDate = in.Short(kSaveDate, kDateCapacity);
  save.SaveVersion = in.Short(kSaveVersion, kVersionCapacity);
  save.ProfileName = in.Short(kProfileName, kNameCapacity);
  save.Reserved119 = in.U8(kReserved119);
  save.Money = in.I32(kMoney);
  save.Day = in.I32(kDay);
  save.Respect = in.I32(kRespect);
  save.CurrentCar = in.U8(kCurrentCar);
  in.Bytes(kEventFlags, save.EventFlags);
  for (int t = 0; t < kTrackCount; ++t) {
    in.Bytes(kBeatenOpponents + t * kOpponentsPerTrack, save.BeatenOpponents[t]);
  }
  in.Bytes(kReserved2234, save.Reserved2234);
  for (int t = 0; t < 11; ++t) save.TrackPlace[t] = in.I32(kTrackPlace + 4 * t);
  for (int t = 0; t < kTimeTracks; ++t) {
    for (int r = 0; r < kTimeRoutes; ++r) {
      ReadTime(in.At(kBestTimes + (t * kTimeRoutes + r) * kTimeRecordSize), save.BestTimes[t][r]);
    }
  }
  for (int slot = 1; slot <= kCarSlotCount; ++slot) {
    // Fills the existing slot in place, using the same slot - 1 shift as the writer.
    ReadSlot(in.At(kCarSlots + (slot - 1) * kCarSlotSize), save.CarSlots[slot]);
  }
  // Slot 0 belongs to a running quick race, not to the file: left alone.
}
