// The driving HUD against the headless draw record: where each instrument
// lands, which needle points where, what the panels write, and the cases a
// player would notice (reverse, no turbo, penalties, options off).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/event_clock.h"
#include "common/ui_rig.h"
#include "car/car_unit.h"
#include "common/unit_texts.h"
#include "engine/debug_keys.h"
#include "engine/hud.h"

namespace {

// Fills the shared globals (Hud, Settings, UnitTexts, Globals.HudTexts), draws one frame and
// searches the recorded items by texture name, text or kind. HudTest gives those globals known
// values, and its Draw puts DrawHud between the rig's BeginFrame and EndFrame, so a test sets its
// state first and draws afterwards. The angle, time text and car copy functions are called
// directly, without a frame. Expected positions are fractions of the kW x kH screen or multiples
// of the dial size kD.
constexpr float kW = 1024, kH = 768;
constexpr float kD = 230;  // Round(0.3 x 768)
constexpr float kR = kD / 2;

// GoogleTest builds a new fixture, and with it a new rig, for each TEST_F, but the globals outlive
// it, so both SetUp and TearDown reset them.
class HudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"Tacho-SPEED", "Tacho-RPM", "Tacho-ARROW", "Tacho-Limiter",
                             "Tacho-ARROWWhite", "Tacho-Boost", "Steer", "yellow"})
      rig.Textures.CreateColorTexture(name, {1, 1, 1, 1});
    for (int g = -1; g <= 5; ++g)
      rig.Textures.CreateColorTexture("gear" + std::to_string(g), {1, 1, 1, 1});
    Hud = THudState{};
    Hud.Car.MaxRpm = 6000;
    Hud.Car.Gear = 2;
    UnitTexts = TUnitTexts{};
    UnitTexts.SpeedUnit = "km/h";
    Globals.HudTexts = os::TextList{};
    // Each text carries its own index, so finding it proves which line was read. Forty lines reach
    // past the highest label asked for, line36 (29 + 7).
    for (int i = 0; i < 40; ++i) Globals.HudTexts.Add("line" + std::to_string(i));
    ClearEventClock();
    DebugState = TDebugState{};
  }
  void TearDown() override {
    Hud = THudState{};
    Globals.HudTexts = os::TextList{};
    UnitTexts = TUnitTexts{};
    ClearEventClock();
  }

  // Kind 0 draws the race panel, kind 1 the test drive panel.
  const gfx::DrawRecord& Draw(int panelKind = 0) {
    rig.BeginFrame();
    DrawHud(panelKind);
    return rig.EndFrame();
  }

  // The result points into r.Items in draw order, so it is valid only while that record lives
  // unchanged.
  static std::vector<const gfx::DrawItem*> WithTexture(const gfx::DrawRecord& r,
                                                       std::string_view name) {
    std::vector<const gfx::DrawItem*> out;
    for (const gfx::DrawItem& i : r.Items)
      if (i.TextureName == name) out.push_back(&i);
    return out;
  }

  UiRig rig;
};

TEST(HudAngles, NeedlesFollowTheDialFaces) {
  // HudSpeedAngle reads the global SpeedFactor, so the table below needs the default units.
  UnitTexts = TUnitTexts{};
  struct Case {
    double (*f)(double);
    double in, angle;
  } cases[] = {
      {HudSpeedAngle, 0, -157.5},   {HudSpeedAngle, 100, -45},
      {HudSpeedAngle, 260, 135},    {HudSpeedAngle, 300, 135},  // stops at the last mark
      {HudRpmAngle, 0, -120},       {HudRpmAngle, 4000, 0},
      {HudRpmAngle, 8000, 120},     {HudBoostAngle, 0, -70},
      {HudBoostAngle, 0.5, 0},      {HudBoostAngle, 1, 70},
      {HudSteerIconAngle, 0, 0},    {HudSteerIconAngle, 10, 10 * 3.14159265358979 / 180 * 1080},
      {HudSpeedAngle, std::numeric_limits<double>::quiet_NaN(), -157.5},
      {HudRpmAngle, std::numeric_limits<double>::infinity(), -120},
  };
  // The speed needle turns 22.5 degrees per 20 units from -157.5, so 100 gives 112.5 - 157.5 =
  // -45. Revs add 0.03 degrees each from -120, and boost 140 degrees per unit from -70. NaN speed
  // and infinite revs go to the start of their dial, so infinity does not land on the 8000 mark.
  for (const Case& c : cases) EXPECT_NEAR(c.f(c.in), c.angle, 1e-6) << "input " << c.in;
  // The needle reads the chosen unit: 160 km/h is about 99 mph.
  UnitTexts.SpeedFactor = 0.621371;
  // 160 x 0.621371 is 99.42 units, which gives 111.85 - 157.5 = -45.65 degrees.
  EXPECT_NEAR(HudSpeedAngle(160), 160 * 0.621371 / 20 * 22.5 - 157.5, 1e-6);
  UnitTexts = TUnitTexts{};
}

TEST(HudTime, TimerTexts) {
  // The second argument asks for an empty text when the clock is zero. A single millisecond
  // already counts as set.
  TEventClock t;
  EXPECT_EQ(HudTimeText(t, false), "00:00.000");
  EXPECT_EQ(HudTimeText(t, true), "");
  SetEventClock(t, 1, 5, 7);
  EXPECT_EQ(HudTimeText(t, true), "01:05.007");
  SetEventClock(t, 0, 0, 1);
  EXPECT_EQ(HudTimeText(t, true), "00:00.001");
}

TEST_F(HudTest, DialLayoutPlacesDialsAndNeedles) {
  Hud.Car.Speed = 300;
  Hud.Car.DisplayRpm = 3000;
  // In pixels the speed dial spans x 512 to 742 and the rev dial x 282 to 512, and the speed
  // dial's y runs from 538 to 768.
  const gfx::DrawRecord& r = Draw();
  const gfx::DrawItem* speed = r.FindTexture("Tacho-SPEED");
  const gfx::DrawItem* rpm = r.FindTexture("Tacho-RPM");
  ASSERT_TRUE(speed && rpm) << r.Describe();
  EXPECT_FLOAT_EQ(speed->X1, kW / 2);
  EXPECT_FLOAT_EQ(speed->Y1, kH - kD);
  EXPECT_FLOAT_EQ(speed->X2, kW / 2 + kD);
  EXPECT_FLOAT_EQ(speed->Y2, kH);
  EXPECT_FLOAT_EQ(rpm->X1, kW / 2 - kD);
  EXPECT_FLOAT_EQ(rpm->X2, kW / 2);

  auto needles = WithTexture(r, "Tacho-ARROW");
  ASSERT_EQ(needles.size(), 2u);
  bool sawSpeed = false, sawRevs = false;
  // Both needles use one texture, so the centre tells them apart: x 627 for speed, 397 for revs.
  // The recorded corners are those before rotation, which is why the width stays kD at any angle.
  for (const gfx::DrawItem* n : needles) {
    EXPECT_FLOAT_EQ(n->X2 - n->X1, kD);
    EXPECT_FLOAT_EQ(n->CenterY(), kH - kR);
    if (std::fabs(n->CenterX() - (kW / 2 + kR)) < 0.01f) {
      sawSpeed = true;
      EXPECT_NEAR(n->AngleDeg, 135, 1e-4);  // 300 km/h stops at the 260 mark
    } else if (std::fabs(n->CenterX() - (kW / 2 - kR)) < 0.01f) {
      sawRevs = true;
      // 3000 revs x 0.03 - 120 = -30.
      EXPECT_NEAR(n->AngleDeg, -30, 1e-4);
    }
  }
  EXPECT_TRUE(sawSpeed && sawRevs) << r.Describe();

  const gfx::DrawItem* limiter = r.FindTexture("Tacho-Limiter");
  ASSERT_TRUE(limiter);
  // The limiter mark stands at MaxRpm on the rev scale: 6000 x 0.03 - 120 = 60.
  EXPECT_NEAR(limiter->AngleDeg, 60, 1e-4);
  EXPECT_FLOAT_EQ(limiter->Colour().r, 1);
  EXPECT_FLOAT_EQ(limiter->Colour().g, 0);
  EXPECT_FLOAT_EQ(limiter->CenterX(), kW / 2 - kR);

  const gfx::DrawItem* gear = r.FindTexture("gear2");
  ASSERT_TRUE(gear);
  EXPECT_FLOAT_EQ(gear->CenterX(), kW / 2 + 1.25f * kD);
  EXPECT_FLOAT_EQ(gear->CenterY(), 0.9f * kH);
  EXPECT_FLOAT_EQ(gear->X2 - gear->X1, 0.5f * kD);

  // The edge frame: two black outlines of four lines each, one pixel apart.
  int lines = 0;
  // The start values lie far outside the screen, so the first line replaces both.
  float minX = 1e9f, maxX = -1e9f;
  for (const gfx::DrawItem& i : r.Items) {
    if (i.Kind != gfx::DrawKind::Line) continue;
    EXPECT_EQ(i.Colour().r + i.Colour().g + i.Colour().b, 0);
    EXPECT_EQ(i.Colour().a, 1);
    minX = std::min({minX, i.X1, i.X2});
    maxX = std::max({maxX, i.X1, i.X2});
    ++lines;
  }
  EXPECT_EQ(lines, 8);
  EXPECT_EQ(minX, -1);
  EXPECT_EQ(maxX, kW);
}

TEST_F(HudTest, BoostGaugeOnlyWithTurbo) {
  for (std::uint8_t layout : {kHudDials, kHudCornerTacho}) {
    for (bool turbo : {false, true}) {
      Hud.HudLayout = layout;
      Hud.Car.HasTurbo = turbo;
      // Boost is set in the runs without a turbo too, so a missing gauge follows from HasTurbo and
      // not from zero pressure.
      Hud.Car.BoostLevel = 0.75;
      const gfx::DrawRecord& r = Draw();
      const gfx::DrawItem* dial = r.FindTexture("Tacho-Boost");
      const gfx::DrawItem* arrow = r.FindTexture("Tacho-ARROWWhite");
      SCOPED_TRACE("layout " + std::to_string(layout) + (turbo ? " turbo" : " no turbo"));
      EXPECT_EQ(dial != nullptr, turbo);
      EXPECT_EQ(arrow != nullptr, turbo);
      if (!arrow) continue;
      const gfx::DrawItem* rpm = r.FindTexture("Tacho-RPM");
      ASSERT_TRUE(rpm);
      // The rev dial moves with the layout, so the boost gauge is measured against it rather than
      // against fixed coordinates.
      EXPECT_FLOAT_EQ(dial->X1, rpm->X1);
      EXPECT_FLOAT_EQ(dial->Y1, rpm->Y1);
      EXPECT_FLOAT_EQ(arrow->CenterX(), rpm->CenterX());
      EXPECT_FLOAT_EQ(arrow->CenterY(), rpm->CenterY());
      EXPECT_NEAR(arrow->X2 - arrow->X1, 0.6f * kD, 1e-3);
      // 0.75 x 140 - 70 = 35.
      EXPECT_NEAR(arrow->AngleDeg, 35, 1e-4);
    }
  }
}

TEST_F(HudTest, BarsAndWheelFollowTheirSettings) {
  // Three different pedal values give three different bar heights, so swapped pedals would fail.
  Hud.Car.ClutchOpen = 1;
  Hud.Car.Brake = 0.5;
  Hud.Car.Throttle = 0.25;
  Hud.Car.WheelSteerDeg = -5;
  struct Case {
    bool bars, wheel;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const Case& c : cases) {
    Settings.hudshowbars = c.bars;
    Settings.hudshowwheel = c.wheel;
    const gfx::DrawRecord& r = Draw();
    SCOPED_TRACE(std::string("bars ") + (c.bars ? "on" : "off") + ", wheel " +
                 (c.wheel ? "on" : "off"));
    std::vector<const gfx::DrawItem*> filled;
    for (const gfx::DrawItem& i : r.Items)
      if (i.Kind == gfx::DrawKind::Box) filled.push_back(&i);
    // The checks below index the boxes in draw order (clutch, brake, throttle), so a wrong count
    // has to stop the test here.
    ASSERT_EQ(filled.size(), c.bars ? 3u : 0u) << r.Describe();
    if (c.bars) {
      // Clutch blue, brake red, throttle green, each rising from 0.98 H.
      for (const gfx::DrawItem* b : filled) EXPECT_FLOAT_EQ(b->Colour().a, 0.3f);
      EXPECT_FLOAT_EQ(filled[0]->Colour().b, 1);
      EXPECT_FLOAT_EQ(filled[0]->X1, 0.02f * kW);
      EXPECT_FLOAT_EQ(filled[0]->X2, 0.03f * kW);
      // A full bar is a tenth of the screen width tall, not of its height: 102.4 pixels for the
      // clutch at 1, 51.2 for the brake at 0.5 and 25.6 for the throttle at 0.25.
      EXPECT_NEAR(filled[0]->Y2 - filled[0]->Y1, 0.1f * kW, 1e-3);
      EXPECT_FLOAT_EQ(filled[1]->Colour().r, 1);
      EXPECT_NEAR(filled[1]->Y2 - filled[1]->Y1, 0.05f * kW, 1e-3);
      EXPECT_FLOAT_EQ(filled[2]->Colour().g, 1);
      EXPECT_FLOAT_EQ(filled[2]->X1, 0.08f * kW);
      EXPECT_NEAR(filled[2]->Y2 - filled[2]->Y1, 0.025f * kW, 1e-3);
      for (const gfx::DrawItem* b : filled) EXPECT_FLOAT_EQ(b->Y2, 0.98f * kH);
    }
    const gfx::DrawItem* wheel = r.FindTexture("Steer");
    ASSERT_EQ(wheel != nullptr, c.wheel);
    if (wheel) {
      EXPECT_FLOAT_EQ(wheel->CenterX(), kW / 2 - 1.25f * kD);
      EXPECT_FLOAT_EQ(wheel->CenterY(), 0.9f * kH);
      // The icon keeps the sign of the steering: -5 degrees becomes about -94.2.
      EXPECT_NEAR(wheel->AngleDeg, HudSteerIconAngle(-5), 1e-3);
    }
    // Dials, needles, gear and the panel stay whatever the options.
    EXPECT_TRUE(r.FindTexture("Tacho-SPEED") && r.FindTexture("Tacho-RPM") &&
                r.FindTexture("gear2") && r.FindText("line0"));
  }
}

TEST_F(HudTest, ReverseShowsReverseGearAndZeroSpeed) {
  Hud.HudLayout = kHudCornerTacho;
  Hud.Car.Gear = -1;
  Hud.Car.Speed = -12.7;
  const gfx::DrawRecord& r = Draw();
  // Drawing changes the state it reads: the negative speed is written back to Hud as zero.
  EXPECT_EQ(Hud.Car.Speed, 0);
  const gfx::DrawItem* gear = r.FindTexture("gear-1");
  ASSERT_TRUE(gear) << r.Describe();
  EXPECT_FLOAT_EQ(gear->CenterX(), kW - 1.16f * kD);
  EXPECT_FLOAT_EQ(gear->CenterY(), kH - 0.25f * kD);
  const gfx::DrawItem* number = r.FindText("0");
  ASSERT_TRUE(number) << r.Describe();
  EXPECT_EQ(number->FontName, "1");
  EXPECT_NEAR(number->CenterX(), kW - kR, 0.5);
  EXPECT_NEAR(number->CenterY(), kH - 0.4f * kR, 0.5);
  const gfx::DrawItem* unit = r.FindText("km/h");
  ASSERT_TRUE(unit);
  EXPECT_FLOAT_EQ(unit->Colour().a, 0.5f);
  EXPECT_NEAR(unit->CenterY(), kH - 0.15f * kR, 0.5);
}

TEST_F(HudTest, CornerSpeedNumberIsTheWholeSpeedInTheChosenUnit) {
  Hud.HudLayout = kHudCornerTacho;
  struct Case {
    double kmh, factor;
    const char* text;
  } cases[] = {{99.9, 1, "99"}, {100, 0.621371, "62"}, {0.4, 1, "0"}};
  // The fraction is dropped, not rounded, so 99.9 reads 99. The unit factor comes first: 100 km/h
  // x 0.621371 = 62.1 reads 62.
  for (const Case& c : cases) {
    UnitTexts.SpeedFactor = c.factor;
    Hud.Car.Speed = c.kmh;
    const gfx::DrawRecord& r = Draw();
    EXPECT_TRUE(r.FindText(c.text)) << c.kmh << "\n" << r.Describe();
  }
  // The corner tachometer sits in the bottom-right dial square.
  const gfx::DrawItem* rpm = Draw().FindTexture("Tacho-RPM");
  ASSERT_TRUE(rpm);
  EXPECT_FLOAT_EQ(rpm->X1, kW - kD);
  EXPECT_FLOAT_EQ(rpm->Y2, kH);
  EXPECT_FALSE(Draw().FindTexture("Tacho-SPEED"));
}

TEST_F(HudTest, PenaltyCardsCentreOnTheScreenMiddle) {
  Hud.Car.PenaltyCount = 3;
  auto cards = WithTexture(Draw(), "yellow");
  ASSERT_EQ(cards.size(), 3u);
  // The spacing equals the card width, 0.04 of the screen, so neighbours touch. Three cards start
  // one step left of the middle, at 0.5 - 0.04 = 0.46.
  const float xs[] = {0.46f, 0.5f, 0.54f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(cards[std::size_t(i)]->CenterX(), xs[i] * kW, 1e-3);
    EXPECT_NEAR(cards[std::size_t(i)]->CenterY(), 0.15f * kH, 1e-3);
    EXPECT_NEAR(cards[std::size_t(i)]->X2 - cards[std::size_t(i)]->X1, 0.04f * kW, 1e-3);
  }
  Hud.Car.PenaltyCount = 0;
  EXPECT_TRUE(WithTexture(Draw(), "yellow").empty());
  // A damaged count draws what fits on screen, not millions of quads.
  Hud.Car.PenaltyCount = 1 << 30;
  auto many = WithTexture(Draw(), "yellow");
  // The bounds leave the exact number open and only require that drawing stops near the screen
  // edge.
  EXPECT_GT(many.size(), 10u);
  EXPECT_LT(many.size(), 20u);
  for (const gfx::DrawItem* c : many) EXPECT_LT(c->X1, kW);
}

TEST_F(HudTest, LayoutsChooseTheirPieces) {
  // Without a penalty no card is drawn, and the check made in each layout needs one.
  Hud.Car.PenaltyCount = 1;
  struct Case {
    std::uint8_t layout;
    bool dials, panel;
  } cases[] = {{kHudNone, false, false}, {kHudDials, true, true}, {kHudCornerTacho, true, true},
               {kHudPanelOnly, false, true}, {7, false, false}};
  // Layout 7 is none of the named ones and has to behave like kHudNone: no dials and no panel. The
  // rev dial stands for the dials because both dial layouts draw it.
  for (const Case& c : cases) {
    Hud.HudLayout = c.layout;
    const gfx::DrawRecord& r = Draw();
    SCOPED_TRACE("layout " + std::to_string(c.layout));
    EXPECT_EQ(r.FindTexture("Tacho-RPM") != nullptr, c.dials);
    EXPECT_EQ(r.FindText("line0") != nullptr, c.panel);
    EXPECT_TRUE(r.FindTexture("yellow"));  // penalties show in every layout
  }
}

TEST_F(HudTest, RacePanelWritesTimesPositionAndDistance) {
  Hud.HudLayout = kHudPanelOnly;
  // The overload without a clock argument sets the running event clock, which the panel shows as
  // the current time.
  SetEventClock(1, 2, 345);
  SetEventClock(Hud.BestTime, 0, 59, 9);
  Hud.RacePosition = 2;
  // The offset to the opponent is (3, 0, 4), so the distance is the square root of 9 + 16, written
  // as 5.00.
  Hud.Car.Position = {1, 0, 1};
  Hud.OpponentPosition = {4, 0, 5};
  const gfx::DrawRecord& r = Draw();
  struct Want {
    const char* text;
    float x;  // anchor: left edge, right edge
    bool right;
    float y;
    bool orange;
    const char* font;
  } wants[] = {
      {"line0", 0.78f, true, 0.1f, true, "2"},      {"01:02.345", 0.8f, false, 0.1f, true, "6"},
      {"line1", 0.78f, true, 0.15f, false, "5"},    {"00:59.009", 0.8f, false, 0.15f, false, "7"},
      {"line2", 0.15f, false, 0.1f, true, "2"},     {"2", 0.13f, true, 0.1f, true, "6"},
      {"line3", 0.15f, false, 0.15f, false, "5"},   {"5.00", 0.13f, true, 0.15f, false, "7"},
  };
  for (const Want& w : wants) {
    const gfx::DrawItem* t = r.FindText(w.text);
    ASSERT_TRUE(t) << w.text << "\n" << r.Describe();
    // Label and value are aligned towards the gap between them. On the right the label ends at
    // 0.78 W and the value starts at 0.8 W; on the left the value ends at 0.13 W and the label
    // starts at 0.15 W. Longer texts therefore grow away from the gap.
    EXPECT_NEAR(w.right ? t->X2 : t->X1, w.x * kW, 0.5) << w.text;
    EXPECT_NEAR(t->CenterY(), w.y * kH, 0.5) << w.text;
    // The green channel is enough to tell the two text colours apart.
    EXPECT_FLOAT_EQ(t->Colour().g, w.orange ? 0.8f : 0.7f) << w.text;
    EXPECT_EQ(t->FontName, w.font) << w.text;
  }
  // Once the player is through the finish only the times stay.
  Hud.PlayerFinished = true;
  const gfx::DrawRecord& after = Draw();
  EXPECT_TRUE(after.FindText("01:02.345"));
  EXPECT_FALSE(after.FindText("line2"));
  EXPECT_FALSE(after.FindText("5.00"));
}

TEST_F(HudTest, TestDrivePanelLabelsByUnitsAndBlanksUnsetTimers) {
  Hud.HudLayout = kHudPanelOnly;
  SetEventClock(Hud.TestTimers[1], 0, 5, 250);  // timer 2: right side, orange
  SetEventClock(Hud.TestTimers[6], 0, 30, 0);   // timer 7: left side, orange
  for (bool units : {true, false}) {
    Settings.units = units;
    const gfx::DrawRecord& r = Draw(1);
    int first = units ? 29 : 9;
    SCOPED_TRACE(units ? "units on" : "units off");
    for (int n = 0; n < 8; ++n)
      EXPECT_TRUE(r.FindText("line" + std::to_string(first + n))) << r.Describe();
    // The first label of the other block must be absent, which shows that the blocks replace each
    // other.
    EXPECT_FALSE(r.FindText("line" + std::to_string(units ? 9 : 29)));
    const gfx::DrawItem* label2 = r.FindText("line" + std::to_string(first + 1));
    const gfx::DrawItem* value2 = r.FindText("00:05.250");
    ASSERT_TRUE(label2 && value2);
    EXPECT_NEAR(label2->X2, 0.86f * kW, 0.5);
    EXPECT_NEAR(value2->X1, 0.88f * kW, 0.5);
    EXPECT_NEAR(value2->CenterY(), 0.15f * kH, 0.5);
    EXPECT_FLOAT_EQ(value2->Colour().g, 0.8f);
    EXPECT_EQ(value2->FontName, "7");
    const gfx::DrawItem* label7 = r.FindText("line" + std::to_string(first + 6));
    const gfx::DrawItem* value7 = r.FindText("00:30.000");
    ASSERT_TRUE(label7 && value7);
    // The left column mirrors the right one: the value ends at 0.12 W and its label starts at 0.14
    // W.
    EXPECT_NEAR(label7->X1, 0.14f * kW, 0.5);
    EXPECT_NEAR(value7->X2, 0.12f * kW, 0.5);
    EXPECT_NEAR(value7->CenterY(), 0.2f * kH, 0.5);
    // Unset timers show nothing, so only the current and best times read 00:00.000.
    EXPECT_EQ(r.FindTexts("00:00.000").size(), 2u);
    const gfx::DrawItem* current = r.FindText("line0");
    ASSERT_TRUE(current);
    EXPECT_NEAR(current->CenterX(), 0.4f * kW, 0.5);
    const gfx::DrawItem* best = r.FindText("line1");
    ASSERT_TRUE(best);
    EXPECT_NEAR(best->CenterX(), 0.6f * kW, 0.5);
  }
}

TEST_F(HudTest, ShortLanguageFileLeavesLabelsEmpty) {
  Globals.HudTexts = os::TextList::FromText("Time\nBest");
  Hud.HudLayout = kHudPanelOnly;
  EXPECT_NO_THROW(Draw(0));
  EXPECT_NO_THROW(Draw(1));
  EXPECT_TRUE(Draw(1).FindText("Best"));
}

TEST_F(HudTest, DeveloperOverlayComesLast) {
  Hud.Debug.Lines.push_back({{{"speed :", 12}}});
  // Filled debug lines alone draw nothing; the DebugOverlay switch has to be on as well.
  EXPECT_FALSE(Draw().FindText("speed :12"));
  DebugState.DebugOverlay = true;
  const gfx::DrawRecord& r = Draw();
  const gfx::DrawItem* line = r.FindText("speed :12");
  ASSERT_TRUE(line);
  // The same address as the last item means the overlay is drawn on top of everything else.
  EXPECT_EQ(line, &r.Items.back());
}

}  // namespace

// The view compiles against the real car record, so a renamed car field
// breaks the build here instead of the HUD reading a stale copy.
THudCar HudViewOfPlayerCar(TCarUnit& car, double wheelSteerDeg);
// The car is taken by non-const reference because HudCarView also writes to it, setting a negative
// speed to zero.
THudCar HudViewOfPlayerCar(TCarUnit& car, double wheelSteerDeg) {
  return HudCarView(car, wheelSteerDeg);
}

namespace {

// Takes the place of TCarUnit, so its field names must match those HudCarView reads. The steering
// angle is not among them, as it is passed separately. Speed starts negative so that the clamp has
// work to do.
struct FakeCar {
  double Speed = -3, DisplayRpm = 2500;
  int MaxRpm = 6500;
  double BoostLevel = 0.2;
  bool HasTurbo = true;
  std::int8_t Gear = -1;
  double ClutchOpen = 1, Brake = 0.5, Throttle = 0;
  int PenaltyCount = 2;
  Vector3 Position{1, 2, 3};
};

TEST(HudCarView, CopiesTheCarAndClampsItsReverseSpeed) {
  FakeCar car;
  THudCar v = HudCarView(car, 12);
  // The clamp reaches the source car as well as the returned copy.
  EXPECT_EQ(car.Speed, 0);
  EXPECT_EQ(v.Speed, 0);
  EXPECT_EQ(v.MaxRpm, 6500);
  EXPECT_EQ(v.Gear, -1);
  EXPECT_EQ(v.WheelSteerDeg, 12);
  EXPECT_EQ(v.PenaltyCount, 2);
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ(v.Position, (Vector3{1, 2, 3}));
  car.Speed = 88;
  // A forward speed passes through unchanged.
  EXPECT_EQ(HudCarView(car, 0).Speed, 88);
}

}  // namespace
