/*
 * Runs a dance contest by drawing a song, loading its steps and plugging hooks into a hydraulics
 * stage. RunFrame moves the song clock first and then runs the stage, whose hooks start the song,
 * judge the switches, draw the strip and end the contest. They share dance_, where drawing the
 * strip also leaves the timing window that the next judging reads. The clock stands still until
 * Started has run, and Contest compares it with the song's length.
 */
#include "modes/dance_loop.h"

#include <cmath>

#include "car/car_unit.h"
#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/game_state.h"
#include "common/random.h"
#include "common/unit_texts.h"
#include "common/widgets.h"
#include "modes/hydro_rules.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/screen2d.h"
#include "platform/os/game_error.h"
#include "platform/os/paths.h"
#include "platform/os/text_list.h"
#include "sound/vantor_sound_system.h"
#include "world/camera_unit.h"

namespace {

constexpr const char* kPlaylist = "dance/danceplaylist.txt";

THydroStageDesc DanceStage() {
  THydroStageDesc d;
  d.StageName = "hydrocomp_dance";
  d.MessageFile = "hydrodance.txt";
  d.EventFlag = 11;
  d.PanelX = 0.1f;
  d.ExtraTextures.emplace_back("dancecircle", "Textures/gui/dancecircle.dds");
  // Each letter's picture is registered under the letter itself, the name DrawStrip later asks for
  // with a step's Key.
  for (const char* letter = kSwitchLetters; *letter; ++letter)
    d.ExtraTextures.emplace_back(std::string(1, *letter), std::string("Textures/gui/") + *letter + ".dds");
  return d;
}

}  // namespace

TDanceSong LoadDanceSong() {
  std::vector<std::string> songs;
  const os::TextList playlist = os::TextList::LoadFromFile(os::ProgramDir() + kPlaylist);
  // Lines of only blanks are dropped; the others are kept whole, since the line is both the
  // sound's name and the source of the step file's name.
  for (const std::string& line : playlist.Lines())
    if (line.find_first_not_of(" \t\r") != std::string::npos) songs.push_back(line);
  if (songs.empty()) throw GameError(std::string(kPlaylist) + " names no song");
  TDanceSong song;
  song.SongName = songs[static_cast<std::size_t>(RandomInt(0, static_cast<int>(songs.size()) - 1))];
  const std::string stepFile = DanceStepFileName(song.SongName);
  const os::TextList steps = os::TextList::LoadFromFile(os::ProgramDir() + stepFile);
  song.Steps = ParseDanceSteps(steps.Lines(), stepFile);
  return song;
}

// The song is loaded before any member is built, so a GameError from the loading leaves no
// half-made contest and no destructor runs.
THydroComp_Dance::THydroComp_Dance() : THydroComp_Dance(LoadDanceSong()) {}

// The hooks capture this. Since stage_ is the last member declared, the fields they use are built
// before it and destroyed after it.
THydroComp_Dance::THydroComp_Dance(TDanceSong song)
    : songName_(song.SongName),
      dance_{.Steps = std::move(song.Steps.Steps)},
      stage_(DanceStage(), THydroStageHooks{
                               .CarReady =
                                   [this](TCarUnit&) {
                                     // Loaded with the stage's sounds, started by the start signal.
                                     if (!SoundManager) return;
                                     SoundManager->LoadSound(songName_, 100, 0, false, false, false);
                                     // In milliseconds, like SongTime; without a sound manager the
                                     // length stays 0, which Contest takes as unknown.
                                     songMs_ = SoundManager->SoundSeconds(songName_, 0) * 1000;
                                   },
                               .StartSignal = {},
                               .Started = [this] { Started(); },
                               .Contest = [this] { Contest(); },
                               .Switches = [this] { Switches(); },
                               .Display = [this] { DrawStrip(); },
                               .Click = {},
                               .ScoreText = [this] { return std::to_string(dance_.Score); },
                           }) {
  dance_.FlipTimer = 0;
  stage_.AddDumpField("SongName", [this] { return nlohmann::json(songName_); });
  stage_.AddDumpField("SongTime", [this] { return nlohmann::json(dance_.SongTime); });
  stage_.AddDumpField("Score", [this] { return nlohmann::json(dance_.Score); });
  stage_.AddDumpField("WindowStep", [this] { return nlohmann::json(dance_.WindowStep); });
  stage_.AddDumpField("JudgedStep", [this] { return nlohmann::json(dance_.JudgedStep); });
  stage_.AddDumpField("StepCount", [this] { return nlohmann::json(dance_.Steps.size()); });
  stage_.AddDumpField("FlipTimer", [this] { return nlohmann::json(dance_.FlipTimer); });
}

THydroComp_Dance::~THydroComp_Dance() {
  if (SoundManager) SoundManager->UnloadSound(songName_, 0);
}

void THydroComp_Dance::RunFrame(double frameTimeMs) {
  frameTimeMs_ = frameTimeMs;
  AdvanceDanceFrame(dance_, frameTimeMs);
  // The camera slowly circles the dancing car, 5 degrees a second.
  game_camera.OrbitAngle += frameTimeMs * 0.005;
  stage_.RunFrame(frameTimeMs);
  // Leaving mid-song (through the pause dialog) fades the song out.
  if (Scheduler.LeaveRequested && !songFaded_ && SoundManager) {
    // Set once, so the fade is not asked for again in later frames while LeaveRequested stays on.
    songFaded_ = true;
    SoundManager->FadeDown(songName_, 0, true, 0.1);
  }
}

void THydroComp_Dance::Started() {
  if (SoundManager) {
    SoundManager->StopSound(songName_, 0);
    SoundManager->PlaySound(songName_, 0);
  }
  // Set with or without a sound manager, as the clock and the scrolling steps depend on it.
  dance_.SongPlaying = true;
}

// The flip rule can end either case: songStopped_ serves the clock, while the stopped sound serves
// the device check. With neither a length nor a sound manager the song counts as over at once.
void THydroComp_Dance::Contest() {
  // The song ends by the contest's own clock when its length is known, so
  // the end matches what the frames have shown (and a run with a fixed
  // frame time, faster or slower than the sound device, ends with its song);
  // otherwise when the device has stopped playing it.
  const bool songOver = songMs_ > 0 ? songStopped_ || dance_.SongTime >= songMs_
                                    : !(SoundManager && SoundManager->IsPlaying(songName_, 0));
  if (!songOver) return;
  const TDanceEnding e = DanceEnding(dance_.Score, dance_.FlipTimer);
  stage_.EndContest(e.ScoreExpression, e.Respect);
  if (!e.Upright) stage_.StyleMultiplier = 1.0;
}

void THydroComp_Dance::Switches() {
  TCarUnit& car = stage_.Car();
  TSoundCues cues;
  JudgeDanceSwitches(dance_, car.Controls.HydroSwitches, cues);
  PlayCues(cues);
  // A car without a chassis mesh counts as level, which resets the flip timer.
  const double roll = car.ChassisMesh ? car.ChassisMesh->GetRotation().z : 0.0;
  if (UpdateDanceFlip(dance_, roll, frameTimeMs_)) {
    songStopped_ = true;
    if (SoundManager) SoundManager->StopSound(songName_, 0);
  }
}

void THydroComp_Dance::DrawStrip() {
  const float w = Globals.ScreenWidthF, h = static_cast<float>(Globals.ScreenHeight);
  DrawTextCentered(std::to_string(dance_.Score), {1, 0.8f, 0, 1}, 1, 0.5f * w, 0.2f * h, true);
  if (dance_.RatingLine >= 0)
    DrawTextCentered(stage_.Text(static_cast<std::size_t>(dance_.RatingLine)),
                     {1, 1, 1, static_cast<float>(dance_.RatingAlpha)}, 1, 0.5f * w, 0.3f * h, false);
  // Must stay above the return below, because judging needs the window even when there is no 2D
  // screen to draw on.
  UpdateDanceWindow(dance_);
  if (!TV.Screen2D) return;
  const long long now = RoundHalfEven(dance_.SongTime);
  TV.Screen2D->BeginBatch();
  for (const TDanceStep& step : dance_.Steps) {
    const int d = static_cast<int>(step.Time - now);
    // A step 1000 ms ahead is drawn at 0.7 of the width with opacity 0.4; one 2000 ms away comes
    // out at 0 and is skipped.
    const double alpha = DanceStripAlpha(d);
    if (alpha <= 0) continue;
    DrawImage(std::string(1, step.Key), {1, 1, 1, static_cast<float>(alpha)}, true,
              static_cast<float>(DanceStripX(d)) * w, 0.85f * h, 0.06f * w, 0.06f * w);
  }
  TV.Screen2D->EndBatch();
  TV.Screen2D->BeginBatch();
  DrawImage("dancecircle", gfx::kWhite, true, 0.5f * w, 0.85f * h, 0.3f * w, 0.075f * w);
  TV.Screen2D->EndBatch();
}
