// The installed game: the usual prefix layout, and a game that starts from
// it and writes nothing inside it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "scenario/game_process.h"

namespace fs = std::filesystem;

namespace {

// Every file below the prefix with its size and change time.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> Snapshot(const fs::path& root) {
  std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    // A folder has no useful file size, so it is stored as 0. Its change time still tells, because
    // adding or removing an entry updates it.
    const std::uintmax_t size = e.is_regular_file() ? e.file_size() : 0;
    files[fs::relative(e.path(), root).string()] = {size, e.last_write_time()};
  }
  return files;
}

// Takes the write bits from folders as well as files, since creating or deleting a file needs
// write access to its folder. Read and execute bits stay, so the game can still start.
void MakeReadOnly(const fs::path& root) {
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root))
    fs::permissions(e.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  fs::permissions(root, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

// Undoes the lock so that the test folder can be deleted. Errors go into ec instead of being
// thrown, because this runs before the results are checked and must not hide them.
void MakeWritable(const fs::path& root) {
  std::error_code ec;
  fs::permissions(root, fs::perms::owner_write, fs::perm_options::add, ec);
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root, ec))
    fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add, ec);
}

TEST(InstallTree, TheInstalledGameStartsFromAReadOnlyPrefixAndWritesOnlyToTheUserFolders) {
  scenario::GameFolder folder("install");
  const fs::path prefix = folder.Path("prefix");
  const std::string install = "cmake --install '" HALVEX_BUILD_DIR "' --prefix '" + prefix.string() + "' > '" +
                              folder.Path("install.txt") + "' 2>&1";
  // Stops here on failure, since nothing below makes sense without an installed tree. The
  // installer's output went to a file so that it can be printed now.
  ASSERT_EQ(std::system(install.c_str()), 0) << scenario::ReadText(folder.Path("install.txt"));

  // The layout a desktop and a package expect.
  for (const char* rel : {"bin/halvexmontera", "libexec/halvexmontera/halvexmontera",
                          "share/halvexmontera/localconfig.ini", "share/halvexmontera/shaders",
                          "share/applications/com.vantorgames.Halvexmontera.desktop",
                          "share/metainfo/com.vantorgames.Halvexmontera.metainfo.xml",
                          "share/icons/hicolor/48x48/apps/halvexmontera.png",
                          "share/icons/hicolor/256x256/apps/halvexmontera.png"}) {
    EXPECT_TRUE(fs::exists(prefix / rel)) << rel;
  }
  EXPECT_FALSE(fs::exists(prefix / "share/halvexmontera/halvexmontera")) << "the executable is installed once";
  EXPECT_NE(fs::status(prefix / "bin/halvexmontera").permissions() & fs::perms::owner_exec, fs::perms::none);

  MakeReadOnly(prefix);
  // Taken after the write bits are gone, so the lock itself cannot count as a difference. The
  // comparison is needed besides the lock because a superuser can write in spite of the missing
  // bits.
  const auto before = Snapshot(prefix);
  // Started the way a desktop starts it: through the launcher on the PATH,
  // from some other folder.
  folder.SetExecutable((prefix / "bin/halvexmontera").string());
  const std::string dump = folder.Path("dump.jsonl");
  // The game ends by itself after five frames and writes one dump line for each, which is where
  // the 5 checked below comes from.
  auto env = folder.Environment({{"HALVEX_EXIT_AFTER_FRAMES", "5"}, {"HALVEX_STATE_DUMP", dump},
                                 {"HALVEX_FIXED_FRAME_MS", "16"}});
  // The log too, so that a write-out beside the executable would show.
  folder.WriteFile("appdata/VantorGames/Halvexmontera/config.ini", "[setup]\nlog=1\n");
  scenario::RunResult r = scenario::RunGame(folder, {"nointro"}, env);
  const auto after = Snapshot(prefix);
  // Has to stand after the second snapshot and before the first ASSERT: a failed ASSERT leaves the
  // test at once and would leave a locked folder behind.
  MakeWritable(prefix);

  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  const auto lines = scenario::ReadDump(dump);
  // Must be an ASSERT, because taking the last line of an empty dump is undefined.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines.back()["GameState"], 1) << "the menu, drawn from the installed data";
  EXPECT_EQ(before, after) << "nothing written, changed or removed inside the prefix";
  // Proves that the log was really written. Without it, an unchanged prefix could just mean that
  // logging was off.
  EXPECT_TRUE(fs::exists(folder.Path("state/Halvexmontera/debugfile.txt")))
      << "the log goes to the user's state folder";
}

}  // namespace
