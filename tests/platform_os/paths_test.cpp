/*
 * Runs the os path functions on paths written with backslashes and in any letter case, and
 * compares the results with what is really on a case-sensitive disk. Tests that need files build a
 * real tree in a TempFolder and pass its root through GamePath or a function that takes the same
 * spellings. The rest check which folder is picked for the program, for its data and for its
 * write-outs. The program folder, the path cache and the environment belong to the whole process,
 * so tests that change the folder or a variable put it back.
 */
#include "platform/os/paths.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/os/game_error.h"
#include "temp_folder.h"

namespace {

// Components are matched one at a time below the folder found so far. The first without a match
// ends the search, and the rest keeps its spelling with only the separators changed:
// "\nothere\Models" keeps both names although the root does hold a "Models".
TEST(GamePath, ResolvesEachComponentIgnoringCase) {
  TempFolder dir;
  dir.Write("Models/Track1/config.ini", "");
  dir.Write("AI/route.txt", "");
  dir.Write("lang/pl/hud.txt", "");
  const std::string root = dir.Path();
  struct Case {
    std::string given;
    std::string expected;
  };
  const Case cases[] = {
      {root + "\\Models\\Track1\\config.ini", root + "/Models/Track1/config.ini"},
      {root + "\\models\\TRACK1\\Config.INI", root + "/Models/Track1/config.ini"},
      {root + "/ai/ROUTE.txt", root + "/AI/route.txt"},
      {root + "\\lang\\PL\\", root + "/lang/pl/"},               // a trailing separator stays
      {root + "\\models\\track1\\new.ini", root + "/Models/Track1/new.ini"},  // new file, existing folder
      {root + "\\models\\nothere\\x.ini", root + "/Models/nothere/x.ini"},    // missing stays missing
      {root + "\\nothere\\Models", root + "/nothere/Models"},
      {"no\\such\\relative", "no/such/relative"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(os::GamePath(c.given), c.expected) << c.given;
  // GamePath returned a path for this file above, yet that neither creates it nor means it exists.
  EXPECT_FALSE(os::FileExists(root + "/models/nothere/x.ini"));
  EXPECT_TRUE(os::FileExists(root + "\\MODELS\\track1\\config.ini"));
  EXPECT_FALSE(os::FileExists(root + "\\MODELS\\track1"));
  EXPECT_TRUE(os::DirectoryExists(root + "\\MODELS\\track1"));
}

TEST(GamePath, TwoSpellingsSideBySideAreBothSearched) {
  TempFolder dir;
  dir.Write("ai/a.txt", "");
  dir.Write("AI/b.txt", "");
  dir.Write("ai/same.txt", "");
  dir.Write("AI/same.txt", "");
  // "Ai" is neither folder's exact name, so both stay candidates and the next component decides:
  // a.txt is only in "ai", b.txt only in "AI".
  EXPECT_EQ(os::GamePath(dir / "Ai\\a.txt"), dir / "ai/a.txt");
  EXPECT_EQ(os::GamePath(dir / "Ai\\b.txt"), dir / "AI/b.txt");
  EXPECT_EQ(os::GamePath(dir / "Ai\\same.txt"), dir / "AI/same.txt");  // in both: "AI" sorts first
  EXPECT_EQ(os::GamePath(dir / "Ai\\c.txt"), dir / "AI/c.txt");        // in neither: the first spelling
  EXPECT_EQ(os::GamePath(dir / "ai\\same.txt"), dir / "ai/same.txt");  // as written wins when it exists
}

TEST(GamePath, CachedResolutionFollowsARenamedFolder) {
  TempFolder dir;
  dir.Write("Sfx/menu.rdi", "");
  EXPECT_EQ(os::GamePath(dir / "SFX/menu.rdi"), dir / "Sfx/menu.rdi");
  // Renamed without telling the cache, which still holds the "Sfx" answer from the line above. The
  // next lookup must notice that this path is gone and search again.
  std::filesystem::rename(dir / "Sfx", dir / "sfx");
  EXPECT_EQ(os::GamePath(dir / "SFX/menu.rdi"), dir / "sfx/menu.rdi");
  os::ClearPathCache();
  EXPECT_EQ(os::GamePath(dir / "SFX/menu.rdi"), dir / "sfx/menu.rdi");
}

TEST(GamePath, ProgramDirEndsInASlash) {
  const std::string original = os::ProgramDir();
  ASSERT_FALSE(original.empty());
  EXPECT_EQ(original.back(), '/');
  TempFolder dir;
  // Passed without a trailing slash, so the getter's slash must be added. The original goes back
  // in with its slash and must not gain a second one.
  os::SetProgramDir(dir.Path());
  EXPECT_EQ(os::ProgramDir(), dir.Path() + "/");
  EXPECT_EQ(os::WriteDir(), dir.Path() + "/");  // writable, so write-outs go beside the program
  os::SetProgramDir(original);
  EXPECT_EQ(os::ProgramDir(), original);
}

// The order is APPDATA, then XDG_DATA_HOME, then .local/share below HOME. A null in the table
// leaves that variable unset for the round.
TEST(GamePath, AppDataFollowsTheEnvironment) {
  struct Case {
    const char* appdata;
    const char* xdgData;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/games/appdata", "/xdg", "/home/p", "/games/appdata"},
      {"/games/appdata/", nullptr, "/home/p", "/games/appdata"},  // no trailing separator
      {nullptr, "/xdg/data", "/home/p", "/xdg/data"},
      {"", "/xdg/data", "/home/p", "/xdg/data"},                  // empty counts as unset
      {nullptr, "relative/data", "/home/p", "/home/p/.local/share"},  // XDG paths must be absolute
      {nullptr, nullptr, "/home/p", "/home/p/.local/share"},
  };
  for (const Case& c : cases) {
    ScopedEnv appdata("APPDATA", c.appdata);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdgData);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(os::AppDataDir(), c.expected) << (c.appdata ? c.appdata : "-") << " " << (c.xdgData ? c.xdgData : "-");
  }
}

TEST(GamePath, WriteDirMovesToTheStateFolderWhenTheProgramFolderIsReadOnly) {
  TempFolder program, state;
  namespace fs = std::filesystem;
  // Nobody may write to the program folder, while the state folder is opened to everyone because
  // the child's new user does not own it.
  fs::permissions(program.Path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(state.Path(), fs::perms::all);
  ScopedEnv xdg("XDG_STATE_HOME", state.Path().c_str());
  // Root may write anywhere, so as root the check runs in a child that has
  // become an ordinary user.
  pid_t child = ::getuid() == 0 ? ::fork() : 0;
  // Zero means either the forked child or, when not root, the test process itself, which then
  // checks directly.
  if (child == 0) {
    // Read before setuid: afterwards getuid no longer returns 0, and the child would carry on as
    // if it were the test process.
    bool asChild = ::getuid() == 0;
    // The child leaves through _exit so that no destructor deletes the folders the parent still
    // uses. Code 2 means the user could not be changed, 1 that the check failed.
    if (asChild && ::setuid(65534) != 0) ::_exit(2);
    const std::string original = os::ProgramDir();
    os::SetProgramDir(program.Path());
    bool ok = os::WriteDir() == state.Path() + "/Halvexmontera/" && os::DirectoryExists(os::WriteDir());
    if (asChild) ::_exit(ok ? 0 : 1);
    EXPECT_TRUE(ok) << os::WriteDir();
    os::SetProgramDir(original);
  } else {
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot become an ordinary user";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "write-outs did not move to the state folder";
  }
  fs::permissions(program.Path(), fs::perms::owner_all);
}

TEST(GamePath, CreateDirectoriesMakesParentsAndReportsWhatIsInTheWay) {
  TempFolder dir;
  dir.Write("VantorGames/file", "");
  // The lower-case parent must resolve to the existing "VantorGames", so the new folders land
  // there and not in a second tree.
  os::CreateDirectories(dir / "vantorgames\\Halvexmontera\\kivro");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "VantorGames/Halvexmontera/kivro"));
  os::CreateDirectories(dir / "VantorGames/Halvexmontera");  // already there: fine
  try {
    os::CreateDirectories(dir / "VantorGames/file/sub");
    FAIL() << "a folder was made below a file";
  } catch (const GameError& error) {
    EXPECT_NE(std::string(error.what()).find("VantorGames/file/sub"), std::string::npos) << error.what();
  }
}

}  // namespace
