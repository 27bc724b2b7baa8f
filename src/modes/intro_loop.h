#pragma once
// The intro: three partner logos and then the game's logo glide in from the
// left over a black screen while the jingle plays, each slowing down as it
// crosses the middle, with its caption gliding the other way. After 24
// seconds (counted once the screen has faded in), or on Escape once the
// first logo is on its way, it hands over to the main menu.
//
// Reads: lang/<lang>/intro.txt (captions, lines 0..2), sfx/intro.rdi (which
// loads the jingle "Intro.mp3"), Textures/intro/{vantorlogo, orlinlogo,
// moxtellogo, logo}.dds.
#include <string>
#include <vector>

#include "common/state_dump.h"
#include "platform/os/text_list.h"

class TIntro {
 public:
  // Seconds at which each phase ends (phase 5 ending leaves the intro).
  static constexpr double kPhaseEnd[6] = {0, 0.25, 6.5, 12.25, 18, 24};
  static constexpr const char* kJingle = "Intro.mp3";

  TIntro();
  ~TIntro();
  TIntro(const TIntro&) = delete;
  TIntro& operator=(const TIntro&) = delete;

  // frameTimeMs: milliseconds since the previous frame.
  void RunFrame(double frameTimeMs);

  int IntroPhase = 0;
  double IntroTime = 0;  // seconds since the fade-in ended
  double LogoX = 0;      // pixels, centre of the logo
  double LogoFade = 0;   // 0 in the middle of the screen .. 0.5 at its edges

 private:
  struct Logo {
    const char* Texture;
    float WidthW, HeightW;  // fractions of ScreenWidth
    float StartW;           // LogoX at the start of the phase, in ScreenWidth
  };
  static const Logo kLogos[6];

  void AdvancePhase();
  void MoveLogo(double frameTimeMs);
  void Draw();
  const std::string& Caption(int line) const;
  bool JinglePlaying() const;

  os::TextList captions_;
  std::vector<int> textures_;  // ids to release
  std::vector<StateDumpField> dumpFields_;
};
