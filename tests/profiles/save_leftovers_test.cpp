// What interrupted saves leave behind, saves cut by the file size limit, and
// the names that must never become profile folders.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/os/crash_handler.h"
#include "platform/os/game_error.h"
#include "profiles/profile_fixture.h"

namespace {

TEST_F(ProfileTest, LoadingAndSavingRemoveTemporaryFilesOfInterruptedSaves) {
  SaveCareer("bob", 1000);
  for (auto action : {&LoadProfile, &SaveProfile}) {
    WriteBytes(UserDir() / "bob" / "save.dat.tmp4242_0", {1, 2, 3});
    WriteBytes(UserDir() / "bob" / "save.dat.tmp77_3", std::vector<std::uint8_t>(706996, 0));
    Profile.ProfileName = "bob";
    action();
    EXPECT_EQ(Entries(UserDir() / "bob"), (std::vector<std::string>{"save.dat"}));
    EXPECT_EQ(Profile.Money, 1000);
  }
}

// A save past the file size limit (ulimit -f) fails like a full disk: the
// old save stays and the error says why. In a child, since the limit and the
// signal disposition are the whole process's.
TEST_F(ProfileTest, SavePastTheFileSizeLimitFailsWithAClearErrorAndKeepsTheOldSave) {
  const std::vector<std::uint8_t> old = SaveCareer("bob", 1000);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    os::InstallCrashHandler();
    rlimit limit{64 * 1024, 64 * 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    Profile.Money = 2000;
    try {
      SaveProfile();
    } catch (const GameError& e) {
      const std::string text = e.what();
      ::_exit(text.find("cannot save profile bob") != std::string::npos &&
                      text.find("file size limit") != std::string::npos
                  ? 0
                  : 2);
    }
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: saved past the limit, 2: the error does not say why";
  EXPECT_EQ(ReadBytes(SaveFile("bob")), old);
  EXPECT_EQ(Entries(UserDir() / "bob"), (std::vector<std::string>{"save.dat"}));
}

TEST_F(ProfileTest, ReservedDeviceNamesAreRefusedInAnyCase) {
  for (const char* name : {"CON", "con", "Nul", "prn", "AUX", "com1", "COM9", "lpt1", "Lpt9"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(IsValidProfileName(name));
    Profile.ProfileName = name;
    EXPECT_THROW(SaveProfile(), GameError);
  }
  for (const char* name : {"cons", "com", "com10", "nulla", "lpt"}) EXPECT_TRUE(IsValidProfileName(name)) << name;
  EXPECT_FALSE(std::filesystem::exists(UserDir()));
}

TEST_F(ProfileTest, QuickRaceProfileNeverReachesTheDisk) {
  Profile.ProfileName = kQuickRaceProfileName;
  LoadProfile();
  EXPECT_EQ(Profile.Money, 14000) << "a new career";
  Profile.Money = 5;
  SaveProfile();
  DeleteProfile();
  EXPECT_FALSE(std::filesystem::exists(UserDir() / kQuickRaceProfileName));
  // A folder of that name is no profile to offer either.
  std::filesystem::create_directories(UserDir() / kQuickRaceProfileName);
  os::ClearPathCache();
  os::TextList list;
  ListProfiles(list);
  EXPECT_EQ(list.Count(), 0u);
}

}  // namespace
