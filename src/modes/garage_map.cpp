// The garage's track map: the city map of the selected track, its route
// thumbnail and description, the arrows to the other tracks and "go" to the
// lobby or, on the show ground, to the day's hydraulics competition.
#include "car/car_unit.h"
#include "career/profiles.h"
#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/widgets.h"
#include "modes/garage_loop.h"
#include "platform/gfx/screen2d.h"
#include "platform/input/input_engine.h"

namespace {

float W() { return static_cast<float>(Globals.ScreenWidth); }
float H() { return static_cast<float>(Globals.ScreenHeight); }

// First description line of each track in trasyopis.txt, tracks 1..5.
constexpr int kDescriptionLine[6] = {0, 0, 19, 39, 59, 89};
constexpr int kDescriptionLines = 10;
constexpr int kCompetitionNameLine = 79;  // + the day's competition
constexpr int kNoHydraulicsLine = 83;
constexpr int kOpenLabelLine = 19;        // garaz.txt, under the picture
constexpr int kKeyC = 46, kKeyPadPlus = 78;

}  // namespace

// Images and buttons go inside one batch and the texts follow after it ends. The track is clamped
// here as well, since it indexes kDescriptionLine and names the textures.
void TGarage::DrawMap() {
  const int track = StepMapTrack(Globals.SelectedTrack, 0);
  const std::string n = std::to_string(track);
  const bool open = TrackOpen(track, Profile.Respect, CarHasHydraulics(), competition_);

  TV.Screen2D->BeginBatch();
  DrawImage("blackback", gfx::kWhite, false, 0, 0, W(), H());
  DrawImage("map" + n, gfx::kWhite, true, 0.3f * W(), 0.5f * H(), 0.5f * W(), 0.8f * H());
  DrawImage("track" + n, gfx::kWhite, true, 0.785f * W(), 0.275f * H(), 0.5f * H(), 0.25f * H());
  // The go button exists only while the track is open; otherwise a half-transparent red lock
  // covers the city map.
  if (open) {
    Button(20, "but10", 0.7f * W(), 0.8f * H(), 0.06f * W());
  } else {
    DrawImage("lock", {1, 0, 0, 0.5f}, true, 0.3f * W(), 0.5f * H(), 0.25f * H(), 0.25f * H());
  }
  Button(50, "but9", 0.03f * W(), 0.5f * H(), 0.04f * W());
  Button(51, "but8", 0.57f * W(), 0.5f * H(), 0.04f * W());
  TV.Screen2D->EndBatch();

  if (open) DrawTextLeft(garageTexts_[kOpenLabelLine], gfx::kWhite, 2, 0.785f * W(), 0.8f * H(), false);
  for (int i = 0; i < kDescriptionLines; ++i) {
    const std::size_t line = static_cast<std::size_t>(kDescriptionLine[track] + i);
    if (line < trackTexts_.Count())
      DrawTextCentered(trackTexts_[line], gfx::kWhite, 5, 0.785f * W(), 0.45f * H() + i * 0.03f * H(), false);
  }
  if (track == kShowTrack) {
    const int line = CarHasHydraulics() ? kCompetitionNameLine + static_cast<int>(competition_) : kNoHydraulicsLine;
    DrawTextCentered(trackTexts_[static_cast<std::size_t>(line)], {0, 1, 0, 1}, 2, 0.785f * W(), 0.65f * H(),
                     false);
  }
}

// The ids 20, 50 and 51 are those DrawMap gives its buttons, so both places have to change
// together.
void TGarage::HandleMapClick(int id) {
  switch (id) {
    case 10: CloseScreens(); break;
    case 50: Globals.SelectedTrack = StepMapTrack(Globals.SelectedTrack, -1); break;
    case 51: Globals.SelectedTrack = StepMapTrack(Globals.SelectedTrack, +1); break;
    case 20: {
      const int track = StepMapTrack(Globals.SelectedTrack, 0);
      // The lock is tested again with the same inputs as in DrawMap, so id 20 alone cannot start a
      // closed track: track 3 with 150 respect does nothing.
      if (TrackOpen(track, Profile.Respect, CarHasHydraulics(), competition_))
        SaveAndLeave(GoTargetState(track, competition_));
      break;
    }
    default: break;
  }
}

void TGarage::MapKeys() {
  // Nothing remembers the last press, so ten frames with both keys down add 10000 money and 100
  // respect.
  if (TV.Input && TV.Input->IsKeyPressed(kKeyC) && TV.Input->IsKeyPressed(kKeyPadPlus)) ApplyMapBoost(Profile);
}
