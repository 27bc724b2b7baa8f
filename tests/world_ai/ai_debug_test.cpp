// The AI driver's developer overlay on the headless engine's draw record.
#include <gtest/gtest.h>

#include "car/car_unit.h"
#include "common/engine_objects.h"
#include "engine/debug_keys.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/draw_record.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/screen2d.h"
#include "rig/engine_rig.h"
#include "world/ai_unit.h"

namespace {

TEST(AiDebugOverlay, MarksTheTargetNextEndAndMustReachPointsAndListsTheFigures) {
  rig::RigDesc desc;
  desc.Fonts = true;
  desc.Scene = true;
  desc.RecordDraws = true;
  rig::EngineRig rig(desc);
  // Above and behind the origin, looking at a spot between the two path points at z 10 and z 20,
  // so that both are in view.
  TV.MainCamera->SetPosition({0, 20, -20});
  TV.MainCamera->SetLookAt({0, 0, 15});
  TAIUnit ai;
  // x, y, z, then the speed cap and the type; the second point has no cap.
  ai.Points[0] = {0, 0, 10, 50, 2};
  ai.Points[1] = {5, 0, 20, 0, 1};
  ai.LastPoint = 1;
  TCarUnit car;

  // Two conditions must hold before anything is drawn, a loaded path and the overlay flag; they
  // are met one after the other.
  ai.DrawAIDebug(car);
  EXPECT_TRUE(rig.Engine().Record().Items.empty()) << "no path loaded";
  ai.PathLoaded = true;
  ai.DrawAIDebug(car);
  EXPECT_TRUE(rig.Engine().Record().Items.empty()) << "the overlay is off";

  DebugState.DebugOverlay = true;
  ai.TargetPoint = 0;
  ai.EndPoint = 1;
  ai.MustReachPoint = 0;
  ai.ang_diff = 1.0 / 3;
  ai.DrawAIDebug(car);
  const gfx::DrawRecord& r = rig.Engine().Record();
  ASSERT_EQ(r.CountKind(gfx::DrawKind::FilledCircle), 1) << r.Describe();
  // Two points carry four marks: point 0 is both target and must-reach, point 1 is both next and
  // end, and marks that share a place are still drawn separately.
  EXPECT_EQ(r.CountKind(gfx::DrawKind::Circle), 3) << "next, end and must-reach points";
  EXPECT_EQ(r.Batches, 1);
  const gfx::DrawItem* speed = r.FindText("50");
  ASSERT_NE(speed, nullptr) << r.Describe();
  const gfx::DrawItem* index = r.FindText("0");
  ASSERT_NE(index, nullptr);
  // Y grows downwards, so the index has the larger value.
  EXPECT_NEAR(index->Y1 - speed->Y1, 40, 0.5) << "the cap 40 px above the index";
  const gfx::DrawItem* first = r.FindText("target point : 0");
  ASSERT_NE(first, nullptr) << r.Describe();
  EXPECT_EQ(first->X1, 300);
  EXPECT_EQ(first->Y1, 20);
  // 1/3 is printed with two decimals.
  EXPECT_NE(r.FindText("ang_diff 0.33"), nullptr) << r.Describe();
  EXPECT_NE(r.FindText("maxspeed 50"), nullptr);
}

}  // namespace
