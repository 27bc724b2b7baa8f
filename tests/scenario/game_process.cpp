/*
 * Builds a private game folder, starts the executable in a child process and collects what it
 * leaves behind. GameFolder lays out the data and supplies the environment; StartGame spawns the
 * child with stderr sent to a file, and WaitGame reaps it and reads that file back. RunGame joins
 * the two for the usual case. A child started directly must be ended through WaitGame or KillGame,
 * since StillRunning only looks and leaves it unreaped. ReadDump can be used during or after the
 * run.
 */
#include "scenario/game_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace scenario {

GameFolder::GameFolder(const std::string& name) {
  root_ = (fs::temp_directory_path() / ("halvex-scenario-" + name + "-" + std::to_string(getpid()))).string();
  fs::remove_all(root_);
  fs::create_directories(GameDir());
  // The game's own data, linked in (read only: nothing is written through
  // the links). The small fixture set stands in for what is not built yet:
  // the language folder together with localconfig.ini, the music list.
  const fs::path real(HALVEX_GAME_DIR);
  const fs::path fixture(HALVEX_FIXTURES_DIR "/shell_game");
  // The language folder and localconfig.ini are taken as a pair: if either is missing from the
  // real data, both are skipped there and left to the fixture.
  const bool realTexts = fs::exists(real / "lang") && fs::exists(real / "localconfig.ini");
  for (const fs::directory_entry& e : fs::directory_iterator(real)) {
    const std::string n = e.path().filename().string();
    // The executable is placed separately below, and the debug file and names starting with
    // "screen" are not carried over.
    if (n == "halvexmontera" || n == "debugfile.txt" || n.rfind("screen", 0) == 0) continue;
    if (!realTexts && (n == "lang" || n == "localconfig.ini")) continue;
    fs::create_symlink(e.path(), fs::path(GameDir()) / n);
  }
  for (const fs::directory_entry& e : fs::directory_iterator(fixture)) {
    const fs::path target = fs::path(GameDir()) / e.path().filename();
    // Real data wins over the fixture. symlink_status looks at the link itself, so an entry linked
    // above counts as present whatever it points to.
    if (fs::exists(fs::symlink_status(target))) continue;
    fs::copy(e.path(), target, fs::copy_options::recursive);
  }
  const fs::path exe = real / "halvexmontera";
  std::error_code ec;
  // A hard link costs no copying but cannot cross file systems; the error code lets that case fall
  // through to a real copy.
  fs::create_hard_link(exe, fs::path(GameDir()) / "halvexmontera", ec);
  if (ec) fs::copy_file(exe, fs::path(GameDir()) / "halvexmontera");
  executable_ = GameDir() + "/halvexmontera";
  for (const char* dir : {"appdata", "state", "run"}) fs::create_directories(Path(dir));
  // The XDG rules ask for a runtime folder that only its owner can access.
  fs::permissions(Path("run"), fs::perms::owner_all, fs::perm_options::replace);
}

GameFolder::~GameFolder() {
  // The error code form keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void GameFolder::WriteFile(const std::string& rel, const std::string& text) const {
  fs::create_directories(fs::path(Path(rel)).parent_path());
  std::ofstream(Path(rel), std::ios::binary) << text;
}

std::map<std::string, std::string> GameFolder::Environment(
    const std::map<std::string, std::string>& extra) const {
  std::map<std::string, std::string> env = {
      {"APPDATA", Path("appdata")},
      {"XDG_DATA_HOME", Path("appdata")},
      {"XDG_STATE_HOME", Path("state")},
      {"XDG_RUNTIME_DIR", Path("run")},
      {"HOME", root_},
      {"HALVEX_HEADLESS", "1"},
      {"PATH", "/usr/bin:/bin"},
  };
  // Applied last, so a caller's value replaces a default of the same name, such as
  // HALVEX_HEADLESS.
  for (const auto& [k, v] : extra) env[k] = v;
  return env;
}

pid_t StartGame(const GameFolder& folder, const std::vector<std::string>& args,
                const std::map<std::string, std::string>& env, const std::string& stderrPath) {
  const std::string exe = folder.Executable();
  std::vector<std::string> argStore = {exe};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers refer into argStore, which must not grow after this point: a reallocation would
  // move the strings.
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore;
  for (const auto& [k, v] : env) envStore.push_back(k + "=" + v);
  // A display the caller has (screenshot tests) is passed on unless told otherwise.
  if (const char* d = getenv("DISPLAY"); d != nullptr && !env.count("DISPLAY")) {
    envStore.push_back(std::string("DISPLAY=") + d);
    // With it the key to a display that asks for one (xvfb-run's).
    if (const char* a = getenv("XAUTHORITY"); a != nullptr && !env.count("XAUTHORITY"))
      envStore.push_back(std::string("XAUTHORITY=") + a);
  }
  // Built only once envStore is complete, for the same reason as argv.
  std::vector<char*> envp;
  for (std::string& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  // posix_spawn returns the error number itself, so rc is tested rather than errno. The path is
  // used as given, without a PATH search.
  int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + exe);
  return pid;
}

// Polls every 10 ms until the child ends or the deadline passes. ExitCode stays -1 after a timeout
// or when a signal ended the game; only a normal exit fills it in.
RunResult WaitGame(pid_t pid, const std::string& stderrPath, int timeoutMs) {
  RunResult r;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  for (;;) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    // The result keeps its defaults here: ExitCode -1, TimedOut false and no stderr text.
    if (done < 0) return r;  // not our child (already reaped)
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Blocks until the killed child is collected, so no zombie remains and its stderr file is
      // final when read.
      waitpid(pid, &status, 0);
      r.TimedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!r.TimedOut && WIFEXITED(status)) r.ExitCode = WEXITSTATUS(status);
  r.Stderr = ReadText(stderrPath);
  return r;
}

RunResult RunGame(const GameFolder& folder, const std::vector<std::string>& args,
                  const std::map<std::string, std::string>& env, int timeoutMs) {
  // Numbers the stderr files across the whole process, so two runs in one folder keep separate
  // output.
  static int counter = 0;
  const std::string err = folder.Path("stderr" + std::to_string(++counter) + ".txt");
  return WaitGame(StartGame(folder, args, env, err), err, timeoutMs);
}

void KillGame(pid_t pid) {
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
}

bool StillRunning(pid_t pid) {
  // WNOWAIT: look without reaping, so WaitGame can still collect it.
  siginfo_t info{};
  // A failed call, for instance when the child was already reaped, counts as not running.
  if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return false;
  // With WNOHANG, si_pid stays 0 while the child has not exited; otherwise it holds the child's
  // id.
  return info.si_pid == 0;
}

// A file that cannot be opened gives an empty string, not an error, so ReadDump then returns no
// lines.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<nlohmann::json> ReadDump(const std::string& path) {
  std::vector<nlohmann::json> lines;
  // A game still running may be half way through its newest line: only
  // whole lines count.
  std::string text = ReadText(path);
  // Cuts after the last newline: "{}\n{" has it at index 2, so erasing from 3 leaves "{}\n".
  // Without a newline everything goes.
  text.erase(text.find_last_of('\n') == std::string::npos ? 0 : text.find_last_of('\n') + 1);
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // A complete line that is not valid JSON makes parse throw, which fails the calling test.
    if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
  }
  return lines;
}

}  // namespace scenario
