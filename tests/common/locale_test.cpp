/*
 * Checks that numbers in data files keep the decimal point whatever the locale says. The fixture
 * looks for a German locale, compiles one if the machine has none, and skips the test when that
 * fails. Locale state belongs to the whole process, so it is put back after the test.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <spawn.h>
#include <sys/wait.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <locale>

#include "common/parsers.h"
#include "common/settings.h"
#include "common/unit_texts.h"
#include "game_dirs.h"
#include "platform/os/game_error.h"

// POSIX leaves this declaration to the program; the child process gets its environment through it.
extern char** environ;

namespace {

// A locale that writes "," as its decimal separator. The test machines carry
// only the C locales, so one is compiled once into the temp folder (glibc
// finds it through LOCPATH).
bool UseCommaLocale() {
  const char* name = "de_DE.UTF-8";
  if (std::setlocale(LC_ALL, name)) return true;
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("halvex-test-locales-" + std::to_string(::getpid()));
  if (!std::filesystem::exists(dir / name)) {
    std::filesystem::create_directories(dir);
    // Built aside and renamed, so parallel test runs never see half a locale.
    std::string out = (dir / (std::string(name) + ".tmp" + std::to_string(::getpid()))).string();
    // An output path with a slash makes localedef write a plain folder there and not into the
    // system's locale archive. The list must end in a null pointer.
    const char* argv[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", out.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
      return false;
    int status = 0;
    // The rename below needs the finished output. A failed build shows up in the last setlocale,
    // which then returns null.
    waitpid(pid, &status, 0);
    std::error_code ec;
    std::filesystem::rename(out, dir / name, ec);
    // After a successful rename nothing is left at this path; otherwise this removes the partial
    // build.
    std::filesystem::remove_all(out, ec);
  }
  ::setenv("LOCPATH", dir.c_str(), 1);
  return std::setlocale(LC_ALL, name) != nullptr;
}

}  // namespace

class CommaLocaleTest : public GameDirsTest {
 protected:
  void SetUp() override {
    GameDirsTest::SetUp();
    // A skip in SetUp leaves out the test body, but TearDown still runs.
    if (!UseCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma can be made here";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    if (std::string(buf) != "1,5") GTEST_SKIP() << "the locale does not write a comma";
    try {
      std::locale::global(std::locale(""));
    } catch (...) {
    }
  }
  void TearDown() override {
    // Both the C and the C++ locale go back, or later tests in this process could format numbers
    // differently.
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
    GameDirsTest::TearDown();
  }
};

TEST_F(CommaLocaleTest, DataNumbersUseThePointWhateverTheLocale) {
  EXPECT_DOUBLE_EQ(TextToReal("2.25"), 2.25);
  // The text is refused as a whole and not cut to 2 at the comma.
  EXPECT_THROW(TextToReal("2,25"), GameError);
  EXPECT_EQ(ParseRealPair("0.5,1.5"), (RealPair{0.5, 1.5}));
  EXPECT_EQ(ParseVector("0.1;2.5;-3.75"), (Vector3{0.1, 2.5, -3.75}));
  EXPECT_EQ(VectorToText(1.5, -0.25, 3), "1.5x-0.25x3");
  EXPECT_EQ(RealToText(0.125), "0.125");

  Settings = TGameSettings{};
  Settings.lang = "l";
  Settings.units = false;
  // Names and factors take turns, one per line; the speed factor is the fourth line.
  std::string units = "$\n0.5\nmph\n0.621371\nft\n0.7376\nlb\n2.2046\nhp\n1.5\nr\n";
  WriteFile(GameDir() / "lang" / "l" / "jednostki.txt", units);
  LoadUnitTexts();
  EXPECT_DOUBLE_EQ(UnitTexts.SpeedFactor, 0.621371);
  // 5 × the money factor 0.5 is 2.5, shown as the whole number 2.
  EXPECT_EQ(FormatMoney(5), "2 $");
}
