// Profiles on disk: creating, loading, listing, deleting, and keeping the
// career safe from damaged files, failed saves and hostile names.
#include <gtest/gtest.h>

#include "platform/os/game_error.h"
#include "platform/os/log.h"
#include "profiles/profile_fixture.h"

namespace {

// Returns the message of a GameError, or an empty string when nothing was thrown. Other exceptions
// pass through and fail the test. The parameter is a plain function pointer, so LoadProfile and
// the like can be handed over directly.
std::string ErrorOf(void (*action)()) {
  try {
    action();
  } catch (const GameError& e) {
    return e.what();
  }
  return "";
}

TEST_F(ProfileTest, FolderWithoutSaveFileStartsANewCareerOnDisk) {
  std::filesystem::create_directories(UserDir() / "bob");
  // These values must be gone after the load; if they survived, the new career would inherit the
  // previous player's state.
  Profile.Money = 3;  // whatever was loaded before
  Profile.CurrentCar = 4;
  Profile.ProfileName = "bob";
  LoadProfile();
  EXPECT_EQ(Profile.Money, 14000);
  EXPECT_EQ(Profile.CurrentCar, 0);
  std::vector<std::uint8_t> b = ReadBytes(SaveFile("bob"));
  // The record has a fixed size on disk, and the damage tests below build their files around this
  // number.
  ASSERT_EQ(b.size(), 706996u);
  EXPECT_EQ(I32At(b, 120), 14000);
  EXPECT_EQ(I32At(b, 124), 1);
  EXPECT_EQ(I32At(b, 128), 0);
  EXPECT_EQ(b[132], 0);
  EXPECT_FALSE(ShortAt(b, 41).empty()) << "the save date is stamped";
}

TEST_F(ProfileTest, MissingFolderIsCreatedWithItsParents) {
  // Not even the user folder exists yet, since SetUp stops at its appdata parent.
  Profile.ProfileName = "kivro";
  LoadProfile();
  EXPECT_TRUE(std::filesystem::is_regular_file(SaveFile("kivro")));
  EXPECT_TRUE(ProfileExists("kivro"));
}

TEST_F(ProfileTest, SaveAndLoadGiveBackTheSameCareer) {
  NewProfile();
  Profile.ProfileName = "ANNA";
  Profile.Money = 4321;
  Profile.CurrentCar = 2;
  Profile.CarSlots[2].Used = 1;
  Profile.CarSlots[2].BodyFile = "body_1.ini";
  Profile.BestTimes[3][2] = TEventClock{1, 23, 456, 1, 0, {0, 0}};
  SaveProfile();
  std::vector<std::uint8_t> written = ReadBytes(SaveFile("ANNA"));

  // Memory is wiped so that the values checked below can come from the file alone. The name is set
  // again because it selects the file.
  Profile = TSaveGame();
  Profile.ProfileName = "ANNA";
  LoadProfile();
  EXPECT_EQ(Profile.Money, 4321);
  EXPECT_EQ(Profile.CarSlots[2].BodyFile, "body_1.ini");
  EXPECT_EQ(Profile.BestTimes[3][2].Seconds, 23.0f);
  // Comparing the whole serialised record also covers the fields that are not checked one by one.
  EXPECT_EQ(SerializeSaveGame(Profile), written);
}

TEST_F(ProfileTest, ListingDatesOfThreeProfilesLeavesTheThirdLoaded) {
  SaveCareer("one", 100);
  SaveCareer("two", 200);
  SaveCareer("three", 300);
  os::TextList names;
  ListProfiles(names);
  // The list is sorted by name, not by time of saving, so "two" comes last although "three" was
  // saved last.
  ASSERT_EQ(names.Lines(), (std::vector<std::string>{"one", "three", "two"}));

  Profile = TSaveGame();
  os::TextList dates;
  ListProfileDates(names, dates);
  ASSERT_EQ(dates.Count(), 3u);
  for (const std::string& date : dates.Lines()) EXPECT_FALSE(date.empty());
  // Reading a date loads that profile into the global record, so the last name in the list stays
  // behind, together with its 200 in money.
  EXPECT_EQ(Profile.ProfileName, "two");
  EXPECT_EQ(Profile.Money, 200);
}

TEST_F(ProfileTest, ListingSkipsFilesAndFoldersThatCannotBeProfiles) {
  // An empty folder is listed: a valid name is enough, and no save file is needed.
  std::filesystem::create_directories(UserDir() / "good1");
  std::filesystem::create_directories(UserDir() / "has space");
  std::filesystem::create_directories(UserDir() / "way_too_long_name_here");
  WriteBytes(UserDir() / "config.ini", {'x'});
  os::TextList names;
  // ListProfiles must clear the list it is given, not append to it.
  names.Add("stale entry");
  ListProfiles(names);
  EXPECT_EQ(names.Lines(), (std::vector<std::string>{"good1"}));
}

TEST_F(ProfileTest, DamagedProfileInAListGetsAnEmptyDateAndKeepsTheRecordSafe) {
  SaveCareer("alpha", 100);
  // Ten bytes are far short of a full record, so this profile cannot be loaded.
  WriteBytes(SaveFile("beta"), std::vector<std::uint8_t>(10, 0));
  os::TextList names, dates;
  names.Add("alpha");
  names.Add("beta");
  ListProfileDates(names, dates);
  // A damaged profile still takes its place in the list. Skipping it would pair later dates with
  // the wrong names.
  ASSERT_EQ(dates.Count(), 2u);
  EXPECT_FALSE(dates[0].empty());
  EXPECT_EQ(dates[1], "");
  // The record is alpha's, and must stay named alpha so a save cannot land on beta.
  EXPECT_EQ(Profile.ProfileName, "alpha");
  EXPECT_EQ(Profile.Money, 100);
}

TEST_F(ProfileTest, ShortSaveFileIsAClearErrorAndMemoryIsUnchanged) {
  // An empty file, a single byte, and one byte less than a full record.
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{706995}}) {
    SCOPED_TRACE(size);
    WriteBytes(SaveFile("bob"), std::vector<std::uint8_t>(size, 0x5A));
    Profile = TSaveGame();
    NewProfile();
    Profile.Money = 777;
    Profile.CarSlots[5].SuspMod = "keep";
    Profile.ProfileName = "bob";
    // The snapshot covers the complete record, so even a partly copied load would show up, since
    // the file is filled with 0x5A.
    std::vector<std::uint8_t> before = SerializeSaveGame(Profile);

    EXPECT_EQ(ErrorOf(LoadProfile), "save file of profile bob is damaged: " + std::to_string(size) +
                                        " bytes, expected 706996");
    EXPECT_EQ(SerializeSaveGame(Profile), before);
    EXPECT_EQ(ReadBytes(SaveFile("bob")).size(), size) << "the damaged file is not replaced";
  }
}

TEST_F(ProfileTest, LongerSaveFileLoadsItsRecordAndLogsTheRest) {
  // The log lives in the test folder and is closed at the end of the test, before TearDown deletes
  // that folder.
  const std::filesystem::path log = root_ / "debugfile.txt";
  os::OpenLog(log.string());
  os::SetLogEnabled(true);
  // One stray byte, and a tail as long as a second record.
  for (std::size_t extra : {std::size_t{1}, std::size_t{706996}}) {
    SCOPED_TRACE(extra);
    std::vector<std::uint8_t> bytes = SaveCareer("bob", 4321);
    bytes.resize(bytes.size() + extra, 0x5A);
    WriteBytes(SaveFile("bob"), bytes);
    Profile = TSaveGame();
    // A fresh career replaces the saved one still in memory, so 4321 must come from the file.
    NewProfile();
    Profile.ProfileName = "bob";
    EXPECT_EQ(ErrorOf(LoadProfile), "");
    EXPECT_EQ(Profile.Money, 4321);
    // The log is read while still open, so the message must already have reached the disk. Both
    // rounds share one log; the byte count tells their messages apart.
    std::ifstream in(log);
    const std::string said((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(said.find("load profile : save file of profile bob has " + std::to_string(extra) +
                        " bytes after its record; they are ignored"),
              std::string::npos)
        << said;
  }
  os::SetLogEnabled(false);
  os::CloseLog();
}

TEST_F(ProfileTest, UnreadableSaveFileIsAClearErrorAndMemoryIsUnchanged) {
  std::filesystem::create_directories(SaveFile("bob"));  // a folder where the file should be
  NewProfile();
  Profile.Money = 555;
  Profile.ProfileName = "bob";
  std::string error = ErrorOf(LoadProfile);
  // The message is searched for its fixed part, leaving room for further detail around it.
  EXPECT_NE(error.find("save file of profile bob cannot be read"), std::string::npos) << error;
  EXPECT_EQ(Profile.Money, 555);
}

TEST_F(ProfileTest, LoadedProfileKeepsTheNameOfItsFolder) {
  SaveCareer("orig", 900);
  // The record inside the moved file was saved under the name orig, while its folder is now called
  // copy.
  std::filesystem::rename(UserDir() / "orig", UserDir() / "copy");
  SaveCareer("orig", 100);  // another career now lives under the old name
  os::ClearPathCache();

  Profile.ProfileName = "copy";
  LoadProfile();
  EXPECT_EQ(Profile.Money, 900);
  EXPECT_EQ(Profile.ProfileName, "copy");
  Profile.Money = 901;
  SaveProfile();
  // Had the load taken the name from the record, this save would have gone to orig and replaced
  // its 100 with 901.
  EXPECT_EQ(I32At(ReadBytes(SaveFile("orig")), 120), 100) << "the other career is untouched";
  EXPECT_EQ(I32At(ReadBytes(SaveFile("copy")), 120), 901);
}

// One way to interrupt a save: the step that fails and, for Write, the position at which it does.
struct Fault {
  SaveStep step;
  std::size_t atByte;  // for Write: fail the chunk starting here
  const char* what;
};

TEST_F(ProfileTest, SaveCutOffAtAnyStepLeavesThePreviousSaveReadable) {
  std::vector<Fault> faults = {{SaveStep::CreateTemp, 0, "create"},   {SaveStep::Write, 0, "first write"},
                               {SaveStep::Write, kSaveWriteChunk, "second write"},
                               {SaveStep::Write, 10 * kSaveWriteChunk, "last write"},
                               {SaveStep::SyncFile, 0, "flush"},      {SaveStep::CloseFile, 0, "close"},
                               {SaveStep::Rename, 0, "rename"}};
  // A write fault that is never reached would let the save succeed, so the start of the tenth
  // further chunk must lie inside the record.
  ASSERT_GT(706996u, 10 * kSaveWriteChunk) << "the last chunk must exist";
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.what);
    // Each round writes a good save of 1000 first, so no round depends on what the previous one
    // left.
    std::vector<std::uint8_t> old = SaveCareer("bob", 1000);
    Profile.Money = 2000;
    SetSaveFaultHook([&](SaveStep step, std::size_t written) {
      // The hook returns true to let a step go on and false to make it fail. Write is called once
      // per chunk with the bytes written so far, so a fault at 10 * kSaveWriteChunk lets the ten
      // chunks before it through.
      return !(step == fault.step && (step != SaveStep::Write || written == fault.atByte));
    });
    std::string error = ErrorOf(SaveProfile);
    // Removed at once, because the hook refers to this round's fault and must not affect later
    // saves.
    SetSaveFaultHook(nullptr);

    EXPECT_NE(error.find("cannot save profile bob"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(SaveFile("bob")), old);
    EXPECT_EQ(Entries(UserDir() / "bob"), (std::vector<std::string>{"save.dat"})) << "no temporary file left";
    Profile = TSaveGame();
    Profile.ProfileName = "bob";
    LoadProfile();
    EXPECT_EQ(Profile.Money, 1000);
  }
}

TEST_F(ProfileTest, FirstSaveThatFailsLeavesNoFileBehind) {
  // Rename comes after the data has been written, so a complete temporary file exists at this
  // point and has to be cleaned up.
  SetSaveFaultHook([](SaveStep step, std::size_t) { return step != SaveStep::Rename; });
  NewProfile();
  Profile.ProfileName = "fresh";
  EXPECT_THROW(SaveProfile(), GameError);
  EXPECT_EQ(Entries(UserDir() / "fresh"), std::vector<std::string>{});
}

TEST_F(ProfileTest, FolderFlushFailureAfterTheRenameStillCountsAsSaved) {
  SaveCareer("bob", 1000);
  Profile.Money = 2000;
  // By this step the rename has already put the new file in place. Reporting a failure would tell
  // the player that the old career is still there when it is not.
  SetSaveFaultHook([](SaveStep step, std::size_t) { return step != SaveStep::SyncFolder; });
  EXPECT_NO_THROW(SaveProfile());
  EXPECT_EQ(I32At(ReadBytes(SaveFile("bob")), 120), 2000);
}

TEST_F(ProfileTest, NamesThatCouldLeaveTheProfilesFolderAreRefused) {
  // Covers the empty name, path parts, separators of both styles, spaces, dots, underscores and
  // non-ASCII bytes. The last entry has 16 characters, one more than the longest accepted name
  // below.
  const std::vector<std::string> refused = {"",      "../x",  "..",     ".",      "a/b",  "a\\b",
                                            "/etc",  "a b",   "a.b",    "_other", "x_y",  "caf\xC3\xA9",
                                            "ABCDEFGHIJKLMNOP" /* 16 */};
  for (const std::string& name : refused) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(IsValidProfileName(name));
    EXPECT_FALSE(ProfileExists(name));
    Profile.ProfileName = name;
    EXPECT_THROW(LoadProfile(), GameError);
    EXPECT_THROW(SaveProfile(), GameError);
    EXPECT_THROW(DeleteProfile(), GameError);
  }
  // This is where "../x" would have ended up, one level above the profiles folder.
  EXPECT_FALSE(std::filesystem::exists(root_ / "appdata" / "VantorGames" / "x"));
  EXPECT_FALSE(std::filesystem::exists(UserDir())) << "nothing was created for a refused name";

  Profile.ProfileName = "../x";
  EXPECT_EQ(ErrorOf(SaveProfile), "profile name \"../x\" is not allowed: use only letters and digits");

  // _quickgame is accepted despite its underscore, while _other is refused above. The last name
  // has 15 characters, the longest length shown to pass.
  for (const char* name : {"kivro", "_quickgame", "A", "BOB123", "ABCDEFGHIJKLMNO"}) {
    EXPECT_TRUE(IsValidProfileName(name)) << name;
  }
}

TEST_F(ProfileTest, DeletingRemovesTheSaveAndTheFolderAndOurLeftovers) {
  SaveCareer("bob", 1);
  // The name starts like the save file's own temporary files, so deletion may treat it as its own
  // and remove it with the folder.
  WriteBytes(UserDir() / "bob" / "save.dat.tmp4242_0", {1, 2, 3});  // a save cut off by a crash
  Profile.ProfileName = "bob";
  DeleteProfile();
  EXPECT_FALSE(std::filesystem::exists(UserDir() / "bob"));
  EXPECT_FALSE(ProfileExists("bob"));
}

TEST_F(ProfileTest, DeletingAFolderWithOtherFilesSaysSoAfterRemovingTheSave) {
  SaveCareer("bob", 1);
  WriteBytes(UserDir() / "bob" / "notes.txt", {'h', 'i'});
  Profile.ProfileName = "bob";
  // The save goes first and the error comes afterwards, so the career is gone even though the call
  // throws. The folder remains because of the foreign file in it.
  std::string error = ErrorOf(DeleteProfile);
  EXPECT_NE(error.find("profile bob still holds other files"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(SaveFile("bob")));
  EXPECT_TRUE(std::filesystem::exists(UserDir() / "bob" / "notes.txt")) << "the player's file is kept";
}

}  // namespace
