#pragma once
// The stage every hydraulics mode runs on (hop, dance and freestyle
// competitions, the free hydraulics test): what they build and free alike,
// and the frame they share.
//
// How a mode plugs in. The mode class holds a THydroStage as a member,
// declared after its own fields, and constructs it with a THydroStageDesc
// (stage name, music, clock, introduction message, panel place) and a
// THydroStageHooks whose callbacks capture the mode. Its RunFrame just
// calls the stage's RunFrame. The stage then, in each frame:
//   1. runs the start countdown ("aplaus4.ogg" in the first counted frame,
//      "horn.ogg" and hooks.StartSignal under one second, Running at 0),
//      then hooks.Contest while Running: the contest's rules; a contest
//      ends itself with EndContest(score). This step is skipped while the
//      pause dialog or the phone is open and once Finished.
//   2. reads the switches from the keys (competitions only while Running,
//      the test always), then hooks.Switches (a mode that reads or sets
//      the switches itself).
//   3. runs the fixed 1/120 s steps (physics, UpdateHydraulics,
//      UpdateControls, UpdateDrivetrain; the camera also while paused) with
//      the car's wheels locked, then the scene and its drawing.
//   4. draws the clock (when the mode has one), then the panel while
//      PanelVisible, the results while Finished, else hooks.Display (the
//      contest's own display) and the panel button; the phone, the pause
//      dialog, the cursor, the fade.
//   5. handles the clicks (hooks.Click for a mode's own buttons), the
//      sounds, Escape (the pause), the clock, the phone and the leave: a
//      competition adds a day and saves the profile as it hands over,
//      whether it was finished or given up.
// The results screen shows hooks.ScoreText() as its score line.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "car/step_cars.h"
#include "common/fixed_step.h"
#include "common/state_dump.h"
#include "platform/os/text_list.h"

class TCarUnit;
class TTrackUnit;

// World height of the body above each wheel (front-left, front-right,
// rear-left, rear-right): where a corner's lift shows.
std::array<double, 4> BodyCornerHeights(const TCarUnit& car);

struct THydroStageDesc {
  std::string StageName;        // location under Models/: "hydrocomp", "hydrocomp_dance", "hydrotest"
  std::string Music;            // looping music under sfx/ at the menu music volume; "" for none
  bool Competition = true;      // false: the free test (no countdown, score, pause or phone)
  // The event clock counts down from this while Running; 0 for a contest
  // without a clock (the dance).
  int ClockMinutes = 0, ClockSeconds = 0;
  std::string MessageFile;      // introduction under lang/<lang>/sms/, shown on the first entry
  int EventFlag = -1;           // the profile's once-only flag of that message
  float PanelX = 0.1f;          // the panel's centre, in screen widths
  bool PanelVisible = false;    // at creation
  int PanelButton = 0;          // the panel button's index among the mode's buttons
  // Interface textures beyond the panel's and the buttons', {name, file}.
  std::vector<std::pair<std::string, std::string>> ExtraTextures;
};

struct THydroStageHooks {
  // Right after the car is built and set up on the stage's springs.
  std::function<void(TCarUnit& car)> CarReady;
  // At the start signal: the mode's rest measurements.
  std::function<void()> StartSignal;
  // The frame in which Running becomes true (the dance starts its song).
  std::function<void()> Started;
  // Contest logic of a frame while Running (not while paused or with the
  // phone open).
  std::function<void()> Contest;
  // After the switches are read, before the steps.
  std::function<void()> Switches;
  // The 2D display while not Finished, before the panel button; the test
  // mode draws its whole layer here.
  std::function<void()> Display;
  // A click with HoveredButton set to one of the mode's own buttons.
  std::function<void(int button)> Click;
  // The results screen's score line.
  std::function<std::string()> ScoreText;
};

class THydroStage {
 public:
  THydroStage(THydroStageDesc desc, THydroStageHooks hooks);
  ~THydroStage();
  THydroStage(const THydroStage&) = delete;
  THydroStage& operator=(const THydroStage&) = delete;

  void RunFrame(double frameTimeMs);

  // The contest is over: the horn, the crowd, StyleMultiplier, Prize
  // (score x multiplier) into Money, `respect` into Respect.
  void EndContest(double score, int respect);

  TCarUnit& Car() { return *car_; }
  TTrackUnit& Track() { return *track_; }
  const std::string& Text(std::size_t line) const { return HydroTexts.Line(line); }
  // Adds a field to the state dump for the stage's lifetime.
  void AddDumpField(const std::string& name, StateDumpValue value);

  // The pause dialog is open.
  bool Paused() const { return paused_; }
  bool PhoneOpen() const;

  int HoveredButton = -1;
  int PrevHoveredButton = -1;
  os::TextList HydroTexts;
  bool PanelVisible = false;
  bool Running = false;
  bool Finished = false;
  double StartCountdown = 0;
  double StyleMultiplier = 1;
  int Prize = 0;
  int RespectGained = 0;

 private:
  void LoadTextures();
  void ReleaseTextures();
  void SetUpCarOnStage();
  void ContestLogic(double frameTimeMs);
  void Steps(double frameTimeMs);
  void DrawLayer2D();
  void DrawResults();
  void HandleClicks();
  void EndFrame(double frameTimeMs);

  THydroStageDesc desc_;
  THydroStageHooks hooks_;
  std::vector<std::string> textures_;
  std::unique_ptr<TTrackUnit> track_;
  std::unique_ptr<TCarUnit> car_;
  std::array<TSteppedCar, 1> cars_;
  TFixedStepper stepper_;
  bool paused_ = false;
  bool savedOnLeave_ = false;
  std::vector<StateDumpField> dump_;
};
