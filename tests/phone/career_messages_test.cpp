// The career messages of the garage and the competitions: which message a
// visit shows, which flags it sets, what it pays.
#include <gtest/gtest.h>

#include <limits>

#include "phone/phone_fixture.h"
#include "ui/career_messages.h"

namespace {

using Files = std::vector<std::string>;

// NewProfile comes first, since it would overwrite the four values set after it. The save is
// large, over 700000 bytes on disk, so it is kept on the heap.
std::unique_ptr<TSaveGame> Career(int day, int car, int money, int respect) {
  auto save = std::make_unique<TSaveGame>();
  NewProfile(*save);
  save->Day = day;
  save->CurrentCar = static_cast<std::uint8_t>(car);
  save->Money = money;
  save->Respect = respect;
  return save;
}

// The gift is 250, paid when the money is under 60 on days 2 to 19: 59 becomes 309, while 60 gets
// nothing. The number in a respect file's name is not its threshold: 40 already brings
// respekt50.txt and 50 adds respekt100.txt. Files are compared in order, which matters because a
// visit shows only the last one.
TEST(GarageMessageRules, WhichMessagesApplyAndWhatTheyChange) {
  struct Case {
    const char* what;
    int day, car, money, respect;
    Files files;
    int moneyAfter;
  } cases[] = {
      {"no car on day 1", 1, 0, 14000, 0, {"pierwszy.txt"}, 14000},
      {"first car on day 1", 1, 3, 100, 0, {"drugi.txt"}, 100},
      {"nothing to say", 5, 3, 14000, 0, {}, 14000},
      {"no car after day 1", 2, 0, 14000, 0, {}, 14000},
      {"money 59 on day 5", 5, 3, 59, 0, {"brakkasy.txt"}, 309},
      {"money 60 is enough", 5, 3, 60, 0, {}, 60},
      {"no gift on day 1", 1, 0, 10, 0, {"pierwszy.txt"}, 10},
      {"gift from day 2", 2, 3, 0, 0, {"brakkasy.txt"}, 250},
      {"gift until day 19", 19, 3, -100, 0, {"brakkasy.txt"}, 150},
      {"none on day 20", 20, 3, 0, 0, {}, 0},
      {"respect 40", 5, 3, 1000, 40, {"respekt50.txt"}, 1000},
      {"respect 45", 5, 3, 1000, 45, {"respekt50.txt"}, 1000},
      {"respect 50", 5, 3, 1000, 50, {"respekt100.txt", "respekt50.txt"}, 1000},
      {"respect 80", 5, 3, 1000, 80, {"respekt100.txt", "respekt50.txt", "respekt150.txt"}, 1000},
      {"respect 300",
       5,
       3,
       1000,
       300,
       {"respekt100.txt", "respekt50.txt", "respekt150.txt", "respekt300.txt"},
       1000},
  };
  for (const Case& c : cases) {
    // The rules set flags in the save, so each row needs a new one.
    auto save = Career(c.day, c.car, c.money, c.respect);
    GarageMessages got = ApplyGarageMessageRules(*save);
    EXPECT_EQ(got.Files, c.files) << c.what;
    EXPECT_EQ(save->Money, c.moneyAfter) << c.what;
  }
}

// Respect 300 makes all four respect messages apply in one visit, which sets flags 2, 3, 4 and 6.
TEST(GarageMessageRules, RespectMessagesAreOnceOnlyEachWithItsOwnFlag) {
  auto save = Career(5, 3, 1000, 300);
  ApplyGarageMessageRules(*save);
  for (int flag : {2, 3, 4, 6}) EXPECT_EQ(save->EventFlags[flag], 1) << "flag " << flag;
  // A flag set by mistake would silence its message before it was ever shown, so the others are
  // checked to be clear.
  for (int flag : {0, 1, 5, 7, 10, 11, 12}) EXPECT_EQ(save->EventFlags[flag], 0) << "flag " << flag;
  EXPECT_TRUE(ApplyGarageMessageRules(*save).Files.empty()) << "the next visit says nothing";

  // Respect 45 shows the first message; reaching 55 later shows the next one once.
  auto climbing = Career(5, 3, 1000, 45);
  EXPECT_EQ(ApplyGarageMessageRules(*climbing).Files, Files{"respekt50.txt"});
  // The first message already has its flag, so at 55 only the next one is left to show.
  climbing->Respect = 55;
  EXPECT_EQ(ApplyGarageMessageRules(*climbing).Files, Files{"respekt100.txt"});
  EXPECT_EQ(ApplyGarageMessageRules(*climbing).Files, Files{});
}

// The messages for little money and for having no car come back as long as their conditions hold.
// The one for the first car does not: it sets flag 1 and stays silent on the second visit,
// although nothing else in the save has changed.
TEST(GarageMessageRules, RepeatingMessagesComeBackOnEveryEntry) {
  auto broke = Career(5, 3, 59, 0);
  for (int visit = 0; visit < 3; ++visit) {
    broke->Money = 59;  // spent again before coming back
    EXPECT_EQ(ApplyGarageMessageRules(*broke).Files, Files{"brakkasy.txt"}) << visit;
    EXPECT_EQ(broke->Money, 309) << visit;
  }
  auto carless = Career(1, 0, 14000, 0);
  for (int visit = 0; visit < 2; ++visit) {
    EXPECT_EQ(ApplyGarageMessageRules(*carless).Files, Files{"pierwszy.txt"}) << visit;
  }
  auto secondMessage = Career(1, 1, 14000, 0);
  EXPECT_EQ(ApplyGarageMessageRules(*secondMessage).Files, Files{"drugi.txt"});
  EXPECT_EQ(secondMessage->EventFlags[1], 1);
  EXPECT_EQ(ApplyGarageMessageRules(*secondMessage).Files, Files{});
}

// All four places must be 1; a single 2 on the first or the last track is enough to lose the
// reward, and zeros do not count either. The reward is 1000000, so 1000 becomes 1001000.
TEST(GarageMessageRules, FirstPlacesOnTheFourStreetTracksPayTheRewardOnce) {
  struct Case {
    std::array<int, 4> places;
    bool rewarded;
  } cases[] = {{{1, 1, 1, 1}, true}, {{1, 1, 1, 2}, false}, {{2, 1, 1, 1}, false}, {{0, 0, 0, 0}, false}};
  for (const Case& c : cases) {
    auto save = Career(5, 3, 1000, 0);
    // Tracks are numbered from 1, so the row's first place goes to TrackPlace[1].
    for (int t = 0; t < 4; ++t) save->TrackPlace[t + 1] = c.places[t];
    save->TrackPlace[5] = 7;  // the hydraulics track has no bearing on it
    EXPECT_EQ(ApplyGarageMessageRules(*save).Files, c.rewarded ? Files{"bingo.txt"} : Files{});
    EXPECT_EQ(save->Money, c.rewarded ? 1001000 : 1000);
  }
  auto save = Career(5, 3, 1000, 0);
  for (int t = 1; t <= 4; ++t) save->TrackPlace[t] = 1;
  ApplyGarageMessageRules(*save);
  EXPECT_EQ(ApplyGarageMessageRules(*save).Files, Files{});
  EXPECT_EQ(save->Money, 1001000) << "paid once";

  // A hand-edited fortune keeps the most money there is instead of wrapping.
  auto rich = Career(5, 3, std::numeric_limits<std::int32_t>::max() - 10, 0);
  // The money is 10 below the limit of 32 bits, so adding the 1000000 would overflow; the sum has
  // to stop at the limit.
  for (int t = 1; t <= 4; ++t) rich->TrackPlace[t] = 1;
  ApplyGarageMessageRules(*rich);
  EXPECT_EQ(rich->Money, std::numeric_limits<std::int32_t>::max());
}

// Four messages apply at once. The three that are not shown are marked as well, so they do not
// come up on a later visit.
TEST_F(PhoneTest, GarageVisitShowsOnlyTheLastMessageButSetsEveryFlag) {
  Profile.Day = 5;
  Profile.CurrentCar = 2;
  Profile.Respect = 300;
  ShowGarageMessages();
  EXPECT_TRUE(Phone.PhoneVisible);
  EXPECT_EQ(Phone.PhoneText, "respekt300 text");
  EXPECT_EQ(sounds_, std::vector<std::string>{"sms.ogg"}) << "one message sound per visit";
  for (int flag : {2, 3, 4, 6}) EXPECT_EQ(Profile.EventFlags[flag], 1) << "flag " << flag;

  ShowGarageMessages();
  EXPECT_FALSE(Phone.PhoneVisible) << "nothing left to say hides the phone";
}

TEST_F(PhoneTest, GarageVisitWithAMissingMessageFileLeavesThePhoneDown) {
  std::filesystem::remove(root_ / "game" / "lang" / "test" / "sms" / "brakkasy.txt");
  // The path of the removed file may still be cached, so the cache is dropped to make the lookup
  // fail.
  os::ClearPathCache();
  // The phone starts visible with a foreign text, so finding it hidden proves that the visit took
  // it down.
  Phone = {true, "left over from another screen"};
  Profile.Day = 5;
  Profile.CurrentCar = 2;
  Profile.Money = 10;
  ShowGarageMessages();
  EXPECT_FALSE(Phone.PhoneVisible);
  // 10 plus the gift of 250: the rules pay before and apart from any reading of the text.
  EXPECT_EQ(Profile.Money, 260) << "the gift does not depend on the text";
}

TEST_F(PhoneTest, CompetitionIntroShowsOnFirstEntryAndIsSavedAtOnce) {
  struct Case {
    Competition competition;
    const char* text;
    int flag;
  } cases[] = {{Competition::Hop, "hydrojump text", 10},
               {Competition::Dance, "hydrodance text", 11},
               {Competition::Freestyle, "hydrofree text", 12}};
  for (const Case& c : cases) {
    // Hides the phone before each call, so that what is seen afterwards comes from that call
    // alone.
    Phone = TPhoneState{};
    ShowCompetitionIntro(c.competition);
    EXPECT_TRUE(Phone.PhoneVisible) << c.text;
    EXPECT_EQ(Phone.PhoneText, c.text);
    EXPECT_EQ(Profile.EventFlags[c.flag], 1);
    // The test never calls SaveProfile itself, so a flag found in this file was saved by the
    // intro.
    std::ifstream file(SaveFile(), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), {});
    // Stops the test if the size is wrong, because the next line reads at a fixed offset and would
    // run past the end of a short file.
    ASSERT_EQ(bytes.size(), 706996u);
    // The event flags start at byte 133 and take one byte each, so flag 10 of the hop is at byte
    // 143.
    EXPECT_EQ(bytes[133 + c.flag], 1) << "the flag is on disk";

    Phone = TPhoneState{};
    ShowCompetitionIntro(c.competition);
    EXPECT_FALSE(Phone.PhoneVisible) << "second entry of " << c.text;
  }
}

}  // namespace
