#pragma once
// The dance competition: a rhythm game on the hydraulic switches. A song
// drawn from the playlist plays once; its step file says which switch to
// press when. The steps scroll towards the target at the bottom of the
// screen; a press of the right switch near its moment scores up to 15 and a
// rating, a wrong switch costs 10. The contest lasts as long as the song,
// and the score becomes money. A car left upside down for four seconds
// stops the song and wins nothing. Everything else (countdown, panel,
// results, leaving) is the hydraulics stage's (modes/hydro_stage.h).
#include <string>

#include "modes/dance_rules.h"
#include "modes/hydro_stage.h"

// The playlist and, for a song, its steps (dance/_ + the song's name), as
// the contest loads them: a song drawn with RandomInt from the playlist's
// lines (blank ones left out). Throws GameError naming a missing or empty
// file.
struct TDanceSong {
  std::string SongName;
  TDanceStepFile Steps;
};
TDanceSong LoadDanceSong();

class THydroComp_Dance {
 public:
  THydroComp_Dance();
  ~THydroComp_Dance();
  THydroComp_Dance(const THydroComp_Dance&) = delete;
  THydroComp_Dance& operator=(const THydroComp_Dance&) = delete;

  void RunFrame(double frameTimeMs);

  THydroStage& Stage() { return stage_; }
  const TDanceState& Dance() const { return dance_; }

 private:
  explicit THydroComp_Dance(TDanceSong song);
  void Started();
  void Contest();
  void Switches();
  void DrawStrip();

  std::string songName_;
  double songMs_ = 0;  // the song's length, 0 when unknown
  bool songStopped_ = false;  // by the flip rule
  TDanceState dance_;
  double frameTimeMs_ = 0;
  bool songFaded_ = false;
  THydroStage stage_;
};
