// Tests that need more than one process: the single-instance lock, the
// self-restart and the crash report.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/os/crash_handler.h"
#include "platform/os/instance_lock.h"
#include "platform/os/log.h"
#include "platform/os/restart.h"
#include "temp_folder.h"

namespace {

constexpr const char* kLockName = "VantorGame_HalvexTest";
constexpr const char* kProbeVariable = "HALVEX_OS_TEST_PROBE";

// Whether a freshly forked process can take the lock.
bool ChildCanLock() {
  pid_t child = ::fork();
  if (child == 0) {
    os::InstanceLock lock(kLockName);
    ::_exit(lock.Acquired() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(InstanceLock, SecondInstanceIsRefusedWhileTheFirstRuns) {
  TempFolder data;
  ScopedEnv env("APPDATA", data.Path().c_str());
  {
    os::InstanceLock first(kLockName);
    ASSERT_TRUE(first.Acquired()) << first.ErrorText();
    EXPECT_EQ(first.LockPath(), data / (std::string(kLockName) + ".lock"));
    EXPECT_FALSE(ChildCanLock());
    os::InstanceLock sameProcess(kLockName);  // a second object fails too
    EXPECT_FALSE(sameProcess.Acquired());
    EXPECT_TRUE(sameProcess.HeldByAnother());
    EXPECT_FALSE(sameProcess.ErrorText().empty());
  }
  EXPECT_TRUE(ChildCanLock());  // released with the object
}

// Two copies that share the profiles meet one lock, whatever runtime or
// temp folder each was given.
TEST(InstanceLock, TheLockLivesInTheDataFolderWhateverTheRuntimeFolder) {
  TempFolder data, runtimeA, runtimeB;
  ScopedEnv env("APPDATA", data.Path().c_str());
  ScopedEnv runtime("XDG_RUNTIME_DIR", runtimeA.Path().c_str());
  os::InstanceLock lock(kLockName);
  ASSERT_TRUE(lock.Acquired()) << lock.ErrorText();
  ScopedEnv otherRuntime("XDG_RUNTIME_DIR", runtimeB.Path().c_str());
  ScopedEnv otherTemp("TMPDIR", runtimeB.Path().c_str());
  EXPECT_FALSE(ChildCanLock());
}

TEST(InstanceLock, APlantedSymlinkIsNotFollowedAndIsNotTakenForARunningGame) {
  TempFolder data;
  ScopedEnv env("APPDATA", data.Path().c_str());
  data.Write("victim", "keep");
  std::filesystem::create_symlink(data / "victim", data / (std::string(kLockName) + ".lock"));
  os::InstanceLock lock(kLockName);
  EXPECT_FALSE(lock.Acquired());
  EXPECT_FALSE(lock.HeldByAnother());
  EXPECT_NE(lock.ErrorText().find(kLockName), std::string::npos) << lock.ErrorText();
  EXPECT_EQ(data.Read("victim"), "keep");
}

// The restarted copy of this test program: when the probe variable names a
// folder, the process writes what it was started with there and ends before
// any test runs.
std::string ReadCommandLine() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

const int kProbe = [] {
  const char* folder = std::getenv(kProbeVariable);
  if (folder == nullptr) return 0;
  std::string report = ReadCommandLine();
  report += std::string("restarted=") + (os::StartedByRestart() ? "1" : "0") + '\0';
  {
    // The old instance still holds the lock for a moment: this waits for it.
    os::InstanceLock lock(kLockName, 60000);
    report += std::string("lock=") + (lock.Acquired() ? "1" : "0") + '\0';
  }
  std::string path = std::string(folder) + "/report";
  std::ofstream(path + ".part", std::ios::binary) << report;
  std::rename((path + ".part").c_str(), path.c_str());
  ::_exit(0);
}();

TEST(RestartProgram, StartsItselfWithTheArgumentsAsGivenAndWaitsForTheLock) {
  TempFolder data, probe;
  ScopedEnv env("APPDATA", data.Path().c_str());
  ScopedEnv probeEnv(kProbeVariable, probe.Path().c_str());
  const std::vector<std::string> arguments = {"nointro", "two words", "; touch pwned", "$(id)", "`id`", ""};

  auto lock = std::make_unique<os::InstanceLock>(kLockName);
  ASSERT_TRUE(lock->Acquired());
  std::string error;
  ASSERT_TRUE(os::RestartProgram(arguments, &error)) << error;
  // Give the new process the chance to find the lock taken, then let go as
  // the closing instance would.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  lock.reset();

  std::string report;
  for (int i = 0; i < 600 && report.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    report = probe.Read("report");
  }
  int status = 0;
  while (::waitpid(-1, &status, 0) > 0) {
  }
  ASSERT_FALSE(report.empty()) << "the restarted process reported nothing";

  std::vector<std::string> fields;
  for (size_t pos = 0; pos < report.size();) {
    size_t end = report.find('\0', pos);
    fields.push_back(report.substr(pos, end - pos));
    pos = end + 1;
  }
  ASSERT_EQ(fields.size(), arguments.size() + 3);
  char exe[4096] = {};
  ASSERT_GT(::readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  EXPECT_EQ(fields[0], exe);
  for (size_t i = 0; i < arguments.size(); ++i) EXPECT_EQ(fields[i + 1], arguments[i]);
  EXPECT_EQ(fields[arguments.size() + 1], "restarted=1");
  EXPECT_EQ(fields[arguments.size() + 2], "lock=1");
  EXPECT_FALSE(std::filesystem::exists(probe / "pwned"));
  EXPECT_FALSE(os::StartedByRestart());
}

TEST(CrashHandler, WritesTheSignalAndABacktraceThenDiesOfIt) {
  TempFolder dir;
  const std::string logPath = dir / "debugfile.txt";
  struct Case {
    int signal;
    const char* name;
  };
  for (Case c : {Case{SIGABRT, "SIGABRT"}, Case{SIGSEGV, "SIGSEGV"}, Case{SIGFPE, "SIGFPE"}}) {
    EXPECT_EXIT(
        {
          os::OpenLog(logPath);
          os::SetLogEnabled(true);
          os::LogLine("before the crash");
          os::InstallCrashHandler();
          ::raise(c.signal);
        },
        testing::KilledBySignal(c.signal), std::string("The game crashed: ") + c.name)
        << c.name;
    std::string log = dir.Read("debugfile.txt");
    EXPECT_NE(log.find("before the crash\n"), std::string::npos) << log;
    EXPECT_NE(log.find(std::string("The game crashed: ") + c.name), std::string::npos) << log;
    EXPECT_NE(log.find("Backtrace:\n"), std::string::npos) << log;
  }
}

}  // namespace
