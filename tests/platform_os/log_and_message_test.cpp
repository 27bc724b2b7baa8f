/*
 * Checks the debug log and the message boxes, which meet where a box's text is also written to the
 * log. The log is one process-wide file with a separate on/off switch, and a line is kept only
 * when the file is open and the switch is on. Without a display, or when told to run headless, a
 * box becomes text on standard error, so the tests capture that stream and read the log file
 * beside it.
 */
#include <gtest/gtest.h>

#include "platform/os/log.h"
#include "platform/os/message_box.h"
#include "temp_folder.h"

namespace {

// Each test leaves the process-wide log as it found it: closed and off.
struct LogReset {
  ~LogReset() {
    os::CloseLog();
    os::SetLogEnabled(false);
  }
};

TEST(Log, LinesReachTheFileAtOnceOnlyWhileEnabled) {
  LogReset reset;
  TempFolder dir;
  os::LogLine("before open");  // dropped, harmlessly
  dir.Write("debugfile.txt", "old run\n");
  // The name differs in case from the file on disk, so the existing file is found and emptied
  // instead of a second one being made beside it.
  os::OpenLog(dir / "DEBUGFILE.TXT");
  EXPECT_EQ(os::LogPath(), dir / "debugfile.txt");
  EXPECT_EQ(dir.Read("debugfile.txt"), "");  // truncated
  // The file is open but the switch is still off, so this line is dropped.
  os::LogLine("off");
  os::SetLogEnabled(true);
  EXPECT_TRUE(os::LogEnabled());
  os::LogLine("TCarUnit.InitCar : Begin");
  EXPECT_EQ(dir.Read("debugfile.txt"), "TCarUnit.InitCar : Begin\n");  // no buffering
  os::LogLine("quitin : done");
  os::CloseLog();
  EXPECT_EQ(os::LogPath(), "");
  os::LogLine("after close");
  EXPECT_EQ(dir.Read("debugfile.txt"), "TCarUnit.InitCar : Begin\nquitin : done\n");
}

TEST(Log, AnUnwritableLogIsReportedAndTheGameGoesOn) {
  LogReset reset;
  TempFolder dir;
  testing::internal::CaptureStderr();
  os::OpenLog(dir / "no/folder/debugfile.txt");
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("no/folder/debugfile.txt"), std::string::npos) << said;
  // An empty path means no log is open, and the LogLine below must cope with that even though
  // logging is enabled.
  EXPECT_EQ(os::LogPath(), "");
  os::SetLogEnabled(true);
  os::LogLine("dropped");
}

TEST(MessageBox, HeadlessWritesToStandardErrorAndTheLog) {
  LogReset reset;
  TempFolder dir;
  os::OpenLog(dir / "debugfile.txt");
  os::SetLogEnabled(true);
  os::SetMessageBoxHeadless(true);
  testing::internal::CaptureStderr();
  os::ShowError("Error", "This game is running already!");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: This game is running already!\n");
  EXPECT_EQ(dir.Read("debugfile.txt"), "message box (error) Error: This game is running already!\n");
  // This withdraws the forced setting but does not force boxes on: the environment decides again,
  // as the next tests need.
  os::SetMessageBoxHeadless(false);
}

TEST(MessageBox, HeadlessFollowsTheEnvironment) {
  struct Case {
    const char* headless;
    const char* display;
    const char* wayland;
    bool expected;
  };
  // A headless setting of "1" wins over a display, while "0" and an empty string count as not set.
  // After that either kind of display is enough, and an empty DISPLAY is the same as none.
  const Case cases[] = {
      {nullptr, ":99", nullptr, false}, {"1", ":99", nullptr, true},     {"0", ":99", nullptr, false},
      {"", ":99", nullptr, false},      {nullptr, nullptr, nullptr, true}, {nullptr, "", nullptr, true},
      {nullptr, nullptr, "wayland-0", false},
  };
  for (const Case& c : cases) {
    ScopedEnv headless("HALVEX_HEADLESS", c.headless);
    ScopedEnv display("DISPLAY", c.display);
    ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
    EXPECT_EQ(os::MessageBoxHeadless(), c.expected)
        << (c.headless ? c.headless : "-") << " " << (c.display ? c.display : "-") << " "
        << (c.wayland ? c.wayland : "-");
  }
}

TEST(MessageBox, AnUnattendedRunNeverWaitsForAClick) {
  ScopedEnv headless("HALVEX_HEADLESS", nullptr);
  ScopedEnv display("DISPLAY", ":99");
  for (const char* setting : {"HALVEX_INPUT_SCRIPT", "HALVEX_EXIT_AFTER_FRAMES"}) {
    // Clears whichever of the two settings is not being tested, so that a value inherited from the
    // shell cannot produce the result.
    ScopedEnv other(setting == std::string("HALVEX_INPUT_SCRIPT") ? "HALVEX_EXIT_AFTER_FRAMES"
                                                                  : "HALVEX_INPUT_SCRIPT",
                    nullptr);
    {
      ScopedEnv unattended(setting, "x");
      EXPECT_TRUE(os::MessageBoxHeadless()) << setting;
    }
    // An empty value counts as not set, and with DISPLAY given a real box is possible again.
    ScopedEnv empty(setting, "");
    EXPECT_FALSE(os::MessageBoxHeadless()) << setting;
  }
}

TEST(MessageBox, LongTextIsWrappedForTheBoxButNotForTheLog) {
  // Breaks replace spaces but come after path separators, which stay. At width 9, "one two" has 7
  // characters and adding " three" would make 13, so the line ends there. At width 12,
  // "Models/Cars/" just fits. A word with neither is cut at the width.
  struct Case {
    const char* text;
    std::size_t width;
    const char* wrapped;
  } cases[] = {
      {"short enough", 20, "short enough"},
      {"one two three four", 9, "one two\nthree\nfour"},
      {"kept\nbreaks   stay", 6, "kept\nbreaks\nstay"},
      {"see /game/Models/Cars/x.tvm now", 12, "see\n/game/\nModels/Cars/\nx.tvm now"},
      {"data\\body\\nosuchbody", 11, "data\\body\\\nnosuchbody"},
      {"abcdefghij", 4, "abcd\nefgh\nij"},
      {"", 5, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(os::WrapMessageText(c.text, c.width), c.wrapped) << c.text;

  LogReset reset;
  TempFolder dir;
  os::OpenLog(dir / "debugfile.txt");
  os::SetLogEnabled(true);
  os::SetMessageBoxHeadless(true);
  // With no space to break at, 100 characters are cut at the box's width of 72, leaving 28 for the
  // second line. The log keeps the text whole, one line to a message.
  const std::string text(100, 'x');
  testing::internal::CaptureStderr();
  os::ShowError("Error", text);
  const std::string said = testing::internal::GetCapturedStderr();
  os::SetMessageBoxHeadless(false);
  EXPECT_EQ(said, "Error: " + text.substr(0, 72) + "\n" + text.substr(72) + "\n");
  EXPECT_EQ(dir.Read("debugfile.txt"), "message box (error) Error: " + text + "\n");
}

}  // namespace
