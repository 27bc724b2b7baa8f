/*
 * Runs the hop contest as a set of hooks plugged into the shared hydraulics stage. The start
 * signal stores the front wheels' resting height and clears the scores. Each contest frame then
 * measures the rise above that rest, updates the best, picks the crowd's sounds and, when the
 * event clock is at zero, hands the stage the score. The gauge and the results text only read the
 * heights the contest leaves behind.
 */
#include "modes/hydro_hop.h"

#include <algorithm>
#include <cstdio>

#include "car/car_unit.h"
#include "common/engine_objects.h"
#include "common/event_clock.h"
#include "common/game_globals.h"
#include "common/random.h"
#include "common/settings.h"
#include "common/widgets.h"
#include "modes/hydro_rules.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/screen2d.h"
#include "platform/physics/world.h"
#include "sound/vantor_sound_system.h"
#include "world/track_unit.h"

namespace {

std::string Fixed2(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

THydroStageDesc HopStage() {
  THydroStageDesc d;
  d.StageName = "hydrocomp";
  d.Music = "lowbeat_h1.ogg";
  d.ClockMinutes = 1;
  d.MessageFile = "hydrojump.txt";
  d.EventFlag = 10;
  d.PanelX = 0.2f;
  return d;
}

}  // namespace

// The best is raised before the cheer is judged, so a new best above zero also earns the ordinary
// cheer. With a best of 0.40, a hop of 0.45 makes 0.45 the best, with no big cheer as it is not
// over 0.5; afterwards the crowd cheers only above 0.3375. The big cheer comes with each new best
// over the limit, not just the first.
THopFrame HopFrame(double current, double& best) {
  THopFrame f;
  if (current > best) {
    best = current;
    f.NewBest = true;
    f.BigCheer = best > kHopBigCheerHeight;
  }
  f.Cheer = current > best * 0.75;
  return f;
}

// A hop of 0.2 m gives 35 + 26 = 61; from 0.5 m up it stays at 100, and a front below its start
// gives 35.
int HopCheerVolume(double height) { return static_cast<int>(std::clamp(35.0 + height * 130.0, 35.0, 100.0)); }

std::string HopScoreText(double best, const std::string& lengthUnit) { return Fixed2(best) + " " + lengthUnit; }

// The hooks and dump fields capture this, so the object must stay at its address while the stage
// can call them. The stage is the last member declared, so the heights are already initialised
// when it is built.
THydroComp_Jump::THydroComp_Jump()
    : stage_(HopStage(), THydroStageHooks{
                             .CarReady = [this](TCarUnit& car) { PlaceMeasuringObject(car); },
                             .StartSignal = [this] { StartSignal(); },
                             .Started = {},
                             .Contest = [this] { Contest(); },
                             .Switches = {},
                             .Display = [this] { DrawGauge(); },
                             .Click = {},
                             .ScoreText = [this] {
                               return HopScoreText(BestHeight, Globals.HudTexts.Count() > 19
                                                                   ? Globals.HudTexts.Line(19)
                                                                   : std::string("m"));
                             },
                         }) {
  stage_.AddDumpField("CurrentHeight", [this] { return nlohmann::json(CurrentHeight); });
  stage_.AddDumpField("BestHeight", [this] { return nlohmann::json(BestHeight); });
  stage_.AddDumpField("BaseHeight", [this] { return nlohmann::json(BaseHeight); });
}

// A missing tyre mesh counts as height 0 while the sum is still halved. The result is a world
// height; only its difference from BaseHeight is a score.
double THydroComp_Jump::FrontWheelHeight() {
  TCarUnit& car = stage_.Car();
  double sum = 0;
  for (int i = 0; i < 2; ++i)
    if (car.TireMeshes[static_cast<std::size_t>(i)]) sum += car.TireMeshes[static_cast<std::size_t>(i)]->GetPosition().y;
  return sum / 2;
}

// The judges' measuring stick stands beside the front wheel, wherever the
// car's front ends up on the stage.
void THydroComp_Jump::PlaceMeasuringObject(TCarUnit& car) {
  if (!Settings.useobj || !car.ChassisMesh) return;
  TTrackObject& stick = stage_.Track().Objects[0];
  if (!stick.Loaded || !stick.Mesh) return;
  // The point is given in the car's own axes, half a metre to the side of the front wheel, and the
  // chassis matrix carries it into the world, so it follows the car's heading.
  const gfx::Vec4 p = car.ChassisMesh->GetMatrix() *
                      gfx::Vec4(static_cast<float>(car.TireXFront + 0.5), 1.0f, static_cast<float>(car.TireZFront), 1.0f);
  const gfx::Vec3 at{p.x, p.y, p.z};
  stick.Position = {at.x, at.y, at.z};
  stick.Mesh->SetPosition(at);
  // The physics body is moved along with the mesh, otherwise the car would collide with the stick
  // at its old place.
  if (TV.Physics && TV.Physics->BodyExists(stick.BodyId)) TV.Physics->SetBodyPosition(stick.BodyId, at);
}

void THydroComp_Jump::StartSignal() {
  BaseHeight = FrontWheelHeight();
  BestHeight = 0;
  CurrentHeight = 0;
}

void THydroComp_Jump::Contest() {
  TCarUnit& car = stage_.Car();
  const double rear = car.CylRear * 0.0254;
  // Set again in each contest frame, so the rear is held at full height. CylRear is in inches: 10
  // becomes 0.254 m.
  car.CornerTarget[2] = car.CornerTarget[3] = rear;
  StartEventClock();
  CurrentHeight = FrontWheelHeight() - BaseHeight;
  const THopFrame f = HopFrame(CurrentHeight, BestHeight);
  if (SoundManager) {
    if (f.BigCheer) SoundManager->PlayIfStopped("aplaus.ogg", 0, 100);
    if (f.Cheer)
      SoundManager->PlayIfStopped("aplaus" + std::to_string(RandomInt(2, 5)) + ".ogg", 0,
                                  HopCheerVolume(CurrentHeight));
  }
  // Checked after the height is taken, so a best reached in this last frame still counts. A best
  // of 0.43 m is handed over as 215, before the style multiplier.
  if (EventClockAtZero()) stage_.EndContest(BestHeight * kHopPrizePerMetre, kContestRespect);
}

void THydroComp_Jump::DrawGauge() {
  if (!TV.Screen2D) return;
  const float w = Globals.ScreenWidthF, h = static_cast<float>(Globals.ScreenHeight);
  const float x0 = 0.02f * w, y0 = 0.98f * h, k = 0.2f * w;
  const float best = static_cast<float>(BestHeight), current = static_cast<float>(CurrentHeight);
  // One metre is a fifth of the screen width. A front below its start has a negative height, which
  // puts top under the base line; min and max keep the box's corners in order, and the bar hangs
  // downwards.
  auto bar = [&](float left, float right, float height, const gfx::Color& c) {
    const float top = y0 - height * k;
    TV.Screen2D->DrawFilledBox(left, std::min(top, y0), right, std::max(top, y0), c);
  };
  TV.Screen2D->BeginBatch();
  bar(x0, x0 + 0.03f * w, best, {0, 1, 0, 0.8f});
  bar(x0 + 0.04f * w, x0 + 0.07f * w, current, {1, 1, 0, 0.8f});
  TV.Screen2D->EndBatch();
  DrawTextCentered(Fixed2(BestHeight), gfx::kWhite, 2, x0 + 0.015f * w, y0 - best * k - 0.005f * w, false);
  DrawTextCentered(Fixed2(CurrentHeight), {1, 1, 1, 0.5f}, 5, x0 + 0.055f * w, y0 - current * k - 0.003f * w, false);
}
