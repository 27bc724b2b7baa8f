// Opponent lists: numbering, the once-only load, the wheel spacer, ranking,
// the menu car file and the developer write-out.
#include <gtest/gtest.h>

#include "car/car_fixture.h"
#include "platform/os/game_error.h"
#include "platform/os/ini_file.h"

namespace {

// Writes small part files and opponent lists to disk, loads them with LoadOpponentList, and
// compares the resulting entries, or the cars built from them, with what was written. The results
// land in the globals OpponentCount, Opponents and OpponentTable, so each load replaces what the
// tests see. Entries count from 1. The loader remembers the last list by name, which is why a test
// that rewrites a list under the same name must force the next load. The last tests leave the
// loader's own path: one reads a menu car file straight into a car, the other writes a car back
// into the loaded list.
class OpponentList : public CarDataTest {
 protected:
  void SetUp() override {
    CarDataTest::SetUp();
    // The parts differ so that ranking is predictable: strong has three times the torque of weak
    // at the same 6000 rpm, and heavy has twice the mass of light.
    Write("data/body/light", "[body]\nname=Light\nmass=1000\nvalue=5000\n");
    Write("data/body/heavy", "[body]\nname=Heavy\nmass=2000\nvalue=7000\n");
    Write("data/engine/strong", "[engine]\nname=Strong\nmaxrpm=6000\nobr1=300\nobr2=300\nobr3=300\nobr4=300\n"
                                "obr5=300\nobr6=300\n");
    Write("data/engine/weak", "[engine]\nname=Weak\nmaxrpm=6000\nobr1=100\nobr2=100\nobr3=100\nobr4=100\n"
                              "obr5=100\nobr6=100\n");
    Write("data/tire/t205", "[tire]\nwidth=205\nprofile=60\n");
    Write("data/tire/mod/225", "[tire\\mod]\nwidth=225\n");
    Write("data/tire/mod/185", "[tire\\mod]\nwidth=185\n");
    Write("data/rim/r", "[rim]\nsize=14\n");
  }
  static std::string Entry(int section, const std::string& nick, const std::string& body,
                           const std::string& engine, const std::string& extra = "") {
    // The text ends with a newline, so entries can be joined by plain concatenation. `extra` lands
    // inside the same section and must bring its own newline if another entry follows.
    return "[" + std::to_string(section) + "]\nnick=" + nick + "\np=0.5,0.25,0.125,0.3\ngt=2\nb=" + body +
           "\nbm=dist0\ne=" + engine + "\nr=r\nt=t205\n" + extra;
  }
};

TEST_F(OpponentList, SectionsFillEntriesInOrder) {
  // Sections 3 and 4 are left out on purpose: a gap must not end the list, and the third entry
  // gets index 3 while its Section stays 5.
  Write("ai/list1.txt", Entry(1, "Ace", "light", "strong") + Entry(2, "Bo", "heavy", "weak") +
                            Entry(5, "Cy", "heavy", "strong"));
  LoadOpponentList("list1", false, false);
  ASSERT_EQ(OpponentCount, 3);
  EXPECT_EQ(Opponents[1].Nick, "Ace");
  EXPECT_EQ(Opponents[2].Nick, "Bo");
  EXPECT_EQ(Opponents[3].Nick, "Cy");
  EXPECT_EQ(Opponents[3].Section, 5);
  EXPECT_EQ(Opponents[1].BodyName, "Light");
  EXPECT_EQ(Opponents[3].EngineName, "Strong");
  EXPECT_GT(Opponents[1].MaxPower, 0);
  EXPECT_GT(Opponents[1].MaxTorque, 0);
  // The body file alone gives 5000 and the other parts state no value, so a strictly greater
  // figure shows that more than the body is counted.
  EXPECT_GT(Opponents[1].CarValue, 5000);
  EXPECT_FLOAT_EQ(Opponents[1].PaintG, 0.25f);
  EXPECT_FLOAT_EQ(Opponents[1].PaintAlpha, 0.3f);
  EXPECT_EQ(Opponents[1].GlassTint, 2);
  EXPECT_EQ(OpponentTable.LoadedOpponentList, "list1");
}

TEST_F(OpponentList, SameListIsReadOnceUnlessForced) {
  Write("ai/list2.txt", Entry(1, "Ace", "light", "strong"));
  LoadOpponentList("list2", false, false);
  // The file changes on disk while the name stays the same, so the unforced load below must still
  // show the old single entry.
  Write("ai/list2.txt", Entry(1, "Changed", "light", "strong") + Entry(2, "New", "heavy", "weak"));
  LoadOpponentList("list2", false, false);
  EXPECT_EQ(OpponentCount, 1);
  EXPECT_EQ(Opponents[1].Nick, "Ace");
  // The third argument forces the read even though this list is already the loaded one.
  LoadOpponentList("list2", false, true);
  EXPECT_EQ(OpponentCount, 2);
  EXPECT_EQ(Opponents[1].Nick, "Changed");
}

TEST_F(OpponentList, MissingListIsEmpty) {
  LoadOpponentList("list9", true, false);
  // A list that is not there gives -1, not 0, and its name is remembered all the same. Loops from
  // 1 to the count simply do not run.
  EXPECT_EQ(OpponentCount, -1);
  EXPECT_EQ(OpponentTable.LoadedOpponentList, "list9");
}

TEST_F(OpponentList, SortingPutsTheWeakestCarFirst) {
  // Torque over mass gives the expected order: Low 100/2000 = 0.05, Mid and Mid2 300/2000 = 0.15,
  // Top 300/1000 = 0.3.
  Write("ai/list3.txt", Entry(1, "Top", "light", "strong") + Entry(2, "Mid", "heavy", "strong") +
                            Entry(3, "Low", "heavy", "weak") + Entry(4, "Mid2", "heavy", "strong"));
  LoadOpponentList("list3", true, false);
  ASSERT_EQ(OpponentCount, 4);
  EXPECT_EQ(Opponents[1].Nick, "Low");
  EXPECT_EQ(Opponents[2].Nick, "Mid") << "equal cars keep their file order";
  EXPECT_EQ(Opponents[3].Nick, "Mid2");
  EXPECT_EQ(Opponents[4].Nick, "Top");
  // Entries move as a whole when sorted, so the weakest car still knows it came from section 3.
  EXPECT_EQ(Opponents[1].Section, 3);
  for (int i = 1; i < 4; ++i) EXPECT_LE(Opponents[i].PowerToMass, Opponents[i + 1].PowerToMass);
}

TEST_F(OpponentList, WheelSpacerFollowsTheTireWidth) {
  struct Case {
    std::string mod, spacer;
  } cases[] = {{"", "dist0"}, {"225", "dist-10"}, {"185", "dist10"}};
  for (const Case& c : cases) {
    Write("ai/list4.txt", Entry(1, "A", "light", "weak", c.mod.empty() ? "" : "t0=" + c.mod + "\n"));
    // Every case reuses the name list4, so without forcing, the second and third would see the
    // first one's tire.
    LoadOpponentList("list4", false, true);
    TCarUnit car;
    car.LoadFromOpponentEntry(1);
    EXPECT_EQ(car.BodyMods[0], c.spacer) << c.mod;
    EXPECT_EQ(car.Nick, "A");
  }
}

TEST_F(OpponentList, PaintNeedsFourNumbers) {
  Write("ai/list5.txt", "[1]\nnick=A\np=1,1,1\nb=light\n");
  try {
    LoadOpponentList("list5", false, false);
    ADD_FAILURE() << "three paint numbers loaded";
  } catch (const GameError& e) {
    const std::string m = e.what();
    // The message has to lead a content author to the spot: the file first, then the section and
    // key.
    EXPECT_NE(m.find("list5.txt"), std::string::npos) << m;
    EXPECT_NE(m.find("[1] p"), std::string::npos) << m;
  }
}

TEST_F(OpponentList, MenuCarFileTakesBodySpecialsButKeepsTheNick) {
  // Paint is separated by `x` here, not by commas as in the lists. The section has neither a nick
  // nor a spacer key, so the nick must survive and the spacer must come from the 225 tire.
  Write("menu/car.ini", "[1]\np=0.1x0.2x0.3x0.9\ngt=4\nb=heavy\nb1=special1\nb9=special9\ne=strong\n"
                        "e2=intake_b\nr=r\nrs=16\nt=t205\nt0=225\n");
  TCarUnit car;
  car.Nick = "player";
  car.LoadFromOpponentFile("menu/car.ini", 1);
  EXPECT_EQ(car.Nick, "player");
  EXPECT_FLOAT_EQ(car.PaintB, 0.3f);
  EXPECT_FLOAT_EQ(car.PaintAlpha, 0.9f);
  EXPECT_EQ(car.GlassTint, 4);
  EXPECT_EQ(car.BodyMods[1], "special1");
  EXPECT_EQ(car.BodyMods[9], "special9");
  EXPECT_EQ(car.BodyMods[0], "dist-10");
  EXPECT_EQ(car.EngineMods[2], "intake_b");
  EXPECT_EQ(car.RimSize, 16);

  // A section without paint keeps the car's.
  Write("menu/car.ini", "[1]\nb=heavy\n");
  car.SetPaint(0.5f, 0.5f, 0.5f, 0.5f);
  car.LoadFromOpponentFile("menu/car.ini", 1);
  EXPECT_FLOAT_EQ(car.PaintR, 0.5f);
}

TEST_F(OpponentList, PlayerCarWrittenAsTheNextEntryReadsBack) {
  Write("ai/list1.txt", Entry(1, "Ace", "light", "strong"));
  LoadOpponentList("list1", false, true);
  TCarUnit car;
  car.Nick = "Me";
  // The arguments run alpha, blue, green, red: after the round trip 0.25 is read back as red and
  // 0.75 as blue.
  car.SetPaint(0.1f, 0.75f, 0.5f, 0.25f);
  car.LoadBody("heavy");
  car.LoadEngine("weak");
  car.LoadEngineMod(1, "head_b");
  car.LoadRim("r", 15);
  car.LoadTire("t205");
  car.LoadTireMod(0, "225");
  car.LoadBodyMod(0, "dist-10");
  // The entry goes into the list loaded above, as section 2 after Ace, so a list has to be loaded
  // before this call.
  car.WriteOpponentEntry();
  LoadOpponentList("list1", false, true);
  ASSERT_EQ(OpponentCount, 2);
  const TOpponentEntry& e = Opponents[2];
  EXPECT_EQ(e.Nick, "Me");
  EXPECT_EQ(e.Body, "heavy");
  EXPECT_EQ(e.EngineMods[1], "head_b");
  EXPECT_EQ(e.RimSize, 15);
  EXPECT_EQ(e.TireMods[0], "225");
  EXPECT_FLOAT_EQ(e.PaintR, 0.25f);
  EXPECT_FLOAT_EQ(e.PaintB, 0.75f);
  EXPECT_EQ(os::IniFile(dir_.string() + "/ai/list1.txt").ReadString("2", "bm", ""), "dist-10");
}

}  // namespace
