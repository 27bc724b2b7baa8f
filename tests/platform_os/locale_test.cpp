// Real numbers in data files use "." whatever the player's locale says.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <clocale>

#include "platform/os/ini_file.h"
#include "temp_folder.h"

// POSIX leaves it to the program to declare this; it is handed to the spawned localedef as its
// environment.
extern char** environ;

namespace {

bool CommaIsTheDecimalSeparator() {
  const lconv* numbers = std::localeconv();
  return numbers != nullptr && std::string(numbers->decimal_point) == ",";
}

// A locale that loads but has no decimal comma gives false while already in effect, so the test
// goes back to "C" before it skips.
bool TrySetLocale(const char* name) { return std::setlocale(LC_ALL, name) != nullptr && CommaIsTheDecimalSeparator(); }

// Switches the process to a locale with a decimal comma: an installed one if
// there is one, else one compiled into folder with localedef. Empty when
// neither works.
std::string UseCommaLocale(const TempFolder& folder) {
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "pl_PL.UTF-8"}) {
    if (TrySetLocale(name)) return name;
  }
  const std::string target = folder / "de_DE.UTF-8";
  std::vector<std::string> args = {"localedef", "-i", "de_DE", "-f", "UTF-8", target};
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so args must stay unchanged until the spawn call
  // has read them. The list has to end in a null pointer.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, "localedef", nullptr, nullptr, argv.data(), environ) != 0) return "";
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::setenv("LOCPATH", folder.Path().c_str(), 1);
  // The exit status is not consulted: whether the locale now loads decides. LOCPATH has to be set
  // first, as it tells the C library where to look.
  if (TrySetLocale("de_DE.UTF-8")) return "de_DE.UTF-8 (built here)";
  return "";
}

TEST(Locale, RealsUseAPointUnderADecimalCommaLocale) {
  TempFolder folder;
  ScopedEnv locpath("LOCPATH", nullptr);
  std::string locale = UseCommaLocale(folder);
  if (locale.empty()) {
    std::setlocale(LC_ALL, "C");
    GTEST_SKIP() << "no locale with a decimal comma is installed or can be built";
  }
  folder.Write("physics.ini", "[physics]\ngravity=-9.81\ncomma=9,81\n");
  os::IniFile ini(folder / "physics.ini");
  EXPECT_DOUBLE_EQ(ini.ReadFloat("physics", "gravity", 0), -9.81) << locale;
  // Parsing by the locale would give 9.81 here; the fallback 1 shows that the comma is refused.
  EXPECT_DOUBLE_EQ(ini.ReadFloat("physics", "comma", 1), 1) << locale;
  ini.WriteFloat("physics", "mass", 1234.5);
  ini.WriteFloat("physics", "small", 0.000125);
  std::string text = folder.Read("physics.ini");
  // Restored before the checks, so later tests in this process do not inherit the comma.
  std::setlocale(LC_ALL, "C");
  EXPECT_NE(text.find("mass=1234.5\n"), std::string::npos) << text;
  EXPECT_NE(text.find("small=0.000125\n"), std::string::npos) << text;
}

}  // namespace
