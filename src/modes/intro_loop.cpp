/*
 * Plays a timed sequence of logos and then asks for the menu. RunFrame starts the jingle when the
 * fade-in is done, and from then on AdvancePhase picks the logo by IntroTime, MoveLogo shifts it
 * and Draw shows it. LogoX and LogoFade, set by MoveLogo, also place the captions and set their
 * brightness. The leave request comes from the last phase running out or from Escape, and
 * LeaveCheck acts on it.
 */
#include "modes/intro_loop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/game_state.h"
#include "common/lang_texts.h"
#include "common/widgets.h"
#include "platform/app/key_codes.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/screen2d.h"
#include "platform/gfx/texture_factory.h"
#include "platform/input/input_engine.h"
#include "platform/os/game_error.h"
#include "platform/os/log.h"
#include "platform/os/paths.h"
#include "sound/vantor_sound_system.h"

namespace {

constexpr const char* kSoundList = "sfx/intro.rdi";
constexpr const char* kCaptionFile = "intro.txt";

struct TextureFile {
  const char* Path;
  const char* Name;
};
constexpr TextureFile kTextures[] = {
    {"textures\\intro\\logo.dds", "logo"},
    {"textures\\intro\\vantorlogo.dds", "vantorlogo"},
    {"textures\\intro\\orlinlogo.dds", "orlinlogo"},
    {"textures\\intro\\moxtellogo.dds", "moxtellogo"},
};

// Caption returns a reference, so its empty result needs an object that outlives the call.
const std::string kNoText;

}  // namespace

// Phase 0 waits for the fade-in and phase 1 is a quarter second of black.
const TIntro::Logo TIntro::kLogos[6] = {
    {nullptr, 0, 0, 0},
    {nullptr, 0, 0, 0},
    {"vantorlogo", 0.4f, 0.4f, -1.8f},
    {"orlinlogo", 0.3f, 0.3f, -2.0f},
    {"moxtellogo", 0.4f, 0.4f, -2.0f},
    {"logo", 0.7f, 0.35f, -2.0f},
};

TIntro::TIntro() {
  captions_ = LoadLangTexts(kCaptionFile);
  if (SoundManager) SoundManager->LoadSoundList(kSoundList);
  if (TV.TextureFactory) {
    for (const TextureFile& t : kTextures) {
      // A missing logo leaves a gap in the sequence rather than keeping the
      // player out of the game.
      try {
        textures_.push_back(TV.TextureFactory->LoadTexture(os::ProgramDir() + t.Path, t.Name));
      } catch (const GameError& e) {
        os::LogLine(std::string("TIntro : ") + e.what());
      }
    }
  }
  IntroPhase = 0;
  dumpFields_.emplace_back("IntroPhase", [this] { return nlohmann::json(IntroPhase); });
  dumpFields_.emplace_back("IntroTime", [this] { return nlohmann::json(IntroTime); });
  dumpFields_.emplace_back("IntroMusicPlaying", [this] { return nlohmann::json(JinglePlaying()); });
  // A moment of black before anything moves, so the first frames after
  // loading are not the ones that show the start of the fade.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  StartFadeIn();
}

TIntro::~TIntro() {
  // The dump callbacks read this object, so they are dropped before its contents are.
  dumpFields_.clear();
  captions_.Clear();
  if (TV.TextureFactory)
    for (int id : textures_) TV.TextureFactory->Release(id);
  if (SoundManager) SoundManager->UnloadSoundList(kSoundList);
}

const std::string& TIntro::Caption(int line) const {
  if (line < 0 || static_cast<std::size_t>(line) >= captions_.Count()) return kNoText;
  return captions_.Line(static_cast<std::size_t>(line));
}

bool TIntro::JinglePlaying() const {
  if (!SoundManager) return false;
  const TSound* s = SoundManager->Find(kJingle, 0);
  return s && SoundManager->Device().Library().ChannelStatus(s->Channel) == audio::kChannelPlaying;
}

// Moves on by at most one phase a call, and only when the time is past the phase's end, not equal
// to it. In phase 5 it requests the menu instead of counting further, which keeps the index inside
// kLogos and kPhaseEnd.
void TIntro::AdvancePhase() {
  if (IntroPhase < 1 || IntroTime <= kPhaseEnd[IntroPhase]) return;
  if (IntroPhase < 5) {
    ++IntroPhase;
    // On a screen 1000 pixels wide, phase 2 starts its logo at -1800, well off the left edge.
    LogoX = kLogos[IntroPhase].StartW * Globals.ScreenWidth;
  } else if (!Scheduler.LeaveRequested) {
    RequestLeave(StateCode::Menu);
  }
}

void TIntro::MoveLogo(double t) {
  if (IntroPhase < 1) return;
  const double w = Globals.ScreenWidth;
  // The distance from the middle in screen widths: at width 1000, a logo at 300 gives 0.2, and one
  // at -1800 is clamped to 0.5.
  LogoFade = std::clamp(std::fabs(LogoX / w - 0.5), 0.0, 0.5);
  // Fast at the edges, a crawl through the middle band.
  if (LogoX >= 0.4 * w && LogoX <= 0.6 * w) {
    // Outside the band the speed shrinks with the distance to the middle and would reach zero
    // there, so a constant speed carries the logo across. At width 1000 it covers the 200 pixels
    // in about 4.4 seconds.
    LogoX += t * 0.000045 * w;
  } else {
    LogoX += t * 0.0055 * LogoFade * w;
  }
  // The last logo stops in the middle, while the earlier ones glide on.
  if (IntroPhase == 5) LogoX = std::min(LogoX, 0.5 * w);
}

void TIntro::Draw() {
  if (!TV.Engine || !TV.Screen2D) return;
  const float w = static_cast<float>(Globals.ScreenWidth);
  const float h = static_cast<float>(Globals.ScreenHeight);
  const float x = static_cast<float>(LogoX);
  TV.Engine->Clear(gfx::kBlack);
  TV.Screen2D->BeginBatch();
  if (IntroPhase >= 2) {
    const Logo& logo = kLogos[IntroPhase];
    // A logo that failed to load is skipped here, but its phase keeps its full time and its
    // caption.
    if (TV.TextureFactory && TV.TextureFactory->GetTexture(logo.Texture) >= 0)
      DrawImage(logo.Texture, gfx::kWhite, true, x, 0.5f * h, logo.WidthW * w, logo.HeightW * w);
  }
  if (IntroPhase >= 2 && IntroPhase <= 4 && TV.Text2D) {
    const std::string& caption = Caption(IntroPhase - 2);
    // 1 with the logo in the middle, falling to 0 at half a screen away or more, so captions
    // appear and vanish with their logo.
    const float glow = static_cast<float>(1 - 2 * LogoFade);
    // With the logo at 400 on a width of 1000, this caption is mirrored to 600. The larger,
    // fainter one below goes to 300, on the logo's side at twice the distance from the middle.
    DrawTextCentered(caption, gfx::Rgba(1, 1, 1, glow * 0.3f), 1, w - x, 0.9f * h, false);
    DrawTextCentered(caption, gfx::Rgba(1, 1, 1, glow * 0.1f), 4, 2 * x - 0.5f * w, 0.9f * h,
                     false);
  }
  TV.Screen2D->EndBatch();
  DrawFade();
  TV.Engine->RenderToScreen();
}

void TIntro::RunFrame(double frameTimeMs) {
  const double t = frameTimeMs;
  if (IntroPhase == 0 && Scheduler.FadeInDone) {
    if (SoundManager) SoundManager->PlayIfStopped(kJingle, 0, 100);
    IntroPhase = 1;
  }
  // The phase changes before the move, so a new logo starts from its own StartW and the old one is
  // not drawn again.
  AdvancePhase();
  MoveLogo(t);
  Draw();
  if (Scheduler.FadeInDone) IntroTime += t * 0.001;

  if (IntroPhase > 1 && !Scheduler.LeaveRequested && TV.Input &&
      TV.Input->IsKeyPressed(app::Dik::Escape)) {
    RequestLeave(StateCode::Menu);
    // The jingle fades with the picture: rate 100 a second against the
    // intro's one-second fade-out.
    if (SoundManager) SoundManager->FadeDown(kJingle, 0, true, 100);
  }

  // After the leave check the mode may be on its way out: shared state only.
  LeaveCheck();
  // Time goes in as seconds here, matching the fade rate of 100 a second above; the two must
  // change together.
  if (SoundManager) SoundManager->UpdateSounds(t * 0.001);
  // Passes half the elapsed seconds, 0.008 for a 16 ms frame, so the fade advances at half the
  // pace of real time.
  UpdateFade(t * 0.0005);
}
