/*
 * Draws the instruments, the time panels and the penalty cards from the shared Hud state, which
 * must be filled before DrawHud is called. DrawHud opens one 2D batch, picks a layout by
 * Hud.HudLayout and closes the batch before the developer overlay. The layouts place their images
 * with a Screen worked out from the current render size, and turn the needles by the public angle
 * functions. The race time alone comes from elsewhere, the global EventClock.
 */
#include "engine/hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/settings.h"
#include "common/unit_texts.h"
#include "common/widgets.h"
#include "platform/gfx/screen2d.h"

THudState Hud;

namespace {

constexpr double kPi = 3.14159265358979323846;
const gfx::Color kOrange{1, 0.8f, 0, 1};
const gfx::Color kGrey{0.7f, 0.7f, 0.7f, 1};
const gfx::Color kWhiteColour{1, 1, 1, 1};
const gfx::Color kBlackColour{0, 0, 0, 1};

// Turns NaN and infinity into 0, so that a broken figure gives a needle at rest instead of an
// angle or position that cannot be drawn.
double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

// A language file shorter than the HUD expects shows an empty label instead
// of stopping every driving frame.
const std::string& HudText(std::size_t line) {
  static const std::string empty;
  return line < Globals.HudTexts.Count() ? Globals.HudTexts.Line(line) : empty;
}

struct Screen {
  float W, H;  // render size
  float D, R;  // dial size and half of it
};

// Dials are 30 percent of the screen height, rounded to whole pixels: at 1080 lines D is 324 and R
// is 162.
Screen CurrentScreen() {
  Screen s;
  s.W = float(Globals.ScreenWidth);
  s.H = float(Globals.ScreenHeight);
  s.D = float(RoundHalfEven(0.3 * double(Globals.ScreenHeight)));
  s.R = s.D / 2;
  return s;
}

void Square(const char* texture, float cx, float cy, float size, double angle,
            const gfx::Color& colour = kWhiteColour) {
  DrawImageRotated(texture, colour, cx, cy, float(angle), size, size);
}

// The tachometer face with its boost gauge, needle and limiter mark, around
// the centre (cx, cy).
void Tachometer(const THudCar& car, const Screen& s, float cx, float cy) {
  DrawImage("Tacho-RPM", kWhiteColour, false, cx - s.R, cy - s.R, s.D, s.D);
  if (car.HasTurbo) {
    DrawImage("Tacho-Boost", kWhiteColour, false, cx - s.R, cy - s.R, s.D, s.D);
    Square("Tacho-ARROWWhite", cx, cy, 0.6f * s.D, HudBoostAngle(car.BoostLevel));
  }
  // Needle and limiter images are as large as the face and share its centre, so turning the whole
  // image is enough to point them. The limiter is the same kind of mark, set by MaxRpm and
  // coloured red.
  Square("Tacho-ARROW", cx, cy, s.D, HudRpmAngle(car.DisplayRpm));
  Square("Tacho-Limiter", cx, cy, s.D, HudRpmAngle(car.MaxRpm), {1, 0, 0, 1});
}

std::string GearTexture(int gear) { return "gear" + std::to_string(gear); }

// The bar grows upwards from 98 percent of the height, and a value of 1 is a tenth of the screen's
// width, not its height. At 1920 x 1080 a value of 0.5 is 96 pixels long, from 1058.4 up to 962.4.
// Values above 1 are not cut off.
void Bar(float x1, float x2, double value, const Screen& s, const gfx::Color& colour) {
  float bottom = 0.98f * s.H;
  float top = bottom - float(double(s.W) * Finite(value) * 0.1);
  TV.Screen2D->DrawFilledBox(x1, top, x2, bottom, colour);
}

void LayoutDials(const THudCar& car, int panelKind, const Screen& s) {
  DrawInfoPanel(panelKind);
  if (Settings.hudshowbars) {
    Bar(0.02f * s.W, 0.03f * s.W, car.ClutchOpen, s, {0, 0, 1, 0.3f});
    Bar(0.05f * s.W, 0.06f * s.W, car.Brake, s, {1, 0, 0, 0.3f});
    Bar(0.08f * s.W, 0.09f * s.W, car.Throttle, s, {0, 1, 0, 0.3f});
  }
  if (Settings.hudshowwheel)
    Square("Steer", s.W / 2 - 1.25f * s.D, 0.9f * s.H, 0.5f * s.D,
           HudSteerIconAngle(car.WheelSteerDeg));
  DrawImage(GearTexture(car.Gear), kWhiteColour, true, s.W / 2 + 1.25f * s.D, 0.9f * s.H,
            0.5f * s.D, 0.5f * s.D);
  DrawImage("Tacho-SPEED", kWhiteColour, false, s.W / 2, s.H - s.D, s.D, s.D);
  // The two dials meet at the middle of the screen: this one is centred half a dial to the left,
  // the speed dial half a dial to the right.
  Tachometer(car, s, s.W / 2 - s.R, s.H - s.R);
  Square("Tacho-ARROW", s.W / 2 + s.R, s.H - s.R, s.D, HudSpeedAngle(car.Speed));
}

void LayoutCornerTacho(const THudCar& car, int panelKind, const Screen& s) {
  DrawInfoPanel(panelKind);
  DrawImage(GearTexture(car.Gear), kWhiteColour, true, s.W - 1.16f * s.D, s.H - 0.25f * s.D,
            0.4f * s.D, 0.4f * s.D);
  Tachometer(car, s, s.W - s.R, s.H - s.R);
  // The whole km/h, converted and rounded by the unit formatter.
  double kmh = std::clamp(std::trunc(Finite(car.Speed)), 0.0, 1e9);
  // The clamp above keeps the cast to long long in range.
  DrawTextCentered(FormatSpeed((long long)kmh, true), kWhiteColour, 1, s.W - s.R,
                   s.H - 0.4f * s.R, false);
  DrawTextCentered(UnitTexts.SpeedUnit, {1, 1, 1, 0.5f}, 5, s.W - s.R, s.H - 0.15f * s.R, false);
}

void PenaltyCards(int count, const Screen& s) {
  float size = 0.04f * s.W;
  // Cards past the right edge would not show; a damaged count stops there.
  for (int i = 0; i < count; ++i) {
    // The first card sits one card left of the middle, so three cards are centred: at 1920 wide
    // they are 76.8 pixels in size and lie at 883.2, 960 and 1036.8. A count of 0 or less draws
    // none.
    float cx = 0.5f * s.W + float(i - 1) * size;
    if (cx - size / 2 >= s.W) break;
    DrawImage("yellow", kWhiteColour, true, cx, 0.15f * s.H, size, size);
  }
}

void RacePanel(const Screen& s) {
  DrawTextRight(HudText(0), kOrange, 2, 0.78f * s.W, 0.1f * s.H, false);
  DrawTextLeft(HudTimeText(EventClock, false), kOrange, 6, 0.8f * s.W, 0.1f * s.H, false);
  DrawTextRight(HudText(1), kGrey, 5, 0.78f * s.W, 0.15f * s.H, false);
  DrawTextLeft(HudTimeText(Hud.BestTime, false), kGrey, 7, 0.8f * s.W, 0.15f * s.H, false);
  // After the finish only the times stay; the position and the distance to the opponent are left
  // out.
  if (Hud.PlayerFinished) return;
  DrawTextLeft(HudText(2), kOrange, 2, 0.15f * s.W, 0.1f * s.H, false);
  DrawTextRight(std::to_string(Hud.RacePosition), kOrange, 6, 0.13f * s.W, 0.1f * s.H, false);
  DrawTextLeft(HudText(3), kGrey, 5, 0.15f * s.W, 0.15f * s.H, false);
  const Vector3& a = Hud.Car.Position;
  const Vector3& b = Hud.OpponentPosition;
  double d = Finite(std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                              (a.z - b.z) * (a.z - b.z)));
  char text[32];
  // The cap holds the text to 16 characters at most, which fits the buffer with its end mark.
  std::snprintf(text, sizeof text, "%.2f", std::min(d, 1e12));
  DrawTextRight(text, kGrey, 7, 0.13f * s.W, 0.15f * s.H, false);
}

void TestDrivePanel(const Screen& s) {
  // Timers 1..4 on the right, 5..8 on the left; the label and the value
  // face each other across a small gap.
  static const float kY[4] = {0.1f, 0.15f, 0.2f, 0.25f};
  static const bool kOrangeRow[8] = {false, true, false, true, false, false, true, true};
  // The eight labels are consecutive lines of the HUD texts: 9 to 16, or 29 to 36 when
  // Settings.units is set. Timer n takes line firstLabel + n and row n % 4, so n = 5 is the second
  // row on the left.
  std::size_t firstLabel = Settings.units ? 29 : 9;
  for (int n = 0; n < 8; ++n) {
    const gfx::Color& c = kOrangeRow[n] ? kOrange : kGrey;
    float y = kY[n % 4] * s.H;
    const std::string& label = HudText(firstLabel + std::size_t(n));
    std::string value = HudTimeText(Hud.TestTimers[std::size_t(n)], true);
    if (n < 4) {
      DrawTextRight(label, c, 5, 0.86f * s.W, y, false);
      DrawTextLeft(value, c, 7, 0.88f * s.W, y, false);
    } else {
      DrawTextLeft(label, c, 5, 0.14f * s.W, y, false);
      DrawTextRight(value, c, 7, 0.12f * s.W, y, false);
    }
  }
  DrawTextCentered(HudText(0), kOrange, 5, 0.4f * s.W, 0.1f * s.H, false);
  DrawTextCentered(HudTimeText(EventClock, false), kOrange, 6, 0.4f * s.W, 0.15f * s.H, false);
  DrawTextCentered(HudText(1), kGrey, 5, 0.6f * s.W, 0.1f * s.H, false);
  DrawTextCentered(HudTimeText(Hud.BestTime, false), kGrey, 7, 0.6f * s.W, 0.15f * s.H, false);
}

}  // namespace

// The dial turns 22.5 degrees for 20 units of the converted speed and stops at 260: 0 gives
// -157.5, 100 gives -45 and 260 gives 135.
double HudSpeedAngle(double kmh) {
  return std::min(Finite(ConvertSpeed(Finite(kmh))), 260.0) / 20 * 22.5 - 157.5;
}
// 30 degrees for 1000 revs, straight up at 4000: 0 gives -120 and 8000 gives 120. There is no stop
// at either end.
double HudRpmAngle(double rpm) { return Finite(rpm) / 1000 * 30 - 120; }
// Level 0 gives -70, 0.5 points straight up and 1 gives 70.
double HudBoostAngle(double level) { return Finite(level) * 140 - 70; }
// Degrees become radians first: a wheel angle of 5 is 0.0873 radians and turns the icon by about
// 94 degrees.
double HudSteerIconAngle(double wheelSteerDeg) {
  return Finite(wheelSteerDeg) * kPi / 180 * 1080;
}

std::string HudTimeText(const TEventClock& time, bool blankWhenZero) {
  if (blankWhenZero && time.Minutes == 0 && time.Seconds == 0 && time.Milliseconds == 0) return "";
  return FormatEventClock(time);
}

// Works out its own Screen, so it needs nothing from DrawHud. Any panelKind other than 1 gives the
// race panel.
void DrawInfoPanel(int panelKind) {
  Screen s = CurrentScreen();
  if (panelKind == 1) TestDrivePanel(s);
  else RacePanel(s);
}

void DrawHud(int panelKind) {
  if (!TV.Screen2D) return;
  THudCar& car = Hud.Car;
  // The reference makes this change Hud.Car itself, so whatever reads the speed later in the frame
  // gets 0 as well.
  if (car.Speed < 0) car.Speed = 0;
  Screen s = CurrentScreen();
  TV.Screen2D->BeginBatch();
  // A black frame along the edge hides the one-pixel seam some post
  // effects leave at the border.
  TV.Screen2D->DrawBox(-1, -1, s.W, s.H, kBlackColour);
  TV.Screen2D->DrawBox(0, 0, s.W, s.H, kBlackColour);
  switch (Hud.HudLayout) {
    case kHudDials: LayoutDials(car, panelKind, s); break;
    case kHudCornerTacho: LayoutCornerTacho(car, panelKind, s); break;
    case kHudPanelOnly: DrawInfoPanel(panelKind); break;
    default: break;
  }
  PenaltyCards(car.PenaltyCount, s);
  TV.Screen2D->EndBatch();
  DrawDebugOverlay(Hud.Debug);
}
